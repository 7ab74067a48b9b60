// Out-of-line members of the cameras (host/camera.h) and utilities (host/utilobj.h).
#include "host/camera.h"
#include "host/utilobj.h"

CameraObject::~CameraObject() = default;
GenCamera::~GenCamera() = default;

UtilityObj::~UtilityObj() = default;
