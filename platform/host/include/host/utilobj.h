// Utilities: plug-ins of the utility panel. A utility is no scene object: its descriptor's Create
// answers one instance that the module keeps for as long as it is loaded, and the panel shows its
// rollouts from BeginEditParams to EndEditParams.
#pragma once

#include "host/hostapi.h"

class Interface;

constexpr SClass_ID UTILITY_CLASS_ID = 0x1020;

// What the utility panel offers the utility it shows.
class IUtil {
public:
    // Closes the utility's rollouts, as the panel's close button does.
    virtual void CloseUtility() = 0;

protected:
    ~IUtil() = default;
};

class HOSTAPI UtilityObj {
public:
    virtual ~UtilityObj();
    virtual void BeginEditParams(Interface* /*ip*/, IUtil* /*iu*/) {}
    virtual void EndEditParams(Interface* /*ip*/, IUtil* /*iu*/) {}
    // The panel is done with the utility; a utility that the module keeps stays.
    virtual void DeleteThis() {}
};
