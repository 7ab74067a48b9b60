// Descriptor bases of the main class of each engine-using module: besides the host's answers
// they give a class version, the build date, the host SDK version and a notice text, which the
// engine shows in its about listings.
#pragma once

#include "host/classdesc.h"
#include "support/module.h"

// "Nov 17 2006" in every module.
inline constexpr const char* kOstrelBuildDate = "Nov 17 2006";

class QMBaseClassDesc {
public:
    virtual float GetVersion() { return 1.0f; }
    virtual CStr GetBuildDate() { return CStr(kOstrelBuildDate); }
    virtual ULONG GetMaxVersion() { return kLibVersion; }
    virtual CStr GetOwnerNotice() = 0;

protected:
    ~QMBaseClassDesc() = default;
};

class QMClassDesc2 : public ClassDesc2, public QMBaseClassDesc {
public:
    // The class's script name and the module handle, supplied by each concrete descriptor.
    virtual const char* GetInternalName() = 0;
    virtual HINSTANCE GetHInstance() = 0;
    const char* InternalName() override { return GetInternalName(); }
    HINSTANCE HInstance() override { return GetHInstance(); }
};

// The ClassDesc form: the same four answers follow the host's operations as its own.
class QMClassDesc : public ClassDesc {
public:
    virtual float GetVersion() { return 1.0f; }
    virtual CStr GetBuildDate() { return CStr(kOstrelBuildDate); }
    virtual ULONG GetMaxVersion() { return kLibVersion; }
    virtual CStr GetOwnerNotice() = 0;
};
