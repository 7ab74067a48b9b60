// The material object: references and sub-animatables, the change messages it answers, the map
// slots through the sub-map interface, cloning, and the life of its engine clients.
#include <functional>
#include "basic_fixture.h"
#include "host/testing/scene.h"
#include "test_maps.h"

namespace {

using ostrel_testing::EngineRecord;
using ostrel_testing::LiveLumaClients;
using ostrel_testing::LivePhotonShaders;
using ostrel_testing::LiveRayClients;
using ostrel_testing::Ptr;

TEST_F(BasicMtlTest, ClassAndReferences) {
    TSTR name;
    mtl->GetClassName(name);
    EXPECT_STREQ(name, "Ostrel Basic Mtl");
    EXPECT_EQ(mtl->ClassID(), Class_ID(0x43c237ae, 0x5643592c));
    EXPECT_EQ(mtl->SuperClassID(), 0xC00u);
    EXPECT_EQ(mtl->NumRefs(), 3);
    EXPECT_EQ(mtl->GetReference(ref_pblock), mtl->pblock);
    EXPECT_EQ(mtl->GetReference(ref_maps), mtl->maps);
    EXPECT_EQ(mtl->GetReference(ref_hook), mtl->hook);
    // One past the last reference answers null, as do the sub-animatables below.
    EXPECT_EQ(mtl->GetReference(3), nullptr);
    // The hook is a reference but no sub-animatable, so there are three references and two subs.
    // Index 2 therefore has a null sub, the text "NULL" for a name, and -1 for a reference number.
    ASSERT_EQ(mtl->NumSubs(), 2);
    EXPECT_EQ(mtl->SubAnim(0), mtl->pblock);
    EXPECT_EQ(mtl->SubAnim(1), mtl->maps);
    EXPECT_EQ(mtl->SubAnim(2), nullptr);
    EXPECT_STREQ(mtl->SubAnimName(0), "Parameters");
    EXPECT_STREQ(mtl->SubAnimName(1), "Maps");
    EXPECT_STREQ(mtl->SubAnimName(2), "NULL");
    EXPECT_EQ(mtl->SubNumToRefNum(1), 1);
    EXPECT_EQ(mtl->SubNumToRefNum(2), -1);
    EXPECT_EQ(mtl->GetProperty(OSTREL_MTL_PROPERTY), 1);
    EXPECT_EQ(mtl->GetRefTarget(), mtl);
}

TEST_F(BasicMtlTest, TargetsOfTheWrongKindAreNotKept) {
    // Each reference gets a target that is valid in itself but of another kind: a map for the
    // block, a block for the maps, a maps object for the hook. The member must end up null, since
    // keeping the target would mean using it as the wrong type.
    auto* stray = new SlotMap;
    mtl->ReplaceReference(ref_pblock, stray);
    EXPECT_EQ(mtl->pblock, nullptr);
    mtl->ReplaceReference(ref_maps, CreateParameterBlock(kRayCurrentLayout.desc, 2, 11));
    EXPECT_EQ(mtl->maps, nullptr);
    mtl->ReplaceReference(ref_hook, new Texmaps);
    EXPECT_EQ(mtl->hook, nullptr);
    // Without block, maps or hook the material still answers.
    Interval valid = FOREVER;
    mtl->Update(0, valid);
    EXPECT_EQ(mtl->GetSubTexmap(0), nullptr);
    EXPECT_EQ(mtl->GetDynamicsProperty(0, 0, DYN_BOUNCE), 0.0f);
    // The setters have nowhere to store their values now. They carry no expectation because
    // getting through them without a block or maps object is what counts.
    mtl->SetSoften(0.5f, 0);
    mtl->SetMapOn(3, 1);
}

TEST_F(BasicMtlTest, ChangeMessagesAndTheirAnswers) {
    struct Case {
        const char* what;
        RefMessage message;
        int index; // of the record
        RefResult answer;
        std::function<void(const ParamNameRequest&, const ParamDimRequest&, int)> check;
    };
    // REF_STOP marks a message the material has dealt with, REF_SUCCEED one that may travel on. A
    // null check means the message hands nothing back to look at.
    const Case cases[] = {
        {"change", REFMSG_CHANGE, 0, REF_SUCCEED, nullptr},
        {"target deleted", REFMSG_TARGET_DELETED, 0, REF_STOP, nullptr},
        {"name of 10", REFMSG_GET_PARAM_NAME, 10, REF_STOP,
         [](const ParamNameRequest& n, const ParamDimRequest&, int) { EXPECT_STREQ(n.name, "Transparecy"); }},
        {"name of 61", REFMSG_GET_PARAM_NAME, 61, REF_STOP,
         [](const ParamNameRequest& n, const ParamDimRequest&, int) {
             EXPECT_STREQ(n.name, "Options:  Raytracer Enable");
         }},
        {"dimension of 25", REFMSG_GET_PARAM_DIM, 25, REF_STOP,
         [](const ParamNameRequest&, const ParamDimRequest& d, int) { EXPECT_EQ(d.dim, WorldDimension()); }},
        {"flag query", 264, 0, REF_STOP,
         [](const ParamNameRequest&, const ParamDimRequest&, int flag) { EXPECT_EQ(flag, 1); }},
        {"another message", 0x1234, 0, REF_SUCCEED, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParamNameRequest name{c.index, TSTR()};
        ParamDimRequest dim{c.index, nullptr};
        int flag = 0;
        // The handler writes its answer through this pointer, so it has to point at the type that
        // belongs to the message. Messages without an answer get PART_ALL.
        PartID part = c.message == REFMSG_GET_PARAM_NAME  ? PartID(&name)
                      : c.message == REFMSG_GET_PARAM_DIM ? PartID(&dim)
                      : c.message == 264                  ? PartID(&flag)
                                                          : PART_ALL;
        // Update makes the cache valid again before each message. Without it the emptiness left by
        // the first case would last, and the later cases could not show that they leave the cache
        // alone.
        Interval valid = FOREVER;
        mtl->Update(0, valid);
        EXPECT_EQ(mtl->NotifyRefChanged(FOREVER, mtl->pblock, part, c.message), c.answer);
        if (c.check) c.check(name, dim, flag);
        // Only the change message makes the cache stale.
        EXPECT_EQ(mtl->ivalid.Empty(), c.message == REFMSG_CHANGE);
    }
}

TEST_F(BasicMtlTest, SlotTypesAndNames) {
    for (int slot = 0; slot < kNumMapSlots; ++slot) {
        SCOPED_TRACE(slot);
        // Slots 9 and 10 are environments and 20 is displacement; every other slot, up to 21, is a
        // plain texture.
        int type = slot == 9 || slot == 10 ? MAPSLOT_ENVIRON
                   : slot == 20            ? MAPSLOT_DISPLACEMENT
                                           : MAPSLOT_TEXTURE;
        EXPECT_EQ(mtl->MapSlotType(slot), type);
    }
    EXPECT_EQ(mtl->NumSubTexmaps(), 22);
    EXPECT_STREQ(mtl->GetSubTexmapSlotName(10), "Trans. Env.");
    EXPECT_STREQ(mtl->GetSubTexmapSlotName(21), "Diffusion");
    EXPECT_STREQ(mtl->GetSubTexmapSlotName(5), "Luminosity");
    // The name of slot 5 is not fixed: it follows the luminosity colour switch, so the same index
    // reads differently once the switch is off.
    mtl->SetLuminosityColorOn(0, 0);
    EXPECT_STREQ(mtl->GetSubTexmapSlotName(5), "Self-Illumination");
}

TEST_F(BasicMtlTest, AMapGoesOnWithAControllerHoldingTheStoredAmount) {
    // No map is in the slot yet, so the 0.6 is held as a plain number. Setting the map must carry
    // it over into the new controller instead of starting from a default.
    mtl->SetMapAmount(slot_glossiness, 0.6f, 0);
    auto* map = new SlotMap;
    // Clearing the listener makes sure that the structure message heard below comes from setting
    // the map and not from the amount set above.
    listener.messages.clear();
    AnimateOn(); // the controller's first value is no key
    mtl->SetSubTexmap(slot_glossiness, map);
    AnimateOff();
    EXPECT_TRUE(listener.Heard(REFMSG_SUBANIM_STRUCTURE_CHANGED));
    const RayMapSlot& slot = mtl->maps->slots[slot_glossiness];
    EXPECT_EQ(mtl->GetSubTexmap(slot_glossiness), map);
    EXPECT_EQ(slot.on, 1);
    ASSERT_NE(slot.amtCtrl, nullptr);
    EXPECT_EQ(slot.amtCtrl->NumKeys(), 0);
    EXPECT_EQ(mtl->maps->slots[slot_glossiness].GetAmount(0), 0.6f);
    EXPECT_TRUE(mtl->SubTexmapOn(slot_glossiness));
    // A slot that has a controller keeps it.
    Control* kept = slot.amtCtrl;
    // Only the map is exchanged here. A fresh controller would lose any animation of the amount,
    // so the old pointer has to survive.
    mtl->SetSubTexmap(slot_glossiness, new SlotMap);
    EXPECT_EQ(slot.amtCtrl, kept);
}

TEST_F(BasicMtlTest, TakingTheBumpMapAwayLeavesTheSlotOffAtItsDefaultAmount) {
    struct Case {
        int slot;
        float amount;
    };
    // The default depends on the slot: 0.3 for bump and 1.0 for reflect. The 0.8 set in between
    // lives in the controller and goes with it, so neither slot may come back with 0.8.
    for (const Case& c : {Case{slot_bump, 0.3f}, Case{slot_reflect, 1.0f}}) {
        SCOPED_TRACE(c.slot);
        mtl->SetSubTexmap(c.slot, new SlotMap);
        mtl->SetMapAmount(c.slot, 0.8f, 0);
        ASSERT_NE(mtl->maps->slots[c.slot].amtCtrl, nullptr);
        mtl->SetSubTexmap(c.slot, nullptr);
        const RayMapSlot& slot = mtl->maps->slots[c.slot];
        EXPECT_EQ(slot.map, nullptr);
        EXPECT_EQ(slot.amtCtrl, nullptr);
        EXPECT_EQ(slot.on, 0);
        EXPECT_EQ(slot.amount, c.amount);
    }
    // Both maps were referenced by their slots alone, so taking them out has to delete them.
    EXPECT_EQ(SlotMap::live, 0);
}

TEST_F(BasicMtlTest, AStandardUVGeneratorBecomesASphericalEnvironmentInTheEnvironmentSlots) {
    struct Case {
        int slot;
        int mapping, type;
    };
    // The two environment slots change the generator's mapping and its slot type together. The
    // diffuse slot is the counterpart that keeps explicit mapping and the texture type.
    const Case cases[] = {{slot_environment, UVMAP_SPHERE_ENV, MAPSLOT_ENVIRON},
                          {slot_trans_env, UVMAP_SPHERE_ENV, MAPSLOT_ENVIRON},
                          {slot_diffuse, UVMAP_EXPLICIT, MAPSLOT_TEXTURE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        // True gives the map a UV generator; the last map of this test is made with false and has
        // none, yet its slot must still go on.
        auto* map = new SlotMap(true);
        mtl->SetSubTexmap(c.slot, map);
        EXPECT_EQ(map->uvGen->GetCoordMapping(), c.mapping);
        EXPECT_EQ(map->uvGen->GetSlotType(), c.type);
    }
    mtl->SetSubTexmap(slot_environment, new SlotMap(false)); // no generator: nothing to set
    EXPECT_EQ(mtl->maps->slots[slot_environment].on, 1);
}

TEST_F(BasicMtlTest, CloneCopiesTheSettingsButNotTheEngineObjectsNorTheNameList) {
    TestNodeScene scene;
    INode* node = scene.Add("Box01");
    mtl->SetName("Glass");
    mtl->SetFlag(RAYMTL_WIRE, TRUE);
    mtl->SetShadingType(SHADE_BLINN);
    mtl->SetFaceted(1);
    mtl->SetEnvLock(0);
    mtl->SetTransparentShadows(1);
    mtl->SetPreventInternalReflections(1);
    mtl->SetSoften(0.25f, 0);
    mtl->SetSubTexmap(slot_bump, new SlotMap);
    mtl->reflectList.GetListPtr()->AddNode(node);
    mtl->legacyNames.AddName("Box01");
    // Set to something other than 0 so that the 0 read from the copy shows the scroll position was
    // left behind.
    mtl->SetRolloutScroll(12);
    AnimateOn();
    mtl->SetIOR(2.0f, 100);
    AnimateOff();
    // The material has no photon shader of its own accord here, so one is put in by hand;
    // otherwise the null in the copy would prove nothing.
    mtl->photonShader = GetNewOsStdPhotonShader(4, EngineManagement(), mtl->reflectClient, mtl->refractClient,
                                                mtl->lumaClient);
    ASSERT_NE(mtl->photonShader, nullptr);

    DefaultRemapDir remap;
    auto* copy = static_cast<RayMtl*>(remap.CloneRef(mtl));
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->GetName(), "Glass");
    EXPECT_EQ(copy->flags, mtl->flags);
    EXPECT_EQ(copy->GetShadingType(), SHADE_BLINN);
    EXPECT_EQ(copy->GetFaceted(), 1);
    EXPECT_EQ(copy->GetEnvLock(), 0);
    EXPECT_EQ(copy->GetTransparentShadows(), 1);
    EXPECT_EQ(copy->GetPreventInternalReflections(), 1);
    // The cached values are copied, yet the validity is left empty, so the next Update reads the
    // copy's own block instead of relying on them.
    EXPECT_EQ(copy->cache.value[pb_soften], 0.25f);
    EXPECT_TRUE(copy->ivalid.Empty());
    ASSERT_NE(copy->pblock, mtl->pblock);
    EXPECT_EQ(FloatAt(copy->pblock, pb_soften), 0.25f);
    ASSERT_NE(copy->pblock->GetController(pb_ior), nullptr);
    // The block is cloned deeply: a controller shared with the original would let an edit of one
    // material animate the other.
    EXPECT_NE(copy->pblock->GetController(pb_ior), mtl->pblock->GetController(pb_ior));
    EXPECT_EQ(FloatAt(copy->pblock, pb_ior, 100), 2.0f);
    ASSERT_NE(copy->maps, mtl->maps);
    // The back pointer must follow the clone, or the copied maps would go on referring to the
    // original material.
    EXPECT_EQ(copy->maps->owner, copy);
    EXPECT_NE(copy->GetSubTexmap(slot_bump), nullptr);
    EXPECT_NE(copy->GetSubTexmap(slot_bump), mtl->GetSubTexmap(slot_bump));
    EXPECT_EQ(copy->reflectList.GetListPtr()->Count(), 1);
    // Its own hook and clients from construction; no photon shader and no names.
    EXPECT_NE(copy->hook, nullptr);
    EXPECT_NE(copy->hook, mtl->hook);
    EXPECT_NE(copy->reflectClient, mtl->reflectClient);
    EXPECT_EQ(copy->photonShader, nullptr);
    EXPECT_EQ(copy->legacyNames.Count(), 0);
    EXPECT_EQ(copy->GetRolloutScroll(), 0);
    copy->DeleteMe();
    // Two ray clients are left, those of the original. Deleting the copy released its own pair and
    // did not touch the others.
    EXPECT_EQ(LiveRayClients(), 2);
}

TEST_F(BasicMtlTest, TheShadingInterfaceAnswersAndTheEntriesItDoesNotUse) {
    EXPECT_EQ(mtl->NeedReflect(), 1);
    EXPECT_EQ(mtl->NeedRefract(), 0);
    EXPECT_EQ(mtl->NeedBRDF(), 1);
    EXPECT_EQ(mtl->OsRequirements(), mtl->Requirements(-1));
    ostrel_testing::ScopedContext sc;
    // Both colours start at values that no entry would produce by clearing or filling them, so an
    // entry that writes its output after all is noticed by the comparisons below.
    sc->out.c = Color(0.1f, 0.2f, 0.3f);
    Color coefficient(0.7f, 0.7f, 0.7f);
    mtl->ReflectiveCoefficient(coefficient, *sc);
    mtl->RefractiveCoefficient(coefficient, *sc);
    mtl->OsBakeShade(*sc);
    mtl->OsEvalDiffuse(*sc);
    mtl->OsEvalSpecular(*sc);
    mtl->OsQuickShade(*sc);
    EXPECT_EQ(sc->out.c, Color(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(coefficient, Color(0.7f, 0.7f, 0.7f));
    EXPECT_EQ(mtl->CreateParamDlg(nullptr, nullptr), nullptr);
}

// Engine clients.

TEST_F(BasicMtlTest, ConstructionMakesTheThreeClientsThroughTheHook) {
    EXPECT_NE(mtl->reflectClient, nullptr);
    EXPECT_NE(mtl->refractClient, nullptr);
    EXPECT_NE(mtl->reflectClient, mtl->refractClient);
    EXPECT_NE(mtl->lumaClient, nullptr);
    // Reflection and refraction each have a ray client, while a single lighting client serves the
    // material.
    EXPECT_EQ(LiveRayClients(), 2);
    EXPECT_EQ(LiveLumaClients(), 1);
    EXPECT_EQ(ostrel_testing::ClientKind(mtl->reflectClient), OSTREL_CLIENT_MATERIAL);
    EXPECT_EQ(ostrel_testing::ClientKind(mtl->refractClient), OSTREL_CLIENT_MATERIAL);
}

TEST_F(BasicMtlTest, DeletingTheMaterialReleasesItsClientsThroughTheServers) {
    // The addresses are taken as text beforehand, because the members cannot be read once the
    // material is gone.
    std::string reflect = Ptr(mtl->reflectClient), refract = Ptr(mtl->refractClient);
    std::string luma = Ptr(mtl->lumaClient);
    // Emptying the record drops the calls made during construction, which leaves just the releases
    // for the exact comparison below. That comparison also fixes their order: reflect, refract,
    // then lighting.
    ostrel_testing::ResetEngine();
    mtl->DeleteMe();
    // The fixture deletes the material in its teardown, so the pointer is cleared to keep it from
    // being deleted twice.
    mtl = nullptr;
    EXPECT_EQ(EngineRecord(), (std::vector<std::string>{"ReleaseRayClient(" + reflect + ")",
                                                        "ReleaseRayClient(" + refract + ")",
                                                        "ReleaseLumaClient(" + luma + ")"}));
    EXPECT_EQ(LiveRayClients(), 0);
    EXPECT_EQ(LiveLumaClients(), 0);
}

TEST_F(BasicMtlTest, DeletingTheMaterialDeletesItsPhotonShader) {
    // The shader is made without clients, as only its ownership matters here: whatever is stored
    // in the member is deleted by the material.
    mtl->photonShader = GetNewOsStdPhotonShader(4, EngineManagement(), nullptr, nullptr, nullptr);
    ASSERT_EQ(LivePhotonShaders(), 1);
    mtl->DeleteMe();
    mtl = nullptr;
    EXPECT_EQ(LivePhotonShaders(), 0);
}

TEST_F(BasicMtlTest, ClearingTheHookReleasesTheClientsFirst) {
    // The servers that take the clients back are reached through the hook, so the release has to
    // happen while the hook is still there. Null members afterwards keep the material from using
    // or releasing them again.
    mtl->DeleteReference(ref_hook);
    EXPECT_EQ(mtl->hook, nullptr);
    EXPECT_EQ(mtl->reflectClient, nullptr);
    EXPECT_EQ(mtl->refractClient, nullptr);
    EXPECT_EQ(mtl->lumaClient, nullptr);
    EXPECT_EQ(LiveRayClients(), 0);
    EXPECT_EQ(LiveLumaClients(), 0);
    // Without a hook nothing is made, and Update and Reset carry on.
    mtl->CreateRayClients();
    Interval valid = FOREVER;
    mtl->Update(0, valid);
    EXPECT_EQ(mtl->reflectClient, nullptr);
    mtl->Reset(); // with a new hook again
    EXPECT_NE(mtl->reflectClient, nullptr);
}

TEST_F(BasicMtlTest, ResetReleasesTheClientsAndThePhotonShaderAndMakesNewClients) {
    mtl->photonShader = GetNewOsStdPhotonShader(4, EngineManagement(), nullptr, nullptr, nullptr);
    // Kept as text because a new client may be given the address of the old one. Comparing
    // pointers after Reset would prove nothing, while the first entry of the record shows the
    // release.
    std::string reflect = Ptr(mtl->reflectClient);
    ReferenceTarget* oldHook = mtl->hook;
    mtl->SetSoften(0.9f, 0);
    ostrel_testing::ResetEngine();
    mtl->Reset();
    // Reset may record more than its three releases, since it also makes new clients, so the size
    // is only a lower bound and the first entry alone is compared.
    ASSERT_GE(EngineRecord().size(), 3u);
    EXPECT_EQ(EngineRecord()[0], "ReleaseRayClient(" + reflect + ")");
    EXPECT_EQ(LiveRayClients(), 2);
    EXPECT_EQ(LiveLumaClients(), 1);
    EXPECT_EQ(LivePhotonShaders(), 0);
    EXPECT_EQ(mtl->photonShader, nullptr);
    EXPECT_NE(mtl->hook, nullptr);
    (void)oldHook;
    // The 0.9 set above is gone and the default 0.1 is back, so Reset renews the parameters as
    // well as the engine objects.
    EXPECT_EQ(FloatAt(mtl->pblock, pb_soften), 0.1f);
}

TEST_F(BasicMtlTest, CreateRayClientsMakesNothingWhenAPartOfTheEngineIsMissing) {
    FakeManagement management(EngineManagement());
    struct Case {
        const char* what;
        bool hook, management, rays, luma;
    };
    // Each case takes away one link of the chain from hook to management object to the two servers
    // and leaves the others in place.
    const Case cases[] = {
        {"no hook", false, true, true, true},
        {"no management object", true, false, true, true},
        {"no ray server", true, true, false, true},
        {"no lighting server", true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Dropping the hook releases whatever clients exist and nulls the members, so each case
        // starts with none. It comes before the record is emptied, which keeps those releases out
        // of the check below.
        mtl->DeleteReference(ref_hook);
        management.rays = c.rays;
        management.luma = c.luma;
        if (c.hook) mtl->ReplaceReference(ref_hook, new FakeHook(c.management ? &management : nullptr));
        ostrel_testing::ResetEngine();
        mtl->CreateRayClients();
        EXPECT_EQ(mtl->reflectClient, nullptr);
        EXPECT_EQ(mtl->refractClient, nullptr);
        EXPECT_EQ(mtl->lumaClient, nullptr);
        // An empty record means that no client was made and then given back: both servers must be
        // found before the first client is asked for. With only the lighting server missing, the
        // ray clients are not made either.
        EXPECT_TRUE(EngineRecord().empty());
        EXPECT_EQ(LiveRayClients(), 0);
    }
    // The last fake hook points at the local management object, which ends with this function,
    // while the material lives until the teardown. A real hook has to take its place first.
    mtl->ReplaceReference(ref_hook, NewOstrelHook());
}

TEST_F(BasicMtlTest, AnotherHookTakesTheOldHooksClientsAlong) {
    ostrel_testing::ResetEngine();
    // Replacing the hook releases the old clients but makes no new ones; that takes the separate
    // call to CreateRayClients below.
    mtl->ReplaceReference(ref_hook, NewOstrelHook());
    EXPECT_EQ(LiveRayClients(), 0);
    EXPECT_EQ(mtl->reflectClient, nullptr);
    mtl->CreateRayClients();
    EXPECT_EQ(LiveRayClients(), 2);
}

} // namespace
