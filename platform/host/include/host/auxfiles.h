// Auxiliary files: the files an object needs besides the scene (bitmaps of a map, data files of a
// light), which the host collects through Animatable::EnumAuxFiles, for archiving a scene or
// listing missing files. An object hands every name to the callback and asks the objects it uses
// with the same callback and flags.
#pragma once

#include "host/hostapi.h"

// EnumAuxFiles flags: also report files of settings that are switched off.
enum : DWORD { AUXFILE_ENUM_INACTIVE = 0x1 };

class AuxFileEnumerator {
public:
    virtual void AddFile(const char* name) = 0;

protected:
    ~AuxFileEnumerator() = default;
};
