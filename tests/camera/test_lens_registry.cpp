// The lens registry: the public lens classes of the class directory, sorted by name, and the
// type ids it learns from their lenses.
#include <string>
#include <vector>
#include "camera_fixture.h"
#include "host/interface.h"
#include "lens_registry.h"

namespace {

// A lens class the registry must pass over: private, or of another category.
class OtherLensDesc : public ClassDesc {
public:
    // The three arguments are exactly what the registry filters on or tells apart. The category
    // pointer is stored without copying the text, so the string must outlive the descriptor; the
    // tests pass literals or kLensCategory.
    OtherLensDesc(int isPublic, const char* category, Class_ID id)
        : isPublic(isPublic), category(category), id(id) {}
    int IsPublic() override { return isPublic; }
    // The lens is converted to Animatable* before it becomes a void*, because a void* can only be
    // turned back correctly into the type it was made from.
    void* Create(BOOL) override { return static_cast<Animatable*>(new MaxCylinLens); }
    // This sorts ahead of "Environ Mapper", so a class wrongly let in would take index 0 and shift
    // the other names.
    const char* ClassName() override { return "Aaa Other"; }
    SClass_ID SuperClassID() override { return LENS_CLASS_ID; }
    Class_ID ClassID() override { return id; }
    const char* Category() override { return category; }
    int isPublic;
    const char* category;
    Class_ID id;
};

std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int i = 0; i < LensRegistry::Count(); ++i)
        names.push_back(LensRegistry::NameAt(i));
    return names;
}

TEST_F(CameraTest, ThePublicLensClassesSortedByName) {
    EXPECT_EQ(Names(), (std::vector<std::string>{"Environ Mapper", "Panorama", "Perspective", "Spherical"}));
    EXPECT_EQ(LensRegistry::At(-1), nullptr);
    EXPECT_EQ(LensRegistry::At(LensRegistry::Count()), nullptr);
    // With four names the valid indices are 0 to 3, so 4 is the first one past the end.
    EXPECT_EQ(LensRegistry::NameAt(4), nullptr);
    EXPECT_EQ(LensRegistry::At(1), GetPanoLensDesc());
}

TEST_F(CameraTest, PrivateClassesAndOtherCategoriesStayOut) {
    OtherLensDesc hidden(FALSE, kLensCategory, Class_ID(0x7e57ca01, 1));
    // Both descriptors fail exactly one condition: hidden has the right category but is private,
    // elsewhere is public but in another category.
    OtherLensDesc elsewhere(TRUE, "Other Lenses", Class_ID(0x7e57ca01, 2));
    ClassDirectory& dir = GetCOREInterface()->GetDllDir().ClassDir();
    // Both are added under 3702, so one RemoveDll call takes them out again. It has to run before
    // the test returns, since the directory was given the addresses of local objects.
    dir.AddClass(&hidden, 3702);
    dir.AddClass(&elsewhere, 3702);
    LensRegistry::Build();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Environ Mapper", "Panorama", "Perspective", "Spherical"}));
    for (const std::string& name : Names())
        EXPECT_NE(name, "Cylindrical");
    dir.RemoveDll(3702);
}

TEST_F(CameraTest, TypeIdsComeFromTheLenses) {
    // In name order: Environ Mapper is 5, Panorama 4, Perspective 0 and Spherical 2. The index is
    // therefore not the type id.
    const int types[] = {5, 4, 0, 2};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(LensRegistry::TypeAt(i), types[i]) << LensRegistry::NameAt(i);
    EXPECT_EQ(LensRegistry::TypeAt(-1), -1);
    EXPECT_EQ(LensRegistry::TypeAt(4), -1);
    EXPECT_EQ(LensRegistry::FindByType(2), GetSphereLensDesc());
    EXPECT_EQ(LensRegistry::FindByType(0), GetTestEngineLensDesc());
    EXPECT_EQ(LensRegistry::FindByType(3), nullptr) << "the cylinder is private";
    EXPECT_EQ(LensRegistry::IndexOfType(4), 1);
    // Type 5 also has index 0, so a caller can't recognise an unknown type from IndexOfType;
    // FindByType tells the two apart with nullptr.
    EXPECT_EQ(LensRegistry::IndexOfType(99), 0) << "an unknown type shows the first entry";
}

TEST_F(CameraFixture, CreateLensMakesALensAttachedToTheCamera) {
    ILensBase* lens = LensRegistry::CreateLens(cam, 5);
    ASSERT_NE(lens, nullptr);
    EXPECT_EQ(lens->ClassID(), ENV_MAPPER_LENS_CLASS_ID);
    EXPECT_EQ(static_cast<MaxEnvMapperLens*>(lens)->Camera(), cam);
    lens->DeleteMe();
    EXPECT_EQ(LensRegistry::CreateLens(cam, 3), nullptr);
    EXPECT_EQ(LensRegistry::CreateLens(cam, -7), nullptr);
}

TEST_F(CameraTest, TheListIsBuiltOnceAndAgainOnlyWhileEmpty) {
    ClassDirectory& dir = GetCOREInterface()->GetDllDir().ClassDir();
    OtherLensDesc later(TRUE, kLensCategory, Class_ID(0x7e57ca01, 3));
    dir.AddClass(&later, 3702);
    EXPECT_EQ(LensRegistry::Count(), 4) << "a class added later is not seen";
    dir.RemoveDll(3702);

    dir.RemoveDll(3701);
    // Building while the directory has no lens classes is what empties the list. Without this call
    // the four old entries would stay, and Count would have no reason to build again.
    LensRegistry::Build();
    dir.AddClass(GetSphereLensDesc(), 3701);
    EXPECT_EQ(LensRegistry::Count(), 1) << "an empty list is built again on use";
    EXPECT_EQ(LensRegistry::At(0), GetSphereLensDesc());
}

} // namespace
