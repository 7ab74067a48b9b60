// The module's description, its class table and its texts.
#include "raymtl.h"
#include "resource.h"
#include "support/module.h"

namespace {

ClassDesc* (*const kClasses[])() = {GetRayMtlDesc, GetTexmapsDesc};

} // namespace

const char* ModuleDescription() {
    const char* s = GetString(IDS_LIB_DESCRIPTION);
    return s ? s : "";
}

int ModuleClassCount() { return int(sizeof kClasses / sizeof kClasses[0]); }

ClassDesc* ModuleClass(int i) { return kClasses[i](); }

TSTR RayText(int id) {
    const char* s = GetString(id);
    return TSTR(s ? s : "");
}
