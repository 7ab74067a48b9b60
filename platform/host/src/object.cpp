// Out-of-line members of the scene objects, lights and shadow types (host/object.h, host/shadgen.h).
#include "host/object.h"
#include "host/shadgen.h"

BaseObject::~BaseObject() = default;
Object::~Object() = default;
LightObject::~LightObject() = default;
GenLight::~GenLight() = default;

ShadowParamDlg::~ShadowParamDlg() = default;
ShadowGenerator::~ShadowGenerator() = default;
ShadowType::~ShadowType() = default;
