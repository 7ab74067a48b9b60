// The camera editor utility's descriptor and its one instance.
#include "ocam_editor.h"

#include "resource.h"
#include "support/module.h"

namespace {

const char* Text(int id) {
    const char* s = GetString(id);
    return s ? s : "";
}

class OCamEditorClassDesc : public ClassDesc2 {
public:
    int IsPublic() override { return 1; }
    void* Create(BOOL) override { return TheOCamEditor(); }
    const char* ClassName() override { return Text(IDS_EDITOR_CLASS_NAME); }
    SClass_ID SuperClassID() override { return UTILITY_CLASS_ID; }
    Class_ID ClassID() override { return OCAM_EDITOR_CLASS_ID; }
    const char* Category() override { return Text(IDS_CATEGORY); }
    const char* InternalName() override { return "OCamEditor"; }
    HINSTANCE HInstance() override { return hInstance; }
};

OCamEditorClassDesc editorDesc;
OCamEditor theEditor;

} // namespace

ClassDesc2* GetOCamEditorDesc() { return &editorDesc; }
OCamEditor* TheOCamEditor() { return &theEditor; }
