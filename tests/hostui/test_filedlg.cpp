// The file-dialog hook: the open and save dialogs of any module are answered without a window.
#include <windows.h>
#include <commdlg.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include "host/testing/filedlg.h"

namespace {

// Looks up the dialog functions of comdlg32.dll by name at run time and calls them under a
// FileDialogHook, so the hook has to catch calls made through a bare address. The tests queue a
// path, a cancel or nothing, call with a filled structure, and then check the result, the path
// buffer or the recorded call.
template <class F> F Entry(const char* name) {
    return reinterpret_cast<F>(GetProcAddress(LoadLibraryA("comdlg32.dll"), name));
}

TEST(FileDialogHook, SaveWideRecordsTheFieldsAndWritesThePath) {
    auto save = Entry<BOOL(WINAPI*)(OPENFILENAMEW*)>("GetSaveFileNameW");
    ASSERT_NE(save, nullptr);
    FileDialogHook dialogs;
    dialogs.Expect("C:\\out\\cam.ocam");
    wchar_t buffer[64] = L"";
    OPENFILENAMEW d = {};
    d.lStructSize = sizeof d;
    d.lpstrTitle = L"Save It";
    // The filter is a run of null-ended strings closed by an empty one; the literal's own
    // terminator supplies that last null. The record joins the four parts with bars and has none
    // at the end.
    d.lpstrFilter = L"Data (*.d)\0*.d\0All\0*.*\0";
    d.lpstrDefExt = L"d";
    d.lpstrFile = buffer;
    d.nMaxFile = 64;
    d.Flags = OFN_OVERWRITEPROMPT;
    ASSERT_TRUE(save(&d));
    EXPECT_STREQ(buffer, L"C:\\out\\cam.ocam");
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    const FileDialogCall& c = dialogs.Calls()[0];
    EXPECT_TRUE(c.save);
    EXPECT_EQ(c.title, "Save It");
    EXPECT_EQ(c.filter, "Data (*.d)|*.d|All|*.*");
    EXPECT_EQ(c.defExt, "d");
    EXPECT_EQ(c.bufferSize, 64u);
    EXPECT_EQ(c.flags, DWORD(OFN_OVERWRITEPROMPT));
}

TEST(FileDialogHook, APathBeyondTheBufferOrACancelAnswersFalse) {
    auto open = Entry<BOOL(WINAPI*)(OPENFILENAMEA*)>("GetOpenFileNameA");
    ASSERT_NE(open, nullptr);
    FileDialogHook dialogs;
    // The path has 32 characters and the buffer holds 8, so the first call fails; the second call
    // takes the queued cancel. Neither may touch the buffer.
    dialogs.Expect("C:\\a path longer than the buffer");
    dialogs.ExpectCancel();
    char buffer[8] = "keep";
    OPENFILENAMEA d = {};
    d.lStructSize = sizeof d;
    d.lpstrFile = buffer;
    d.nMaxFile = sizeof buffer;
    EXPECT_FALSE(open(&d));
    EXPECT_STREQ(buffer, "keep");
    EXPECT_FALSE(open(&d));
    EXPECT_STREQ(buffer, "keep");
}

TEST(FileDialogHook, AnUnexpectedDialogFailsTheTestAndIsCancelled) {
    auto open = Entry<BOOL(WINAPI*)(OPENFILENAMEA*)>("GetOpenFileNameA");
    ASSERT_NE(open, nullptr);
    // The macro wants exactly one failure from the block, so the EXPECT_FALSE inside it has to
    // hold.
    EXPECT_NONFATAL_FAILURE(
        {
            FileDialogHook dialogs;
            char buffer[16] = "";
            OPENFILENAMEA d = {};
            d.lStructSize = sizeof d;
            d.lpstrTitle = "Surprise";
            d.lpstrFile = buffer;
            d.nMaxFile = sizeof buffer;
            EXPECT_FALSE(open(&d));
        },
        "unexpected file dialog \"Surprise\"");
}

} // namespace
