// The descriptors of the module's classes of super class 0x200 (its shaders, the texture-map
// manager and its slots, the generators): plain host descriptors whose identity is one row of
// the class table.
#pragma once

#include <new>
#include "host/classdesc.h"
#include "host/mtl.h"
#include "materials/advanced/shared/shader_categories.h"

struct ShaderClassRow {
    Class_ID id;
    int name; // string id of the class name
    const char* internalName;
    const char* category;
    int isPublic;
};

class BuiltinShaderDesc : public ClassDesc2 {
public:
    explicit BuiltinShaderDesc(const ShaderClassRow& row) : row(row) {}
    int IsPublic() override { return row.isPublic; }
    const char* ClassName() override;
    SClass_ID SuperClassID() override { return SHADER_CLASS_ID; }
    Class_ID ClassID() override { return row.id; }
    const char* Category() override { return row.category; }
    const char* InternalName() override { return row.internalName; }
    HINSTANCE HInstance() override;

    const ShaderClassRow& row;
};

// A new shader of class S, or nullptr when there is no memory for it.
template <class S> S* NewShader() { return new (std::nothrow) S; }
