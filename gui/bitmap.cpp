/*
 * Loads a bitmap's pixels through the back end, from an embedded PNG found by number or name or
 * from an image file, and draws them through CDrawContext::drawImage. The bitmap owns up to two
 * back-end images: the decoded one and a copy keyed on the transparent colour, made on first use.
 * setTransparentColor discards that copy so that the next drawTransparent rebuilds it, and the
 * destructor frees both.
 */
#include "gui/bitmap.h"

#include "gui/draw_context.h"
#include "gui/platform.h"
#include "gui/resources.h"

#include <new>

namespace VSTGUI {

CBitmap::CBitmap(int32_t resourceNumber) {
    loadResource(findEmbeddedResource(resourceNumber));
}

CBitmap::CBitmap(const char* resourceName) {
    loadResource(findEmbeddedResource(resourceName));
}

CBitmap::CBitmap(backend::Image* decoded) : image(decoded) {}

CBitmap* CBitmap::createFromFile(const char* path) {
    backend::Image* decoded = backend::decodeImageFile(path);
    // With nothrow new a failed allocation leaves the decoded image without an owner, so it is
    // destroyed here and null goes back.
    CBitmap* bitmap = new (std::nothrow) CBitmap(decoded);
    if (!bitmap) backend::destroyImage(decoded);
    return bitmap;
}

CBitmap::~CBitmap() {
    backend::destroyImage(keyedImage);
    backend::destroyImage(image);
}

void CBitmap::loadResource(const EmbeddedResource* resource) {
    if (resource) image = backend::decodePng(resource->data, resource->size);
}

CCoord CBitmap::getWidth() const {
    return backend::imageWidth(image);
}
CCoord CBitmap::getHeight() const {
    return backend::imageHeight(image);
}

void CBitmap::setTransparentColor(const CColor& color) {
    if (color == transparentColor) return;
    transparentColor = color;
    // The keyed copy was cut with the old colour; dropping it makes drawTransparent build a new
    // one with the new key.
    backend::destroyImage(keyedImage);
    keyedImage = nullptr;
}

void CBitmap::draw(CDrawContext* context, const CRect& rect, const CPoint& offset) {
    if (context && image) context->drawImage(image, rect, offset, 255);
}

void CBitmap::drawTransparent(CDrawContext* context, const CRect& rect, const CPoint& offset) {
    if (!context || !image) return;
    if (!keyedImage) keyedImage = backend::createKeyedCopy(image, transparentColor);
    if (keyedImage) context->drawImage(keyedImage, rect, offset, 255);
}

void CBitmap::drawAlphaBlend(CDrawContext* context, const CRect& rect, const CPoint& offset,
                             uint8_t alpha) {
    if (context && image) context->drawImage(image, rect, offset, alpha);
}

} // namespace VSTGUI
