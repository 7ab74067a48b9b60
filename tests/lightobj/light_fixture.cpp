/*
 * Gives each light test a fresh light and a host in its default state. The host is reset before
 * the light is created, so the light starts from those defaults. Afterwards the light is deleted
 * first and the undo stack cleared next, so nothing recorded up to then reaches the following
 * test. A small enumerator also gathers the auxiliary file names an object reports, in the order
 * given.
 */
#include "host/testing/hold.h"
#include "light_fixture.h"

#include "host/auxfiles.h"
#include "host/hold.h"
#include "host/interface.h"
#include "host/testing/lightcone.h"
#include "host/testing/units.h"
#include "host/testing/views.h"
#include "light/olight_dlgprocs.h"
#include "support/module.h"

void LightTest::SetUp() {
    hInstance = GetModuleHandleA(nullptr); // the module's resources are linked in
    GetCOREInterface()->SetTime(0);
    ResetLightConeConstraint();
    ResetSystemUnit();
    ClearViewRedraws();
    UndoStack::Clear();
    // The photon child panel keeps the photon type it was shown last, as the module does.
    thePhotonParamsDlgProc.photonType = 0;
    light = static_cast<OLight*>(GetOLightDesc()->Create(FALSE));
}

void LightTest::TearDown() {
    if (light) light->DeleteMe();
    UndoStack::Clear();
    ResetLightConeConstraint();
    ResetSystemUnit();
}

void ExpectNear(const Point3& want, const Point3& got, float tolerance) {
    EXPECT_NEAR(want.x, got.x, tolerance);
    EXPECT_NEAR(want.y, got.y, tolerance);
    EXPECT_NEAR(want.z, got.z, tolerance);
}

namespace {
class Collect : public AuxFileEnumerator {
public:
    void AddFile(const char* name) override { names.push_back(name); }
    std::vector<std::string> names;
};
} // namespace

std::vector<std::string> AuxFiles(Animatable* a, DWORD flags) {
    Collect c;
    a->EnumAuxFiles(c, flags);
    return c.names;
}
