// The shared fixtures of the chrome material's tests.
#include "fixtures.h"

ChromeMtl* NewChrome() { return static_cast<ChromeMtl*>(GetChromeMtlDesc()->Create(FALSE)); }
