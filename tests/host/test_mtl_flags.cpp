// The material flags the host keeps on every material and map: set, cleared, tested, copied with
// what MtlBase holds, and not saved.
#include <gtest/gtest.h>

#include "host/ioapi.h"
#include "host/testing/mtl.h"

namespace {

TEST(MtlFlags, AreSetClearedAndTestedBitByBit) {
    TestMtlOf<> m;
    EXPECT_FALSE(m.TestMtlFlag(0x100));
    m.SetMtlFlag(0x100);
    m.SetMtlFlag(0x4);
    EXPECT_TRUE(m.TestMtlFlag(0x100));
    EXPECT_TRUE(m.TestMtlFlag(0x104));
    EXPECT_FALSE(m.TestMtlFlag(0x8));
    m.SetMtlFlag(0x100, FALSE);
    EXPECT_FALSE(m.TestMtlFlag(0x100));
    EXPECT_TRUE(m.TestMtlFlag(0x4));
    m.ClearMtlFlag(0x4);
    EXPECT_FALSE(m.TestMtlFlag(0x104));
}

TEST(MtlFlags, ACopyOfTheBaseTakesThemAndASaveLeavesThemOut) {
    TestMtlOf<> a, b;
    a.SetMtlFlag(0x100);
    static_cast<MtlBase&>(b) = a;
    EXPECT_TRUE(b.TestMtlFlag(0x100));
    ChunkWriter w;
    ASSERT_EQ(a.Save(&w), IO_OK);
    TestMtlOf<> loaded;
    ChunkReader r(w.Bytes().data(), w.Bytes().size());
    ASSERT_EQ(loaded.Load(&r), IO_OK);
    EXPECT_FALSE(loaded.TestMtlFlag(0x100));
}

} // namespace
