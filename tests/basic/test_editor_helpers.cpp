// The helpers any dialog may use: the padlock image list and buttons, and the swatch index of a
// control.
#include "editor_fixture.h"

namespace {

TEST_F(EditorTest, ThePadlockImagesAreMadeOnceForTheModule) {
    LoadLockImages();
    // The handle is kept to compare with the one after a dialog has come and gone and the load has
    // been called again. A second load must neither replace nor rebuild the list.
    HIMAGELIST first = hLockImages;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(first), 4);
    int w = 0, h = 0;
    ImageList_GetIconSize(first, &w, &h);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 15);
    Open();
    Close();
    LoadLockImages();
    EXPECT_EQ(hLockImages, first) << "kept for the module's life";
    // The closed and the open padlock differ.
    HDC dc = CreateCompatibleDC(nullptr);
    // Draws image i over white into a bitmap of its own and answers a copy of the pixels, so that
    // two images can be compared as vectors.
    auto cell = [&](int i) {
        BITMAPINFO info = {};
        // The negative height makes the rows run from the top down, so element 0 is the top left
        // corner. At 32 bits a pixel the rows have no padding and 16 x 15 values cover the bitmap.
        info.bmiHeader = {sizeof info.bmiHeader, 16, -15, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        HBITMAP bmp = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = SelectObject(dc, bmp);
        RECT all = {0, 0, 16, 15};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        ImageList_Draw(hLockImages, i, dc, 0, 0, ILD_TRANSPARENT);
        // GDI may still hold drawing calls in its batch; they must be done before the bits are
        // read directly.
        GdiFlush();
        // Copied here because the bits belong to the bitmap and go with it.
        std::vector<uint32_t> px(static_cast<uint32_t*>(bits), static_cast<uint32_t*>(bits) + 16 * 15);
        // A bitmap that is selected into a context cannot be deleted, so the old one goes back
        // first.
        SelectObject(dc, old);
        DeleteObject(bmp);
        return px;
    };
    std::vector<uint32_t> closed = cell(kLockClosedImage), open = cell(kLockOpenImage);
    EXPECT_NE(closed, open);
    // The mask drops the top byte, which is no part of the colour.
    EXPECT_EQ(closed[0] & 0xffffff, 0xffffffu) << "the mask lets the button show at the corner";
    DeleteDC(dc);
}

TEST_F(EditorTest, ALockButtonIsACheckButtonWithThePadlocks) {
    Open();
    HWND rollout = Window(kRollBasic);
    InitLockButton(rollout, IDC_BP_ENV_LOCK, FALSE);
    CustButtonImageSet images = CustButtonImages(Item(kRollBasic, IDC_BP_ENV_LOCK));
    EXPECT_EQ(images.list, hLockImages);
    // The image depends on in or out alone: a disabled button still shows whether it is locked.
    EXPECT_EQ(images.outEnabled, kLockOpenImage);
    EXPECT_EQ(images.inEnabled, kLockClosedImage);
    EXPECT_EQ(images.outDisabled, kLockOpenImage);
    EXPECT_EQ(images.inDisabled, kLockClosedImage);
    EXPECT_EQ(images.width, 16);
    EXPECT_EQ(images.height, 15);
    // Mind the order of the arguments: this function and SetLockButton take the control first,
    // InitLockButton and EnableCustButton the window.
    EXPECT_FALSE(IsLockButtonOn(IDC_BP_ENV_LOCK, rollout));
    SetLockButton(IDC_BP_ENV_LOCK, rollout, TRUE);
    EXPECT_TRUE(IsLockButtonOn(IDC_BP_ENV_LOCK, rollout));
    EXPECT_TRUE(mtl->GetEnvLock()) << "setting the button tells nobody";
    EnableCustButton(rollout, IDC_BP_ENV_LOCK, FALSE);
    EXPECT_FALSE(Enabled(kRollBasic, IDC_BP_ENV_LOCK));
    EnableCustButton(rollout, IDC_BP_ENV_LOCK, TRUE);
    EXPECT_TRUE(Enabled(kRollBasic, IDC_BP_ENV_LOCK));
    // A control that is no custom button is left alone.
    EXPECT_FALSE(IsLockButtonOn(IDC_BP_2SIDED, rollout));
    // The target is a plain check box, so a message sent to it regardless of its class could have
    // ticked it.
    SetLockButton(IDC_BP_2SIDED, rollout, TRUE);
    EXPECT_EQ(State(kRollBasic, IDC_BP_2SIDED), "unchecked");
}

TEST(SwatchIndexFromControl, FindsTheControlOrAnswersTheFirstSwatch) {
    const int controls[] = {1109, 1113, 1114, 1127};
    struct Case {
        int control, index;
    };
    // 1114 stands third and answers 2. 1000 and 0 are not in the table and answer 0, the same as
    // the first control 1109, so a caller cannot tell a miss from the first swatch.
    const Case cases[] = {{1109, 0}, {1114, 2}, {1127, 3}, {1000, 0}, {0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(SwatchIndexFromControl(c.control, controls, 4), c.index) << c.control;
}

} // namespace
