// The shared fixtures of the glass material's tests.
#include "fixtures.h"

GlassMtl* NewGlass() { return static_cast<GlassMtl*>(GetGlassMtlDesc()->Create(FALSE)); }
