// The shared fixtures of the camera module's tests.
#include "camera_fixture.h"

#include "camera_mesh.h"
#include "host/interface.h"
#include "host/testing/hold.h"
#include "host/testing/rendersettings.h"
#include "lens_registry.h"
#include "ocam_editor.h"
#include "ostrelcore/testing.h"
#include "support/module.h"

namespace {

// All classes are added under this number, so TearDown can take them out together with one
// RemoveDll.
constexpr int kModuleNumber = 3701;
constexpr Class_ID kEngineLensClassID(0x7e57ca00, 0x1);

class EngineLensDesc : public ClassDesc2 {
public:
    int IsPublic() override { return 1; }
    // Converted to Animatable before it becomes a void pointer, so that a cast back to Animatable
    // finds the right address.
    void* Create(BOOL) override { return static_cast<Animatable*>(new TestEngineLens); }
    const char* ClassName() override { return "Perspective"; }
    SClass_ID SuperClassID() override { return LENS_CLASS_ID; }
    Class_ID ClassID() override { return kEngineLensClassID; }
    const char* Category() override { return kLensCategory; }
};

EngineLensDesc engineLensDesc;

} // namespace

ClassDesc2* GetTestEngineLensDesc() { return &engineLensDesc; }
ClassDesc* TestEngineLens::GetLensClassDesc() { return &engineLensDesc; }

RefTargetHandle TestEngineLens::Clone(RemapDir& remap) {
    auto* copy = new TestEngineLens;
    BaseClone(this, copy, remap);
    return copy;
}

void CameraTest::SetUp() {
    hInstance = GetModuleHandleA(nullptr);
    ClassDirectory& dir = GetCOREInterface()->GetDllDir().ClassDir();
    // The descriptors have different types, and a braced list in a loop needs one common type,
    // hence the casts.
    for (ClassDesc* cd :
         {static_cast<ClassDesc*>(GetOCamDesc()), static_cast<ClassDesc*>(GetOCamEditorDesc()),
          static_cast<ClassDesc*>(GetCylinLensDesc()), static_cast<ClassDesc*>(GetSphereLensDesc()),
          static_cast<ClassDesc*>(GetPanoLensDesc()), static_cast<ClassDesc*>(GetEnvMapperLensDesc()),
          static_cast<ClassDesc*>(GetTestEngineLensDesc())})
        dir.AddClass(cd, kModuleNumber);
    // Built only after the classes are in the directory, because the registry finds its lenses
    // there.
    LensRegistry::Build();
    ClearCameraMeshCache();
    ostrel_testing::ResetEngine();
    SetRendApertureWidth(36.0f);
    SetRendImageSize(640, 480);
    GetCOREInterface()->SetTime(0);
    UndoStack::Clear();
}

void CameraTest::TearDown() {
    // Undo records go first, while the classes of the objects they may hold are still registered.
    UndoStack::Clear();
    GetCOREInterface()->GetDllDir().ClassDir().RemoveDll(kModuleNumber);
    // Built again after the removal, so the registry keeps no lens descriptors of this module.
    LensRegistry::Build();
    GetCOREInterface()->SetTime(0);
    // The same aperture and image size as in SetUp, so a test's changes do not reach whatever runs
    // next.
    SetRendApertureWidth(36.0f);
    SetRendImageSize(640, 480);
    ostrel_testing::ResetEngine();
}

OCam* NewCamera(int type) { return static_cast<OCam*>(static_cast<Animatable*>(new OCam(type))); }
