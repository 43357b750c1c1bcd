// GDI+ back end of the editor kit: images (PNG decoding and encoding by
// GDI+), the module's "DATA" resources, fonts, and the drawing of
// CDrawContext. Pixel rules as in draw_context.h: pixel centres sit at
// half-pixel positions (PixelOffsetModeHalf), so whole coordinates are pixel
// edges, as in the cairo back end.
#include "gui/draw_context.h"
#include "gui/draw_context_state.h"
#include "gui/gdiplus_image.h"
#include "gui/image_rules.h"
#include "gui/utf8_text.h"

#include <shlwapi.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cwchar>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

namespace VSTGUI {
namespace backend {

// Finds the module by the address of this function, so the result is whatever DLL or program this
// code is linked into, not the process's main executable. The unchanged-refcount flag means no
// FreeLibrary is owed. On failure the result stays null.
HMODULE kitModule() {
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&kitModule), &module);
    return module;
}

namespace {

// GDI+ is started once, on first use (never from DllMain, where it must not
// be), and left running: a DLL cannot shut it down safely while unloading.
bool gdiplusReady() {
    // call_once runs startup exactly once, even when several threads draw first at the same
    // moment. A failed startup is remembered too, so later calls return false without retrying.
    // The token is dropped because GdiplusShutdown is never called.
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] {
        Gdiplus::GdiplusStartupInput input;
        ULONG_PTR token = 0;
        ready = Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
    });
    return ready;
}

// Opens for reading while letting others read and write. Returns false for a missing file, a
// handle that is not a disk file, an empty file, or one larger than kMaxImageFileBytes.
bool readRegularFile(const char* path, std::vector<unsigned char>& out) {
    const HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size{};
    // Disk files only: a pipe or device never stalls the editor.
    bool ok = GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &size) &&
              size.QuadPart > 0 && static_cast<uint64_t>(size.QuadPart) <= kMaxImageFileBytes;
    if (ok) {
        out.resize(static_cast<size_t>(size.QuadPart));
        // Reads in a loop because ReadFile may return fewer bytes than asked for. A failed or
        // zero-byte read ends the loop with whatever was read so far.
        size_t done = 0;
        while (done < out.size()) {
            DWORD got = 0;
            if (!ReadFile(file, out.data() + done, static_cast<DWORD>(out.size() - done), &got,
                          nullptr) ||
                got == 0)
                break;
            done += got;
        }
        out.resize(done); // a file that shrank meanwhile is decoded as it is
    }
    CloseHandle(file);
    return ok;
}

// Scales each colour channel by alpha, rounding to nearest. For example, red 200 at alpha 128
// gives (25600 + 127) / 255 = 100. Alpha goes in the top byte, giving the 0xAARRGGBB layout Image
// uses.
uint32_t premultipliedPixel(const CColor& c) {
    const auto times = [&](uint32_t v) { return (v * c.alpha + 127) / 255; };
    return (uint32_t(c.alpha) << 24) | (times(c.red) << 16) | (times(c.green) << 8) | times(c.blue);
}

Gdiplus::Color gdiColor(const CColor& c) {
    // GDI+ Color takes straight (not premultiplied) ARGB, in this argument order.
    return Gdiplus::Color(c.alpha, c.red, c.green, c.blue);
}

// Two passes: the first call asks for the length in wide characters, the second fills the string.
// A failed conversion yields length 0 and so an empty string. The explicit byte count keeps
// embedded NULs, and no terminator is counted.
std::wstring wide(const std::string& text, UINT codePage) {
    if (text.empty()) return std::wstring();
    const int length =
        MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(std::max(length, 0)), L'\0');
    if (length > 0)
        MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), &out[0],
                            length);
    return out;
}

// GDI+ gives the encoder table size in bytes, including the strings its ImageCodecInfo records
// point to. So the table goes into a raw byte buffer that is reinterpreted as records. The first
// codec whose MIME type is image/png is chosen.
bool pngEncoder(CLSID& clsid) {
    UINT count = 0, bytes = 0;
    if (Gdiplus::GetImageEncodersSize(&count, &bytes) != Gdiplus::Ok || bytes == 0) return false;
    std::vector<unsigned char> buffer(bytes);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    if (Gdiplus::GetImageEncoders(count, bytes, codecs) != Gdiplus::Ok) return false;
    for (UINT i = 0; i < count; ++i)
        if (codecs[i].MimeType && std::wcscmp(codecs[i].MimeType, L"image/png") == 0) {
            clsid = codecs[i].Clsid;
            return true;
        }
    return false;
}

} // namespace

// Allocates the pixel buffer here and wraps it in a Bitmap that uses it in place (stride width*4,
// premultiplied ARGB), so drawing through the bitmap writes straight into pixels. Returns null on
// a bad size, when GDI+ is not running, or when any allocation fails. Before pixels exist, the
// unique_ptr frees the Image on early return.
Image* createImage(int width, int height, const CColor& fill) {
    if (!goodImageSize(width, height) || !gdiplusReady()) return nullptr;
    std::unique_ptr<Image> image(new (std::nothrow) Image);
    if (!image) return nullptr;
    // The product is taken in size_t after goodImageSize has bounded both sides.
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    image->pixels = new (std::nothrow) uint32_t[count];
    if (!image->pixels) return nullptr;
    std::fill(image->pixels, image->pixels + count, premultipliedPixel(fill));
    image->width = width;
    image->height = height;
    // GDI+ objects allocate through GDI+, which answers null when out of memory.
    image->bitmap = new Gdiplus::Bitmap(width, height, width * 4, PixelFormat32bppPARGB,
                                        reinterpret_cast<BYTE*>(image->pixels));
    // This failure path goes through destroyImage, so the pixel array and any half-made bitmap are
    // freed with the Image.
    if (!image->bitmap || image->bitmap->GetLastStatus() != Gdiplus::Ok) {
        destroyImage(image.release());
        return nullptr;
    }
    return image.release();
}

Image* decodePng(const unsigned char* data, size_t size) {
    // The PNG signature and IHDR size are checked before GDI+ sees the data. The upper bound is
    // needed because SHCreateMemStream takes a UINT length.
    if (!plausiblePng(data, size) || size > 0xffffffffu || !gdiplusReady()) return nullptr;
    IStream* stream = SHCreateMemStream(data, static_cast<UINT>(size));
    if (!stream) return nullptr;
    Image* result = nullptr;
    Gdiplus::Bitmap* decoded = Gdiplus::Bitmap::FromStream(stream);
    if (decoded && decoded->GetLastStatus() == Gdiplus::Ok) {
        const int width = static_cast<int>(decoded->GetWidth());
        const int height = static_cast<int>(decoded->GetHeight());
        // The size GDI+ reports is checked again before the target image is allocated.
        if (goodImageSize(width, height)) result = createImage(width, height, kTransparentCColor);
        if (result) {
            // Converted to our one layout while copied out.
            Gdiplus::Rect all(0, 0, width, height);
            // With ImageLockModeUserInputBuf, LockBits writes into the caller's buffer described
            // by rows. Pointing Scan0 at result->pixels makes GDI+ convert the PNG's own format to
            // premultiplied ARGB directly into the new image. UnlockBits then only ends the lock.
            Gdiplus::BitmapData rows{};
            rows.Width = static_cast<UINT>(width);
            rows.Height = static_cast<UINT>(height);
            rows.Stride = width * 4;
            rows.PixelFormat = PixelFormat32bppPARGB;
            rows.Scan0 = result->pixels;
            if (decoded->LockBits(&all,
                                  Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf,
                                  PixelFormat32bppPARGB, &rows) == Gdiplus::Ok) {
                decoded->UnlockBits(&rows);
            } else {
                // If the conversion fails, the half-filled image is dropped and null is returned.
                destroyImage(result);
                result = nullptr;
            }
        }
    }
    // The decoded bitmap and the stream are released on every path; deleting a null decoded is a
    // no-op.
    delete decoded;
    stream->Release();
    return result;
}

Image* decodeImageFile(const char* path) {
    std::vector<unsigned char> bytes;
    // A null path, or a file that is not a regular disk file within the size cap, gives null.
    // Otherwise the bytes are decoded just like in-memory PNG data.
    if (!path || !readRegularFile(path, bytes)) return nullptr;
    return decodePng(bytes.data(), bytes.size());
}

// Produces an image of the same size in which every pixel whose colour matches key is fully
// transparent, and all other pixels are copied unchanged. Null input or a failed allocation gives
// null.
Image* createKeyedCopy(const Image* image, const CColor& key) {
    if (!image) return nullptr;
    Image* copy = createImage(image->width, image->height, kTransparentCColor);
    if (!copy) return nullptr;
    copyKeyedOut(image->pixels, copy->pixels,
                 static_cast<size_t>(image->width) * static_cast<size_t>(image->height), key);
    return copy;
}

void destroyImage(Image* image) {
    if (!image) return;
    // The bitmap is deleted before the pixel array, because the bitmap draws into that buffer.
    delete image->bitmap;
    delete[] image->pixels;
    delete image;
}

int imageWidth(const Image* image) {
    return image ? image->width : 0;
}
int imageHeight(const Image* image) {
    return image ? image->height : 0;
}

bool readPixel(const Image* image, int x, int y, CColor& out) {
    // Bounds are checked first. Pixels are row-major, so (3, 2) in a 10-wide image is index 23.
    // The result is unpremultiplied by pixelColor.
    if (!image || x < 0 || y < 0 || x >= image->width || y >= image->height) return false;
    out = pixelColor(image->pixels[static_cast<size_t>(y) * image->width + x]);
    return true;
}

bool writePng(const Image* image, const char* path) {
    // The Image buffer is premultiplied, but PixelFormat32bppARGB tells GDI+ the buffer holds
    // straight colour. So each pixel is first unpremultiplied into a temporary copy, which a stack
    // Bitmap wraps. Returns false when there is no PNG encoder or the save fails.
    CLSID png;
    if (!image || !path || !gdiplusReady() || !pngEncoder(png)) return false;
    // Straight (not premultiplied) colour, as PNG holds it.
    std::vector<uint32_t> straight(static_cast<size_t>(image->width) * image->height);
    for (size_t i = 0; i < straight.size(); ++i) {
        const CColor c = pixelColor(image->pixels[i]);
        straight[i] =
            (uint32_t(c.alpha) << 24) | (uint32_t(c.red) << 16) | (uint32_t(c.green) << 8) | c.blue;
    }
    Gdiplus::Bitmap bitmap(image->width, image->height, image->width * 4, PixelFormat32bppARGB,
                           reinterpret_cast<BYTE*>(straight.data()));
    // The path is converted with the ANSI code page, as CreateFileA interprets it when reading.
    const std::wstring file = wide(path, CP_ACP);
    return bitmap.GetLastStatus() == Gdiplus::Ok &&
           bitmap.Save(file.c_str(), &png, nullptr) == Gdiplus::Ok;
}

// Looks up by name when name is given, else by number through MAKEINTRESOURCE, always with
// resource type "DATA". The returned pointer addresses the module's own mapped bytes, so no copy
// is made. data and size are written only on success.
bool findModuleResource(int number, const char* name, const unsigned char** data, size_t* size) {
    // Resource numbers are 16-bit; 0 is a number like any other here.
    if (!name && (number < 0 || number > 0xffff)) return false;
    const HMODULE module = kitModule();
    HRSRC found = FindResourceA(module, name ? name : MAKEINTRESOURCEA(number), "DATA");
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) return false;
    *data = static_cast<const unsigned char*>(bytes);
    *size = SizeofResource(module, found);
    return true;
}

// ---- Fonts ----------------------------------------------------------------

namespace {

// A face name, or the system's sans-serif family when there is no such face.
Gdiplus::FontFamily* createFamily(const char* face) {
    // A null or empty face goes straight to the fallback family.
    if (face && *face) {
        const std::wstring name = wide(face, CP_UTF8);
        auto* family = new Gdiplus::FontFamily(name.c_str());
        // IsAvailable rejects a family object made for a name that is not installed. Such an
        // object is deleted and the fallback used instead.
        if (family && family->GetLastStatus() == Gdiplus::Ok && family->IsAvailable())
            return family;
        delete family;
    }
    // GenericSansSerif returns a shared family, so it is cloned to give the cache an object it can
    // delete.
    const Gdiplus::FontFamily* fallback = Gdiplus::FontFamily::GenericSansSerif();
    return fallback ? fallback->Clone() : nullptr;
}

// One family per face name (letter case ignored), kept for the life of the
// process: faces are few and selecting a cached one costs a map look-up.
class FamilyCache {
  public:
    Gdiplus::FontFamily* get(const char* face) {
        // The key is lowercased byte by byte, with an unsigned char cast because tolower must not
        // receive negative values. So "Arial" and "arial" share one entry.
        std::string key = face ? face : "";
        for (char& ch : key)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        std::lock_guard<std::mutex> lock(mutex);
        auto it = families.find(key);
        if (it != families.end()) return it->second.get();
        // The result is stored even when it is null, so a face that cannot be made is not retried
        // until clear().
        Gdiplus::FontFamily* made = gdiplusReady() ? createFamily(face) : nullptr;
        families[key].reset(made);
        return made;
    }
    void clear() {
        // Deletes every cached family. Any pointer returned earlier by get(), such as a draw
        // context's family, no longer points to a live object afterwards.
        std::lock_guard<std::mutex> lock(mutex);
        families.clear();
    }

  private:
    std::mutex mutex;
    std::map<std::string, std::unique_ptr<Gdiplus::FontFamily>> families;
};

FamilyCache& familyCache() {
    // Allocated and never deleted, so no destructor runs during static teardown.
    static FamilyCache* cache = new FamilyCache; // outlives every static that draws
    return *cache;
}

int gdiStyle(int32_t style) {
    // Only bold and italic map to GDI+ styles; underline is drawn separately by showText.
    return ((style & kBoldFace) ? Gdiplus::FontStyleBold : 0) |
           ((style & kItalicFace) ? Gdiplus::FontStyleItalic : 0);
}

} // namespace

void releaseFontFaces() {
    familyCache().clear();
}

std::string matchedFontFamily(const char* face, int32_t style) {
    (void)style;
    // style is unused. The name reported is that of the family the cache really holds, which may
    // be the sans-serif fallback.
    Gdiplus::FontFamily* family = familyCache().get(face);
    WCHAR name[LF_FACESIZE] = {};
    if (!family || family->GetFamilyName(name) != Gdiplus::Ok) return std::string();
    // The length counts the terminator, so 1 or less means an empty name, and the final resize
    // drops the NUL.
    const int length = WideCharToMultiByte(CP_UTF8, 0, name, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1) return std::string();
    std::string out(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, name, -1, &out[0], length, nullptr, nullptr);
    out.resize(static_cast<size_t>(length - 1));
    return out;
}

} // namespace backend

// ---- CDrawContext -----------------------------------------------------------

namespace {

// GDI+ takes coordinates as floats and misbehaves on huge ones; nothing a
// view draws lies this far out.
constexpr double kMaxCoordinate = 1e7;

bool usable(double v) {
    // Any comparison with NaN is false, so NaN and infinities are both rejected.
    return std::fabs(v) <= kMaxCoordinate; // false for NaN too
}
bool usable(const CPoint& p) {
    return usable(p.x) && usable(p.y);
}

// Sides in order; empty (isEmpty()) when the rectangle is unusable.
CRect normalized(const CRect& r) {
    if (!usable(r.left) || !usable(r.top) || !usable(r.right) || !usable(r.bottom)) return CRect();
    // Swaps sides into order; for example, (10, 5, 2, 8) becomes (2, 5, 10, 8).
    return CRect(std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                 std::max(r.top, r.bottom));
}

Gdiplus::RectF rectF(double left, double top, double width, double height) {
    return Gdiplus::RectF(static_cast<Gdiplus::REAL>(left), static_cast<Gdiplus::REAL>(top),
                          static_cast<Gdiplus::REAL>(width), static_cast<Gdiplus::REAL>(height));
}

// Layout without GDI+'s extra space around text, spaces measured too.
const Gdiplus::StringFormat& textFormat() {
    // Built once, on first call, and never freed. GenericTypographic drops GDI+'s padding,
    // MeasureTrailingSpaces makes trailing spaces count in widths, and NoWrap keeps the text on
    // one line.
    static Gdiplus::StringFormat* format = [] {
        auto* f = Gdiplus::StringFormat::GenericTypographic()->Clone();
        f->SetFormatFlags(f->GetFormatFlags() | Gdiplus::StringFormatFlagsMeasureTrailingSpaces |
                          Gdiplus::StringFormatFlagsNoWrap);
        return f;
    }();
    return *format;
}

} // namespace

struct CDrawContext::Impl : DrawContextState {
    // graphics is made lazily by context(), owned here, and deleted in the destructor. family
    // comes from the family cache and is not owned. gdiFont is reset whenever the font changes.
    Gdiplus::Graphics* graphics = nullptr;
    Gdiplus::FontFamily* family = nullptr;
    std::unique_ptr<Gdiplus::Font> gdiFont; // made on first use after a change

    // Returns null without a target. One Graphics is made per context and reused. Half-pixel
    // offset and nearest-neighbour interpolation are set at creation, then the stored draw mode
    // and clip are applied, so settings made before creation still take effect.
    Gdiplus::Graphics* context() {
        if (!target) return nullptr;
        if (graphics) return graphics;
        graphics = Gdiplus::Graphics::FromImage(target->bitmap);
        if (!graphics || graphics->GetLastStatus() != Gdiplus::Ok) {
            delete graphics;
            graphics = nullptr;
            return nullptr;
        }
        graphics->SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
        graphics->SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
        graphics->SetCompositingQuality(Gdiplus::CompositingQualityHighSpeed);
        applyDrawMode();
        applyClip();
        return graphics;
    }

    void applyDrawMode() {
        // Only kAntiAliasing turns smoothing on; any other mode value turns it off. Without a
        // Graphics the mode is only stored, and context() applies it later.
        if (graphics)
            graphics->SetSmoothingMode(drawMode == kAntiAliasing ? Gdiplus::SmoothingModeAntiAlias
                                                                 : Gdiplus::SmoothingModeNone);
    }
    void applyClip() {
        // Replaces the Graphics clip wholly with the state's clip rectangle.
        if (graphics) graphics->SetClip(rectF(clip.left, clip.top, clip.width(), clip.height()));
    }

    Gdiplus::Font* currentFont() {
        // Built from the cached family and the state's size and style, in pixels, so the size is
        // the em height in pixels. Gives null when there is no family or construction failed. A
        // failed font stays held until the next reset.
        if (!gdiFont && family)
            gdiFont.reset(new Gdiplus::Font(family, static_cast<Gdiplus::REAL>(font->getSize()),
                                            backend::gdiStyle(font->getStyle()),
                                            Gdiplus::UnitPixel));
        return gdiFont && gdiFont->GetLastStatus() == Gdiplus::Ok ? gdiFont.get() : nullptr;
    }

    // Ascent and descent of the current font in pixels.
    void fontExtents(double& ascent, double& descent) {
        // Scales design units to pixels as size * cell ascent / em height. For example, size 14,
        // ascent 1854, em 2048 gives about 12.67. Both results stay 0 without a font or with a
        // zero em height.
        ascent = descent = 0;
        Gdiplus::Font* f = currentFont();
        if (!f) return;
        const int style = backend::gdiStyle(font->getStyle());
        const double em = family->GetEmHeight(style);
        if (em <= 0) return;
        ascent = font->getSize() * family->GetCellAscent(style) / em;
        descent = font->getSize() * family->GetCellDescent(style) / em;
    }

    double advance(const std::wstring& text) {
        Gdiplus::Font* f = currentFont();
        // Returns 0 when there is no font, no text, or no Graphics yet. The width comes from the
        // typographic format, so it excludes padding but includes trailing spaces.
        if (!f || text.empty() || !graphics) return 0;
        // Unhinted advances, whatever the last text drawn, so that widths stay
        // proportional to the size.
        graphics->SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
        Gdiplus::RectF bounds;
        graphics->MeasureString(text.c_str(), static_cast<INT>(text.size()), f,
                                Gdiplus::PointF(0, 0), &textFormat(), &bounds);
        return bounds.Width;
    }

    // Draws text with its baseline starting at (x, y), underlined when the
    // style asks for it.
    void showText(const std::wstring& text, double x, double y, double width, bool antialias) {
        // Uses graphics without a null check, so callers must have made it through context()
        // first.
        Gdiplus::Font* f = currentFont();
        if (!f || text.empty()) return;
        double ascent = 0, descent = 0;
        fontExtents(ascent, descent);
        graphics->SetTextRenderingHint(antialias ? Gdiplus::TextRenderingHintAntiAlias
                                                 : Gdiplus::TextRenderingHintSingleBitPerPixel);
        Gdiplus::SolidBrush brush(backend::gdiColor(fontColor));
        // DrawString places text by the top of its cell, so drawing at y - ascent puts the
        // baseline at y.
        graphics->DrawString(
            text.c_str(), static_cast<INT>(text.size()), f,
            Gdiplus::PointF(static_cast<Gdiplus::REAL>(x), static_cast<Gdiplus::REAL>(y - ascent)),
            &textFormat(), &brush);
        if (font->getStyle() & kUnderlineFace) {
            // Both offset below the baseline and thickness derive from the size, each at least 1
            // pixel. Size 14 gives offset 1 and thickness 1; size 28 gives offset 3 and thickness
            // 2.
            const double thickness = std::max(1.0, std::round(font->getSize() / 14));
            graphics->FillRectangle(
                &brush,
                rectF(x, y + std::max(1.0, std::round(font->getSize() / 10)), width, thickness));
        }
    }

    // By style: fills with a brush of the fill colour, then outlines with one
    // of the frame colour.
    template <typename Fill, typename Outline>
    void paintShape(int32_t style, Fill fill, Outline outline) {
        // The fill runs only for the two filled styles. The outline runs for every style except
        // kDrawFilled, so an unrecognised style value is outlined only.
        if (style == kDrawFilled || style == kDrawFilledAndStroked) {
            Gdiplus::SolidBrush brush(backend::gdiColor(fillColor));
            fill(brush);
        }
        if (style != kDrawFilled) {
            Gdiplus::SolidBrush frame(backend::gdiColor(frameColor));
            outline(frame);
        }
    }
};

// Each failure returns early with target unset: no Impl, no font, or no target. The default font
// is Arial at the kit's default size, and the clip starts at the target's full bounds. If no
// Graphics can be made, the target is dropped again so later calls draw nothing.
CDrawContext::CDrawContext(backend::Image* target) : impl(new (std::nothrow) Impl), state(impl) {
    if (!impl) return;
    impl->font = new (std::nothrow) CFontDesc("Arial", Impl::kDefaultFontSize, kNormalFace);
    if (!impl->font || !target) return;
    impl->family = backend::familyCache().get(impl->font->getName());
    impl->target = target;
    impl->clip = impl->targetBounds();
    if (!impl->context()) impl->target = nullptr;
}

CDrawContext::~CDrawContext() {
    if (!impl) return;
    // The font is released before the Graphics. A synchronous flush makes pending drawing land in
    // the pixel buffer before the Graphics is deleted.
    impl->gdiFont.reset();
    if (impl->graphics) {
        impl->graphics->Flush(Gdiplus::FlushIntentionSync);
        delete impl->graphics;
    }
    if (impl->font) impl->font->forget();
    delete impl;
}

void CDrawContext::setDrawMode(int32_t mode) {
    if (!impl) return;
    // Works before any Graphics exists; context() applies the stored mode when it creates one.
    impl->drawMode = mode;
    impl->applyDrawMode();
}
void CDrawContext::setFont(const CFontDesc* font, CCoord size, int32_t style) {
    if (!isValid() || !font) return;
    // The family is looked up by the new name. Dropping gdiFont makes currentFont build a matching
    // font on next use.
    impl->selectFont(*font, size, style);
    impl->family = backend::familyCache().get(font->getName());
    impl->gdiFont.reset();
}

CCoord CDrawContext::getStringWidth(const char* utf8) {
    // context() is called first so that advance has a Graphics to measure with. The text passes
    // through validUtf8 before conversion.
    if (!isValid() || !impl->context() || !utf8 || !*utf8) return 0;
    return impl->advance(backend::wide(backend::validUtf8(utf8), CP_UTF8));
}

void CDrawContext::lineTo(const CPoint& point) {
    Gdiplus::Graphics* g = isValid() ? impl->context() : nullptr;
    if (!g) return;
    const CPoint from = impl->pen;
    // The pen moves to point even when nothing is drawn, so the next lineTo starts there.
    impl->pen = point;
    if (!usable(from) || !usable(point)) return;
    // A level or upright line is the rectangle of pixels from end to end,
    // filled: exact whatever the renderer makes of pens.
    if (from.x == point.x || from.y == point.y) {
        Gdiplus::SolidBrush brush(backend::gdiColor(impl->frameColor));
        g->FillRectangle(&brush,
                         rectF(std::min(from.x, point.x), std::min(from.y, point.y),
                               std::fabs(point.x - from.x) + 1, std::fabs(point.y - from.y) + 1));
        return;
    }
    // Through pixel centres, end pixels included, so that a 1-pixel line
    // covers whole pixels.
    Gdiplus::Pen pen(backend::gdiColor(impl->frameColor), 1.0f);
    pen.SetLineCap(Gdiplus::LineCapSquare, Gdiplus::LineCapSquare, Gdiplus::DashCapFlat);
    g->DrawLine(&pen, static_cast<Gdiplus::REAL>(from.x + 0.5),
                static_cast<Gdiplus::REAL>(from.y + 0.5), static_cast<Gdiplus::REAL>(point.x + 0.5),
                static_cast<Gdiplus::REAL>(point.y + 0.5));
}

void CDrawContext::drawRect(const CRect& rect, int32_t style) {
    Gdiplus::Graphics* g = isValid() ? impl->context() : nullptr;
    // Reversed sides draw the same rectangle; unusable sides draw nothing.
    const CRect r = normalized(rect);
    if (!g || r.isEmpty()) return;
    // The outline is the ring of pixels just inside r, filled side by side
    // (too thin a rectangle is all outline).
    impl->paintShape(
        style,
        [&](Gdiplus::Brush& brush) {
            g->FillRectangle(&brush, rectF(r.left, r.top, r.width(), r.height()));
        },
        [&](Gdiplus::Brush& frame) {
            // At 2 pixels or less in width or height the ring has no interior, so the whole
            // rectangle is filled with the frame colour.
            if (r.width() <= 2 || r.height() <= 2) {
                g->FillRectangle(&frame, rectF(r.left, r.top, r.width(), r.height()));
                return;
            }
            // The top and bottom rows span the full width, and the side columns skip the corner
            // pixels already drawn. For a 10x5 rectangle at (0, 0): rows y 0 and 4, and columns x
            // 0 and 9 for y 1 to 3.
            g->FillRectangle(&frame, rectF(r.left, r.top, r.width(), 1));
            g->FillRectangle(&frame, rectF(r.left, r.bottom - 1, r.width(), 1));
            g->FillRectangle(&frame, rectF(r.left, r.top + 1, 1, r.height() - 2));
            g->FillRectangle(&frame, rectF(r.right - 1, r.top + 1, 1, r.height() - 2));
        });
}

void CDrawContext::drawEllipse(const CRect& rect, int32_t style) {
    Gdiplus::Graphics* g = isValid() ? impl->context() : nullptr;
    const CRect r = normalized(rect);
    if (!g || r.isEmpty()) return;
    // The outline is the ring between the ellipse and the one a pixel further
    // in, filled.
    impl->paintShape(
        style,
        [&](Gdiplus::Brush& brush) {
            g->FillEllipse(&brush, rectF(r.left, r.top, r.width(), r.height()));
        },
        [&](Gdiplus::Brush& frame) {
            // Alternate fill mode makes the inner ellipse a hole, leaving a one-pixel ring. For
            // rectangles too small for an inner ellipse, only the outer one is added, so it is
            // filled entirely.
            Gdiplus::GraphicsPath ring(Gdiplus::FillModeAlternate);
            ring.AddEllipse(rectF(r.left, r.top, r.width(), r.height()));
            if (r.width() > 2 && r.height() > 2)
                ring.AddEllipse(rectF(r.left + 1, r.top + 1, r.width() - 2, r.height() - 2));
            g->FillPath(&frame, &ring);
        });
}

void CDrawContext::drawArc(const CRect& rect, float startAngle, float endAngle, int32_t style) {
    Gdiplus::Graphics* g = isValid() ? impl->context() : nullptr;
    const CRect r = normalized(rect);
    if (!g || r.isEmpty() || !std::isfinite(startAngle) || !std::isfinite(endAngle)) return;
    // Our angles turn counter-clockwise on screen, GDI+'s clockwise. The arc
    // runs counter-clockwise from start to end, less than one turn.
    double sweep = std::fmod(static_cast<double>(endAngle) - startAngle, 360.0);
    if (sweep <= 0) sweep += 360.0;
    if (endAngle == startAngle) sweep = 0;
    // Negating both start and sweep turns the counter-clockwise angles into GDI+'s clockwise ones.
    const auto from = static_cast<Gdiplus::REAL>(-startAngle);
    const auto turn = static_cast<Gdiplus::REAL>(-sweep);
    impl->paintShape(
        style,
        [&](Gdiplus::Brush& brush) {
            g->FillPie(&brush, rectF(r.left, r.top, r.width(), r.height()), from, turn);
        },
        [&](Gdiplus::Brush&) {
            // The outline is a one-pixel pen in the frame colour, traced on a rectangle inset by
            // half a pixel so the stroke stays within r. Rectangles 1 pixel thin or less get no
            // outline, and the frame brush is not used.
            if (r.width() <= 1 || r.height() <= 1) return;
            Gdiplus::Pen pen(backend::gdiColor(impl->frameColor), 1.0f);
            g->DrawArc(&pen, rectF(r.left + 0.5, r.top + 0.5, r.width() - 1, r.height() - 1), from,
                       turn);
        });
}

void CDrawContext::drawStringUTF8(const char* text, const CRect& rect, int32_t align,
                                  bool antialias) {
    Gdiplus::Graphics* g = isValid() ? impl->context() : nullptr;
    const CRect r = normalized(rect);
    if (!g || !text || !*text || r.isEmpty()) return;
    const std::wstring line = backend::wide(backend::validUtf8(text), CP_UTF8);
    // The clip is narrowed to the text rectangle inside a Save/Restore pair, so the context's own
    // clip returns afterwards.
    const Gdiplus::GraphicsState saved = g->Save();
    g->SetClip(rectF(r.left, r.top, r.width(), r.height()), Gdiplus::CombineModeIntersect);
    // Aligned horizontally, the font's ascent and descent centred
    // vertically, on whole pixels.
    const double width = impl->advance(line);
    double x = r.left;
    // Any align value other than centre or right stays left-aligned.
    if (align == kCenterText)
        x = r.left + (r.width() - width) / 2;
    else if (align == kRightText)
        x = r.right - width;
    double ascent = 0, descent = 0;
    impl->fontExtents(ascent, descent);
    // Centres the ascent-plus-descent box in r. For example, top 0, height 20, ascent 12, descent
    // 3 gives 0 + 5 / 2 + 12 = 14.5, which is rounded to 15.
    const double baseline = r.top + (r.height() - (ascent + descent)) / 2 + ascent;
    impl->showText(line, std::round(x), std::round(baseline), width, antialias);
    g->Restore(saved);
}

void CDrawContext::drawStringUTF8(const char* text, const CPoint& baselineStart, bool antialias) {
    Gdiplus::Graphics* g = isValid() ? impl->context() : nullptr;
    if (!g || !text || !*text || !usable(baselineStart)) return;
    const std::wstring line = backend::wide(backend::validUtf8(text), CP_UTF8);
    // The baseline is used as given, without rounding, and the underline spans the measured width.
    impl->showText(line, baselineStart.x, baselineStart.y, impl->advance(line), antialias);
}

void CDrawContext::drawPoint(const CPoint& point, const CColor& color) {
    Gdiplus::Graphics* g = isValid() ? impl->context() : nullptr;
    if (!g || !usable(point)) return;
    // Smoothing is turned off so the pixel is filled solid, then the previous mode is restored.
    const Gdiplus::SmoothingMode mode = g->GetSmoothingMode();
    g->SetSmoothingMode(Gdiplus::SmoothingModeNone);
    Gdiplus::SolidBrush brush(backend::gdiColor(color));
    // floor picks the pixel containing the point; for example, (3.7, -0.2) fills pixel (3, -1).
    g->FillRectangle(&brush, rectF(std::floor(point.x), std::floor(point.y), 1, 1));
    g->SetSmoothingMode(mode);
}

void CDrawContext::flushDrawing() {
    // Does nothing until a Graphics has been made.
    if (impl->graphics) impl->graphics->Flush(Gdiplus::FlushIntentionSync);
}

void CDrawContext::setClipRect(const CRect& rect) {
    if (!isValid()) return;
    // The normalized rectangle goes to the state's clip first, then to the Graphics if one exists.
    impl->clipTo(normalized(rect));
    impl->applyClip();
}

void CDrawContext::drawImage(const backend::Image* image, const CRect& dest, const CPoint& source,
                             uint8_t alpha) {
    Gdiplus::Graphics* g = isValid() ? impl->context() : nullptr;
    const CRect r = normalized(dest);
    // Source offsets that are NaN or 1e6 or more away are rejected before being rounded to int.
    if (!g || !image || r.isEmpty() || alpha == 0 || !(std::fabs(source.x) < 1e6) ||
        !(std::fabs(source.y) < 1e6))
        return;
    // Whole pixels, so that the copy is exact and never resampled; what lies
    // outside the image stays as it was.
    const int x = static_cast<int>(std::lround(r.left)), y = static_cast<int>(std::lround(r.top));
    int width = static_cast<int>(std::lround(r.width()));
    int height = static_cast<int>(std::lround(r.height()));
    int sx = static_cast<int>(std::lround(source.x)), sy = static_cast<int>(std::lround(source.y));
    int dx = x, dy = y;
    // A negative source offset is trimmed off. The destination moves right or down by the same
    // amount and the size shrinks; for example, source x -3 with destination left 10 and width 20
    // draws from image column 0 at x 13, 17 pixels wide.
    if (sx < 0) {
        dx -= sx;
        width += sx;
        sx = 0;
    }
    if (sy < 0) {
        dy -= sy;
        height += sy;
        sy = 0;
    }
    // The size is capped to what the image holds from the source offset, which may leave nothing
    // to draw.
    width = std::min(width, image->width - sx);
    height = std::min(height, image->height - sy);
    if (width <= 0 || height <= 0) return;
    Gdiplus::ImageAttributes fade;
    // Only the alpha row is scaled; for example, alpha 128 multiplies alpha by about 0.502. Full
    // alpha 255 skips the attributes entirely.
    Gdiplus::ColorMatrix matrix = {{{1, 0, 0, 0, 0},
                                    {0, 1, 0, 0, 0},
                                    {0, 0, 1, 0, 0},
                                    {0, 0, 0, static_cast<Gdiplus::REAL>(alpha / 255.0), 0},
                                    {0, 0, 0, 0, 1}}};
    if (alpha != 255) fade.SetColorMatrix(&matrix);
    // Source and destination sizes are equal and interpolation is nearest-neighbour, so pixels are
    // copied one to one.
    g->DrawImage(image->bitmap, Gdiplus::Rect(dx, dy, width, height), sx, sy, width, height,
                 Gdiplus::UnitPixel, alpha != 255 ? &fade : nullptr);
}

} // namespace VSTGUI
