// The lens plug-ins: their descriptors and blocks, what an update pulls into the projection, the
// lens operations they hand to it (from several render threads too), and their clones.
#include <memory>
#include <thread>
#include <vector>
#include "camera_fixture.h"
#include "lens_fixtures.h"
#include "tests/common/block_rows.h"

namespace {

// Holds the getter rather than the descriptor, so that no descriptor is fetched before a test
// runs.
struct DescRow {
    ClassDesc2* (*desc)();
    const char* name;
    const char* internalName;
    Class_ID id;
    int isPublic;
};

// The last column serves twice: it is the expected IsPublic and also the expected HasDialog, which
// is why the cylinder has 0.
const DescRow kDescs[] = {
    {GetSphereLensDesc, "Spherical", "ostrel_sphere_lens", Class_ID(0x33e03730, 0x4dc65fa8), 1},
    {GetCylinLensDesc, "Cylindrical", "ostrel_cylin_lens", Class_ID(0x18121724, 0x1b403660), 0},
    {GetPanoLensDesc, "Panorama", "ostrel_panorama_lens", Class_ID(0x37977ac0, 0x15fb515b), 1},
    {GetEnvMapperLensDesc, "Environ Mapper", "ostrel_env_mapper_lens", Class_ID(0x630228a2, 0x5ce667de), 1},
};

// Create returns an untyped pointer, so it must first be turned back into the Animatable it was
// made as. Only then can dynamic_cast find the ILensBase part, or give null if there is none. The
// caller owns the lens and ends it with DeleteMe.
ILensBase* Make(ClassDesc* cd) {
    return dynamic_cast<ILensBase*>(static_cast<Animatable*>(cd->Create(FALSE)));
}

TEST_F(CameraTest, TheDescriptorsOfTheFourLenses) {
    for (const DescRow& r : kDescs) {
        SCOPED_TRACE(r.name);
        ClassDesc2* cd = r.desc();
        EXPECT_STREQ(cd->ClassName(), r.name);
        EXPECT_STREQ(cd->InternalName(), r.internalName);
        EXPECT_EQ(cd->ClassID(), r.id);
        EXPECT_EQ(cd->IsPublic(), r.isPublic);
        EXPECT_EQ(cd->SuperClassID(), 0x200u);
        EXPECT_STREQ(cd->Category(), "Ostrel Lens Plugin");
        EXPECT_TRUE(cd->OkToCreate(GetCOREInterface()));
        EXPECT_EQ(cd->HInstance(), GetModuleHandleA(nullptr));
        ILensBase* lens = Make(cd);
        ASSERT_NE(lens, nullptr);
        TSTR name;
        lens->GetClassName(name);
        EXPECT_EQ(name, TSTR(r.name));
        EXPECT_EQ(lens->ClassID(), r.id);
        EXPECT_EQ(lens->SuperClassID(), 0x200u);
        // The lens must lead back to the very descriptor that made it, not just to one with the
        // same ID.
        EXPECT_EQ(lens->GetLensClassDesc(), cd);
        EXPECT_FALSE(lens->IsOrthographic());
        EXPECT_EQ(lens->HasDialog(), r.isPublic) << "the three public lenses have a dialog";
        lens->DeleteMe();
    }
}

// One row for each parameter, so a lens with three parameters takes three rows. The low and high
// values count only where hasRange is true; the other rows fill them with zeros.
struct BlockRow {
    ClassDesc2* (*desc)();
    const char* block;
    ParamID id;
    const char* name;
    ParamType2 type;
    bool animated;
    const char* localName;
    float def;
    bool hasRange;
    float low, high;
};

// The panorama and the sphere have blocks of the same shape but different defaults: aspect 2 with
// the crop on against aspect 1 with the crop off.
const BlockRow kBlockRows[] = {
    {GetEnvMapperLensDesc, "eml_params", 0, "eml_map_type", TYPE_INT, false, "Map Type", 0, true, 0, 2},
    {GetPanoLensDesc, "pl_params", 0, "pl_aspect", TYPE_FLOAT, true, "Lens Aspect Ratio", 2, true, 0.001f,
     1000},
    {GetPanoLensDesc, "pl_params", 1, "pl_lock_aspect_on", TYPE_BOOL, false, "Lock to Image Aspect", 0, false,
     0, 0},
    {GetPanoLensDesc, "pl_params", 2, "crop_on", TYPE_BOOL, false, "Crop On", 1, false, 0, 0},
    {GetSphereLensDesc, "sl_params", 0, "sl_aspect", TYPE_FLOAT, true, "Lens Aspect Ratio", 1, true, 0.001f,
     1000},
    {GetSphereLensDesc, "sl_params", 1, "sl_lock_aspect_on", TYPE_BOOL, false, "Lock to Image Aspect", 0,
     false, 0, 0},
    {GetSphereLensDesc, "sl_params", 2, "crop_circle_on", TYPE_BOOL, false, "Use Circular Cropping", 0, false,
     0, 0},
};

// Every row makes a new lens, so the defaults are read from an untouched block. That block must be
// the same object whether reached by index, by ID or as reference 0.
TEST_F(CameraTest, TheBlocksOfTheThreeLensesWithSettings) {
    for (const BlockRow& r : kBlockRows) {
        SCOPED_TRACE(r.name);
        ILensBase* lens = Make(r.desc());
        ASSERT_EQ(lens->NumRefs(), 1);
        IParamBlock2* pb = lens->GetParamBlock(0);
        ASSERT_NE(pb, nullptr);
        EXPECT_EQ(lens->GetReference(0), pb);
        EXPECT_EQ(lens->GetParamBlockByID(0), pb);
        EXPECT_EQ(pb->ID(), 0);
        EXPECT_EQ(pb->GetDesc()->int_name, TSTR(r.block));
        EXPECT_EQ(pb->GetDesc()->flags, P_AUTO_CONSTRUCT);
        const ParamDef& d = pb->GetParamDef(r.id);
        EXPECT_EQ(d.int_name, TSTR(r.name));
        EXPECT_EQ(d.type, r.type);
        EXPECT_EQ((d.flags & P_ANIMATABLE) != 0, r.animated);
        EXPECT_EQ(pb->GetLocalName(r.id), TSTR(r.localName));
        // No row is a colour, so the colour argument is only a filler.
        ExpectDefault(pb, r.id, r.def, Color(0.0f, 0.0f, 0.0f));
        ExpectRange(d, r.hasRange, r.low, r.high);
        lens->DeleteMe();
    }
}

TEST_F(CameraTest, EachLensShowsItsBlockAsItsOneSubAnim) {
    struct Case {
        ClassDesc2* (*desc)();
        const char* name;
    };
    for (Case c :
         {Case{GetEnvMapperLensDesc, "Environ Mapper Lens Params"},
          Case{GetPanoLensDesc, "Panorama Lens Params"}, Case{GetSphereLensDesc, "Spherical Lens Params"}}) {
        ILensBase* lens = Make(c.desc());
        ASSERT_EQ(lens->NumSubs(), 1);
        EXPECT_EQ(lens->SubAnimName(0), TSTR(c.name));
        // The sub-anim is the block itself, not a wrapper around it.
        EXPECT_EQ(lens->SubAnim(0), lens->GetParamBlock(0));
        lens->DeleteMe();
    }
    // The cylinder has no settings, so asking for block 0 must give null rather than fail.
    ILensBase* cylinder = Make(GetCylinLensDesc());
    EXPECT_EQ(cylinder->NumRefs(), 0);
    EXPECT_EQ(cylinder->NumSubs(), 0);
    EXPECT_EQ(cylinder->GetParamBlock(0), nullptr);
    cylinder->DeleteMe();
}

// A projection's constructor and the block's defaults can disagree. The panorama's projection
// starts with the lock at 1 while its block says 0, and that difference shows that Update really
// copies the block.
TEST_F(CameraTest, FreshProjectionsHoldTheirOwnDefaultsUntilTheFirstUpdate) {
    auto* sphere = static_cast<MaxSphereLens*>(Make(GetSphereLensDesc()));
    EXPECT_EQ(sphere->projection.LockAspectON(), 0);
    EXPECT_EQ(sphere->projection.CropON(), 0);
    EXPECT_FLOAT_EQ(sphere->projection.LensAspect(), 1.0f);
    auto* pano = static_cast<MaxPanoLens*>(Make(GetPanoLensDesc()));
    EXPECT_EQ(pano->projection.LockAspectON(), 1);
    EXPECT_EQ(pano->projection.CropON(), 1);
    // Nothing in the block is animated and the lens has no camera, so the update has no reason to
    // narrow the interval.
    Interval valid = FOREVER;
    pano->Update(0, valid);
    EXPECT_EQ(pano->projection.LockAspectON(), 0) << "the block's lock";
    EXPECT_FLOAT_EQ(pano->projection.LensAspect(), 2.0f);
    EXPECT_EQ(valid, FOREVER);
    sphere->DeleteMe();
    pano->DeleteMe();
}

TEST_F(CameraFixture, EveryUpdateReadsTheBlockAndTheCamerasFov) {
    cam->SetLensType(2);
    auto* sphere = static_cast<MaxSphereLens*>(cam->GetLens());
    IParamBlock2* pb = sphere->pblock;
    // All three values differ from the sphere's defaults of 1, 0 and 0, so a value that Update
    // failed to copy would show.
    pb->SetValue(al_aspect, 0, 3.0f);
    pb->SetValue(al_lock_aspect_on, 0, TRUE);
    pb->SetValue(al_crop_on, 0, TRUE);
    cam->SetFOV(0, 2.0f);
    Interval valid = FOREVER;
    sphere->Update(0, valid);
    EXPECT_FLOAT_EQ(sphere->projection.LensAspect(), 3.0f);
    EXPECT_EQ(sphere->projection.LockAspectON(), 1);
    EXPECT_EQ(sphere->projection.CropON(), 1);
    EXPECT_FLOAT_EQ(sphere->GetFOV(), 2.0f);
    // The camera tells the lens nothing of a new FOV: the next update reads it all the same.
    cam->SetFOV(0, 1.5f);
    // The interval from the first update is passed in again, still covering time 0. An update that
    // took this as a reason to skip its work would leave the FOV at 2.0.
    sphere->Update(0, valid);
    EXPECT_FLOAT_EQ(sphere->GetFOV(), 1.5f);

    cam->SetLensType(5);
    auto* env = static_cast<MaxEnvMapperLens*>(cam->GetLens());
    // The cast to int picks the integer overload of SetValue for the enum.
    env->pblock->SetValue(eml_map_type, 0, int(ENVMAP_SHRINK_WRAP));
    env->Update(0, valid);
    EXPECT_EQ(env->projection.MapType(), ENVMAP_SHRINK_WRAP);
}

TEST_F(CameraFixture, TheCylinderTakesTheCamerasFovAndNoDepthOfField) {
    auto* cylinder = static_cast<MaxCylinLens*>(Make(GetCylinLensDesc()));
    // This lens doesn't come from SetLensType, so it has to be given its camera by hand before
    // Update can read the FOV.
    cylinder->SetCamera(cam);
    cam->SetFOV(0, 2.5f);
    Interval valid = FOREVER;
    cylinder->Update(0, valid);
    EXPECT_FLOAT_EQ(cylinder->projection.fov, 2.5f);
    // Both setters must be without effect: depth of field stays 0 and the stop reads 22, not the
    // 2.0 just set.
    cylinder->SetDOF(1);
    cylinder->SetFStop(2.0f);
    EXPECT_EQ(cylinder->GetDOF(), 0);
    EXPECT_FLOAT_EQ(cylinder->GetFStop(), 22.0f);
    EXPECT_FALSE(cylinder->HasDialog());
    cylinder->OpenDialog(); // nothing to open
    cylinder->DeleteMe();
}

// The plug-in against a projection of its own set up alike: every answer is the projection's.
template <class Lens, class Projection> void ExpectForwarded(Lens* lens, Projection& own) {
    // One context serves both sides, so the plug-in and the projection see identical input. The
    // results are compared exactly, without a tolerance, because the same arithmetic on the same
    // input has to give the same bits.
    LensShadeContext sc;
    sc.pixel = IPoint2(100, 50);
    float xs1 = 0, ys1 = 0, xs2 = 0, ys2 = 0;
    // The image setup and the context come before any ray, in the same order on both sides, so
    // that both hold the same state when the rays are made.
    lens->SetupProjection(640, 480, 1.0f, xs1, ys1);
    own.SetupProjection(640, 480, 1.0f, xs2, ys2);
    EXPECT_EQ(xs1, xs2);
    EXPECT_EQ(ys1, ys2);
    lens->InitFromContext(&sc.global);
    own.InitFromContext(&sc.global);
    EXPECT_EQ(lens->GetTypeID(), own.GetTypeID());
    EXPECT_EQ(lens->QueryA(0), own.QueryA(0));
    EXPECT_EQ(lens->QueryB(), own.QueryB());
    EXPECT_EQ(lens->QueryC(), own.QueryC());
    EXPECT_EQ(lens->QueryD(), own.QueryD());
    // Four columns by three rows give twelve screen positions, with the edges u = 0 and v = 1
    // among them.
    for (float u : {0.0f, 0.3f, 0.5f, 0.9f})
        for (float v : {0.1f, 0.5f, 1.0f}) {
            LensRay a = RayAt(*lens, sc, u, v), b = RayAt(own, sc, u, v);
            EXPECT_EQ(a.made, b.made);
            EXPECT_EQ(a.ray.dir, b.ray.dir);
            EXPECT_EQ(a.ray.p, b.ray.p);
        }
    OstrelCameraRay in;
    in.direction = Point3(0.0f, 0.0f, -1.0f);
    Ray a, b;
    EXPECT_EQ(lens->GenerateDOFRay(0.5f, -0.5f, in, a), own.GenerateDOFRay(0.5f, -0.5f, in, b));
    EXPECT_EQ(a.dir, b.dir);
    Point3 p(1.0f, 2.0f, -5.0f);
    Point2 ma = lens->MapToScreen(p), mb = own.MapToScreen(p);
    EXPECT_EQ(ma.x, mb.x);
    EXPECT_EQ(ma.y, mb.y);
    EXPECT_EQ(lens->GetRayDiameter(p), own.GetRayDiameter(p));
    EXPECT_EQ(lens->GetRayConeAngle(p), own.GetRayConeAngle(p));
    Point3 tri[3] = {{-1, -1, -5}, {1, -1, -5}, {0, 1, -6}};
    Point3 hit(0.1f, 0.2f, -5.2f);
    // Both arrays start at zero, so if a lens writes nothing the comparison still reads defined
    // values.
    float da[4] = {}, db[4] = {};
    lens->RayDifferentials(sc, da, hit, tri);
    own.RayDifferentials(sc, db, hit, tri);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(da[i], db[i]);
    EXPECT_EQ(lens->GetDOF(), own.GetDOF());
    EXPECT_EQ(lens->GetFocusDistance(), own.GetFocusDistance());
    EXPECT_EQ(lens->GetFStop(), own.GetFStop());
    EXPECT_EQ(lens->GetFOV(), own.GetFOV());
    // The cast selects the shader's Clone, which takes no arguments, rather than the plug-in's
    // cloning as a reference target. The copy is a plain shader object, so it is deleted by the
    // unique_ptr and not by DeleteMe.
    std::unique_ptr<OstrelLensShader> copy(static_cast<OstrelLensShader*>(lens)->Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTypeID(), own.GetTypeID());
    EXPECT_EQ(copy->GetFOV(), own.GetFOV());
}

TEST_F(CameraTest, EveryLensOperationIsTheProjections) {
    // The plug-in gets its settings through the ILensBase interface and the bare projection gets
    // the same ones directly. ExpectForwarded needs the concrete types, hence the chain of casts.
    for (ClassDesc2* (*desc)() :
         {GetSphereLensDesc, GetPanoLensDesc, GetEnvMapperLensDesc, GetCylinLensDesc}) {
        ILensBase* lens = Make(desc());
        SCOPED_TRACE(lens->GetLensClassDesc()->ClassName());
        lens->SetFOV(2.0f);
        lens->SetDOF(1);
        lens->SetFocusDistance(120.0f);
        lens->SetFStop(4.0f);
        if (auto* s = dynamic_cast<MaxSphereLens*>(lens)) {
            SphereProjectionLens own;
            own.SetFOV(2.0f), own.SetDOF(1), own.SetFocusDistance(120.0f), own.SetFStop(4.0f);
            ExpectForwarded(s, own);
        } else if (auto* p = dynamic_cast<MaxPanoLens*>(lens)) {
            PanoProjectionLens own;
            own.SetFOV(2.0f), own.SetDOF(1), own.SetFocusDistance(120.0f), own.SetFStop(4.0f);
            ExpectForwarded(p, own);
        } else if (auto* e = dynamic_cast<MaxEnvMapperLens*>(lens)) {
            EnvMapperProjectionLens own;
            own.SetFOV(2.0f), own.SetDOF(1), own.SetFocusDistance(120.0f), own.SetFStop(4.0f);
            ExpectForwarded(e, own);
        } else if (auto* c = dynamic_cast<MaxCylinLens*>(lens)) {
            // This projection is left as constructed. After the four setters above, the cylinder
            // plug-in must still answer like an untouched one, FOV included.
            CylinProjectionLens own;
            ExpectForwarded(c, own);
        }
        lens->DeleteMe();
    }
}

// The rays of one thread are the reference. Four threads then trace the same grid through the same
// lens at once, and any state that a ray left in the lens could make their results differ.
TEST_F(CameraTest, RaysFromFourThreadsAreTheRaysOfOne) {
    for (ClassDesc2* (*desc)() :
         {GetSphereLensDesc, GetPanoLensDesc, GetEnvMapperLensDesc, GetCylinLensDesc}) {
        ILensBase* lens = Make(desc());
        SCOPED_TRACE(lens->GetLensClassDesc()->ClassName());
        lens->SetFOV(kPi);
        LensShadeContext setup;
        float xs, ys;
        // The setup changes the lens, so it is done once here, before any thread starts. The
        // threads themselves only make rays.
        lens->SetupProjection(640, 480, 1.0f, xs, ys);
        lens->InitFromContext(&setup.global);
        constexpr int kSide = 48;
        // Every call has its own shading context and shares just the lens. The samples are cell
        // centres: with 48 cells a side the first is 0.5 / 48, about 0.0104, and a run makes 48 *
        // 48 = 2304 rays.
        auto trace = [&](std::vector<LensRay>& out) {
            LensShadeContext sc;
            for (int j = 0; j < kSide; ++j)
                for (int i = 0; i < kSide; ++i)
                    out.push_back(RayAt(*lens, sc, (i + 0.5f) / kSide, (j + 0.5f) / kSide));
        };
        std::vector<LensRay> single;
        trace(single);
        std::vector<LensRay> results[4];
        std::vector<std::thread> threads;
        // Each thread appends only to its own vector, so the results need no lock. The array stays
        // in place while the threads hold references into it.
        for (auto& r : results)
            threads.emplace_back([&] { trace(r); });
        // All threads are joined before the first assertion. An assertion that returned earlier
        // would destroy running threads, which ends the program.
        for (auto& t : threads)
            t.join();
        for (auto& r : results) {
            // The sizes must agree before the loop indexes both vectors together.
            ASSERT_EQ(r.size(), single.size());
            for (size_t k = 0; k < r.size(); ++k) {
                EXPECT_EQ(r[k].made, single[k].made);
                EXPECT_EQ(r[k].ray.dir, single[k].ray.dir);
            }
        }
        lens->DeleteMe();
    }
}

TEST_F(CameraFixture, AClonedLensHasAFreshProjectionAndACopyOfTheBlock) {
    cam->SetLensType(4);
    auto* pano = static_cast<MaxPanoLens*>(cam->GetLens());
    // The two values separate what is cloned from what isn't: 5.0 goes into the block and has to
    // arrive in the copy, while 2.5 goes only into the projection and must not.
    pano->pblock->SetValue(al_aspect, 0, 5.0f);
    pano->SetFOV(2.5f);
    DefaultRemapDir remap;
    auto* copy = dynamic_cast<MaxPanoLens*>(static_cast<ReferenceTarget*>(remap.CloneRef(pano)));
    ASSERT_NE(copy, nullptr);
    // The copy needs a block of its own, or a later edit of one lens would change the other.
    EXPECT_NE(copy->pblock, pano->pblock);
    EXPECT_FLOAT_EQ(copy->pblock->GetFloat(al_aspect), 5.0f);
    EXPECT_FLOAT_EQ(copy->GetFOV(), kDefaultFov) << "a fresh projection";
    copy->DeleteMe();
    // The cylinder has no block to copy, so this checks only that cloning works without one and
    // gives the same type.
    auto* cylinder = static_cast<MaxCylinLens*>(Make(GetCylinLensDesc()));
    auto* cylinderCopy = dynamic_cast<MaxCylinLens*>(static_cast<ReferenceTarget*>(remap.CloneRef(cylinder)));
    ASSERT_NE(cylinderCopy, nullptr);
    cylinderCopy->DeleteMe();
    cylinder->DeleteMe();
}

} // namespace
