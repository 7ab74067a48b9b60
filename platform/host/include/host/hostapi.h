// Export macro of host.dll and the host's basic scalar types.
#pragma once

#include <windows.h>

#ifdef HOST_BUILDING_DLL
#define HOSTAPI __declspec(dllexport)
#else
#define HOSTAPI __declspec(dllimport)
#endif

typedef int TimeValue; // host time in ticks
typedef ULONG SClass_ID;
typedef int IOResult;

constexpr int TICKS_PER_SECOND = 4800;
constexpr int GetTicksPerFrame() { return 160; }
