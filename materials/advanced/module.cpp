// The module's description and class table.
#include <iterator>
#include "default_shader.h"
#include "none_shader.h"
#include "ostrelmtl.h"
#include "phong_highlight.h"
#include "plastic_shader.h"
#include "resource.h"
#include "support/module.h"

namespace {

// In the order of the module's class table.
ClassDesc2* (*const kClasses[])() = {
    GetOstrelMtlDesc, GetPlasticShaderDesc, GetDefaultShaderDesc, GetPhongHighlightDesc, GetNoneHighlightDesc,
};

} // namespace

const char* ModuleDescription() {
    const char* s = GetString(IDS_LIB_DESCRIPTION);
    return s ? s : "";
}

int ModuleClassCount() { return int(std::size(kClasses)); }

ClassDesc* ModuleClass(int i) { return kClasses[i](); }
