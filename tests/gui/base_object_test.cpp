/*
 * Checks the reference counting of CBaseObject, and that CFontDesc keeps what it was made with.
 * Counted adds one to a caller's counter in its destructor, so each test can see exactly which
 * forget() deletes the object.
 */
#include "gui/base_object.h"
#include "gui/bitmap.h"
#include "gui/font_desc.h"

#include <gtest/gtest.h>

namespace {

using VSTGUI::CBaseObject;

class Counted : public CBaseObject {
  public:
    explicit Counted(int& deletions) : deleted(deletions) {}

  protected:
    // The destructor is protected, so a test cannot delete the object directly and has to release
    // it through forget().
    ~Counted() override { ++deleted; }

  private:
    int& deleted;
};

TEST(BaseObject, NewObjectHoldsOneReferenceAndForgetDeletes) {
    int deletions = 0;
    Counted* object = new Counted(deletions);
    EXPECT_EQ(object->getNbReference(), 1);
    object->forget();
    EXPECT_EQ(deletions, 1);
}

TEST(BaseObject, RememberKeepsTheObjectUntilEveryReferenceIsGone) {
    int deletions = 0;
    Counted* object = new Counted(deletions);
    object->remember();
    object->remember();
    EXPECT_EQ(object->getNbReference(), 3);
    object->forget();
    object->forget();
    EXPECT_EQ(deletions, 0);
    EXPECT_EQ(object->getNbReference(), 1);
    object->forget();
    EXPECT_EQ(deletions, 1);
}

TEST(FontDesc, KeepsWhatItWasMadeWith) {
    auto* font = new VSTGUI::CFontDesc("Courier New", 11, VSTGUI::kBoldFace | VSTGUI::kItalicFace);
    EXPECT_STREQ(font->getName(), "Courier New");
    EXPECT_EQ(font->getSize(), 11);
    // The bold and italic face flags, combined, are expected to read back as 3.
    EXPECT_EQ(font->getStyle(), 3);
    // A null name is expected to read back as the empty string, not as a null pointer.
    font->setName(nullptr);
    EXPECT_STREQ(font->getName(), "");
    font->forget();
}

} // namespace
