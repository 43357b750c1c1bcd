// The --mouse script of "vsthost editor".
#include "mouse_script.h"

#include <gtest/gtest.h>

namespace tmx::host {
namespace {

// Steps are separated by ';'. Spaces around words are ignored, and a trailing empty step is
// allowed. Coordinates may be fractional. Press and release default to the left button, with any
// modifiers added to it. A move carries no buttons unless some are named.
TEST(MouseScript, ParsesStepsButtonsAndWaits) {
    std::vector<MouseStep> steps;
    std::string error;
    ASSERT_TRUE(ParseMouseScript(
        " move 100,40; wait 2;press 100.5,40 shift control ;move 150,40 left;release 150,40; "
        "press 3,4 right alt;wait 0;",
        &steps, &error))
        << error;
    ASSERT_EQ(steps.size(), 7u);
    EXPECT_EQ(steps[0].kind, MouseStep::kMove);
    EXPECT_EQ(steps[0].buttons, 0);
    EXPECT_EQ(steps[1].kind, MouseStep::kWait);
    EXPECT_EQ(steps[1].redraws, 2);
    EXPECT_EQ(steps[2].kind, MouseStep::kPress);
    EXPECT_EQ(steps[2].x, 100.5);
    EXPECT_EQ(steps[2].y, 40.0);
    EXPECT_EQ(steps[2].buttons, kMouseLeft | kMouseShift | kMouseControl); // left by default
    EXPECT_EQ(steps[3].buttons, kMouseLeft);
    EXPECT_EQ(steps[4].kind, MouseStep::kRelease);
    EXPECT_EQ(steps[4].buttons, kMouseLeft);
    EXPECT_EQ(steps[5].buttons, kMouseRight | kMouseAlt);
    // The description lists the left button explicitly and puts it before the modifiers.
    EXPECT_EQ(DescribeMouseStep(steps[2]), "press 100.5,40 left shift control");
    EXPECT_EQ(DescribeMouseStep(steps[1]), "wait 2");
    // The kinds are those of the offscreen mouse request.
    EXPECT_EQ(MouseStep::kPress, 0);
    EXPECT_EQ(MouseStep::kRelease, 1);
    EXPECT_EQ(MouseStep::kMove, 2);
}

TEST(MouseScript, RejectsMalformedSteps) {
    // The failing cases are: an unknown verb, missing coordinates, one coordinate, a coordinate
    // that is not a number, an unknown button word, a wait without a count, a negative count, an
    // extra word, and a coordinate of 1e9.
    for (const char* bad : {"jump 1,2", "press", "press 1", "press 1,x", "press 1,2 thumb", "wait",
                            "wait -1", "wait 2 3", "move 1e9,0"}) {
        std::vector<MouseStep> steps;
        std::string error;
        // Each bad step follows a good one, so the error must name step 2: steps are counted from
        // 1.
        EXPECT_FALSE(ParseMouseScript(std::string("move 1,1; ") + bad, &steps, &error)) << bad;
        EXPECT_NE(error.find("step 2"), std::string::npos) << error;
    }
}

} // namespace
} // namespace tmx::host
