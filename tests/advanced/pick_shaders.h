// Shaders for the tests of the material's editor dialog, from a descriptor set of their own: base
// and highlight classes, public and private, with a chosen requirement word, and one class the
// host cannot make. Each shows one rollup titled by its class name, and every call the editor
// makes of it or of its dialog goes into one shared record.
#pragma once

#include <string>
#include <vector>
#include "host/classdesc.h"
#include "host/interface.h"
#include "host/mtlparams.h"
#include "materials/advanced/mtl_dlg_ids.h"
#include "materials/advanced/shared/shader_categories.h"
#include "support/module.h"
#include "support/oshaderbase.h"

// "Cs <name>", "Os <name>" (the shader's swatches), "SetTime <name> <t>" (its dialog).
inline std::vector<std::string>& PickRecord() {
    static std::vector<std::string> record;
    return record;
}

class PickShaderDesc : public ClassDesc2 {
public:
    PickShaderDesc(const char* name, ULONG id, const char* category, int isPublic, ULONG requirements,
                   bool makes = true)
        : name(name), id(id), category(category), isPublic(isPublic), requirements(requirements),
          makes(makes) {}
    int IsPublic() override { return isPublic; }
    void* Create(BOOL loading) override;
    const char* ClassName() override { return name; }
    SClass_ID SuperClassID() override { return SHADER_CLASS_ID; }
    Class_ID ClassID() override { return Class_ID(id, 0x7e57d000); }
    const char* Category() override { return category; }

    const char* name;
    ULONG id;
    const char* category;
    int isPublic;
    ULONG requirements;
    bool makes; // false: the host gets no instance of the class
};

// The shader's rollup: a page of the editor titled by the class name.
class PickShaderDlg : public ParamDlg {
public:
    PickShaderDlg(ReferenceTarget* shader, const char* name, IMtlParams* imp)
        : shader(shader), name(name), imp(imp) {
        page = imp->AddRollupPage(hInstance, MAKEINTRESOURCEA(IDD_OMTL_HIGHLIGHT_SHADER), Proc, name);
    }
    Class_ID ClassID() override { return Class_ID(0, 0); }
    void SetThing(ReferenceTarget*) override {}
    ReferenceTarget* GetThing() override { return shader; }
    void SetTime(TimeValue t) override {
        PickRecord().push_back("SetTime " + name + " " + std::to_string(t));
    }
    void ReloadDialog() override {}
    void DeleteThis() override {
        if (page) imp->DeleteRollupPage(page);
        delete this;
    }
    void ActivateDlg(BOOL) override {}

    ReferenceTarget* shader;
    std::string name;
    IMtlParams* imp;
    HWND page = nullptr;

private:
    static INT_PTR CALLBACK Proc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }
};

class PickShader : public OMaxShaderBase {
public:
    explicit PickShader(PickShaderDesc* d) : desc(d) {
        MakeShaderBlocks();
        ++live;
        lastMade = d;
    }
    ~PickShader() override { --live; }
    ClassDesc2* GetDesc() override { return desc; }
    int NumParamBlocks() override { return 0; }
    ULONG GetShaderRequirements() override { return desc->requirements; }
    void Shade(OtShadePacket&) override {}
    ParamDlg* CreateParamDlg(HWND, IMtlParams* imp) override {
        return new PickShaderDlg(this, desc->name, imp);
    }
    void UpdateCsSwatch() override { PickRecord().push_back(std::string("Cs ") + desc->name); }
    void UpdateOsSwatch() override { PickRecord().push_back(std::string("Os ") + desc->name); }
    RefTargetHandle Clone(RemapDir&) override { return new PickShader(desc); }

    PickShaderDesc* desc;
    static inline int live = 0;                       // instances that exist
    static inline PickShaderDesc* lastMade = nullptr; // the class of the newest one made
};

inline void* PickShaderDesc::Create(BOOL) { return makes ? new PickShader(this) : nullptr; }

// Base shaders: "Bare" asks for no generator, "Mirror" for the reflection generator, "Glassy"
// for both; "Secret" is private; "Unmakeable" is listed but never made.
inline PickShaderDesc bareDesc("Bare", 1, kBaseShaderCategory, 1, 0);
inline PickShaderDesc mirrorDesc("Mirror", 2, kBaseShaderCategory, 1, OSHADER_REQ_REFLECT_GEN);
inline PickShaderDesc glassyDesc("Glassy", 3, kBaseShaderCategory, 1,
                                 OSHADER_REQ_REFLECT_GEN | OSHADER_REQ_REFRACT_GEN);
inline PickShaderDesc secretDesc("Secret", 4, kBaseShaderCategory, 0, 0);
inline PickShaderDesc unmakeableDesc("Unmakeable", 5, kBaseShaderCategory, 1, 0, false);
// Highlights: "Glint" is public, "Hidden Glint" private.
inline PickShaderDesc glintDesc("Glint", 11, kHighlightShaderCategory, 1, 0);
inline PickShaderDesc hiddenGlintDesc("Hidden Glint", 12, kHighlightShaderCategory, 0, 0);

inline PickShaderDesc* const kPickShaderDescs[] = {&bareDesc,       &mirrorDesc, &glassyDesc,     &secretDesc,
                                                   &unmakeableDesc, &glintDesc,  &hiddenGlintDesc};
