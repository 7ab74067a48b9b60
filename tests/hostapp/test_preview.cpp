// ostrelhost --preview, run as a program over the built plug-in folder: what it renders, what it
// refuses and what it writes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <windows.h>
#include "tests/common/program_run.h"

namespace {

// ostrelhost.exe with the arguments: its exit code and everything it wrote, lines ended by "\n".
ProgramOutput RunHost(const std::string& arguments) {
    ProgramOutput run = RunProgram("ostrelhost.exe", arguments, true);
    // Erases one character at the match, the "\r", so "a\r\nb" becomes "a\nb". A "\r" without a
    // "\n" after it stays.
    for (size_t at; (at = run.output.find("\r\n")) != std::string::npos;)
        run.output.erase(at, 1);
    return run;
}

// The headers hold meaningful values only when read is true; a missing or short file leaves it
// false.
struct Bmp {
    bool read = false;
    BITMAPFILEHEADER file;
    BITMAPINFOHEADER info;
};

Bmp ReadBmp(const std::string& path) {
    Bmp bmp;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        // The info header directly follows the file header, so the order of the two reads matters,
        // and && skips the second when the first fails.
        bmp.read = std::fread(&bmp.file, sizeof bmp.file, 1, f) == 1 &&
                   std::fread(&bmp.info, sizeof bmp.info, 1, f) == 1;
        std::fclose(f);
    }
    return bmp;
}

// Gives each test an output path with no file at it, and clears it again afterwards. A file found
// there during a test therefore comes from that test's own run of the host.
class Preview : public ::testing::Test {
protected:
    void SetUp() override {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        out = std::string(temp) + "preview-" + std::to_string(GetCurrentProcessId()) + ".bmp";
        DeleteFileA(out.c_str());
    }
    void TearDown() override { DeleteFileA(out.c_str()); }
    std::string out;
};

TEST_F(Preview, RendersAMaterialClassToABmpOfTheRequestedSize) {
    struct Case {
        const char* what;
        std::string module, className, size;
        // Expected width and height, as the sample is square.
        int pixels;
    };
    // An empty size leaves the last argument out, and 96 pixels are then expected. Class names
    // carry their own quotes, since the command line is joined from plain text and they contain
    // spaces.
    const Case cases[] = {
        {"by name, from the plug-in folder", "OstrelMtl.dlt", "\"Ostrel Advanced\"", "40", 40},
        {"by id, from a path, default size", ProgramFolder() + "\\plugins\\OstrelMtl.dlt",
         "\"(0x68253c74, 0x1fb72cd0)\"", "", 96},
    };
    for (const Case& c : cases) {
        ProgramOutput run =
            RunHost("--preview \"" + c.module + "\" " + c.className + " \"" + out + "\" " + c.size);
        EXPECT_EQ(0u, run.exitCode) << c.what << "\n" << run.output;
        EXPECT_EQ("preview of \"Ostrel Advanced\" (0x68253c74, 0x1fb72cd0) written to " + out + ", " +
                      std::to_string(c.pixels) + " x " + std::to_string(c.pixels) + " pixels\n",
                  run.output)
            << c.what;
        Bmp bmp = ReadBmp(out);
        // Ends the test here, because the checks below would otherwise look at headers that were
        // never filled.
        ASSERT_TRUE(bmp.read) << c.what;
        // The letters "BM" at the start of the file, read as a little-endian word.
        EXPECT_EQ(0x4d42, bmp.file.bfType) << c.what;
        EXPECT_EQ(c.pixels, bmp.info.biWidth) << c.what;
        EXPECT_EQ(c.pixels, bmp.info.biHeight) << c.what;
        EXPECT_EQ(32, bmp.info.biBitCount) << c.what;
        // 14 bytes of file header, 40 of info header and 4 for each pixel: 54 + 4 * 40 * 40 = 6454
        // for the first case. Rows of 32-bit pixels need no padding.
        EXPECT_EQ(DWORD(54 + 4 * c.pixels * c.pixels), bmp.file.bfSize) << c.what;
        // Without this, the next case could pass on the file left by this one.
        DeleteFileA(out.c_str());
    }
}

TEST_F(Preview, RefusesWhatItCannotRender) {
    struct Case {
        const char* what;
        std::string arguments; // after --preview; OUT stands for the output file
        // 1 when the request is understood but cannot be met, 2 with the usage text when an
        // argument is missing, malformed or out of range.
        DWORD exitCode;
        std::string message; // the start of the output
    };
    const Case cases[] = {
        {"the render effect", "OstrelTestFX.dlv \"Ostrel Render Effect\" OUT", 1,
         "ostrelhost: \"Ostrel Render Effect\" (0x709a1e02, 0x5c4c5d6f) is not a material (super class "
         "0x1090): "
         "only materials have a sample to render\n"},
        {"a shader", "OstrelMtl.dlt \"Ostrel Default\" OUT", 1,
         "ostrelhost: \"Ostrel Default\" (0x4a3ddab8, 0x683ad6cf) is not a material (super class 0x200): "
         "only materials have a sample to render\n"},
        {"an unknown class", "OstrelMtl.dlt \"Ostrel Nothing\" OUT", 1,
         "ostrelhost: module OstrelMtl.dlt has no class Ostrel Nothing\n"},
        {"a class id of no class", "OstrelMtl.dlt 0x1,0x2 OUT", 1,
         "ostrelhost: module OstrelMtl.dlt has no class 0x1,0x2\n"},
        {"a missing module", "NoSuch.dlt \"Ostrel Advanced\" OUT", 1,
         "ostrelhost: module NoSuch.dlt was not loaded from "},
        {"size 0", "OstrelMtl.dlt \"Ostrel Advanced\" OUT 0", 2, "usage: ostrelhost"},
        {"a size that is no number", "OstrelMtl.dlt \"Ostrel Advanced\" OUT 12px", 2, "usage: ostrelhost"},
        {"a size past the largest", "OstrelMtl.dlt \"Ostrel Advanced\" OUT 4097", 2, "usage: ostrelhost"},
        {"no output file", "OstrelMtl.dlt \"Ostrel Advanced\"", 2, "usage: ostrelhost"},
    };
    for (const Case& c : cases) {
        std::string arguments = c.arguments;
        size_t at = arguments.find("OUT");
        // The path gets quotes, as the temporary folder may contain spaces. The case without an
        // output file has no OUT, so its arguments pass unchanged.
        if (at != std::string::npos) arguments.replace(at, 3, "\"" + out + "\"");
        ProgramOutput run = RunHost("--preview " + arguments);
        EXPECT_EQ(c.exitCode, run.exitCode) << c.what << "\n" << run.output;
        // Compares only as many characters as message has, so "usage: ostrelhost" matches whatever
        // text follows it. Shorter output makes the comparison fail rather than throw.
        EXPECT_EQ(c.message, run.output.substr(0, c.message.size())) << c.what;
        // GetFileAttributesA gives this value for a path that does not exist, so a refusal must
        // not leave even an empty file.
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(out.c_str())) << c.what << ": no file";
    }
}

TEST_F(Preview, AnUnwritableFileIsReported) {
    // The path runs through a folder that does not exist, so the file cannot be created there.
    ProgramOutput run =
        RunHost("--preview OstrelMtl.dlt \"Ostrel Advanced\" \"" + out + ".missing\\slot.bmp\"");
    EXPECT_EQ(1u, run.exitCode);
    EXPECT_EQ("ostrelhost: cannot write " + out + ".missing\\slot.bmp\n", run.output);
}

} // namespace
