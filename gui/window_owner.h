// What a back end's window asks of its owner (the frame) outside readEvents.
// Not for the kit's users.
#pragma once

namespace VSTGUI {
namespace backend {

class WindowOwner {
  public:
    // The system wants the window painted before any image was presented (a
    // host that sends no idle calls): the owner presents one now, or nothing.
    virtual void firstImageWanted() = 0;

  protected:
    ~WindowOwner() = default;
};

} // namespace backend
} // namespace VSTGUI
