// The table that tmx_embed_resources() generated for this test program from
// data/embed_sample.txt and data/empty.txt.
#include "gui/bitmap.h"
#include "gui/resources.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace VSTGUI;

TEST(EmbeddedResources, FilesAreNumberedInOrderAndNamedByFileName) {
    // The files get numbers in the order they are listed, starting at 0. A lookup by name returns
    // the very same entry pointer as a lookup by number.
    const EmbeddedResource* sample = findEmbeddedResource(0);
    ASSERT_NE(sample, nullptr);
    EXPECT_STREQ(sample->name, "embed_sample.txt");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sample->data), sample->size),
              "embedded bytes\n");
    EXPECT_EQ(findEmbeddedResource("embed_sample.txt"), sample);

    const EmbeddedResource* empty = findEmbeddedResource(1);
    ASSERT_NE(empty, nullptr);
    EXPECT_STREQ(empty->name, "empty.txt");
    // An empty file still gets an entry, with size zero.
    EXPECT_EQ(empty->size, 0u);

    // There are two files, so number 2 finds nothing, and neither does a null name.
    EXPECT_EQ(findEmbeddedResource(2), nullptr);
    EXPECT_EQ(findEmbeddedResource(static_cast<const char*>(nullptr)), nullptr);
}

TEST(EmbeddedResources, AResourceThatIsNoImageGivesAnEmptyBitmap) {
    for (int number : {0, 1}) {
        CBitmap* bitmap = new CBitmap(number);
        // Neither entry decodes as an image, so both bitmaps have width zero.
        EXPECT_EQ(bitmap->getWidth(), 0);
        bitmap->forget();
    }
}

} // namespace
