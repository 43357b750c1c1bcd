// Bitmaps from embedded resources and files, and their three ways of drawing.
#include "cairo_png.h"
#include "gui/resources.h"
#include "test_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

using namespace tmxtest;

// Resources registered once for this test program; numbers from 100 keep
// clear of the generated table (0, 1).
void registerTestResources() {
    // These buffers are static so they outlive this call: the registered table holds pointers into
    // them and does not own the bytes.
    static const std::vector<unsigned char> quarters = quarterPng();
    // Only the first half of a valid PNG, so decoding runs out of data partway through.
    static std::vector<unsigned char> truncated(quarters.begin(),
                                                quarters.begin() + quarters.size() / 2);
    // A valid PNG whose header bytes 16 to 23 are overwritten; the tests below expect it to load
    // with size zero.
    static std::vector<unsigned char> huge = [] {
        std::vector<unsigned char> png = quarterPng();
        for (int i = 16; i < 24; ++i)
            png[i] = 0x7f; // width and height in the header
        return png;
    }();
    // sizeof junk counts the terminating zero, so this resource is 20 bytes long.
    static const unsigned char junk[] = "not an image at all";
    static const EmbeddedResource table[] = {
        {100, "quarters", quarters.data(), unsigned(quarters.size())},
        {101, "junk", junk, unsigned(sizeof junk)},
        {102, "truncated", truncated.data(), unsigned(truncated.size())},
        {103, "huge", huge.data(), unsigned(huge.size())},
        {104, "null", nullptr, 0},
    };
    // The comma expression registers the table only on the first call, when once is initialised.
    // Later calls from other tests skip it, so the five entries are never registered twice.
    static const bool once = (registerEmbeddedResources(table, 5), true);
    (void)once;
}

// A scope guard that drops one reference on the bitmap when the test ends, including when an
// ASSERT returns early. A null bitmap is skipped.
struct Loaded {
    explicit Loaded(CBitmap* b) : bitmap(b) {}
    ~Loaded() {
        if (bitmap) bitmap->forget();
    }
    CBitmap* bitmap;
};

TEST(Bitmap, LoadsFromAnEmbeddedResourceByNumberAndName) {
    registerTestResources();
    Loaded byNumber(new CBitmap(100));
    EXPECT_TRUE(byNumber.bitmap->isLoaded());
    EXPECT_EQ(byNumber.bitmap->getWidth(), 20);
    EXPECT_EQ(byNumber.bitmap->getHeight(), 20);
    Loaded byName(new CBitmap("quarters"));
    EXPECT_EQ(byName.bitmap->getWidth(), 20);
}

TEST(Bitmap, MissingOrUndecodableResourcesGiveSizeZero) {
    registerTestResources();
    // Each case is loaded both by number and by name. The cases are an unknown entry, non-image
    // bytes, a cut-off PNG, oversized dimensions, null data, and number 1 (the generated table's
    // empty file) paired with a null name.
    const struct {
        int number;
        const char* name;
    } cases[] = {{999, "no such name"}, {101, "junk"}, {102, "truncated"},
                 {103, "huge"},         {104, "null"}, {1, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        // The constructor gives an object even when loading fails, so that object still has to be
        // forgotten.
        Loaded byNumber(new CBitmap(c.number));
        EXPECT_FALSE(byNumber.bitmap->isLoaded());
        EXPECT_EQ(byNumber.bitmap->getWidth(), 0);
        EXPECT_EQ(byNumber.bitmap->getHeight(), 0);
        Loaded byName(new CBitmap(c.name));
        EXPECT_EQ(byName.bitmap->getWidth(), 0);
    }
}

class BitmapFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/tmx_gui_test_XXXXXX";
        // mkdtemp replaces the XXXXXX in place, so pattern then holds the directory's name. A
        // failed ASSERT here ends SetUp, and the test body does not run.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        // Files are removed first because rmdir only removes an empty directory.
        for (const std::string& f : files)
            std::remove(f.c_str());
        rmdir(dir.c_str());
    }
    std::string write(const char* name, const std::vector<unsigned char>& bytes) {
        const std::string path = dir + "/" + name;
        FILE* f = std::fopen(path.c_str(), "wb");
        // With no bytes the write is skipped, which leaves a zero-length file.
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        files.push_back(path);
        return path;
    }
    std::string dir;
    std::vector<std::string> files;
};

TEST_F(BitmapFiles, DecodesAPngFile) {
    Loaded file(CBitmap::createFromFile(write("quarters.png", quarterPng()).c_str()));
    ASSERT_NE(file.bitmap, nullptr);
    EXPECT_EQ(file.bitmap->getWidth(), 20);
    EXPECT_EQ(file.bitmap->getHeight(), 20);
}

TEST_F(BitmapFiles, WhateverElseTheNameLeadsToGivesSizeZero) {
    const std::string fifo = dir + "/fifo.png";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0); // opening must not wait for a writer
    files.push_back(fifo);
    // Each path fails in a different way: text that is not a PNG, a zero-length file, a missing
    // name, a directory, a FIFO with no writer, and a device that yields zeros without end.
    const std::string paths[] = {
        write("text.png", std::vector<unsigned char>{'h', 'e', 'l', 'l', 'o'}),
        write("empty.png", {}),
        dir + "/missing.png",
        dir,
        fifo,
        "/dev/zero",
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        Loaded file(CBitmap::createFromFile(path.c_str()));
        // An object is expected even on failure; only its size shows that the load failed.
        ASSERT_NE(file.bitmap, nullptr);
        EXPECT_EQ(file.bitmap->getWidth(), 0);
    }
    // getHeight is called without a null check, so createFromFile(nullptr) must also return an
    // object.
    Loaded none(CBitmap::createFromFile(nullptr));
    EXPECT_EQ(none.bitmap->getHeight(), 0);
}

// Draws the quarters bitmap with draw into a white canvas.
void drawQuarters(Canvas& canvas, const std::function<void(CBitmap*, CDrawContext*)>& draw) {
    registerTestResources();
    Loaded image(new CBitmap(100));
    // The bitmap is released when drawQuarters returns, after paint has finished with it.
    canvas.paint([&](CDrawContext* dc) { draw(image.bitmap, dc); });
}

TEST(BitmapDraw, PutsThePartAtTheSourceOffsetUnscaled) {
    const struct {
        CPoint offset;
        CColor topLeft, bottomRight;
    } cases[] = {
        {CPoint(0, 0), kRed, kYellow},
        {CPoint(10, 0), kGreen, kWhite}, // right half, then past the image
        {CPoint(10, 10), kYellow, kWhite},
        {CPoint(0, 10), kBlue, kWhite},
    };
    for (const auto& c : cases) {
        // The trace names the offset as one number, x + 100 * y, so (10, 10) shows as 1010.
        SCOPED_TRACE(c.offset.x + 100 * c.offset.y);
        Canvas canvas(60, 60);
        drawQuarters(canvas, [&](CBitmap* b, CDrawContext* dc) {
            // The destination is 20 x 20. With offset (10, 0), pixel (30, 30) takes source (10,
            // 0), which is green, and pixel (49, 49) takes source (29, 19), which lies past the
            // image, so it stays white.
            b->draw(dc, CRect(30, 30, 50, 50), c.offset);
        });
        EXPECT_EQ(canvas.at(30, 30), c.topLeft);
        EXPECT_EQ(canvas.at(39, 39), c.topLeft);
        EXPECT_EQ(canvas.at(49, 49), c.bottomRight);
        EXPECT_EQ(canvas.at(29, 30), kWhite);
        EXPECT_EQ(canvas.at(50, 50), kWhite);
    }
}

TEST(BitmapDraw, DrawsOnlyIntoItsRectangle) {
    Canvas canvas(60, 60);
    drawQuarters(canvas, [](CBitmap* b, CDrawContext* dc) {
        b->draw(dc, CRect(5, 5, 10, 10)); // a 5 x 5 part of the red quarter
    });
    EXPECT_EQ(canvas.at(5, 5), kRed);
    EXPECT_EQ(canvas.at(9, 9), kRed);
    // CRect's right and bottom edges are exclusive, so (10, 10) is not drawn.
    EXPECT_EQ(canvas.at(10, 10), kWhite);
    EXPECT_EQ(canvas.at(15, 5), kWhite);
}

TEST(BitmapDraw, TransparentSkipsPixelsOfTheTransparentColour) {
    Canvas canvas(40, 40);
    drawQuarters(canvas, [](CBitmap* b, CDrawContext* dc) {
        // The default transparent colour is black.
        EXPECT_EQ(b->getTransparentColor(), kBlack);
        b->setTransparentColor(kRed);
        EXPECT_EQ(b->getTransparentColor(), kRed);
        b->drawTransparent(dc, CRect(0, 0, 20, 20));
        b->setTransparentColor(kYellow); // a new colour takes effect at once
        // This copy is shifted by 20. Source (5, 5), red, lands on (25, 25) and is now drawn,
        // while source (15, 15), yellow, lands on (35, 35) and is skipped.
        b->drawTransparent(dc, CRect(20, 20, 40, 40));
    });
    EXPECT_EQ(canvas.at(5, 5), kWhite); // red skipped
    EXPECT_EQ(canvas.at(15, 5), kGreen);
    EXPECT_EQ(canvas.at(15, 15), kYellow);
    EXPECT_EQ(canvas.at(25, 25), kRed);
    EXPECT_EQ(canvas.at(35, 35), kWhite); // yellow skipped
}

TEST(BitmapDraw, AlphaBlendMixesWithWhatIsThere) {
    const struct {
        uint8_t alpha;
        int green; // red over white: green (and blue) fall from 255 to 0
    } cases[] = {{255, 0}, {128, 127}, {0, 255}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.alpha));
        Canvas canvas(20, 20);
        drawQuarters(canvas, [&](CBitmap* b, CDrawContext* dc) {
            b->drawAlphaBlend(dc, CRect(0, 0, 10, 10), CPoint(), c.alpha);
        });
        const CColor pixel = canvas.at(5, 5);
        EXPECT_EQ(pixel.red, 255);
        EXPECT_NEAR(pixel.green, c.green, 2);
        EXPECT_NEAR(pixel.blue, c.green, 2);
    }
}

TEST(BitmapDraw, ImageAlphaIsRespectedAndNullContextIsHarmless) {
    registerTestResources();
    // The image is black at half opacity, so over white it should come out at about 127 per
    // channel. That only happens if the image's own alpha is used.
    static const std::vector<unsigned char> halfBlack = makePng(4, 4, [](cairo_t* cr) {
        cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
        cairo_paint(cr);
    });
    static const EmbeddedResource entry[] = {
        {110, "half black", halfBlack.data(), unsigned(halfBlack.size())}};
    registerEmbeddedResources(entry, 1);
    Loaded image(new CBitmap(110));
    // With a null context, draw is expected to return without drawing or failing.
    image.bitmap->draw(nullptr, CRect(0, 0, 4, 4));
    Canvas canvas(10, 10);
    canvas.paint([&](CDrawContext* dc) { image.bitmap->draw(dc, CRect(0, 0, 4, 4)); });
    EXPECT_NEAR(canvas.at(1, 1).red, 127, 2);
}

TEST_F(BitmapFiles, AFramesPngReadsBackAsDrawn) {
    Canvas canvas(30, 30);
    canvas.paint([](CDrawContext* dc) {
        dc->setFillColor(kGreen);
        dc->drawRect(CRect(10, 10, 20, 20), kDrawFilled);
    });
    const std::string path = dir + "/frame.png";
    // This is a round trip: the frame is written as a PNG, read back by createFromFile and drawn
    // into a fresh canvas, and its pixels must match.
    ASSERT_TRUE(canvas.frame->writePng(path.c_str()));
    files.push_back(path);
    Loaded back(CBitmap::createFromFile(path.c_str()));
    ASSERT_EQ(back.bitmap->getWidth(), 30);
    Canvas copy(30, 30);
    copy.paint([&](CDrawContext* dc) { back.bitmap->draw(dc, CRect(0, 0, 30, 30)); });
    EXPECT_EQ(copy.at(15, 15), kGreen);
    EXPECT_EQ(copy.at(5, 5), kWhite);
}

} // namespace
