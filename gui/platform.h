// The interface between the kit and its back end, the image, font and window
// functions of one windowing and drawing system (namespace backend; cairo with
// X11, or GDI+ with Win32). The kit's classes only ever use what is declared
// here (and CDrawContext, which the back end implements); a back end for
// another system provides the same functions. Not for the kit's users.
#pragma once

#include "gui/color.h"
#include "gui/geometry.h"
#include "gui/key_code.h"
#include "gui/window_owner.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace VSTGUI {
namespace backend {

// A 32-bit image with alpha. All functions accept null and then do nothing
// and answer 0, false or null.
struct Image;

// width and height from 1 to kMaxImageSide, at most kMaxImagePixels in all;
// every pixel set to fill. Null when the size is out of range.
constexpr int kMaxImageSide = 16384;
constexpr int64_t kMaxImagePixels = int64_t(1) << 26;
Image* createImage(int width, int height, const CColor& fill);
// A PNG in memory; null when the bytes are not a PNG that decodes.
Image* decodePng(const unsigned char* data, size_t size);
// An image file (PNG); null when missing, not a regular file, too big, or not
// decodable. Never blocks on special files.
Image* decodeImageFile(const char* path);
// Copy in which every pixel whose colour (red, green, blue) equals key is
// fully transparent.
Image* createKeyedCopy(const Image* image, const CColor& key);
void destroyImage(Image* image);
int imageWidth(const Image* image);
int imageHeight(const Image* image);
bool readPixel(const Image* image, int x, int y, CColor& out);
bool writePng(const Image* image, const char* path);

// The module's own resource of type "DATA" with that number, or with that
// name when name is not null; false when there is none (always on systems
// whose libraries carry no resources: there the generated tables of
// resources.h are all).
bool findModuleResource(int number, const char* name, const unsigned char** data, size_t* size);

// Family name that a face name and style bits resolve to ("" when none).
std::string matchedFontFamily(const char* face, int32_t style);
// Drops the process-wide cache of font faces. Only for the end of a process
// that wants every allocation returned (leak checkers); no draw context may
// be alive, and a later draw simply fills the cache again.
void releaseFontFaces();

// What the window reports; positions are window pixels.
struct Event {
    enum Type { Exposed, MouseDown, MouseUp, MouseMoved, KeyDown, KeyUp };
    Type type = Exposed;
    CPoint where;
    int32_t buttons = 0; // kit button word (view.h)
    VstKeyCode key;
    CRect area; // Expose only
};

// A child window inside a host's window, with its own connection to the
// window system. Single-threaded: the user-interface thread only.
class Window {
  public:
    // Null when the window system cannot be reached or the parent is unusable;
    // nothing is left behind then.
    static std::unique_ptr<Window> open(void* parent, int x, int y, int width, int height);
    virtual ~Window() = default;
    // Appends every event that is pending now; never waits.
    virtual void readEvents(std::vector<Event>& out) = 0;
    // Copies image to the window in one step and waits until it is shown.
    virtual void present(const Image* image) = 0;
    // The window's own id (for the X window system, the Window id).
    virtual void* nativeHandle() const = 0;
    // A descriptor that becomes readable when events arrive, or -1.
    virtual int eventDescriptor() const = 0;
    // Null to stop asking; the owner must outlive the window or reset this.
    virtual void setOwner(WindowOwner* owner) { (void)owner; }
};

} // namespace backend
} // namespace VSTGUI
