/*
 * Implements the drawing and formatting built-ins on a TSkarvel effect through its CVeST adapter.
 * DrawString, DrawImage and FillRect share a pen in effect.drawX and drawY. Text advances the pen,
 * FillRect moves it to the rectangle's lower-right corner, and DrawImage leaves it in place.
 * SetFont sets effect.textHeight, which DrawString uses for line spacing and for the height of
 * each line's box.
 */
#include "runtime/builtins.h"

#include "runtime/format_string.h"
#include "runtime/script_value.h"
#include "vst/bitmaps.h"
#include "vst/drawing.h"

#include <cmath>
#include <string>
#include <vector>

// Scales a 0..1 script value to 0..255. Out-of-range inputs such as -0.2 or 1.5 end up at 0 and
// 255.
int32_t ColourByte(double value) {
    const int32_t byte = ScriptToInt(value * 255.0);
    return byte < 0 ? 0 : (byte > 255 ? 255 : byte);
}

namespace builtins {

double DrawString(TSkarvel& effect, const ScriptColour& colour, double id) {
    CVeST* adapter = effect.adapter;
    VeSTSetFontColor(adapter, colour.red, colour.green, colour.blue, colour.alpha);
    VeSTSetDrawMode(adapter, 3);
    const std::string text = effect.GetString(id);
    size_t start = 0;
    double lastWidth = 0.0;
    // Splits the text at each '\n'. Each line is drawn at the pen in a box 2 taller than
    // textHeight, and then the pen drops by textHeight.
    while (true) {
        const size_t end = text.find('\n', start);
        // On the last line end is npos, so substr takes the rest. A trailing '\n' gives an empty
        // last line of width 0.
        const std::string line = text.substr(start, end == std::string::npos ? end : end - start);
        lastWidth = VeSTGetStringWidth(adapter, line.c_str());
        VeSTDrawString(adapter, line.c_str(), effect.drawX, effect.drawY, effect.drawX + lastWidth,
                       effect.drawY + effect.textHeight + 2, 0, 0);
        if (end == std::string::npos) break;
        effect.drawY += effect.textHeight;
        start = end + 1;
    }
    // Only the last line's width advances x, so after "ab\ncd" the pen sits just right of "cd".
    effect.drawX += lastWidth;
    return 0.0;
}

double SetFont(TSkarvel& effect, double index, double faceId, double size, double letters) {
    double fontSize = 16.0;
    // A negative size is used as the font size itself. A positive size is scaled by 0.85, so 20
    // gives 17. Zero gives 16. In each case textHeight is the font size divided by 0.85, so size
    // 20 gives a textHeight of 20.
    if (size < 0.0) {
        fontSize = -size;
        effect.textHeight = -size / 0.85;
    } else if (size > 0.0) {
        fontSize = size * 0.85;
        effect.textHeight = fontSize / 0.85;
    } else {
        effect.textHeight = 16.0 / 0.85;
    }
    FontRecord& font = effect.fonts[ScriptToInt(index)];
    font.face = effect.GetString(faceId);
    font.size = fontSize < 1.0 ? 1.0 : fontSize;
    const uint32_t bytes = static_cast<uint32_t>(ScriptToInt(letters));
    int32_t style = 0;
    // Each byte of letters may hold a style letter, up to four. 'b', 'i' and 'u' set bits 1, 2 and
    // 4 in any order, and other bytes are ignored.
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t byte = (bytes >> shift) & 0xFF;
        if (byte == 'b') style |= 1;
        if (byte == 'i') style |= 2;
        if (byte == 'u') style |= 4;
    }
    font.style = style;
    const int32_t pixels = ScriptToInt(font.size);
    // If the face cannot be set, verdana is tried with the same size and style. SetFont answers 1
    // either way.
    if (!VeSTSetFont(effect.adapter, font.face.c_str(), pixels, style))
        VeSTSetFont(effect.adapter, "verdana", pixels, style);
    return 1.0;
}

double FormatString(TSkarvel& effect, double destId, double formatId,
                    std::initializer_list<double> values) {
    const std::string format = effect.GetString(formatId);
    const std::vector<double> list(values);
    effect.SetString(ScriptToInt(destId),
                     FormatScriptText(format, list.data(), list.size(), effect));
    // Answers the destination id, so a script can pass the result on as a string id.
    return destId;
}

double DrawImage(TSkarvel& effect, double index, double sourceX, double sourceY) {
    ImageRecord& image = effect.GetImage(ScriptToInt(index));
    const double left = effect.drawX, top = effect.drawY;
    const double right = left + image.width, bottom = top + image.height;
    CVeST* adapter = effect.adapter;
    // If the bitmap cannot be drawn, the image's area is filled red and "ERROR" is written in
    // yellow.
    if (!VeSTDrawBitmap(image.handle, adapter, left, top, right, bottom, sourceX, sourceY)) {
        VeSTSetFillColor(adapter, 255, 0, 0, 255);
        VeSTDrawRect(adapter, left, top, right, bottom, 1);
        VeSTSetFontColor(adapter, 255, 255, 0, 255);
        VeSTDrawString(adapter, "ERROR", left, top, right, bottom, 0, 1);
    }
    return 0.0;
}

double FillRect(TSkarvel& effect, const ScriptColour& colour, double x, double y, double width,
                double height) {
    // The pen moves before drawing. Each corner is floored on its own, so x 1.5 with width 2 draws
    // from 1 to 3.
    effect.drawX = x + width;
    effect.drawY = y + height;
    CVeST* adapter = effect.adapter;
    VeSTSetFillColor(adapter, colour.red, colour.green, colour.blue, colour.alpha);
    VeSTSetDrawMode(adapter, 0);
    VeSTDrawRect(adapter, std::floor(x), std::floor(y), std::floor(x + width),
                 std::floor(y + height), 1);
    return 0.0;
}

} // namespace builtins
