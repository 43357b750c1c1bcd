// CBitmap: an image that views draw. Made from an embedded resource (a PNG,
// see resources.h) or from an image file; when the source is missing or does
// not decode, the bitmap exists with width and height 0 and draws nothing.
#pragma once

#include "gui/base_object.h"
#include "gui/color.h"
#include "gui/geometry.h"

#include <cstdint>

namespace VSTGUI {

class CDrawContext;
struct EmbeddedResource;
namespace backend {
struct Image;
}

class CBitmap : public CBaseObject {
  public:
    explicit CBitmap(int32_t resourceNumber);
    explicit CBitmap(const char* resourceName);
    // A bitmap holding a copy of the image decoded from the file at path;
    // never null but for lack of memory, and of size 0 when the file does
    // not decode.
    static CBitmap* createFromFile(const char* path);

    bool isLoaded() const { return image != nullptr; }
    CCoord getWidth() const;
    CCoord getHeight() const;

    // Pixels of this colour (red, green, blue) are skipped by drawTransparent.
    // A new bitmap starts with opaque black.
    void setTransparentColor(const CColor& color);
    CColor getTransparentColor() const { return transparentColor; }
    // A byte the bitmap keeps for its user; the kit does not read it.
    void setFlag(uint8_t value) { flag = value; }
    uint8_t getFlag() const { return flag; }

    // Each puts the part of the image that starts at offset, of rect's size,
    // into rect without scaling. Null context: nothing happens.
    void draw(CDrawContext* context, const CRect& rect, const CPoint& offset = CPoint());
    void drawTransparent(CDrawContext* context, const CRect& rect, const CPoint& offset = CPoint());
    // alpha 255 opaque, 0 invisible.
    void drawAlphaBlend(CDrawContext* context, const CRect& rect, const CPoint& offset = CPoint(),
                        uint8_t alpha = 255);

  protected:
    ~CBitmap() override;

  private:
    explicit CBitmap(backend::Image* decoded);
    void loadResource(const EmbeddedResource* resource);

    backend::Image* image = nullptr;
    // Copy with the transparent colour cleared, made when first needed.
    backend::Image* keyedImage = nullptr;
    CColor transparentColor = CColor();
    uint8_t flag = 0;
};

} // namespace VSTGUI
