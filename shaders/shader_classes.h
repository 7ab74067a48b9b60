// The shader library's twelve classes as data: one row per class, in the order of the module's
// class table, and the descriptor every row is served by. A descriptor is a plain host
// ClassDesc2 whose identity, requirement words and default material colours are its row; its
// create makes a new shader of the row's class.
#pragma once

#include <new>
#include "host/classdesc.h"
#include "host/color.h"
#include "host/mtl.h"
#include "materials/advanced/shared/shader_categories.h"

struct ShaderClassRow {
    Class_ID id;
    int name; // string id of the class name
    const char* internalName;
    const char* category;
    int isPublic;
    ULONG requirements;    // GetShaderRequirements (bits a switch may withhold: see the class)
    ULONG surfaceProps;    // GetSurfacePropsMask
    ULONG mtlRequirements; // GetMtlRequirements (bits a switch may withhold: see the class)
    float defaultCs[3];
    float defaultOs[3];
    BOOL twoSided;
};

// Row indices: the module's LibClassDesc(i) is the descriptor of row i.
enum ShaderRow : int {
    kVelvetRow,
    kLambertRow,
    kBlinnRow,
    kWaxRow,
    kOrenNayarRow,
    kGhostRow,
    kGlowWormRow,
    kSheenRow,
    kCarPaintRow,
    kSkinRow,
    kVolumeRow,
    kClothRow,
    kShaderRowCount
};

extern const ShaderClassRow kShaderClasses[kShaderRowCount];

class LibShaderDesc : public ClassDesc2 {
public:
    explicit LibShaderDesc(const ShaderClassRow& row) : row(row) {}
    int IsPublic() override { return row.isPublic; }
    const char* ClassName() override;
    SClass_ID SuperClassID() override { return SHADER_CLASS_ID; }
    Class_ID ClassID() override { return row.id; }
    const char* Category() override { return row.category; }
    const char* InternalName() override { return row.internalName; }
    HINSTANCE HInstance() override;

    // Read after start-up only: the rows are another file's data.
    const ShaderClassRow& row;
};

// A new shader of class S, or nullptr when the memory for it, or for its blocks, cannot be had;
// whatever a failed construction built is freed by the unwinding.
template <class S> S* NewLibShader() {
    try {
        return new S;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// The descriptor of row `row` whose create makes an S, whatever the loading argument.
template <class S> class LibShaderDescOf : public LibShaderDesc {
public:
    using LibShaderDesc::LibShaderDesc;
    void* Create(BOOL /*loading*/) override { return NewLibShader<S>(); }
};
