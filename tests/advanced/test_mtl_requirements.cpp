// What the advanced material asks of the host and the engine: its local requirement bits, those
// of its maps and generators, and the mapping channels of its maps.
#include <functional>
#include "generator_fixture.h"
#include "host/testing/animate.h"
#include "materials/advanced/default_shader.h"
#include "tests/shaders/fixture_shaders.h"

namespace {

using namespace ostrel_testing;

// What the engine's requirement source answers for mask bit 1 (reflection) and 2 (refraction).
constexpr ULONG kReflectBits = 0x1000, kRefractBits = 0x4000;
// Every new material: 0x40000, smoothed (0x400), refraction with transparent shadows.
constexpr ULONG kNew = 0x40000 | 0x400 | 0x2000000 | kReflectBits | kRefractBits;
// A base shader that has lost its refraction: reflection only.
constexpr ULONG kNoRefraction = 0x40000 | 0x400 | kReflectBits;

// The descriptor of one WordShader, made before the shader that reads it.
struct WordDesc {
    // The word goes in as the last descriptor argument, so two WordShaders with different words
    // need two descriptors. That is why the descriptor is held per shader and not as a shared
    // static.
    explicit WordDesc(ULONG word) : desc("Word Shader", 0x5ade1701, 0, 0, word) {}
    FixtureShaderDesc desc;
};

// A shader whose requirement word and material bits the test chooses, without blocks; taken by
// a new material it writes the material's own defaults.
class WordShader : private WordDesc, public FixtureShader {
public:
    // WordDesc stands first in the base list, so desc is fully built before FixtureShader receives
    // its address. With the bases swapped, FixtureShader would get a pointer to an object whose
    // constructor has not run yet.
    explicit WordShader(ULONG word, ULONG mtlBits = 0)
        : WordDesc(word), FixtureShader(&desc), mtlBits(mtlBits) {}
    // These bits are separate from the requirement word in the descriptor. The word is interpreted
    // by the material, while the bits given here turn up unchanged in its local requirements: 0x2
    // from the base and 0x80 from the highlight give 0x2 | 0x80.
    ULONG GetMtlRequirements() override { return mtlBits; }
    Color GetDefaultCs() override { return Color(0.5f, 0.5f, 0.5f); }
    Color GetDefaultOs() override { return Color(1.0f, 1.0f, 1.0f); }
    BOOL GetDefaultTwoSided() override { return FALSE; }
    ULONG mtlBits;
};

// A mapping generator of kind G that asks for the bits and the map channel it is given.
template <class G> class RequiringGen : public G {
public:
    // Bits and channel are independent, so a test can check one and neutralise the other: the
    // requirement cases look at the bits, and the channel cases pass 0 for them.
    RequiringGen(ULONG bits, int channel) : bits(bits), channel(channel) {}
    ULONG Requirements(int) override { return bits; }
    // The channel goes into the map array and the bump array stays untouched. The channel must lie
    // below the size of the array the caller passes; the tests pass 8 entries and use channels up
    // to 5.
    void MappingsRequired(int, BitArray& mapreq, BitArray&) override { mapreq.Set(channel); }
    // Leaves the interval as it came, so this generator does not shorten the validity of the
    // material that updates it.
    void Update(TimeValue, Interval&) override {}
    void Reset() override {}
    Interval Validity(TimeValue) override { return FOREVER; }
    ParamDlg* CreateParamDlg(HWND, IMtlParams*) override { return nullptr; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override {
        return REF_SUCCEED;
    }
    ULONG bits;
    int channel;
};

class RequiringXYZGen : public RequiringGen<XYZGen> {
public:
    using RequiringGen::RequiringGen;
    // Point and derivative are both zeroed, so a caller does not read uninitialised values; the
    // tests here look at requirements and not at coordinates.
    void GetXYZ(ShadeContext&, Point3& p, Point3& dp) override { p = dp = Point3(0.0f, 0.0f, 0.0f); }
};

class RequiringUVGen : public RequiringGen<UVGen> {
public:
    using RequiringGen::RequiringGen;
    void GetUV(ShadeContext&, Point2& uv, Point2& duv) override { uv = duv = Point2(0.0f, 0.0f); }
    void SetCoordMapping(int) override {}
    int GetCoordMapping(int) override { return UVMAP_EXPLICIT; }
    void SetSlotType(int) override {}
    int GetSlotType() override { return MAPSLOT_TEXTURE; }
};

class ReqTest : public MtlFixture {
protected:
    // The two answers are single bits that differ from each other and from the other bits in kNew,
    // so a result shows directly whether reflection, refraction or both were asked for.
    void SetUp() override {
        MtlFixture::SetUp();
        Settings().reflectionBits = kReflectBits;
        Settings().refractionBits = kRefractBits;
    }
    // A new material, changed, then updated as the host does before it asks.
    OstrelMtl* Prepared(const std::function<void(OstrelMtl&)>& change) {
        // The caller owns the result and must end it with DeleteMe. An empty change is allowed and
        // gives a plain new material; testing it first matters because calling an empty
        // std::function throws.
        OstrelMtl* m = NewMtl();
        if (change) change(*m);
        Interval valid = FOREVER;
        m->Update(0, valid);
        return m;
    }
};

IParamBlock2* BaseBlock(OstrelMtl& m) { return m.GetShader(kBaseShader)->GetParamBlock(0); }
// Writes at time 0. With animation switched on the same call is part of making an animated value,
// which the case "IOR 1, animated" relies on.
void SetIor(OstrelMtl& m, float ior) { BaseBlock(m)->SetValue(dflt_ior_amount, 0, ior); }

TEST_F(ReqTest, LocalRequirements) {
    struct Case {
        const char* what;
        std::function<void(OstrelMtl&)> change;
        ULONG want;
    };
    // kNew works out to 0x2045400 and kNoRefraction to 0x41400; the difference is the transparent
    // shadow bit 0x2000000 and the refraction bits 0x4000. Faceted is the one simple switch here
    // that also removes a bit: 0x400 goes and 0x1080000 comes, giving 0x30c5000.
    const Case cases[] = {
        {"a new material", nullptr, kNew},
        {"two-sided", [](OstrelMtl& m) { m.SetTwoSided(1, 0); }, kNew | 0x1},
        {"face map", [](OstrelMtl& m) { m.SetFaceMap(1, 0); }, kNew | 0x20},
        {"faceted", [](OstrelMtl& m) { m.SetFaceted(1, 0); }, (kNew & ~0x400u) | 0x1080000},
        {"displacement", [](OstrelMtl& m) { m.SetSubTexmap(map_disp, new TestTexmap); }, kNew | 0x100000},
        {"displacement of amount 0",
         [](OstrelMtl& m) {
             // The map is present and its amount is 0, so 0x100000 must be absent. The case before
             // it differs in the amount alone.
             m.SetSubTexmap(map_disp, new TestTexmap);
             m.SetDispMapAmt(0.0f, 0);
         },
         kNew},
        {"an index of refraction of exactly 1", [](OstrelMtl& m) { SetIor(m, 1.0f); }, kNoRefraction},
        {"IOR 1 and Os below white",
         [](OstrelMtl& m) {
             // An index of 1 takes the refraction away, and Os below white then makes the material
             // transparent by itself. That adds 0x800008, while the same Os with refraction still
             // present adds 0x800000 without the 0x8.
             SetIor(m, 1.0f);
             m.SetOsColor(Color(0.5f, 0.5f, 0.5f), 0);
         },
         kNoRefraction | 0x800008},
        {"IOR 1 and an Os map",
         [](OstrelMtl& m) {
             // Os keeps its default colour here, so the 0x800008 comes from the map's presence and
             // not from the colour. The next case sets the map's amount to 0 and loses both bits
             // again.
             SetIor(m, 1.0f);
             m.SetSubTexmap(map_os, new TestTexmap);
         },
         kNoRefraction | 0x800008},
        {"IOR 1 and an Os map of amount 0",
         [](OstrelMtl& m) {
             SetIor(m, 1.0f);
             m.SetSubTexmap(map_os, new TestTexmap);
             m.SetOsMapAmt(0.0f, 0);
         },
         kNoRefraction},
        {"IOR 1, animated",
         [](OstrelMtl& m) {
             // The index is 1 at time 0 and 1.5 at time 1000. The requirement query takes no time,
             // so an animated index keeps its refraction although its value at the updated time is
             // exactly 1.
             AnimateOn();
             SetIor(m, 1.0f);
             BaseBlock(m)->SetValue(dflt_ior_amount, 1000, 1.5f);
             // Animation must be off again before the next case, or the values that case sets
             // would be treated as animated too.
             AnimateOff();
         },
         kNew},
        {"IOR 1, mapped",
         [](OstrelMtl& m) {
             SetIor(m, 1.0f);
             // The 7 is a row number of the map manager. It is not the sub-map slot 7 used
             // elsewhere in this file, where slot 7 + n stands for manager row n. A live map on
             // this row keeps the refraction even though the plain value is 1.
             m.GetTexmapMgr()->SetTexmap(7, new TestTexmap);
         },
         kNew},
        {"IOR 1, its map switched off",
         [](OstrelMtl& m) {
             SetIor(m, 1.0f);
             m.GetTexmapMgr()->SetTexmap(7, new TestTexmap);
             // Switching the row off makes the map irrelevant, so the plain value 1 decides again
             // and the refraction is lost.
             m.GetTexmapMgr()->SetOn(7, 0, 0);
         },
         kNoRefraction},
        {"IOR 1.0001", [](OstrelMtl& m) { SetIor(m, 1.0001f); }, kNew},
        {"Os (0.5, 0.5, 0.5)", [](OstrelMtl& m) { m.SetOsColor(Color(0.5f, 0.5f, 0.5f), 0); },
         kNew | 0x800000},
        {"Os black as a transparency",
         [](OstrelMtl& m) {
             // Read as a transparency, the meaning of Os is reversed: black is opaque and adds
             // nothing, while white adds 0x800000, as the next case shows.
             m.SetUseOsAsTx(1, 0);
             m.SetOsColor(Color(0.0f, 0.0f, 0.0f), 0);
         },
         kNew},
        {"Os white as a transparency", [](OstrelMtl& m) { m.SetUseOsAsTx(1, 0); }, kNew | 0x800000},
        {"transparent shadows off", [](OstrelMtl& m) { m.SetTranspShadowsOn(0, 0); }, kNew & ~0x2000000u},
        {"a base shader with no word",
         [](OstrelMtl& m) { m.SetShader(kBaseShader, new WordShader(0), REBUILD_FRESH); }, 0x40000 | 0x400},
        {"a base shader that reflects only",
         [](OstrelMtl& m) { m.SetShader(kBaseShader, new WordShader(2), REBUILD_FRESH); }, kNoRefraction},
        {"a highlight shader that refracts",
         [](OstrelMtl& m) {
             // Word bit 1 stands for refraction and word bit 2 for reflection, the reverse of the
             // engine's mask, where 1 is reflection and 2 is refraction. So the highlight's word 1
             // must come out as 0x4000, and it also brings in the transparent shadow bit.
             m.SetShader(kBaseShader, new WordShader(0), REBUILD_FRESH);
             m.SetShader(kHighlightShader, new WordShader(1), REBUILD_FRESH);
         },
         0x40000 | 0x400 | 0x2000000 | kRefractBits},
        {"the shaders' material bits",
         [](OstrelMtl& m) {
             // Both words are 0, so what is added to 0x40000 | 0x400 comes from the two shaders'
             // own material bits, joined with OR.
             m.SetShader(kBaseShader, new WordShader(0, 0x2), REBUILD_FRESH);
             m.SetShader(kHighlightShader, new WordShader(0, 0x80), REBUILD_FRESH);
         },
         0x40000 | 0x400 | 0x2 | 0x80},
        {"the bake pass under the render flag",
         [](OstrelMtl& m) { m.SetShader(kBaseShader, new WordShader(0x100), REBUILD_FRESH); },
         0x40000 | 0x400 | 0x10000000},
        {"the bake pass without the render flag",
         [](OstrelMtl& m) {
             m.SetShader(kBaseShader, new WordShader(0x100), REBUILD_FRESH);
             // Runs inside the change, so the flag is already 0 when the material is updated and
             // asked. The loop sets it to 1 again before the following case.
             Settings().renderFlag = 0;
         },
         0x40000 | 0x400},
        {"3D and 2D shader mapping",
         [](OstrelMtl& m) {
             // The word names the use of both mapping kinds, and that use lets the generators'
             // bits through. The next case installs the same two generators with word 0 and
             // expects neither 0x200 nor 0x80000.
             m.SetShader(kBaseShader, new WordShader(0x10 | 0x40), REBUILD_FRESH);
             m.ReplaceReference(kXYZGenRef, new RequiringXYZGen(0x200, 1));
             m.ReplaceReference(kUVGenRef, new RequiringUVGen(0x80000, 2));
         },
         0x40000 | 0x400 | 0x200 | 0x80000},
        {"mapping generators the shader does not use",
         [](OstrelMtl& m) {
             m.SetShader(kBaseShader, new WordShader(0), REBUILD_FRESH);
             m.ReplaceReference(kXYZGenRef, new RequiringXYZGen(0x200, 1));
             m.ReplaceReference(kUVGenRef, new RequiringUVGen(0x80000, 2));
         },
         0x40000 | 0x400},
        {"no hook",
         [](OstrelMtl& m) {
             m.SetShader(kBaseShader, new WordShader(0x100 | 1 | 2), REBUILD_FRESH);
             // Without the hook the engine cannot be reached, so its reflection and refraction
             // bits and the bake bit drop out. The transparent shadow bit 0x2000000 stays, because
             // it follows from the shader's word and the material's own switch.
             m.ReplaceReference(kHookRef, nullptr);
         },
         0x40000 | 0x400 | 0x2000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set anew for each case because one of them clears it. It has to happen before Prepared,
        // which runs the change that may clear it.
        Settings().renderFlag = 1;
        OstrelMtl* m = Prepared(c.change);
        EXPECT_EQ(m->LocalRequirements(0), c.want) << std::hex << m->LocalRequirements(0);
        m->DeleteMe();
    }
}

// The refraction bit a shader lost stays lost for the packet until the next query.
TEST_F(ReqTest, TheCombinedWordIsTheOneLastAsked) {
    OstrelMtl* m = Prepared([](OstrelMtl& mtl) { SetIor(mtl, 1.0f); });
    // Prepared has already updated the material, so a value of 0 shows that the word is filled by
    // the requirement query and not by the update.
    EXPECT_EQ(m->GetCombinedShaderRequirements(), 0u) << "not asked yet";
    m->LocalRequirements(0);
    // Of the word 0x7 that this shader otherwise gives, bit 0x1 is missing: it is the refraction
    // that an index of exactly 1 removed.
    EXPECT_EQ(m->GetCombinedShaderRequirements(), 0x2u | 0x4u);
    SetIor(*m, 1.3f);
    // Changing the index does not refresh the stored word by itself. This second query works it
    // out again, and the refraction bit returns.
    m->LocalRequirements(0);
    EXPECT_EQ(m->GetCombinedShaderRequirements(), 0x7u);
    m->DeleteMe();
}

TEST_F(ReqTest, RequirementsAddTheBumpChannelsAndEveryMapThatIsOn) {
    struct Case {
        const char* what;
        std::function<void(OstrelMtl&)> change;
        ULONG added; // to the local requirements
    };
    // A live bump map adds two things: the bits it asks for itself and a bump bit for its channel,
    // 0x100 for MTLREQ_UV and 0x20000 for MTLREQ_UV2. The other maps add their own bits alone.
    const Case cases[] = {
        {"nothing", nullptr, 0},
        {"a bump map of channel 1",
         [](OstrelMtl& m) { m.SetSubTexmap(map_bump, new RequiringTexmap(MTLREQ_UV)); }, 0x100 | MTLREQ_UV},
        {"a bump map of channel 2",
         [](OstrelMtl& m) { m.SetSubTexmap(map_bump, new RequiringTexmap(MTLREQ_UV2)); },
         0x20000 | MTLREQ_UV2},
        {"a bump map of amount 0",
         [](OstrelMtl& m) {
             // Amount 0 and switched off are different cases. At amount 0 the map's own bits still
             // count and the bump bits 0x100 and 0x20000 do not; switched off, as in the next
             // case, it adds nothing.
             m.SetSubTexmap(map_bump, new RequiringTexmap(MTLREQ_UV | MTLREQ_UV2));
             m.SetBumpMapAmt(0.0f, 0);
         },
         MTLREQ_UV | MTLREQ_UV2},
        {"a bump map switched off",
         [](OstrelMtl& m) {
             m.SetSubTexmap(map_bump, new RequiringTexmap(MTLREQ_UV));
             m.SetBumpMapOn(0, 0);
         },
         0},
        {"a Cs map", [](OstrelMtl& m) { m.SetSubTexmap(map_cs, new RequiringTexmap(0x8000)); }, 0x8000},
        {"a manager row's map", [](OstrelMtl& m) { m.SetSubTexmap(7 + 2, new RequiringTexmap(0x8000)); },
         0x8000},
        {"a manager row's map switched off",
         [](OstrelMtl& m) {
             // Slot 7 + 2 is row 2 of the manager, which is why the switch on the next line takes
             // 2 and not 9.
             m.SetSubTexmap(7 + 2, new RequiringTexmap(0x8000));
             m.GetTexmapMgr()->SetOn(2, 0, 0);
         },
         0},
        {"the reflection's focus map with glossiness",
         [](OstrelMtl& m) {
             m.SetSubTexmap(m.GetReflectMapBase(), new RequiringTexmap(0x4000000));
             m.GetReflectGen()->pblock->SetValue(refl_gloss_on, 0, 1);
         },
         0x4000000},
        {"the refraction's absorption map",
         [](OstrelMtl& m) { m.SetSubTexmap(m.GetRefractMapBase() + 1, new RequiringTexmap(0x8000)); },
         0x8000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OstrelMtl* m = Prepared(c.change);
        // Taken from the same material, so the table needs to name just what the maps add. A
        // change to the local bits then fails the test above and not this one.
        const ULONG local = m->LocalRequirements(0);
        EXPECT_EQ(m->Requirements(-1), local | c.added) << std::hex << m->Requirements(-1);
        EXPECT_EQ(m->OsRequirements(), m->Requirements(-1));
        m->DeleteMe();
    }
}

// The bump map's channels go into the bump array; the other maps and the mapping generators the
// base shader uses fill the map array.
TEST_F(ReqTest, MappingsRequiredSortsTheChannels) {
    // Turns the set bits into an ascending list of channel numbers, so a failure prints the
    // channels and an empty array compares equal to {}.
    auto channels = [](const BitArray& bits) {
        std::vector<int> on;
        for (int i = 0; i < bits.GetSize(); ++i)
            if (bits[i]) on.push_back(i);
        return on;
    };
    struct Case {
        const char* what;
        std::function<void(OstrelMtl&)> change;
        std::vector<int> map, bump;
    };
    // Makes a new map per call that asks for one channel. The caller hands it to the material
    // straight away through SetSubTexmap.
    auto mapOf = [](int channel) {
        auto* t = new TestTexmap;
        t->channels = {channel};
        return t;
    };
    const Case cases[] = {
        {"nothing", nullptr, {}, {}},
        {"Cs and bump maps",
         [&](OstrelMtl& m) {
             m.SetSubTexmap(map_cs, mapOf(1));
             m.SetSubTexmap(map_bump, mapOf(2));
         },
         {1},
         {2}},
        {"a bump map switched off",
         [&](OstrelMtl& m) {
             // A switched off bump map must not fall through into the map array either, so both
             // expected lists are empty.
             m.SetSubTexmap(map_bump, mapOf(2));
             m.SetBumpMapOn(0, 0);
         },
         {},
         {}},
        {"a manager row's map", [&](OstrelMtl& m) { m.SetSubTexmap(7 + 9, mapOf(3)); }, {3}, {}},
        {"the shader's mapping generators",
         [](OstrelMtl& m) {
             // The requirement bits are 0 and the channels differ, so 4 can come from the XYZ
             // generator alone and 5 from the UV generator alone.
             m.SetShader(kBaseShader, new WordShader(0x10 | 0x40), REBUILD_FRESH);
             m.ReplaceReference(kXYZGenRef, new RequiringXYZGen(0, 4));
             m.ReplaceReference(kUVGenRef, new RequiringUVGen(0, 5));
         },
         {4, 5},
         {}},
        {"mapping generators the shader does not use",
         [](OstrelMtl& m) {
             // The base shader stays the one a new material has. Its word does not ask for these
             // generators, so channels 4 and 5 must not appear although the generators are
             // installed.
             m.ReplaceReference(kXYZGenRef, new RequiringXYZGen(0, 4));
             m.ReplaceReference(kUVGenRef, new RequiringUVGen(0, 5));
         },
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OstrelMtl* m = Prepared(c.change);
        // Fresh arrays for each case, since the material sets bits and the result would otherwise
        // carry over. Eight entries cover the highest channel used, 5.
        BitArray mapreq(8), bumpreq(8);
        m->MappingsRequired(0, mapreq, bumpreq);
        EXPECT_EQ(channels(mapreq), c.map);
        EXPECT_EQ(channels(bumpreq), c.bump);
        m->DeleteMe();
    }
}

} // namespace
