// Export macro of the engine library ostrelcore.dll, whose classes the SDK headers declare.
#pragma once

#include <windows.h>

#ifdef OSTRELCORE_BUILDING_DLL
#define OSTRELCORE_API __declspec(dllexport)
#else
#define OSTRELCORE_API __declspec(dllimport)
#endif
