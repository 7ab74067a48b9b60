// The generators' chunks: the bytes Save writes and its first failing write, the include/exclude
// list and the version read back, malformed data, the refraction's upgrade of older data in its
// post-load callback, and scenes whose references are of the wrong kind.
#include "generator_fixture.h"
#include "host/scene.h"
#include "host/testing/animate.h"
#include "host/testing/chunkbytes.h"
#include "host/testing/refholder.h"
#include "host/testing/scene.h"
#include "materials/advanced/texmap_mgr.h"

namespace {

// The list chunk of an empty exclude list (the host list's flags), then the version.
std::vector<uint8_t> EmptyListChunks(int version) {
    // The list chunk is a container around one data chunk holding the flags, and the version is a
    // sibling after it, not a child. Tests compare Save's bytes with this whole, so both nesting
    // and order count.
    return Concat({ChunkBytes(0x1000, ChunkBytes(0x0010, U32Bytes(NT_DEFAULT_FLAGS), false), true),
                   ChunkBytes(0x1030, U32Bytes(uint32_t(version)), false)});
}

// A writer whose write number failAt fails.
class FailingWriter : public ChunkWriter {
public:
    // Writes are numbered from 0, so failAt 0 fails the very first one.
    explicit FailingWriter(int failAt) : failAt(failAt) {}
    IOResult Write(const void* buf, ULONG n, ULONG* written) override {
        // The post-increment counts the failing write too and compares its number from before the
        // count. The failing write never reaches the base class, so its bytes are not recorded,
        // while later writes would succeed again; only the count shows whether Save went on after
        // the error.
        return writes++ == failAt ? IO_ERROR : ChunkWriter::Write(buf, n, written);
    }
    int writes = 0;

private:
    int failAt;
};

class GenIOTest : public GenTest {
protected:
    // Loads bytes into gen; answers Load's result and leaves the reader's callbacks to the test.
    IOResult LoadInto(MtlBase* gen, const std::vector<uint8_t>& bytes) {
        // The reader lives in the fixture because post-load callbacks are registered on it and run
        // after Load has returned. Another LoadInto replaces it, along with callbacks still
        // pending there.
        reader = std::make_unique<ChunkReader>(bytes.data(), bytes.size());
        return gen->Load(reader.get());
    }
    std::unique_ptr<ChunkReader> reader;
};

TEST_F(GenIOTest, SaveWritesTheListThenTheVersion) {
    ChunkWriter w;
    ASSERT_EQ(refl->Save(&w), IO_OK);
    // The reflection writes version 1 and the refraction version 2; the chunks are otherwise
    // alike.
    EXPECT_EQ(w.Bytes(), EmptyListChunks(1));
    ChunkWriter w2;
    ASSERT_EQ(refr->Save(&w2), IO_OK);
    EXPECT_EQ(w2.Bytes(), EmptyListChunks(2));
}

// The list's write and the version's write each end the save when they fail.
TEST_F(GenIOTest, SaveAnswersTheFirstFailingWrite) {
    // The casts give both list elements one type, which the braced list needs for its element type
    // to be deduced.
    for (MtlBase* gen : {static_cast<MtlBase*>(refl), static_cast<MtlBase*>(refr)}) {
        // With an empty list a save makes two writes: number 0 is the list's flags, number 1 the
        // version.
        for (int failAt : {0, 1}) {
            SCOPED_TRACE(failAt);
            FailingWriter w(failAt);
            EXPECT_EQ(gen->Save(&w), IO_ERROR);
            // With failAt 0 the count must stop at 1, which proves the version was not attempted
            // after the list failed; with failAt 1 it must be 2.
            EXPECT_EQ(w.writes, failAt + 1);
            EXPECT_TRUE(w.Balanced());
        }
    }
}

TEST_F(GenIOTest, TheListAndTheVersionComeBack) {
    TestNodeScene scene;
    INode* box = scene.Add("Box01");
    INode* ball = scene.Add("Ball01");
    ExclList& list = *refr->excludeList.GetListPtr();
    list.AddNode(box);
    list.AddNode(ball);
    // A flag set by hand lets the check after loading tell a restored list from a freshly made
    // one.
    list.SetFlag(NT_INCLUDE);
    ChunkWriter w;
    ASSERT_EQ(refr->Save(&w), IO_OK);

    RefractGen* back = RefractGen::Create();
    TestRefHolder keep;
    keep.ReplaceReference(0, back);
    // A chunk with an id the generator does not use goes in front, so the load must skip it and
    // still read the list and version behind it.
    std::vector<uint8_t> bytes = Concat({ChunkBytes(0x0777, U32Bytes(5), false), w.Bytes()});
    ASSERT_EQ(LoadInto(back, bytes), IO_OK);
    EXPECT_EQ(back->version, 2);
    ExclList& loaded = *back->excludeList.GetListPtr();
    ASSERT_EQ(loaded.Count(), 2);
    EXPECT_EQ(loaded[0], box);
    EXPECT_EQ(loaded[1], ball);
    EXPECT_TRUE(loaded.TestFlag(NT_INCLUDE));
    EXPECT_EQ(reader->PendingCallbacks(), 1u) << "registered before the chunks were read";
    reader->RunPostLoadCallbacks();
    EXPECT_EQ(reader->PendingCallbacks(), 0u);
    keep.DeleteReference(0);
}

// A version chunk of another size is refused and the version stays; the callback runs anyway.
TEST_F(GenIOTest, MalformedChunksAreRefused) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> cut = EmptyListChunks(2);
    // This takes away half of the version's four-byte value, while the list chunk before it stays
    // whole.
    cut.resize(cut.size() - 2);
    // The version must be exactly four bytes: the cases give it two, eight and a truncated four.
    // The last case cuts the list's flags to one byte instead.
    const Case cases[] = {
        {"a short version", ChunkBytes(0x1030, {2, 0}, false)},
        {"a long version", ChunkBytes(0x1030, Concat({U32Bytes(2), U32Bytes(0)}), false)},
        {"a cut chunk", cut},
        {"a bad list", ChunkBytes(0x1000, ChunkBytes(0x0010, {1}, false), true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefractGen* gen = RefractGen::Create();
        TestRefHolder keep;
        keep.ReplaceReference(0, gen);
        gen->pblock->SetValue(refr_absorptivity_lock, 0, 0);
        gen->pblock->SetValue(refr_absorptivity_red, 0, 0.5f);
        // Type 0 is set beforehand so that the 1 found after the callbacks can only come from the
        // upgrade.
        gen->pblock->SetValue(refr_absorption_type, 0, 0);
        EXPECT_EQ(LoadInto(gen, c.bytes), IO_ERROR);
        // A refused version leaves -1, which is below 2 and therefore counts as old data.
        EXPECT_EQ(gen->version, -1);
        // Data that fails to load still meets the upgrade of a file without a version.
        EXPECT_EQ(reader->PendingCallbacks(), 1u);
        reader->RunPostLoadCallbacks();
        EXPECT_EQ(gen->pblock->GetInt(refr_absorption_type), 1);
        keep.DeleteReference(0);
    }
}

// Below version 2 green and blue take red's absorptivity, or each a copy of its animation, and
// absorption becomes exponential; version 2 and later are left alone, and the reflection's
// callback changes nothing.
TEST_F(GenIOTest, TheRefractionUpgradesOlderData) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool animated;
        bool upgraded;
    };
    // The cases sit on both sides of the limit: -1 (nothing read) and 1 upgrade, 2 and 3 do not.
    // Empty data is a valid load that leaves the version at -1.
    const Case cases[] = {
        {"no version chunk", ChunkBytes(0x1000, ChunkBytes(0x0010, U32Bytes(6), false), true), false, true},
        {"version 1", ChunkBytes(0x1030, U32Bytes(1), false), false, true},
        {"no version, red animated", {}, true, true},
        {"version 2", EmptyListChunks(2), false, false},
        {"version 3", ChunkBytes(0x1030, U32Bytes(3), false), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefractGen* gen = RefractGen::Create();
        TestRefHolder keep;
        keep.ReplaceReference(0, gen);
        IParamBlock2* pb = gen->pblock;
        // The three channels start apart at 0.5, 0.2 and 0.3, so a copy of red shows: green goes
        // from 0.2 to 0.5 when upgraded and stays 0.2 otherwise.
        pb->SetValue(refr_absorptivity_lock, 0, 0);
        pb->SetValue(refr_absorption_type, 0, 0);
        pb->SetValue(refr_absorptivity_red, 0, 0.5f);
        pb->SetValue(refr_absorptivity_green, 0, 0.2f);
        pb->SetValue(refr_absorptivity_blue, 0, 0.3f);
        Control* red = nullptr;
        if (c.animated) {
            // A value set at time 100 while animating gives red a controller, the case in which
            // the upgrade has to copy a controller and not a plain number.
            AnimateOn();
            pb->SetValue(refr_absorptivity_red, 100, 0.9f);
            AnimateOff();
            red = pb->GetController(refr_absorptivity_red);
            ASSERT_NE(red, nullptr);
        }
        ASSERT_EQ(LoadInto(gen, c.bytes), IO_OK);
        reader->RunPostLoadCallbacks();
        EXPECT_EQ(pb->GetInt(refr_absorption_type), c.upgraded ? 1 : 0);
        if (!c.upgraded) {
            EXPECT_FLOAT_EQ(pb->GetFloat(refr_absorptivity_green), 0.2f);
            EXPECT_FLOAT_EQ(pb->GetFloat(refr_absorptivity_blue), 0.3f);
        } else if (!c.animated) {
            EXPECT_FLOAT_EQ(pb->GetFloat(refr_absorptivity_green), 0.5f);
            EXPECT_FLOAT_EQ(pb->GetFloat(refr_absorptivity_blue), 0.5f);
        } else {
            Control* green = pb->GetController(refr_absorptivity_green);
            Control* blue = pb->GetController(refr_absorptivity_blue);
            ASSERT_NE(green, nullptr);
            ASSERT_NE(blue, nullptr);
            // Were a controller shared, editing one channel's animation would change another's, so
            // all three must be distinct objects.
            EXPECT_NE(green, red);
            EXPECT_NE(blue, red);
            EXPECT_NE(green, blue) << "each its own copy";
            // Time 50 lies between the two set times, so the copies must match in between as well
            // as at the ends.
            for (TimeValue t : {0, 50, 100}) {
                EXPECT_FLOAT_EQ(pb->GetFloat(refr_absorptivity_green, t),
                                pb->GetFloat(refr_absorptivity_red, t));
                EXPECT_FLOAT_EQ(pb->GetFloat(refr_absorptivity_blue, t),
                                pb->GetFloat(refr_absorptivity_red, t));
            }
        }
        keep.DeleteReference(0);
    }

    // The reflection reads its version and upgrades nothing.
    refl->pblock->SetValue(refl_glossiness, 0, 12.0f);
    // Empty data leaves version -1, the value that triggers the refraction's upgrade; here the
    // callback is registered and run, yet the glossiness keeps its 12.
    ASSERT_EQ(LoadInto(refl, {}), IO_OK);
    EXPECT_EQ(refl->version, -1);
    EXPECT_EQ(reader->PendingCallbacks(), 1u);
    reader->RunPostLoadCallbacks();
    EXPECT_EQ(reader->PendingCallbacks(), 0u);
    EXPECT_FLOAT_EQ(refl->pblock->GetFloat(refl_glossiness), 12.0f);
    ASSERT_EQ(LoadInto(refl, EmptyListChunks(1)), IO_OK);
    EXPECT_EQ(refl->version, 1);
}

// A scene whose object holds a reference of the wrong kind is refused as a whole.
TEST_F(GenIOTest, AScenesReferencesOfTheWrongKindAreRefused) {
    // The two words of a class id and the number of references an object of that class writes.
    struct ClassOf {
        ULONG a, b;
        int refs;
    };
    const ClassOf kMgr{0x702d0a40, 0x4115331b, 257}, kSlot{0x41ea1cb0, 0x78ab2e01, 2},
        kRefl{0x27375dee, 0x7418069a, 3}, kRefr{0x7fb90c9b, 0x703167ae, 4};
    struct Case {
        const char* what;
        ClassOf maker;
        int ref;
        ClassOf target;
        bool taken;
    };
    // The first case is the control: it loads, so the hand-built bytes are well formed and the
    // refusals below come from the kind of the target.
    const Case cases[] = {
        {"a slot as the manager's slot", kMgr, 5, kSlot, true},
        {"a generator as the manager's slot", kMgr, 0, kRefl, false},
        {"a generator as the manager's temporary slot", kMgr, 256, kRefr, false},
        {"a manager as a slot's map", kSlot, 0, kMgr, false},
        {"a generator as a slot's block", kSlot, 1, kRefl, false},
        {"a slot as the reflection's focus map", kRefl, 1, kSlot, false},
        {"a slot as the reflection's curves", kRefl, 2, kSlot, false},
        {"a manager as the refraction's block", kRefr, 0, kMgr, false},
        {"a slot as the refraction's absorption map", kRefr, 2, kSlot, false},
    };
    // Builds one object record: its class, an empty chunk, then the reference count followed by
    // one object index per reference, -1 meaning none. For a manager with refAt 5 that is 257,
    // five times -1, the index 1, and 251 times -1. Passing -1 for refAt matches no slot, so all
    // stay empty.
    auto object = [](const ClassOf& c, int refTo, int refAt) {
        std::vector<uint8_t> refs = U32Bytes(uint32_t(c.refs));
        for (int i = 0; i < c.refs; ++i)
            refs = Concat({refs, U32Bytes(uint32_t(i == refAt ? refTo : -1))});
        return ChunkBytes(
            0x5310,
            Concat({ChunkBytes(0x5311, Concat({U32Bytes(0x200), U32Bytes(c.a), U32Bytes(c.b)}), false),
                    ChunkBytes(0x5312, {}, false), ChunkBytes(0x5313, refs, false)}),
            true);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The maker is object 0 and the target object 1, so the maker's reference points forward
        // to an object that comes later. The last chunk lists one root, object 0.
        std::vector<uint8_t> scene = ChunkBytes(
            0x5300,
            Concat({ChunkBytes(0x5301, U32Bytes(1), false), object(c.maker, 1, c.ref),
                    object(c.target, -1, -1), ChunkBytes(0x5320, Concat({U32Bytes(1), U32Bytes(0)}), false)}),
            true);
        ChunkReader r(scene.data(), scene.size());
        std::vector<ReferenceTarget*> roots;
        TSTR error;
        if (c.taken) {
            ASSERT_EQ(LoadScene(r, roots, &error), IO_OK) << error.data();
            ASSERT_EQ(roots.size(), 1u);
            EXPECT_NE(roots[0]->GetReference(c.ref), nullptr);
            // The loaded root is the test's to delete; a refused scene hands back no roots, so the
            // other cases have nothing to free.
            roots[0]->DeleteMe();
            continue;
        }
        EXPECT_EQ(LoadScene(r, roots, &error), IO_ERROR);
        EXPECT_TRUE(roots.empty());
        // The message must name the slot that was refused, which also shows that the load failed
        // for this reason and not over the format.
        EXPECT_NE(std::string(error.data()).find("does not belong in slot " + std::to_string(c.ref)),
                  std::string::npos)
            << error.data();
    }
}

} // namespace
