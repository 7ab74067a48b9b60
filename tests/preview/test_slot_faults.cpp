// What the sample slot makes of a material that misbehaves, the calls the editor makes before a
// render, and the BMP file of the picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <vector>
#include "host/interface.h"
#include "shade_fixture.h"

namespace {

// Drives SampleSlot with materials that answer NaN or infinity, throw, or are missing, and checks
// both the SampleResult and the pixels left in the slot. Further tests pin the order of Update,
// Validity and Shade and read a saved BMP back byte for byte against the slot. The slot is 33
// pixels a side, so column and row 16 straddle the sphere's middle, and the tests sample clear of
// them when they tell one half from the other.
constexpr int kSize = 33;
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// Non-finite answers on the right half of the sphere (x > 0) only.
TEST(SampleSlotFaults, NonFiniteAnswersAreMarkedAndCounted) {
    struct Case {
        const char* what;
        Color c, t;
    };
    // Each case spoils a single channel of either the colour or the transparency, which must be
    // enough to mark the pixel.
    const Case cases[] = {
        {"NaN colour", Color(kNaN, 0.0f, 0.0f), Color(0.0f, 0.0f, 0.0f)},
        {"infinite colour", Color(0.0f, 0.0f, -kInf), Color(0.0f, 0.0f, 0.0f)},
        {"NaN transparency", Color(0.5f, 0.5f, 0.5f), Color(0.0f, kNaN, 0.0f)},
        {"infinite transparency", Color(0.5f, 0.5f, 0.5f), Color(kInf, 0.0f, 0.0f)},
    };
    for (const Case& c : cases) {
        FnMtl mtl([&](ShadeContext& sc) {
            bool bad = sc.P().x > 0.0f;
            sc.out.c = bad ? c.c : Color(0.5f, 0.5f, 0.5f);
            sc.out.t = bad ? c.t : Color(0.0f, 0.0f, 0.0f);
        });
        SampleSlot slot(kSize);
        SampleResult r = slot.Render(&mtl);
        EXPECT_TRUE(r.rendered) << c.what;
        int marked = 0, markedOnTheLeft = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                if (slot.Pixel(x, y) != SampleSlot::kNonFiniteMark) continue;
                ++marked;
                // Columns 0 to 15 lie wholly at x < 0. Column 16 straddles x = 0 and may hold bad
                // sub-samples, so it is not counted as left.
                if (x < kSize / 2) ++markedOnTheLeft;
            }
        }
        EXPECT_GT(marked, 0) << c.what;
        // The result counts pixels, not sub-samples: a pixel with several bad sub-samples adds
        // one.
        EXPECT_EQ(marked, r.nonFinitePixels) << c.what;
        EXPECT_EQ(0, markedOnTheLeft) << c.what;
        // Pixel (8, 16) is on the left half, where each sample answers 0.5; 0.5 x 255 = 127.5 is
        // rounded up to 128, or 0x80.
        EXPECT_EQ(0xff808080u, slot.Pixel(kSize / 4, kSize / 2)) << c.what << ": the sound half";
    }
}

// A non-finite far side shows only through a transparent near side, and is marked there too.
TEST(SampleSlotFaults, NonFiniteFarSideIsMarked) {
    FnMtl mtl([](ShadeContext& sc) {
        // The near side is finite and fully clear, so the mark at the centre can only come from
        // the far side.
        sc.out.c = sc.backFace ? Color(kNaN, kNaN, kNaN) : Color(0.0f, 0.0f, 0.0f);
        sc.out.t = Color(1.0f, 1.0f, 1.0f);
    });
    SampleSlot slot(kSize);
    SampleResult r = slot.Render(&mtl);
    EXPECT_EQ(SampleSlot::kNonFiniteMark, slot.Pixel(kSize / 2, kSize / 2));
    EXPECT_GT(r.nonFinitePixels, 0);
}

// Throws from Update or, in the lower half of the slot, from Shade; a renderer material's own
// class name is "Mtl", so the slot names the class by its descriptor where it has one.
class ThrowingMtl : public FnMtl {
public:
    // The descriptor below returns the same id, which is what links this material to the name
    // "Thrower" in the class directory.
    static constexpr Class_ID kClassID{0x7e57aaaa, 0x1};
    enum Where { kUpdate, kShade, kShadeOther };
    // The lambda captures the constructor's parameter by value, because the base class is built
    // before the member of the same name is set.
    explicit ThrowingMtl(Where where)
        : FnMtl(
              [where](ShadeContext& sc) {
                  sc.out.c = Color(1.0f, 1.0f, 1.0f);
                  // Rows 0 to 15 answer white instead of throwing, so the render can fail with
                  // part of the picture already shaded.
                  if (sc.ScreenCoord().y < kSize / 2) return;
                  if (where == kShade) throw std::runtime_error("out of paint");
                  // An int carries no what() text, so the message for this case ends after "failed
                  // to render".
                  if (where == kShadeOther) throw 7;
              },
              "Mtl"),
          where(where) {}
    Class_ID ClassID() override { return kClassID; }
    void Update(TimeValue t, Interval& valid) override {
        if (where == kUpdate) throw std::runtime_error("out of paint");
        FnMtl::Update(t, valid);
    }
    Where where;
};

// Serves only to give the directory a class name for the material's id; the tests make the
// material themselves, so Create has nothing to return.
class ThrowingDesc : public ClassDesc {
public:
    int IsPublic() override { return 0; }
    void* Create(BOOL) override { return nullptr; }
    const char* ClassName() override { return "Thrower"; }
    SClass_ID SuperClassID() override { return MATERIAL_CLASS_ID; }
    Class_ID ClassID() override { return ThrowingMtl::kClassID; }
    const char* Category() override { return ""; }
};

TEST(SampleSlotFaults, AThrowingMaterialLeavesTheSlotBlankAndIsNamed) {
    struct Case {
        const char* what;
        ThrowingMtl::Where where;
        bool registered;
        const char* message;
    };
    const Case cases[] = {
        {"Shade", ThrowingMtl::kShade, true, "Thrower: the material failed to render: out of paint"},
        {"Update", ThrowingMtl::kUpdate, true, "Thrower: the material failed to render: out of paint"},
        {"Shade, not a std::exception", ThrowingMtl::kShadeOther, true,
         "Thrower: the material failed to render"},
        {"a class the directory does not know", ThrowingMtl::kShade, false,
         "Mtl: the material failed to render: out of paint"},
    };
    ThrowingDesc desc;
    constexpr int kModule = 1501;
    ClassDirectory& dir = GetCOREInterface()->GetDllDir().ClassDir();
    for (const Case& c : cases) {
        if (c.registered) dir.AddClass(&desc, kModule);
        FnMtl good([](ShadeContext& sc) { sc.out.c = Color(1.0f, 0.0f, 0.0f); });
        ThrowingMtl mtl(c.where);
        SampleSlot slot(kSize);
        // A good render first fills the slot with red, so the checks below also prove that a
        // failed render clears the previous picture and its coverage.
        ASSERT_TRUE(slot.Render(&good).rendered);
        SampleResult r = slot.Render(&mtl);
        // Taking the class out after each case leaves the directory without it for the last one,
        // where the slot has to fall back on the material's own name, "Mtl".
        dir.RemoveDll(kModule);
        EXPECT_FALSE(r.rendered) << c.what;
        EXPECT_EQ(c.message, r.message) << c.what;
        // A slot that has not rendered holds just the background, which makes it the reference for
        // a blank one.
        EXPECT_EQ(SampleSlot(kSize).Pixels(), slot.Pixels()) << c.what << ": the background alone";
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                ASSERT_EQ(0, slot.Coverage(x, y)) << c.what;
    }
}

TEST(SampleSlotFaults, NoMaterialIsNoRender) {
    SampleSlot slot(kSize);
    SampleResult r = slot.Render(nullptr);
    EXPECT_FALSE(r.rendered);
    EXPECT_EQ("no material to render", r.message);
}

// The editor updates the material and asks for its validity before it shades a sample; the
// render's validity is what both leave.
TEST(SampleSlotFaults, UpdateAndValidityComeFirst) {
    FnMtl mtl([](ShadeContext&) {});
    // The two intervals overlap from 0 to 480: the start comes from Update's and the end from
    // Validity's, so dropping either one would change the result.
    mtl.updateValidity = Interval(0, 1000);
    mtl.validity = Interval(-50, 480);
    SampleSlot slot(kSize);
    SampleResult r = slot.Render(&mtl, 160);
    // FnMtl folds a run of Shade calls into one entry, so the list has three items however many
    // samples are shaded. A second Update between samples would add to it.
    EXPECT_EQ((std::vector<std::string>{"Update", "Validity", "Shade"}), mtl.calls);
    EXPECT_EQ(160, mtl.updateTime);
    EXPECT_EQ(Interval(0, 480), r.validity);
}

// The file: the Win32 file and info headers, 32 bits a pixel, rows bottom-up.
TEST(SampleSlotFaults, SavesA32BitBMP) {
    FnMtl mtl([](ShadeContext& sc) {
        sc.out.c = sc.P().z > 0.0f ? Color(1.0f, 0.0f, 0.0f) : Color(0.0f, 0.0f, 1.0f);
    });
    SampleSlot slot(kSize);
    ASSERT_TRUE(slot.Render(&mtl).rendered);
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    // The process id keeps test processes running at the same time from writing to one file.
    std::string path = std::string(temp) + "sampleslot-" + std::to_string(GetCurrentProcessId()) + ".bmp";
    ASSERT_TRUE(slot.SaveBMP(path.c_str()));

    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(nullptr, f);
    BITMAPFILEHEADER file;
    BITMAPINFOHEADER info;
    std::vector<uint32_t> rows(size_t(kSize * kSize));
    bool read = std::fread(&file, sizeof file, 1, f) == 1 && std::fread(&info, sizeof info, 1, f) == 1 &&
                std::fread(rows.data(), 4, rows.size(), f) == rows.size();
    char extra;
    // Trying to read one more byte shows that nothing follows the last row.
    bool atEnd = std::fread(&extra, 1, 1, f) == 0;
    std::fclose(f);
    DeleteFileA(path.c_str());
    // Checked only after the file is closed and deleted, so a short read does not leave it behind.
    ASSERT_TRUE(read);
    EXPECT_TRUE(atEnd);
    EXPECT_EQ(0x4d42, file.bfType);
    // The headers take 14 + 40 = 54 bytes and the pixels 4 x 33 x 33 = 4356, 4410 in all. Rows of
    // 32-bit pixels need no padding.
    EXPECT_EQ(54u + 4u * kSize * kSize, file.bfSize);
    EXPECT_EQ(54u, file.bfOffBits);
    EXPECT_EQ(40u, info.biSize);
    EXPECT_EQ(kSize, info.biWidth);
    // A positive height is what marks the rows as stored bottom-up.
    EXPECT_EQ(kSize, info.biHeight);
    EXPECT_EQ(32, info.biBitCount);
    EXPECT_EQ(DWORD(BI_RGB), info.biCompression);
    // The file's first row is the slot's bottom row: the blue lower half.
    EXPECT_EQ(slot.Pixel(kSize / 2, kSize - 1), rows[size_t(kSize / 2)]);
    // File row 8 is slot row 32 - 8 = 24, below the middle and blue; file row 33 - 9 = 24 is slot
    // row 8, above it and red. Both pixels lie on the sphere in column 16.
    EXPECT_EQ(0xff0000ffu, rows[size_t(kSize * 8 + kSize / 2)]);
    EXPECT_EQ(0xffff0000u, rows[size_t(kSize * (kSize - 9) + kSize / 2)]);
}

TEST(SampleSlotFaults, AnUnwritablePathIsReported) {
    SampleSlot slot(8);
    // A folder that does not exist has to come back as false, not as an exception; the slot needs
    // no render before it is saved.
    EXPECT_FALSE(slot.SaveBMP("no-such-folder\\deeper\\slot.bmp"));
}

} // namespace
