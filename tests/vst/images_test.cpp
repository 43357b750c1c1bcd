/*
 * Tests how the drawing effect finds images. An embedded resource for an index wins over a file of
 * the given name, and files are looked up under the module's folder. Each load failure is logged
 * once, and the raw bitmap functions answer 0 for a null or empty bitmap. The fixture points the
 * module path and the debug log into a temporary folder for each process before the harness opens
 * the editor, and it removes that folder afterwards.
 */
#include "platform/platform.h"
#include "tests/vst/editor_harness.h"
#include "vst/bitmaps.h"
#include "vst/drawing.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// Each test gets a module folder of its own and a debug log it can read.
class Images : public EditorHarness {
  protected:
    void SetUp() override {
        // The process id in the name keeps concurrent test processes out of each other's folders.
        folder = fs::temp_directory_path() / ("tmx_images_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "gfx");
        platform::SetModuleFileNameForTesting((folder / "plugin.so").string());
        platform::SetDebugLogPathForTesting((folder / "log.txt").string());
        // The module path and log path are set before the harness's SetUp runs.
        EditorHarness::SetUp();
    }
    void TearDown() override {
        EditorHarness::TearDown();
        platform::SetModuleFileNameForTesting("");
        platform::SetDebugLogPathForTesting("");
        fs::remove_all(folder);
    }
    std::string Log() {
        std::ifstream in(folder / "log.txt");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    fs::path folder;
};

} // namespace

// Resource 0 exists, so the invalid file named for the index is never used: the image is 500 × 400
// and nothing is logged.
TEST_F(Images, EmbeddedResourceWinsOverTheFile) {
    std::ofstream(folder / "gfx" / "bg.png") << "not a png";
    effect->SetImageName(0, "gfx\\bg.png");
    const ImageRecord& image = effect->GetImage(0);
    EXPECT_EQ(image.width, 500.0);
    EXPECT_EQ(image.height, 400.0);
    EXPECT_EQ(Log(), "");
}

// A name with a leading backslash is still found under the folder. The broken file and the missing
// file are each asked for twice but logged once each, and the logged path joins the folder with
// the name exactly as it was given.
TEST_F(Images, FileFallbackAndOneLoggedFailure) {
    fs::copy_file(fs::path(TMX_SOURCE_DIR) / "resources/tmx2/lr.png", folder / "gfx" / "lr.png");
    effect->SetImageName(7, "\\gfx\\lr.png"); // no resource 7: the file is used
    EXPECT_GT(effect->GetImage(7).width, 0.0);

    std::ofstream(folder / "gfx" / "broken.png") << "\x89PNG broken";
    effect->SetImageName(8, "gfx\\broken.png");
    effect->SetImageName(9, "gfx/missing.png");
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(effect->GetImage(8).width, 0.0);
        EXPECT_EQ(effect->GetImage(9).height, 0.0);
    }
    const std::string expected = "Unable to load: " + (folder / "gfx\\broken.png").string() +
                                 "\nUnable to load: " + (folder / "gfx/missing.png").string() +
                                 "\n";
    EXPECT_EQ(Log(), expected);
}

// A failed lookup for an unnamed index is not remembered: once the index is named, resource 1 is
// found even though "unused" names no file.
TEST_F(Images, UnnamedIndexIsAskedAgainOnceNamed) {
    EXPECT_EQ(effect->GetImage(1).handle, nullptr);
    effect->SetImageName(1, "unused");
    EXPECT_EQ(effect->GetImage(1).width, 22.0); // resource 1: the knob
}

// DrawImage leaves the pen where it was. (14, 12) falls inside the 22-pixel-wide knob drawn at (3,
// 4), and index 42, which has no name, leaves the pixel at (60, 4) without full red.
TEST_F(Images, DrawImageDrawsOrShowsAnErrorBox) {
    effect->SetImageName(1, "knob.png");
    ASSERT_TRUE(Paint([](fixture::DrawingEffect& e) {
        e.drawX = 3;
        e.drawY = 4;
        e.DrawImage(1, 0, 0, 0, 0);
        e.drawX = 60;
        e.DrawImage(42, 0, 0, 0, 0); // no name: a box of size 0
    }));
    EXPECT_EQ(effect->drawX, 60.0); // the position is not moved
    EXPECT_EQ(effect->drawY, 4.0);
    EXPECT_NE(Pixel(3 + 11, 4 + 8), VSTGUI::CColor()); // something of the knob is there
    const VSTGUI::CColor untouched = Pixel(60, 4);
    EXPECT_NE(untouched.red, 255);
}

TEST_F(Images, BitmapFunctionsAnswerZeroWithoutABitmap) {
    EXPECT_EQ(VeSTBitmapWidth(nullptr), 0.0);
    EXPECT_EQ(VeSTFreeBitmap(nullptr), 0);
    // Trace: resource 0 gives a width of 500, and drawing outside a paint answers 0. A failed load
    // of resource 99 empties the handle, so the height is 0 and setting a flag answers 0. After a
    // load by name, flag 300 reads back as 44, its low byte.
    BitmapHandle* handle = VeSTNewBitmap();
    EXPECT_EQ(VeSTLoadBitmapResource(handle, 0), 1);
    EXPECT_EQ(VeSTBitmapWidth(handle), 500.0);
    EXPECT_EQ(VeSTDrawBitmap(handle, adapter, 0, 0, 10, 10, 0, 0), 0); // outside a draw
    EXPECT_EQ(VeSTLoadBitmapResource(handle, 99), 0);                  // and now empty
    EXPECT_EQ(VeSTBitmapHeight(handle), 0.0);
    EXPECT_EQ(VeSTBitmapSetFlag(handle, 3), 0);
    EXPECT_EQ(VeSTLoadBitmapFile(handle, "/nonexistent/x.png"), 0);
    EXPECT_EQ(VeSTLoadBitmapNamed(handle, "sliderknob.png"), 1);
    EXPECT_EQ(VeSTBitmapSetFlag(handle, 300), 1);
    EXPECT_EQ(VeSTBitmapGetFlag(handle), 44);
    EXPECT_EQ(VeSTFreeBitmap(handle), 1);
}
