// Parameter blocks in scenes: round trips, loading by parameter id, and bad data.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include "host/scene.h"
#include "host/testing/animate.h"
#include "host/testing/blockaccess.h"
#include "pb_fixture.h"

namespace {

// Saves the roots as a scene and loads it back; the loaded roots, or none on failure.
std::vector<ReferenceTarget*> RoundTrip(const std::vector<ReferenceTarget*>& roots) {
    // ASSERT_ macros work only in functions returning void, so helpers with a result use EXPECT_.
    // A failure is recorded here and the caller carries on, which is why callers check the size or
    // pointer they get before using it.
    ChunkWriter w;
    EXPECT_EQ(SaveScene(&w, roots), IO_OK);
    ChunkReader r(w.Bytes().data(), w.Bytes().size());
    std::vector<ReferenceTarget*> loaded;
    TSTR error;
    EXPECT_EQ(LoadScene(r, loaded, &error), IO_OK) << error.data();
    return loaded;
}

// Writes the block by itself, with no scene around it, so its chunks stand at the top level of the
// bytes. Chunks, FirstChunk and ParamChunk depend on that to find the places to spoil.
std::vector<uint8_t> SaveBlock(IParamBlock2* pb) {
    ChunkWriter w;
    EXPECT_EQ(pb->Save(&w), IO_OK);
    EXPECT_TRUE(w.Balanced());
    return w.Bytes();
}

// Hands the result back unchecked because callers expect IO_ERROR as often as IO_OK.
IOResult LoadBlock(IParamBlock2* pb, const std::vector<uint8_t>& bytes) {
    ChunkReader r(bytes.data(), bytes.size());
    return pb->Load(&r);
}

TEST(ParamBlockIo, SceneRoundTripKeepsEveryTypeTablesControllersAndReferences) {
    RegisteredClasses classes;
    TestOwner* owner = NewOwner();
    IParamBlock2* pb = owner->Block();
    SetPlainValues(pb);
    // Every Thing gets a tag of its own, 11 to 14, so a reference that comes back in the wrong
    // slot is noticed and not just one that is lost.
    pb->SetValue(mp_map, 0, new Thing(11));
    pb->SetValue(mp_owned, 0, new Thing(12));
    pb->SetValue(mp_ref, 0, new Thing(13));
    const int ints[] = {1, 2, 3};
    // The table starts with two default entries. Emptying it first makes Append yield exactly the
    // three entries 1, 2, 3 that are counted after loading.
    pb->SetCount(mp_ints, 0);
    pb->Append(mp_ints, 3, ints);
    pb->SetCount(mp_floats, 2);
    pb->SetValue(mp_floats, 0, 6.5f, 1);
    // Entry 0 stays empty on purpose: an empty slot in a reference table must keep its place, or
    // Thing 14 would move from entry 1 to entry 0.
    pb->SetCount(mp_refs, 2);
    pb->SetValue(mp_refs, 0, new Thing(14), 1);
    pb->SetValue(mp_clamped, 0, 8);

    std::vector<ReferenceTarget*> loaded = RoundTrip({owner});
    // The original goes before anything is checked, so the values read below can come only from
    // the loaded copy.
    owner->DeleteMe();
    ASSERT_EQ(loaded.size(), 1u);
    auto* back = dynamic_cast<TestOwner*>(loaded[0]);
    ASSERT_NE(back, nullptr);
    IParamBlock2* lb = back->Block();
    ASSERT_NE(lb, nullptr);
    EXPECT_EQ(lb->GetDesc(), &mainDesc);
    EXPECT_EQ(lb->GetOwner(), back);

    ASSERT_NE(lb->GetController(mp_float), nullptr);
    // Time 5 lies halfway to the key at 10, so interpolation gives (0.25 + 8.25) / 2 = 4.25. A
    // constant in place of the loaded controller could not pass both this and the key check below.
    EXPECT_FLOAT_EQ(lb->GetFloat(mp_float, 5), (0.25f + 8.25f) / 2);
    EXPECT_TRUE(lb->KeyFrameAtTime(mp_float, 10));
    EXPECT_EQ(lb->GetColor(mp_color, 20), Color(0.9f, 0.8f, 0.7f));
    EXPECT_EQ(lb->GetInt(mp_int), 9);
    EXPECT_EQ(lb->GetInt(mp_bool), FALSE);
    EXPECT_EQ(lb->GetPoint3(mp_point), Point3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(lb->GetFloat(mp_pcnt), 0.125f);
    EXPECT_EQ(lb->GetFloat(mp_world), 12.5f);
    EXPECT_STREQ(lb->GetStr(mp_string), "saved text");
    // Answers -1 for an empty slot as well as for a target that is no Thing. No Thing in this test
    // has that tag, so -1 cannot be mistaken for a loaded one.
    auto tag = [&](ParamID id, int tab) {
        auto* t = dynamic_cast<Thing*>(lb->GetReferenceTarget(id, 0, tab));
        return t ? t->tag : -1;
    };
    EXPECT_EQ(tag(mp_map, 0), 11);
    EXPECT_EQ(tag(mp_owned, 0), 12);
    EXPECT_EQ(tag(mp_ref, 0), 13);
    ASSERT_EQ(lb->Count(mp_ints), 3);
    EXPECT_EQ(lb->GetInt(mp_ints, 0, 2), 3);
    ASSERT_EQ(lb->Count(mp_floats), 2);
    EXPECT_EQ(lb->GetFloat(mp_floats, 0, 1), 6.5f);
    ASSERT_EQ(lb->Count(mp_refs), 2);
    EXPECT_EQ(tag(mp_refs, 0), -1);
    EXPECT_EQ(tag(mp_refs, 1), 14);
    EXPECT_EQ(lb->GetInt(mp_clamped), 8);
    back->DeleteMe();
}

// Saving skips transient values: a descriptor that stores the same id keeps its default.
TEST(ParamBlockIo, TransientValuesAreNotSaved) {
    TestOwner* owner = NewOwner();
    owner->Block()->SetValue(mp_float, 0, 4.0f);
    // clang-format off
    ParamBlockDesc2 plain(0, "main", 0, nullptr, 0,
                          mp_float,     "float",     TYPE_FLOAT, 0, 0, p_end,
                          mp_transient, "transient", TYPE_FLOAT, 0, 0, p_default, -1.0f, p_end,
                          p_end);
    // clang-format on
    IParamBlock2* reader = CreateParameterBlock2(&plain, nullptr);
    // The reading descriptor knows just two of the saved parameters. The others are passed over
    // without an error, and mp_transient keeps -1 because the data holds no value for it.
    ASSERT_EQ(LoadBlock(reader, SaveBlock(owner->Block())), IO_OK);
    EXPECT_EQ(reader->GetFloat(mp_float), 4.0f);
    EXPECT_EQ(reader->GetFloat(mp_transient), -1.0f);
    reader->DeleteMe();
    owner->DeleteMe();
}

// Two versions of one class: the newer block has a parameter more (animated, before others).
enum VersionParam : ParamID { vp_a = 0, vp_b = 1, vp_c = 2, vp_extra = 3, vp_tab = 4, vp_map = 5 };
// Both class descriptors below share this id, so a scene saved through one can be loaded through
// the other. Which version answers depends on the one registered at that moment, so they must not
// be registered together.
constexpr Class_ID kVersionedClass(0x11110005, 0x22220006);

// The class descriptor has to be defined before its block descriptor, whose constructor adds
// itself to the class. Objects in one source file are initialized in the order of their
// definitions.
TestOwnerDesc olderOwner("Versioned", kVersionedClass);
// clang-format off
ParamBlockDesc2 olderBlock(
    0, "versioned", 0, &olderOwner, P_AUTO_CONSTRUCT, TestOwner::kBlockRef,
    vp_a,     "a",     TYPE_FLOAT,    P_ANIMATABLE, 0, p_default, 1.0f, p_end,
    vp_b,     "b",     TYPE_FLOAT,    P_ANIMATABLE, 0, p_default, 2.0f, p_end,
    vp_c,     "c",     TYPE_INT,      0,            0, p_default, 42, p_end,
    vp_tab,   "tab",   TYPE_INT_TAB, 1, 0,          0, p_default, 5, p_end,
    p_end);
TestOwnerDesc newerOwner("Versioned", kVersionedClass);
// Differs from the older block in three ways: vp_extra stands between vp_a and vp_b, so matching
// controllers by position would give vp_b the wrong one; vp_c is a float and no longer an int;
// vp_map is new.
ParamBlockDesc2 newerBlock(
    0, "versioned", 0, &newerOwner, P_AUTO_CONSTRUCT, TestOwner::kBlockRef,
    vp_a,     "a",     TYPE_FLOAT,    P_ANIMATABLE, 0, p_default, 1.0f, p_end,
    vp_extra, "extra", TYPE_FLOAT,    P_ANIMATABLE, 0, p_default, 9.0f, p_end,
    vp_b,     "b",     TYPE_FLOAT,    P_ANIMATABLE, 0, p_default, 2.0f, p_end,
    vp_c,     "c",     TYPE_FLOAT,    0,            0, p_default, 0.5f, p_end,
    vp_tab,   "tab",   TYPE_INT_TAB, 1, 0,          0, p_default, 5, p_end,
    vp_map,   "map",   TYPE_REFTARG,  0,            0, p_end,
    p_end);
// clang-format on

std::vector<uint8_t> SaveAnimated(TestOwnerDesc& cd, bool withExtra) {
    // Registered for the length of this call, so that LoadAs can afterwards register the other
    // version under the same class id.
    RegisteredClasses classes(&cd);
    auto* owner = static_cast<TestOwner*>(cd.Create(FALSE));
    IParamBlock2* pb = owner->Block();
    // While animating is on, setting a value at time 10 makes a key there and leaves the default
    // at time 0. vp_a then runs from 1 to 11 and vp_b from 2 to 12, which reads as 6 and 7 at time
    // 5.
    AnimateOn();
    pb->SetValue(vp_a, 10, 11.0f);
    // These two ids exist only in the newer block, so the flag may be true only together with
    // newerOwner.
    if (withExtra) {
        pb->SetValue(vp_extra, 10, 19.0f);
        pb->SetValue(vp_map, 0, new Thing(7));
    }
    pb->SetValue(vp_b, 10, 12.0f);
    AnimateOff();
    // Grows the table from one entry to three. The added entries take the default 5, and only
    // entry 2 is then changed, giving 5, 5, 8.
    pb->SetCount(vp_tab, 3);
    pb->SetValue(vp_tab, 0, 8, 2);
    ChunkWriter w;
    EXPECT_EQ(SaveScene(&w, {owner}), IO_OK);
    owner->DeleteMe();
    return w.Bytes();
}

// The returned block belongs to the owner in roots[0]. The caller receives the roots through the
// parameter and must delete that owner when done with the block; null means no usable owner was
// loaded.
IParamBlock2* LoadAs(TestOwnerDesc& cd, const std::vector<uint8_t>& bytes,
                     std::vector<ReferenceTarget*>& roots) {
    RegisteredClasses classes(&cd);
    ChunkReader r(bytes.data(), bytes.size());
    TSTR error;
    EXPECT_EQ(LoadScene(r, roots, &error), IO_OK) << error.data();
    auto* owner = roots.empty() ? nullptr : dynamic_cast<TestOwner*>(roots[0]);
    return owner ? owner->Block() : nullptr;
}

TEST(ParamBlockIo, ABlockSavedWithAParameterMoreLoadsWhatMatchesById) {
    std::vector<uint8_t> bytes = SaveAnimated(newerOwner, true);
    // Counted after SaveAnimated has deleted its owner and the Thing with it, so any surplus after
    // loading would be an object that the load left behind.
    int things = Thing::live;
    std::vector<ReferenceTarget*> roots;
    IParamBlock2* pb = LoadAs(olderOwner, bytes, roots);
    ASSERT_NE(pb, nullptr);
    EXPECT_EQ(Thing::live, things); // the map of the parameter that is gone went with it
    EXPECT_EQ(pb->GetDesc(), &olderBlock);
    // Each controller lands on its own parameter although the reference layout moved.
    EXPECT_FLOAT_EQ(pb->GetFloat(vp_a, 5), 6.0f);
    EXPECT_FLOAT_EQ(pb->GetFloat(vp_b, 5), 7.0f);
    // One reference for each of the two animatable parameters, vp_a and vp_b. The saved controller
    // of vp_extra leaves no slot behind.
    EXPECT_EQ(pb->NumRefs(), 2);
    EXPECT_EQ(pb->GetInt(vp_c), 42); // saved as a float: another type keeps the default
    ASSERT_EQ(pb->Count(vp_tab), 3);
    EXPECT_EQ(pb->GetInt(vp_tab, 0, 2), 8);
    EXPECT_EQ(pb->GetInt(vp_tab, 0, 1), 5);
    roots[0]->DeleteMe();
}

TEST(ParamBlockIo, ABlockSavedWithAParameterLessKeepsTheDefaultOfTheNewOne) {
    std::vector<uint8_t> bytes = SaveAnimated(olderOwner, false);
    std::vector<ReferenceTarget*> roots;
    IParamBlock2* pb = LoadAs(newerOwner, bytes, roots);
    ASSERT_NE(pb, nullptr);
    EXPECT_EQ(pb->GetFloat(vp_extra, 5), 9.0f);
    EXPECT_EQ(pb->GetController(vp_extra), nullptr);
    EXPECT_FLOAT_EQ(pb->GetFloat(vp_a, 5), 6.0f);
    EXPECT_FLOAT_EQ(pb->GetFloat(vp_b, 5), 7.0f);
    // The file holds vp_c as the int 42. It is not converted to 42.0, and the float default stays.
    EXPECT_EQ(pb->GetFloat(vp_c), 0.5f);
    roots[0]->DeleteMe();
}

// Top-level chunk headers of a block's data: offset and id.
std::vector<std::pair<size_t, uint16_t>> Chunks(const std::vector<uint8_t>& b) {
    std::vector<std::pair<size_t, uint16_t>> out;
    size_t at = 0;
    // A chunk header is 6 bytes: a 16-bit id, low byte first, then a 32-bit size. The walk stops
    // once fewer bytes than a header remain.
    while (at + 6 <= b.size()) {
        uint16_t id = uint16_t(b[at] | b[at + 1] << 8);
        uint32_t size;
        memcpy(&size, &b[at + 2], 4);
        out.emplace_back(at, id);
        // The size includes the header, so adding it leads straight to the next chunk at this
        // level and skips any content. The top bit is not part of the length and is masked off.
        at += size & 0x7fffffff;
    }
    return out;
}

size_t FirstChunk(const std::vector<uint8_t>& b, uint16_t id) {
    for (auto [at, cid] : Chunks(b))
        if (cid == id) return at;
    // ADD_FAILURE marks the test as failed but does not stop it, so the caller goes on with offset
    // 0.
    ADD_FAILURE() << "no chunk " << id;
    return 0;
}

// The offset of the parameter chunk of id.
size_t ParamChunk(const std::vector<uint8_t>& b, ParamID id) {
    // All parameters share the chunk id 0x0010, so FirstChunk cannot tell them apart. The
    // parameter's own id is the 16-bit number right after the 6 header bytes; memcpy reads it
    // without any demand on alignment.
    for (auto [at, cid] : Chunks(b)) {
        int16_t pid;
        memcpy(&pid, &b[at + 6], 2);
        if (cid == 0x0010 && pid == id) return at;
    }
    ADD_FAILURE() << "no parameter " << id;
    return 0;
}

// Repeats the chunk at `at` right after itself.
void RepeatChunk(std::vector<uint8_t>& b, size_t at) {
    uint32_t size;
    memcpy(&size, &b[at + 2], 4);
    // The bytes are copied out first because a vector must not insert a range of itself: growing
    // would invalidate the iterators being read.
    std::vector<uint8_t> copy(b.begin() + std::ptrdiff_t(at),
                              b.begin() + std::ptrdiff_t(at + (size & 0x7fffffff)));
    b.insert(b.begin() + std::ptrdiff_t(at), copy.begin(), copy.end());
}

// Overwrites in place and never grows the vector. The argument's type decides how many bytes
// change, so callers must pass exactly the stored width, such as a float or int32_t for 4 bytes.
template <class T> void Put(std::vector<uint8_t>& b, size_t at, T v) { memcpy(&b[at], &v, sizeof v); }

TEST(ParamBlockIo, ABadChunkGivesIoErrorAndLeavesTheDefaults) {
    TestOwner* owner = NewOwner();
    IParamBlock2* saved = owner->Block();
    // Each saved value differs from its default (3 against 0.25, 60 against 3, four table entries
    // against two), so a load that fails halfway but keeps what it has read is caught below.
    saved->SetValue(mp_float, 0, 3.0f);
    saved->SetValue(mp_int, 0, 60);
    saved->SetValue(mp_string, 0, "not this");
    saved->SetCount(mp_ints, 4);
    const std::vector<uint8_t> good = SaveBlock(saved);
    owner->DeleteMe();

    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> spoil;
    };
    // Offsets count from the chunk start. In a parameter chunk the 6 header bytes are followed by
    // the id at +6, the type at +10, the entry count at +14 and the first value at +18. Further
    // components follow in steps of 4, so + 6 + 12 + 8 is the third coordinate of a point.
    const Case cases[] = {
        {"truncated", [](std::vector<uint8_t>& b) { b.resize(b.size() - 3); }},
        {"entry count beyond the chunk",
         [](std::vector<uint8_t>& b) {
             size_t at = FirstChunk(b, 0x0010) + 6 + 8;
             uint32_t huge = 0x7fffffff;
             memcpy(&b[at], &huge, 4);
         }},
        {"string longer than its chunk",
         [](std::vector<uint8_t>& b) {
             size_t at = 0;
             for (auto [off, id] : Chunks(b)) {
                 int16_t pid;
                 memcpy(&pid, &b[off + 6], 2);
                 if (id == 0x0010 && pid == mp_string) at = off + 6 + 12;
             }
             // Zero means the string was not found, since a real hit is at least 18. ASSERT_ is
             // allowed here because the lambda returns void, but it leaves only the lambda and not
             // the test.
             ASSERT_NE(at, 0u);
             uint32_t len = 1000;
             memcpy(&b[at], &len, 4);
         }},
        {"no header",
         [](std::vector<uint8_t>& b) {
             // The header is the first chunk, so its size field is at byte 2 and erasing that many
             // bytes makes the data start with the next chunk.
             uint32_t size;
             memcpy(&size, &b[2], 4);
             b.erase(b.begin(), b.begin() + size);
         }},
        {"another block id", [](std::vector<uint8_t>& b) { b[FirstChunk(b, 0x0001) + 6] = 9; }},
        {"reference count beyond the chunk",
         [](std::vector<uint8_t>& b) {
             // The reference record holds a 32-bit count and then 8 bytes per reference. 5000
             // references would need 40000 bytes, far more than the chunk has.
             size_t at = FirstChunk(b, 0x0020) + 6;
             uint32_t huge = 5000;
             memcpy(&b[at], &huge, 4);
         }},
        {"a float that is not a number",
         [](std::vector<uint8_t>& b) { Put(b, ParamChunk(b, mp_float) + 6 + 12, std::nanf("")); }},
        {"an infinite colour",
         [](std::vector<uint8_t>& b) { Put(b, ParamChunk(b, mp_color) + 6 + 12 + 4, HUGE_VALF); }},
        {"a point coordinate that is not a number",
         [](std::vector<uint8_t>& b) { Put(b, ParamChunk(b, mp_point) + 6 + 12 + 8, std::nanf("")); }},
        {"a parameter given twice", [](std::vector<uint8_t>& b) { RepeatChunk(b, ParamChunk(b, mp_int)); }},
        {"a second header", [](std::vector<uint8_t>& b) { RepeatChunk(b, FirstChunk(b, 0x0001)); }},
        {"a second name", [](std::vector<uint8_t>& b) { RepeatChunk(b, FirstChunk(b, 0x0002)); }},
        {"a second reference record", [](std::vector<uint8_t>& b) { RepeatChunk(b, FirstChunk(b, 0x0020)); }},
        {"a byte after the entries",
         [](std::vector<uint8_t>& b) {
             size_t at = ParamChunk(b, mp_pcnt);
             uint32_t size;
             memcpy(&size, &b[at + 2], 4);
             // The size grows along with the inserted byte. Without that the extra byte would fall
             // between two chunks and throw off the walk, and the test would no longer be about
             // surplus data inside a parameter.
             Put(b, at + 2, size + 1);
             b.insert(b.begin() + std::ptrdiff_t(at + size), uint8_t(0));
         }},
        {"one reference named twice",
         [](std::vector<uint8_t>& b) {
             // Copies the first 8-byte reference over the second. The count and the sizes stay
             // right, so the repetition is the one thing left to object to.
             size_t refs = FirstChunk(b, 0x0020) + 6 + 4;
             memcpy(&b[refs + 8], &b[refs], 8);
         }},
        {"a reference of a negative entry",
         [](std::vector<uint8_t>& b) { Put(b, FirstChunk(b, 0x0020) + 6 + 4 + 4, int32_t(-1)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from a new copy of the good bytes and a new block, so no damage
        // carries over into the next case.
        std::vector<uint8_t> bytes = good;
        c.spoil(bytes);
        IParamBlock2* pb = CreateParameterBlock2(&mainDesc, nullptr);
        EXPECT_EQ(LoadBlock(pb, bytes), IO_ERROR);
        EXPECT_EQ(pb->GetFloat(mp_float), 0.25f);
        EXPECT_EQ(pb->GetInt(mp_int), 3);
        EXPECT_STREQ(pb->GetStr(mp_string), "hello");
        EXPECT_EQ(pb->Count(mp_ints), 2);
        pb->DeleteMe();
    }
    // The unspoiled bytes must load, which shows that the errors above come from the damage and
    // not from the way the block is set up.
    IParamBlock2* pb = CreateParameterBlock2(&mainDesc, nullptr);
    EXPECT_EQ(LoadBlock(pb, good), IO_OK);
    EXPECT_EQ(pb->GetInt(mp_int), 60);
    pb->DeleteMe();
}

TEST(ParamBlockIo, ATableOfMoreThanAMillionEntriesIsRefused) {
    TestOwner* owner = NewOwner();
    std::vector<uint8_t> bytes = SaveBlock(owner->Block());
    owner->DeleteMe();
    // A table of references: one byte per entry.
    constexpr uint32_t kEntries = (1u << 20) + 1;
    // Builds the body by hand: the id with two filler bytes, the type, the entry count, then the
    // entries. Writing the id as a single byte works only while mp_refs is below 256.
    std::vector<uint8_t> table = {uint8_t(mp_refs), 0, 0, 0};
    int32_t type = TYPE_REFTARG_TAB;
    table.insert(table.end(), reinterpret_cast<uint8_t*>(&type), reinterpret_cast<uint8_t*>(&type) + 4);
    table.insert(table.end(), reinterpret_cast<const uint8_t*>(&kEntries),
                 reinterpret_cast<const uint8_t*>(&kEntries) + 4);
    // The entries are really there, 1048577 zero bytes, so the count agrees with the chunk. The
    // refusal must then come from the limit on entries and not from the check of the count against
    // the size.
    table.resize(table.size() + kEntries, 0);
    size_t at = FirstChunk(bytes, 0x0020);
    // Adds the 6 header bytes, as the size includes them: 12 + 1048577 + 6 = 1048595.
    uint32_t size = uint32_t(table.size() + 6);
    std::vector<uint8_t> chunk = {0x10, 0x00};
    chunk.insert(chunk.end(), reinterpret_cast<uint8_t*>(&size), reinterpret_cast<uint8_t*>(&size) + 4);
    chunk.insert(chunk.end(), table.begin(), table.end());
    bytes.insert(bytes.begin() + std::ptrdiff_t(at), chunk.begin(), chunk.end());
    IParamBlock2* pb = CreateParameterBlock2(&mainDesc, nullptr);
    EXPECT_EQ(LoadBlock(pb, bytes), IO_ERROR);
    EXPECT_EQ(pb->Count(mp_refs), 0);
    pb->DeleteMe();
}

TEST(ParamBlockIo, ABlockOfAnUnknownClassDoesNotLoad) {
    TestOwner* owner = NewOwner();
    std::vector<uint8_t> bytes = SaveBlock(owner->Block());
    owner->DeleteMe();
    IParamBlock2* pb =
        CreateParameterBlock2(nullptr, nullptr); // as the scene loader makes it: no descriptor yet
    EXPECT_EQ(LoadBlock(pb, bytes), IO_ERROR);   // the owner class is not registered
    // After the failed load the block still has no descriptor, hence no parameters, and can be
    // deleted normally.
    EXPECT_EQ(pb->NumParams(), 0);
    pb->DeleteMe();
    // From here on the class can be found, and the same bytes load into a new block, which takes
    // its descriptor from the registered class.
    RegisteredClasses classes;
    pb = CreateParameterBlock2(nullptr, nullptr);
    EXPECT_EQ(LoadBlock(pb, bytes), IO_OK);
    EXPECT_EQ(pb->GetDesc(), &mainDesc);
    pb->DeleteMe();
}

TEST(ParamBlockIo, KeyframeControllerRefusesBadKeys) {
    Control* c = NewDefaultFloatController();
    // Two keys, value 1 at time 0 and value 2 at time 10, are the least that lets the order of
    // keys be spoiled.
    AnimateOn();
    float v = 1.0f;
    c->SetValue(0, &v);
    v = 2.0f;
    c->SetValue(10, &v);
    AnimateOff();
    ChunkWriter w;
    ASSERT_EQ(c->Save(&w), IO_OK);
    const std::vector<uint8_t> good = w.Bytes();
    c->DeleteThis();

    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> spoil;
    };
    const Case cases[] = {
        {"keys out of order",
         [](std::vector<uint8_t>& b) {
             // After the header comes a 32-bit key count, then 16 bytes per key beginning with the
             // time and the first value. Changing 10 to -5 puts the second key before the first,
             // which is at 0.
             size_t at = FirstChunk(b, 0x0002) + 6 + 4 + 16; // time of the second key
             int32_t t = -5;
             memcpy(&b[at], &t, 4);
         }},
        {"key count beyond the chunk",
         [](std::vector<uint8_t>& b) {
             // Claims three keys where the chunk has room for two.
             uint32_t n = 3;
             memcpy(&b[FirstChunk(b, 0x0002) + 6], &n, 4);
         }},
        {"another dimension", [](std::vector<uint8_t>& b) { b[FirstChunk(b, 0x0001) + 6] = 3; }},
        {"a key value that is not a number",
         [](std::vector<uint8_t>& b) { Put(b, FirstChunk(b, 0x0002) + 6 + 4 + 4, std::nanf("")); }},
        {"an infinite constant",
         [](std::vector<uint8_t>& b) { Put(b, FirstChunk(b, 0x0001) + 6 + 4, -HUGE_VALF); }},
        {"no value record",
         [](std::vector<uint8_t>& b) {
             size_t at = FirstChunk(b, 0x0001);
             // Removes the record whole, 6 header bytes and 16 of content, so the key record that
             // remains is still well formed.
             b.erase(b.begin() + std::ptrdiff_t(at), b.begin() + std::ptrdiff_t(at + 6 + 16));
         }},
        {"two key records", [](std::vector<uint8_t>& b) { RepeatChunk(b, FirstChunk(b, 0x0002)); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::vector<uint8_t> bytes = good;
        k.spoil(bytes);
        Control* fresh = NewDefaultFloatController();
        ChunkReader r(bytes.data(), bytes.size());
        EXPECT_EQ(fresh->Load(&r), IO_ERROR);
        // No key may remain even where a good key record was read before the fault, as in the case
        // with two key records.
        EXPECT_EQ(fresh->NumKeys(), 0);
        fresh->DeleteThis();
    }
    // The untouched bytes serve as the counterpart: they load and give both keys.
    Control* fresh = NewDefaultFloatController();
    ChunkReader r(good.data(), good.size());
    EXPECT_EQ(fresh->Load(&r), IO_OK);
    EXPECT_EQ(fresh->NumKeys(), 2);
    fresh->DeleteThis();
}

} // namespace
