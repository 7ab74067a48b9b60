// What the module's shader descriptors share.
#include "shader_desc.h"

#include "support/module.h"

const char* BuiltinShaderDesc::ClassName() {
    const char* s = GetString(row.name);
    return s ? s : "";
}

HINSTANCE BuiltinShaderDesc::HInstance() { return hInstance; }
