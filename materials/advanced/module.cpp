// The module's description and class table.
#include <iterator>
#include "default_shader.h"
#include "none_shader.h"
#include "ostrelmtl.h"
#include "phong_highlight.h"
#include "plastic_shader.h"
#include "refract_gen.h"
#include "resource.h"
#include "support/module.h"
#include "texmap_mgr.h"

namespace {

// In the order of the module's class table.
ClassDesc2* (*const kClasses[])() = {
    GetOstrelMtlDesc,     GetTexmapMgrDesc,      GetPlasticShaderDesc,
    GetDefaultShaderDesc, GetPhongHighlightDesc, GetNoneHighlightDesc,
    GetTexmapSlotDesc,    GetReflectGenDesc,     GetRefractGenDesc,
};

} // namespace

const char* ModuleDescription() {
    const char* s = GetString(IDS_LIB_DESCRIPTION);
    return s ? s : "";
}

int ModuleClassCount() { return int(std::size(kClasses)); }

ClassDesc* ModuleClass(int i) { return kClasses[i](); }
