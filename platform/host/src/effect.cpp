// Render effect bases.
#include "host/effect.h"

SpecialFX::~SpecialFX() = default;
Effect::~Effect() = default;
