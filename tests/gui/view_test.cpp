// Views in a frame: ownership, invalidation and repaint, mouse capture and
// key routing.
#include "test_support.h"

#include <cmath>

#include <string>
#include <vector>

namespace {

using namespace tmxtest;

// Records what happens to it in a shared log.
class LogView : public CView {
  public:
    // Each event is logged as the view's name and the event's kind. Mouse events add the point and
    // the button state as an integer. downAnswer and keyAnswer are what press and key return, so a
    // test can make a view decline them; a key is declined by default with -1.
    LogView(const CRect& size, std::string viewName, std::vector<std::string>& eventLog,
            CMouseEventResult onDown = kMouseEventHandled, int32_t onKey = -1)
        : CView(size), name(std::move(viewName)), log(eventLog), downAnswer(onDown),
          keyAnswer(onKey) {}

    void draw(CDrawContext*) override { log.push_back(name + " draw"); }
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override {
        record("down", where, buttons);
        return downAnswer;
    }
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override {
        record("up", where, buttons);
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override {
        record("moved", where, buttons);
        return kMouseEventHandled;
    }
    int32_t onKeyDown(VstKeyCode& key) override {
        log.push_back(name + " key " + std::to_string(key.character));
        return keyAnswer;
    }

  protected:
    // The destructor is protected, so the view ends through forget. Its log entry shows when that
    // happened.
    ~LogView() override { log.push_back(name + " deleted"); }

  private:
    void record(const char* what, const CPoint& where, CButtonState buttons) {
        log.push_back(name + " " + what + " " + std::to_string(int(where.x)) + "," +
                      std::to_string(int(where.y)) + " " + std::to_string(buttons));
    }
    std::string name;
    // A reference to the test's vector, which must outlive every view. All views in a test share
    // it, so the order of events across views shows.
    std::vector<std::string>& log;
    CMouseEventResult downAnswer;
    int32_t keyAnswer;
};

TEST(Frame, OwnsItsViewsAndReleasesThemWithItself) {
    std::vector<std::string> log;
    CFrame* frame = new CFrame(CRect(0, 0, 100, 100), nullptr, nullptr);
    ASSERT_TRUE(frame->isValid());
    EXPECT_TRUE(frame->isOffscreen());
    EXPECT_EQ(frame->getSystemWindow(), nullptr);
    auto* a = new LogView(CRect(0, 0, 50, 50), "a", log);
    EXPECT_TRUE(frame->addView(a));
    EXPECT_FALSE(frame->addView(a)); // already in a frame
    EXPECT_FALSE(frame->addView(nullptr));
    EXPECT_EQ(a->getFrame(), frame);
    EXPECT_EQ(frame->getNbViews(), 1u);

    auto* b = new LogView(CRect(50, 0, 100, 50), "b", log);
    frame->addView(b);
    EXPECT_TRUE(frame->removeView(b, false)); // the reference comes back
    EXPECT_EQ(b->getFrame(), nullptr);
    b->invalid(); // harmless outside a frame
    b->forget();
    // Only b is gone at this point; the frame still holds a.
    EXPECT_EQ(log, std::vector<std::string>{"b deleted"});

    frame->forget();
    // Forgetting the frame releases the views it still holds.
    EXPECT_EQ(log.back(), "a deleted");
}

TEST(Frame, UnusableSizesGiveAnInvalidFrame) {
    // A zero width, a negative height, a width of 100000 and a NaN coordinate. Each gives an
    // invalid frame, which refuses idle and getPixel.
    const CRect sizes[] = {CRect(0, 0, 0, 10), CRect(0, 0, 10, -5), CRect(0, 0, 100000, 10),
                           CRect(0, 0, std::nan(""), 10)};
    for (const CRect& size : sizes) {
        CFrame* frame = new CFrame(size, nullptr, nullptr);
        EXPECT_FALSE(frame->isValid());
        EXPECT_FALSE(frame->idle());
        CColor c;
        EXPECT_FALSE(frame->getPixel(0, 0, c));
        frame->forget();
    }
}

TEST(Frame, IdleRepaintsOnlyWhatWasInvalidated) {
    std::vector<std::string> log;
    int marker = 0;
    CFrame* frame = new CFrame(CRect(0, 0, 100, 100), nullptr, &marker);
    EXPECT_EQ(frame->getEditor(), &marker);
    auto* a = new LogView(CRect(0, 0, 50, 50), "a", log);
    auto* b = new LogView(CRect(60, 60, 100, 100), "b", log);
    frame->addView(a);
    frame->addView(b);
    EXPECT_TRUE(frame->idle()); // adding invalidates
    EXPECT_EQ(log, (std::vector<std::string>{"a draw", "b draw"}));
    log.clear();
    // With nothing invalid, idle paints nothing and returns false.
    EXPECT_FALSE(frame->idle());
    EXPECT_TRUE(log.empty());

    a->invalidRect(CRect(0, 0, 10, 10));
    // isDirty holds from the invalidation until an idle has painted it.
    EXPECT_TRUE(frame->isDirty());
    EXPECT_TRUE(frame->idle());
    EXPECT_FALSE(frame->isDirty());
    // The whole frame is painted at once; each view draws clipped to itself.
    EXPECT_EQ(log, (std::vector<std::string>{"a draw", "b draw"}));
    frame->invalidRect(CRect(200, 200, 300, 300)); // outside: nothing to do
    EXPECT_FALSE(frame->idle());
    frame->forget();
}

TEST(Frame, PaintsEachViewClippedToItsRectangle) {
    CFrame* frame = new CFrame(CRect(0, 0, 40, 40), nullptr, nullptr);
    auto* view = new FunctionView(CRect(10, 10, 20, 20));
    // The view fills the whole frame's area in its own draw, so only the clip keeps the blue
    // inside its 10 x 10 square.
    view->paint = [](CDrawContext* dc) {
        dc->setFillColor(kBlue);
        dc->drawRect(CRect(0, 0, 40, 40), kDrawFilled);
    };
    frame->addView(view);
    frame->idle();
    CColor in, out;
    ASSERT_TRUE(frame->getPixel(15, 15, in));
    ASSERT_TRUE(frame->getPixel(25, 25, out));
    EXPECT_EQ(in, kBlue);
    EXPECT_EQ(out, kBlack); // a frame starts black
    frame->forget();
}

// From the expected log, 2 is kLButton alone and 18 is kLButton with kShift. The view that took
// the press gets the move and the release even at 70,20, which lies over b.
TEST(Frame, MousePressCapturesMovesAndReleaseForTheViewThatTookIt) {
    std::vector<std::string> log;
    CFrame* frame = new CFrame(CRect(0, 0, 100, 50), nullptr, nullptr);
    frame->addView(new LogView(CRect(0, 0, 50, 50), "a", log));
    frame->addView(new LogView(CRect(50, 0, 100, 50), "b", log));
    CPoint p(10, 10);
    EXPECT_EQ(frame->onMouseDown(p, kLButton | kShift), kMouseEventHandled);
    p = CPoint(70, 20);
    frame->onMouseMoved(p, kLButton);
    frame->onMouseUp(p, kLButton);
    frame->onMouseMoved(p, 0); // released: moves go to the view under the pointer
    EXPECT_EQ(log, (std::vector<std::string>{"a down 10,10 18", "a moved 70,20 2", "a up 70,20 2",
                                             "b moved 70,20 0"}));
    frame->forget();
}

// Here a answers kMouseEventNotHandled, so the following move and release go to b, which is under
// the pointer. 8 is kRButton.
TEST(Frame, ViewThatDeclinesThePressGetsNoCapture) {
    std::vector<std::string> log;
    CFrame* frame = new CFrame(CRect(0, 0, 100, 50), nullptr, nullptr);
    frame->addView(new LogView(CRect(0, 0, 50, 50), "a", log, kMouseEventNotHandled));
    frame->addView(new LogView(CRect(50, 0, 100, 50), "b", log));
    CPoint p(10, 10);
    frame->onMouseDown(p, kRButton);
    p = CPoint(70, 20);
    frame->onMouseMoved(p, kRButton);
    frame->onMouseUp(p, kRButton);
    EXPECT_EQ(log, (std::vector<std::string>{"a down 10,10 8", "b moved 70,20 8", "b up 70,20 8"}));
    frame->forget();
}

// Views are asked topmost first, meaning the one added last. b declines with -1, so a is asked
// next, and its 1 becomes the frame's answer. The log shows the character as the integer 120.
TEST(Frame, KeysGoToTheTopmostViewThatHandlesThem) {
    std::vector<std::string> log;
    CFrame* frame = new CFrame(CRect(0, 0, 100, 50), nullptr, nullptr);
    frame->addView(new LogView(CRect(0, 0, 50, 50), "a", log, kMouseEventHandled, 1));
    frame->addView(new LogView(CRect(50, 0, 100, 50), "b", log, kMouseEventHandled, -1));
    VstKeyCode key;
    key.character = 'x';
    EXPECT_EQ(frame->onKeyDown(key), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"b key 120", "a key 120"}));
    frame->forget();
}

} // namespace
