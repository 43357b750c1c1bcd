// Cairo back end of the editor kit: images (PNG decoding included), fonts
// through fontconfig, and the drawing of CDrawContext.
#include "gui/cairo_image.h"
#include "gui/draw_context.h"
#include "gui/draw_context_state.h"
#include "gui/image_rules.h"
#include "gui/utf8_text.h"

#include <cairo-ft.h>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <string>
#include <vector>

namespace VSTGUI {
namespace backend {
namespace {

// Takes ownership of surface; any format is painted into a new ARGB32 image
// so that the rest of the back end sees one pixel layout only.
Image* adoptAsArgb(cairo_surface_t* source) {
    // Stays null on every failure path, but the source surface is destroyed on all paths below,
    // since this function owns it.
    Image* result = nullptr;
    if (cairo_surface_status(source) == CAIRO_STATUS_SUCCESS) {
        const int width = cairo_image_surface_get_width(source);
        const int height = cairo_image_surface_get_height(source);
        // An error surface or a size goodImageSize refuses yields null rather than a partly made
        // image.
        if (goodImageSize(width, height)) {
            result = createImage(width, height, kTransparentCColor);
            if (result) {
                cairo_t* cr = cairo_create(result->surface);
                // SOURCE replaces destination pixels, alpha included, instead of blending them
                // onto the transparent ARGB32 surface, so the copy keeps the source's exact
                // pixels.
                cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
                cairo_set_source_surface(cr, source, 0, 0);
                cairo_paint(cr);
                cairo_destroy(cr);
                // Flushing hands the finished pixels to direct memory readers such as readPixel
                // and createKeyedCopy.
                cairo_surface_flush(result->surface);
            }
        }
    }
    cairo_surface_destroy(source);
    return result;
}

struct ByteReader {
    const unsigned char* next;
    size_t left;
};

// Cairo's PNG reader pulls bytes through this callback; a request longer than what is left fails,
// so a truncated PNG gives an error surface that adoptAsArgb turns into null.
cairo_status_t readBytes(void* closure, unsigned char* out, unsigned int length) {
    ByteReader* reader = static_cast<ByteReader*>(closure);
    if (length > reader->left) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, reader->next, length);
    reader->next += length;
    reader->left -= length;
    return CAIRO_STATUS_SUCCESS;
}

bool readRegularFile(const char* path, std::vector<unsigned char>& out) {
    // Non-blocking, so that a FIFO or device never stalls the editor.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info;
    // Only a regular, non-empty file no larger than kMaxImageFileBytes is read; a directory, FIFO
    // or device fails here without a read.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
              static_cast<uint64_t>(info.st_size) <= kMaxImageFileBytes;
    if (ok) {
        out.resize(static_cast<size_t>(info.st_size));
        size_t done = 0;
        while (done < out.size()) {
            const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
            // A read that a signal interrupts is retried; end of file or any other error ends the
            // loop with what was read so far.
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        out.resize(done); // a file that shrank meanwhile is decoded as it is
    }
    ::close(fd);
    return ok;
}

void setSourceColor(cairo_t* cr, const CColor& c) {
    // Converts 0..255 channels to cairo's 0..1 range; for example, red 255 and alpha 128 become
    // 1.0 and about 0.502.
    cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0);
}

} // namespace

Image* createImage(int width, int height, const CColor& fill) {
    // The size check comes before any allocation, so a refused size costs nothing and returns
    // null.
    if (!goodImageSize(width, height)) return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    Image* image = new (std::nothrow) Image;
    if (!image) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    image->surface = surface;
    image->width = width;
    image->height = height;
    if (fill != kTransparentCColor) { // a new surface is already transparent
        cairo_t* cr = cairo_create(surface);
        // SOURCE stores the fill as given, so a half-transparent fill colour is written as is, not
        // blended over transparent pixels.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        setSourceColor(cr, fill);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
    }
    return image;
}

Image* decodePng(const unsigned char* data, size_t size) {
    // plausiblePng screens the bytes before cairo sees them; a refusal returns null, just as a
    // failed decode does.
    if (!plausiblePng(data, size)) return nullptr;
    ByteReader reader{data, size};
    return adoptAsArgb(cairo_image_surface_create_from_png_stream(readBytes, &reader));
}

Image* decodeImageFile(const char* path) {
    std::vector<unsigned char> bytes;
    // A null path or an unreadable or unsuitable file gives null, which CBitmap treats as a bitmap
    // of size 0.
    if (!path || !readRegularFile(path, bytes)) return nullptr;
    return decodePng(bytes.data(), bytes.size());
}

Image* createKeyedCopy(const Image* image, const CColor& key) {
    if (!image) return nullptr;
    // The copy has the same size as the original, so the per-row loop below stays inside both
    // surfaces.
    Image* copy = createImage(image->width, image->height, kTransparentCColor);
    if (!copy) return nullptr;
    // Pending cairo drawing must reach memory before the raw pixel rows are read.
    cairo_surface_flush(image->surface);
    const unsigned char* from = cairo_image_surface_get_data(image->surface);
    unsigned char* to = cairo_image_surface_get_data(copy->surface);
    const int fromStride = cairo_image_surface_get_stride(image->surface);
    const int toStride = cairo_image_surface_get_stride(copy->surface);
    // Rows are addressed by each surface's own stride, since a row may be padded past width times
    // four bytes.
    for (int y = 0; y < image->height; ++y)
        copyKeyedOut(reinterpret_cast<const uint32_t*>(from + y * fromStride),
                     reinterpret_cast<uint32_t*>(to + y * toStride),
                     static_cast<size_t>(image->width), key);
    // Tells cairo that its pixel memory was written directly, so later drawing from the copy uses
    // the new pixels.
    cairo_surface_mark_dirty(copy->surface);
    return copy;
}

void destroyImage(Image* image) {
    if (!image) return;
    cairo_surface_destroy(image->surface);
    delete image;
}

int imageWidth(const Image* image) {
    return image ? image->width : 0;
}
int imageHeight(const Image* image) {
    return image ? image->height : 0;
}

bool readPixel(const Image* image, int x, int y, CColor& out) {
    // Coordinates outside the image leave out untouched and return false.
    if (!image || x < 0 || y < 0 || x >= image->width || y >= image->height) return false;
    cairo_surface_flush(image->surface);
    // Flushed first so that drawing still pending in cairo shows in the pixel read; the row starts
    // at y times the stride.
    const unsigned char* row = cairo_image_surface_get_data(image->surface) +
                               y * cairo_image_surface_get_stride(image->surface);
    out = pixelColor(reinterpret_cast<const uint32_t*>(row)[x]);
    return true;
}

bool writePng(const Image* image, const char* path) {
    if (!image || !path) return false;
    return cairo_surface_write_to_png(image->surface, path) == CAIRO_STATUS_SUCCESS;
}

// This back end has no resources in the module itself, so every look-up fails and callers must
// rely on their other sources.
bool findModuleResource(int, const char*, const unsigned char**, size_t*) {
    return false;
}

// ---- Fonts ----------------------------------------------------------------

namespace {

// Fontconfig pattern for a face; null only when fontconfig has no font at all.
FcPattern* matchFont(const char* face, int32_t style) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return nullptr;
    // A null or empty face name asks for sans-serif.
    const char* family = (face && *face) ? face : "sans-serif";
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT,
                        (style & kBoldFace) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT,
                        (style & kItalicFace) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Both substitution steps fill in configured and default properties before matching; the
    // returned match belongs to the caller, who must destroy it.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    return match;
}

// One cairo face per face name (letter case ignored) and bold/italic pair,
// kept for the life of the process: faces are few and selecting a cached
// one costs a map look-up.
class FaceCache {
  public:
    cairo_font_face_t* get(const char* face, int32_t style) {
        // The key folds letter case and appends the style; for example, Arial bold italic becomes
        // "arial|bi" and Arial regular "arial|", so a second request for ARIAL reuses the first
        // face.
        std::string key = face ? face : "";
        for (char& ch : key)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        key += (style & kBoldFace) ? "|b" : "|";
        key += (style & kItalicFace) ? "i" : "";
        // The mutex covers both look-up and insertion, and clear takes it too, so the map is never
        // changed by two threads at once.
        std::lock_guard<std::mutex> lock(mutex);
        auto it = faces.find(key);
        if (it != faces.end()) return it->second;
        // The face made here stays in the map, so the cache keeps the reference it creates until
        // clear destroys it.
        cairo_font_face_t* made = create(face, style);
        faces.emplace(key, made);
        return made;
    }
    ~FaceCache() { clear(); }
    void clear() {
        std::lock_guard<std::mutex> lock(mutex);
        for (auto& entry : faces)
            cairo_font_face_destroy(entry.second);
        faces.clear();
    }

  private:
    static cairo_font_face_t* create(const char* face, int32_t style) {
        if (FcPattern* match = matchFont(face, style)) {
            cairo_font_face_t* made = cairo_ft_font_face_create_for_pattern(match);
            // The match is released as soon as the face is made from it; only the face is kept.
            FcPatternDestroy(match);
            if (cairo_font_face_status(made) == CAIRO_STATUS_SUCCESS) return made;
            // A face that cairo made in an error state is destroyed and the toy face below is used
            // instead.
            cairo_font_face_destroy(made);
        }
        // No fontconfig font: cairo's own choice still draws something.
        return cairo_toy_font_face_create(
            "sans-serif", (style & kItalicFace) ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
            (style & kBoldFace) ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    }

    std::mutex mutex;
    std::map<std::string, cairo_font_face_t*> faces;
};

FaceCache& faceCache() {
    static FaceCache cache;
    return cache;
}

} // namespace

void releaseFontFaces() {
    // Destroys every cached face; a later get creates new ones, so this is only safe once no
    // context still uses a face taken from the cache.
    faceCache().clear();
}

std::string matchedFontFamily(const char* face, int32_t style) {
    // Empty when fontconfig matches nothing or the match names no family.
    std::string family;
    if (FcPattern* match = matchFont(face, style)) {
        FcChar8* name = nullptr;
        if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch && name)
            family = reinterpret_cast<const char*>(name);
        FcPatternDestroy(match);
    }
    return family;
}

} // namespace backend

// ---- CDrawContext -----------------------------------------------------------

namespace {

constexpr double kPi = 3.14159265358979323846;

bool finite(const CRect& r) {
    return std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.right) &&
           std::isfinite(r.bottom);
}

// Sides in order; empty (isEmpty()) when the rectangle is unusable.
CRect normalized(const CRect& r) {
    // A side that is NaN or infinite gives an empty rectangle, which every drawing call below
    // treats as nothing to draw.
    if (!finite(r)) return CRect();
    // Reorders swapped sides; for example, (20, 5, 10, 15) becomes (10, 5, 20, 15).
    return CRect(std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                 std::max(r.top, r.bottom));
}

} // namespace

struct CDrawContext::Impl : DrawContextState {
    cairo_t* cr = nullptr;
    // Face selected by setFont; the face cache owns it, so the context never destroys it.
    cairo_font_face_t* face = nullptr;
    // Two option sets made once in the constructor: gray antialiasing for smooth text and none for
    // plain text, both unhinted.
    cairo_font_options_t* smoothText = nullptr;
    cairo_font_options_t* plainText = nullptr;

    // The cairo context, remade when an earlier call left it in an error
    // state (cairo's errors are sticky); null when there is no target.
    cairo_t* context() {
        if (!target) return nullptr;
        // A healthy context is reused as is; only one in an error state is destroyed and remade.
        if (cr && cairo_status(cr) == CAIRO_STATUS_SUCCESS) return cr;
        if (cr) cairo_destroy(cr);
        cr = cairo_create(target->surface);
        // Settings a new cairo context lacks are set again: line width, antialiasing from
        // drawMode, and the clip stored in clip, so a remade context draws like the old one.
        cairo_set_line_width(cr, 1.0);
        cairo_set_antialias(cr, drawMode == kAntiAliasing ? CAIRO_ANTIALIAS_DEFAULT
                                                          : CAIRO_ANTIALIAS_NONE);
        cairo_rectangle(cr, clip.left, clip.top, clip.width(), clip.height());
        cairo_clip(cr);
        return cr;
    }

    // Selects the current font on cr with smoothing on or off.
    void prepareText(cairo_t* c, bool antialias) {
        cairo_set_font_face(c, face);
        // The size comes from the font description the state holds, so setFont must have run (or
        // the constructor's default font) before text calls.
        cairo_set_font_size(c, font->getSize());
        cairo_set_font_options(c, antialias ? smoothText : plainText);
    }

    // Draws text with its baseline starting at (x, y), underlined when the
    // style asks for it.
    void showText(cairo_t* c, const std::string& text, double x, double y, double advance) {
        setSourceColor(c, fontColor);
        cairo_move_to(c, x, y);
        cairo_show_text(c, text.c_str());
        if (font->getStyle() & kUnderlineFace) {
            // Underline thickness and gap grow with the size; at size 14 both are 1 pixel, at size
            // 28 the line is 2 pixels thick and sits 3 pixels below the baseline.
            const double thickness = std::max(1.0, std::round(font->getSize() / 14));
            // The underline is as long as the text's advance, so trailing spaces are underlined
            // too.
            cairo_rectangle(c, x, y + std::max(1.0, std::round(font->getSize() / 10)), advance,
                            thickness);
            cairo_fill(c);
        }
    }

    void setSourceColor(cairo_t* c, const CColor& color) {
        cairo_set_source_rgba(c, color.red / 255.0, color.green / 255.0, color.blue / 255.0,
                              color.alpha / 255.0);
    }

    // By style: fills the path that fillPath builds with the fill colour, and
    // strokes the one that outlinePath builds (half a pixel further in, so
    // that the line covers whole pixels) with the frame colour.
    template <typename Fill, typename Outline>
    void paintShape(cairo_t* c, int32_t style, Fill fillPath, Outline outlinePath) {
        // Only filled styles fill; every other style strokes, including kDrawFilledAndStroked,
        // which does both.
        if (style == kDrawFilled || style == kDrawFilledAndStroked) {
            fillPath(c);
            setSourceColor(c, fillColor);
            cairo_fill(c);
        }
        if (style != kDrawFilled) {
            // The path is cleared between fill and stroke, as cairo_fill already consumed it, and
            // after the stroke, so that no path is left for the next call.
            cairo_new_path(c);
            outlinePath(c);
            setSourceColor(c, frameColor);
            cairo_stroke(c);
        }
        cairo_new_path(c);
    }
};

CDrawContext::CDrawContext(backend::Image* target) : impl(new (std::nothrow) Impl), state(impl) {
    // When Impl could not be allocated, every member function leaves at its own impl check.
    if (!impl) return;
    impl->font = new (std::nothrow) CFontDesc("Arial", Impl::kDefaultFontSize, kNormalFace);
    impl->smoothText = cairo_font_options_create();
    impl->plainText = cairo_font_options_create();
    // Unhinted advances keep text widths proportional to the size. Outlines
    // unhinted too: with hinted outlines on unhinted metrics, cairo cuts the
    // ink the hinter moves outside the unhinted glyph box (the top row of
    // round digits at small sizes).
    cairo_font_options_set_hint_metrics(impl->smoothText, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_metrics(impl->plainText, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(impl->smoothText, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_style(impl->plainText, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(impl->smoothText, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_antialias(impl->plainText, CAIRO_ANTIALIAS_NONE);
    // Without a font or a target the context is left with no target, and drawing calls find no
    // cairo context.
    if (!impl->font || !target) return;
    impl->face = backend::faceCache().get(impl->font->getName(), kNormalFace);
    impl->target = target;
    // The clip starts as the whole target.
    impl->clip = impl->targetBounds();
    // The target is kept only when a cairo context comes back for it.
    if (!impl->context()) impl->target = nullptr;
}

CDrawContext::~CDrawContext() {
    if (!impl) return;
    // The surface is flushed after the context is gone, so pixels drawn through it are in memory
    // for whoever reads the image next.
    if (impl->cr) {
        cairo_destroy(impl->cr);
        if (impl->target) cairo_surface_flush(impl->target->surface);
    }
    cairo_font_options_destroy(impl->smoothText);
    cairo_font_options_destroy(impl->plainText);
    // The font description is released through its reference count, not deleted.
    if (impl->font) impl->font->forget();
    delete impl;
}

void CDrawContext::setDrawMode(int32_t mode) {
    if (!impl) return;
    impl->drawMode = mode;
    // Stored first, so that a context remade later takes the same mode; applied at once to the
    // current context.
    if (cairo_t* c = impl->context())
        cairo_set_antialias(c,
                            mode == kAntiAliasing ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}
void CDrawContext::setFont(const CFontDesc* font, CCoord size, int32_t style) {
    if (!isValid() || !font) return;
    // selectFont gives the style bits in effect, and the face is looked up with those bits, so
    // bold and italic come from the face itself.
    const int32_t styleBits = impl->selectFont(*font, size, style);
    impl->face = backend::faceCache().get(font->getName(), styleBits);
}

CCoord CDrawContext::getStringWidth(const char* utf8) {
    cairo_t* c = isValid() ? impl->context() : nullptr;
    // A null or empty string measures 0 without touching cairo.
    if (!c || !utf8 || !*utf8) return 0;
    const std::string text = backend::validUtf8(utf8);
    // Text settings are pushed and popped, so measuring changes nothing the next drawing sees.
    cairo_save(c);
    impl->prepareText(c, true);
    cairo_text_extents_t extents;
    cairo_text_extents(c, text.c_str(), &extents);
    cairo_restore(c);
    // The advance, not the ink width, so trailing spaces count, as they do in placeText.
    return extents.x_advance;
}

void CDrawContext::lineTo(const CPoint& point) {
    cairo_t* c = isValid() ? impl->context() : nullptr;
    if (!c) return;
    const CPoint from = impl->pen;
    // The pen moves even when a coordinate is not finite; the line from or to such a point is
    // skipped, and the next lineTo starts at the new pen.
    impl->pen = point;
    if (!std::isfinite(from.x) || !std::isfinite(from.y) || !std::isfinite(point.x) ||
        !std::isfinite(point.y))
        return;
    // Through pixel centres, so a 1-pixel line covers whole pixels.
    cairo_move_to(c, from.x + 0.5, from.y + 0.5);
    cairo_line_to(c, point.x + 0.5, point.y + 0.5);
    impl->setSourceColor(c, impl->frameColor);
    cairo_set_line_cap(c, CAIRO_LINE_CAP_SQUARE); // end pixels are drawn too
    cairo_stroke(c);
    // Butt caps come back afterwards, as the rest of the context's strokes expect.
    cairo_set_line_cap(c, CAIRO_LINE_CAP_BUTT);
}

void CDrawContext::drawRect(const CRect& rect, int32_t style) {
    cairo_t* c = isValid() ? impl->context() : nullptr;
    const CRect r = normalized(rect);
    if (!c || r.isEmpty()) return;
    // The outline is the ring of pixels just inside r; too thin a rectangle
    // is all outline.
    const bool solidOutline = r.width() <= 2 || r.height() <= 2;
    impl->paintShape(
        c, style, [&](cairo_t* cc) { cairo_rectangle(cc, r.left, r.top, r.width(), r.height()); },
        [&](cairo_t* cc) {
            if (solidOutline) return;
            cairo_rectangle(cc, r.left + 0.5, r.top + 0.5, r.width() - 1, r.height() - 1);
        });
    // A rectangle two pixels wide or high is filled whole in the frame colour instead of stroked,
    // which for a filled-and-stroked style paints over the fill.
    if (solidOutline && style != kDrawFilled) {
        cairo_rectangle(c, r.left, r.top, r.width(), r.height());
        impl->setSourceColor(c, impl->frameColor);
        cairo_fill(c);
    }
}

namespace {

// Ellipse path inside r, shrunk by inset on every side; nothing when too small.
void ellipsePath(cairo_t* c, const CRect& r, double inset, double fromRadians, double toRadians,
                 bool pie) {
    // The outline uses inset 0.5: a rectangle 10 pixels wide gives a stroke radius of 4.5, so the
    // 1-pixel line's outer edge reaches the rectangle's side.
    const double rx = r.width() / 2 - inset;
    const double ry = r.height() / 2 - inset;
    if (rx <= 0 || ry <= 0) return;
    const double cx = (r.left + r.right) / 2;
    const double cy = (r.top + r.bottom) / 2;
    cairo_save(c);
    cairo_translate(c, cx, cy);
    // The path is recorded under the scaling, but the stroke runs after cairo_restore, so the line
    // keeps its width instead of being stretched by rx and ry.
    cairo_scale(c, rx, ry);
    // For a pie the path starts at the centre and closes back to it, making a wedge.
    if (pie) cairo_move_to(c, 0, 0);
    // Screen angles turn counter-clockwise; cairo's turn clockwise (y down).
    cairo_arc_negative(c, 0, 0, 1, -fromRadians, -toRadians);
    if (pie) cairo_close_path(c);
    cairo_restore(c);
}

} // namespace

void CDrawContext::drawEllipse(const CRect& rect, int32_t style) {
    cairo_t* c = isValid() ? impl->context() : nullptr;
    const CRect r = normalized(rect);
    if (!c || r.isEmpty()) return;
    impl->paintShape(
        c, style, [&](cairo_t* cc) { ellipsePath(cc, r, 0, 0, 2 * kPi, false); },
        [&](cairo_t* cc) { ellipsePath(cc, r, 0.5, 0, 2 * kPi, false); });
}

void CDrawContext::drawArc(const CRect& rect, float startAngle, float endAngle, int32_t style) {
    cairo_t* c = isValid() ? impl->context() : nullptr;
    const CRect r = normalized(rect);
    if (!c || r.isEmpty() || !std::isfinite(startAngle) || !std::isfinite(endAngle)) return;
    // Degrees to radians; for example, from 0 to 90 draws the quarter from the rightmost point up
    // to the top point.
    const double from = startAngle * kPi / 180;
    const double to = endAngle * kPi / 180;
    // The fill is a pie wedge and the outline only the arc, with no radii.
    impl->paintShape(
        c, style, [&](cairo_t* cc) { ellipsePath(cc, r, 0, from, to, true); },
        [&](cairo_t* cc) { ellipsePath(cc, r, 0.5, from, to, false); });
}

namespace {

struct TextPlacement {
    double x;
    double baseline;
    double advance;
};

// Where a line of text goes in r: aligned horizontally, its font's ascent and
// descent centred vertically, on whole pixels.
TextPlacement placeText(cairo_t* c, const std::string& text, const CRect& r, int32_t align) {
    cairo_text_extents_t extents;
    cairo_text_extents(c, text.c_str(), &extents);
    cairo_font_extents_t font;
    cairo_font_extents(c, &font);
    double x = r.left;
    if (align == kCenterText)
        x = r.left + (r.width() - extents.x_advance) / 2;
    else if (align == kRightText)
        x = r.right - extents.x_advance;
    // Centres ascent plus descent in r; for example, top 0, height 20, ascent 11 and descent 3
    // give baseline 0 + (20 - 14) / 2 + 11 = 14.
    const double baseline = r.top + (r.height() - (font.ascent + font.descent)) / 2 + font.ascent;
    // Rounding to whole pixels keeps glyphs from being smeared across pixel edges; a centred
    // 40-pixel text in a rectangle 100 wide starts 30 pixels in.
    return {std::round(x), std::round(baseline), extents.x_advance};
}

} // namespace

void CDrawContext::drawStringUTF8(const char* text, const CRect& rect, int32_t align,
                                  bool antialias) {
    cairo_t* c = isValid() ? impl->context() : nullptr;
    const CRect r = normalized(rect);
    if (!c || !text || !*text || r.isEmpty()) return;
    // Text that is not valid UTF-8 is drawn as validUtf8 gives it, never passed raw to cairo.
    const std::string valid = backend::validUtf8(text);
    cairo_save(c);
    // Text wider or taller than r is cut at r; save and restore undo this clip and the text
    // settings together.
    cairo_rectangle(c, r.left, r.top, r.width(), r.height());
    cairo_clip(c);
    impl->prepareText(c, antialias);
    const TextPlacement at = placeText(c, valid, r, align);
    impl->showText(c, valid, at.x, at.baseline, at.advance);
    cairo_restore(c);
}

void CDrawContext::drawStringUTF8(const char* text, const CPoint& baselineStart, bool antialias) {
    cairo_t* c = isValid() ? impl->context() : nullptr;
    if (!c || !text || !*text || !std::isfinite(baselineStart.x) || !std::isfinite(baselineStart.y))
        return;
    const std::string valid = backend::validUtf8(text);
    cairo_save(c);
    impl->prepareText(c, antialias);
    cairo_text_extents_t extents;
    cairo_text_extents(c, valid.c_str(), &extents);
    // The advance is measured first only so that an underline has the text's length.
    impl->showText(c, valid, baselineStart.x, baselineStart.y, extents.x_advance);
    cairo_restore(c);
}

void CDrawContext::drawPoint(const CPoint& point, const CColor& color) {
    cairo_t* c = isValid() ? impl->context() : nullptr;
    if (!c || !std::isfinite(point.x) || !std::isfinite(point.y)) return;
    cairo_save(c);
    // Antialiasing is off and the corner floored, so the point fills exactly one pixel; for
    // example, (3.7, 2.2) fills pixel (3, 2).
    cairo_set_antialias(c, CAIRO_ANTIALIAS_NONE);
    cairo_rectangle(c, std::floor(point.x), std::floor(point.y), 1, 1);
    impl->setSourceColor(c, color);
    cairo_fill(c);
    cairo_restore(c);
}

// Nothing is needed here, as readPixel flushes the surface itself before reading.
void CDrawContext::flushDrawing() {} // readPixel flushes the surface itself

void CDrawContext::setClipRect(const CRect& rect) {
    if (!isValid()) return;
    // clipTo combines the rectangle with the context state, and context() reapplies the result
    // whenever it remakes the cairo context.
    impl->clipTo(normalized(rect));
    if (cairo_t* c = impl->context()) {
        const CRect& r = impl->clip;
        // The clip is reset first because cairo_clip only narrows the current clip, and a new clip
        // rectangle may be larger than the old one.
        cairo_reset_clip(c);
        cairo_rectangle(c, r.left, r.top, r.width(), r.height());
        cairo_clip(c);
    }
}

void CDrawContext::drawImage(const backend::Image* image, const CRect& dest, const CPoint& source,
                             uint8_t alpha) {
    cairo_t* c = isValid() ? impl->context() : nullptr;
    const CRect r = normalized(dest);
    // Offsets beyond any image's size would only overflow cairo's coordinates.
    if (!c || !image || r.isEmpty() || alpha == 0 || !(std::fabs(source.x) < 1e6) ||
        !(std::fabs(source.y) < 1e6))
        return;
    // Whole pixels, so that the copy is exact and never resampled.
    const double x = std::round(r.left), y = std::round(r.top);
    const double width = std::round(r.width()), height = std::round(r.height());
    cairo_save(c);
    cairo_rectangle(c, x, y, width, height);
    cairo_clip(c);
    // The image is placed so that source pixel (sx, sy) lands on the rectangle's corner; for
    // example, dest left 10.4 and source x 5 put image column 5 at x 10.
    cairo_set_source_surface(c, image->surface, x - std::round(source.x), y - std::round(source.y));
    // Nearest-neighbour filtering with whole-pixel positions copies pixels one to one.
    cairo_pattern_set_filter(cairo_get_source(c), CAIRO_FILTER_NEAREST);
    // Full alpha takes plain cairo_paint; any other value scales the image's own alpha, so 128
    // draws it at about half strength.
    if (alpha == 255)
        cairo_paint(c);
    else
        cairo_paint_with_alpha(c, alpha / 255.0);
    cairo_restore(c);
}

} // namespace VSTGUI
