// make_artwork: draws the editor images of TMX-5 and TMX-2 with cairo.
//
//   make_artwork OUTDIR
//
// writes OUTDIR/tmx5/{bg,sliderknob,sur1,sur2}.png and OUTDIR/tmx2/{bg,sliderknob,lr,ms}.png.
// Each plug-in is described by one Layout below. Every position the editor code draws a widget
// at (editor size, faders, toggle box, meter columns, mode label, build text) comes from the
// plug-in's editor layout table (effects/*/tmx*_layout.h), which the editor code reads too, so
// the artwork lines up with the widgets by construction; the rest is the panel's own.
// The output depends only on this file, the layout tables and the installed fonts (no clock, no
// random seed).
#include "effects/common/tables/editor_layout.h"
#include "effects/stereo/tmx2_layout.h"
#include "effects/surround/tmx5_layout.h"

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// ---------------------------------------------------------------------------------------------
// What the editor code does with the images (shared by both plug-ins)
// ---------------------------------------------------------------------------------------------

// Fader widget: rectangle (x, y, w, 17); the knob image is drawn at (x + 1 + travel * fraction,
// y + 1) with travel = w - 28; the value text starts at x + w + 5, centred on y + 8.5.
using tmx::kFaderHeight;
constexpr double kKnobOffset = 1.0;
constexpr double kTravelInset = 28.0;
constexpr double kValueTextGap = 5.0;
constexpr int kKnobWidth = 22;
constexpr int kKnobCapHeight = 16; // visible cap: widget rows y + 1 .. y + 16

// Meter bars hang from barTop (= meter top + 41), at most 299 pixels long, 10 wide; a bar for
// gain g ends at y = barTop + 299 - 300 g.
constexpr double kBarWidth = 10.0;
constexpr double kBarMaxLength = 299.0;
constexpr double kBarScale = 300.0;
const double kScaleMarksDb[] = {0, -1, -3, -6, -10, -15, -20, -30};

// Toggle box: hit box 12 x 12 at (left, top); the mark is 7 x 7 at (left + 2, top + 2).
constexpr double kToggleMarkInset = 2.0;
constexpr double kToggleMarkSize = 7.0;

// ---------------------------------------------------------------------------------------------
// Layout tables
// ---------------------------------------------------------------------------------------------

struct Fader {
    const char* label;
    double x, y, w;
};

struct Toggle {
    double left, top;
    const char* label; // drawn right-aligned to the left of the box
};

struct Group { // recessed plate behind a block of faders
    double x, y, w, h;
    const char* caption; // vertical caption at the plate's left edge, or nullptr
};

struct ChannelLabel {
    const char* file;
    int width;
    std::vector<const char*> names; // one per meter column, in the mode's order
};

struct Rect {
    double x, y, w, h;
};

// What the panel adds to the editor layout.
struct Panel {
    const char* folder;
    const char* model;   // large title
    const char* product; // product line beside the title
    const char* vendor;
    std::vector<Group> groups;
    Rect meterPlate;        // plate behind readouts, bars and the channel label
    double scaleLabelRight; // dB numbers are right-aligned here
    int labelHeight;
    ChannelLabel labels[2];
    double footerTop; // bottom strip holding the vendor and the build text
    int knobHeight;
};

struct Layout : Panel {
    // From the editor layout table:
    int width = 0, height = 0;
    std::vector<Fader> faders;
    Toggle toggle = {};
    double meterTop = 0;                   // bars start at meterTop + 41, readouts at meterTop + 25
    std::vector<double> columnX;           // left edge of each column's bars
    double labelX = 0, labelY = 0;         // where the editor draws the channel label image
    double buildTextX = 0, buildTextY = 0; // build text drawn by the editor at run time
};

template <int Faders, int Columns>
Layout WithEditorLayout(const Panel& panel, const tmx::EditorLayout<Faders, Columns>& editor) {
    Layout l;
    static_cast<Panel&>(l) = panel;
    l.width = editor.width;
    l.height = editor.height;
    for (const tmx::FaderRow& row : editor.faders)
        l.faders.push_back({row.label, row.x, row.y, row.w});
    l.toggle = {editor.toggle.left, editor.toggle.top, editor.toggle.label};
    l.meterTop = editor.meters.meterTop;
    l.columnX.assign(std::begin(editor.meters.columnX), std::end(editor.meters.columnX));
    l.labelX = editor.ModeLabelX();
    l.labelY = editor.ModeLabelY();
    l.buildTextX = editor.buildTextX;
    l.buildTextY = editor.buildTextY;
    return l;
}

// TMX-5: 5.1 surround editor.
const Layout kTmx5 =
    WithEditorLayout({
                         /* folder */ "tmx5",
                         /* texts */ "TMX-5",
                         "5.1 Blended Bus Compactor",
                         "Quarry Lights",
                         /* plates {x, y, w, h, caption} */
                         {
                             {6, 33, 398, 90, "THRESHOLD"},
                             {6, 143, 398, 130, "DYNAMICS"},
                             {6, 293, 398, 90, "OUTPUT"},
                         },
                         /* meter plate */ {410, 26, 130, 337},
                         /* dB numbers right edge */ 570,
                         /* channel label height */ 9,
                         /* channel labels, column order of each mode */
                         {
                             {"sur1.png", 112, {"L", "R", "C", "LFE", "Ls", "Rs"}}, // SMPTE ITU
                             {"sur2.png", 114, {"L", "C", "R", "Ls", "Rs", "LFE"}}, // FILM
                         },
                         /* footer top */ 404,
                         /* knob height */ 31,
                     },
                     tmx5::kEditorLayout);

// TMX-2: stereo editor.
const Layout kTmx2 = WithEditorLayout({
                                          /* folder */ "tmx2",
                                          /* texts */ "TMX-2",
                                          "Stereo Blended Bus Compactor",
                                          "Quarry Lights",
                                          /* plates {x, y, w, h, caption} */
                                          {
                                              {6, 33, 398, 211, "DYNAMICS"},
                                              {6, 244, 398, 63, "OUTPUT"},
                                          },
                                          /* meter plate */ {404, 27, 62, 337},
                                          /* dB numbers right edge */ 494,
                                          /* channel label height */ 9,
                                          /* channel labels */
                                          {
                                              {"lr.png", 31, {"L", "R"}}, // Stereo
                                              {"ms.png", 31, {"M", "S"}}, // M/S
                                          },
                                          /* footer top */ 368,
                                          /* knob height */ 40,
                                      },
                                      tmx2::kEditorLayout);

// ---------------------------------------------------------------------------------------------
// Palette and fonts
// ---------------------------------------------------------------------------------------------

struct Colour {
    double r, g, b, a;
};

constexpr Colour kPanelTop = {0.180, 0.188, 0.204, 1};
constexpr Colour kPanelBottom = {0.106, 0.110, 0.122, 1};
constexpr Colour kAccent = {0.949, 0.631, 0.227, 1}; // amber
constexpr Colour kLabel = {0.800, 0.815, 0.835, 1};
constexpr Colour kDimText = {0.560, 0.580, 0.610, 1};
constexpr Colour kWell = {0.043, 0.047, 0.055, 1};
constexpr Colour kShadow = {0, 0, 0, 0.55};
constexpr Colour kHighlight = {1, 1, 1, 0.07};

const char* const kSans = "Liberation Sans";

void setColour(cairo_t* cr, const Colour& c, double alphaScale = 1.0) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alphaScale);
}

void setFont(cairo_t* cr, double size, bool bold) {
    cairo_select_font_face(cr, kSans, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

// Fixed rendering options so that a run gives the same pixels whatever the desktop settings.
void fixFontOptions(cairo_t* cr) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

enum class Align { Left, Centre, Right };

// Draws one line of text whose capital letters are vertically centred on yCentre.
void drawText(cairo_t* cr, const std::string& text, double x, double yCentre, Align align,
              const Colour& colour, bool engraved = true) {
    cairo_text_extents_t caps;
    cairo_text_extents(cr, "H", &caps);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    double left = x;
    if (align == Align::Centre) left = x - ext.x_advance / 2;
    if (align == Align::Right) left = x - ext.x_advance;
    const double baseline = std::round(yCentre - caps.y_bearing / 2);
    left = std::round(left);
    if (engraved) { // dark line under the glyphs reads as text cut into the panel
        cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
        cairo_move_to(cr, left, baseline + 1);
        cairo_show_text(cr, text.c_str());
    }
    setColour(cr, colour);
    cairo_move_to(cr, left, baseline);
    cairo_show_text(cr, text.c_str());
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// A plate sunk into the panel: darker face, shadow along the top, light along the bottom.
void recessedPlate(cairo_t* cr, const Rect& r, double radius, const Colour& face) {
    roundedRect(cr, r.x, r.y, r.w, r.h, radius);
    setColour(cr, face);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1);
    roundedRect(cr, r.x + 0.5, r.y + 0.5, r.w - 1, r.h - 1, radius);
    setColour(cr, kShadow);
    cairo_stroke(cr);
    cairo_move_to(cr, r.x + radius, r.y + r.h + 0.5);
    cairo_line_to(cr, r.x + r.w - radius, r.y + r.h + 0.5);
    setColour(cr, kHighlight);
    cairo_stroke(cr);
}

// Small deterministic generator for the brushed texture (xorshift32).
struct Noise {
    std::uint32_t state = 0x2545F491u;
    double next() { // 0..1
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return (state & 0xFFFFFF) / double(0xFFFFFF);
    }
};

// Horizontal streaks: each row has its own brightness, smoothed noise runs along it.
void brushedTexture(cairo_t* cr, int width, int height, double strength) {
    cairo_surface_t* tex = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_surface_flush(tex);
    unsigned char* data = cairo_image_surface_get_data(tex);
    const int stride = cairo_image_surface_get_stride(tex);
    Noise noise;
    for (int y = 0; y < height; ++y) {
        const double rowLevel = noise.next();
        double streak = noise.next();
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) {
            streak = 0.93 * streak + 0.07 * noise.next();
            const double grey = 0.55 * rowLevel + 0.45 * streak;
            const auto alpha = static_cast<std::uint32_t>(255 * strength);
            const auto value = static_cast<std::uint32_t>(grey * alpha); // premultiplied
            row[x] = (alpha << 24) | (value << 16) | (value << 8) | value;
        }
    }
    cairo_surface_mark_dirty(tex);
    cairo_set_source_surface(cr, tex, 0, 0);
    cairo_paint(cr);
    cairo_surface_destroy(tex);
}

// ---------------------------------------------------------------------------------------------
// Background
// ---------------------------------------------------------------------------------------------

void drawPanel(cairo_t* cr, const Layout& l) {
    cairo_pattern_t* grad = cairo_pattern_create_linear(0, 0, 0, l.height);
    cairo_pattern_add_color_stop_rgb(grad, 0, kPanelTop.r, kPanelTop.g, kPanelTop.b);
    cairo_pattern_add_color_stop_rgb(grad, 1, kPanelBottom.r, kPanelBottom.g, kPanelBottom.b);
    cairo_set_source(cr, grad);
    cairo_paint(cr);
    cairo_pattern_destroy(grad);
    brushedTexture(cr, l.width, l.height, 0.06);

    // Outer bevel of the face plate.
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, 0.5, 0.5, l.width - 1, l.height - 1);
    setColour(cr, {1, 1, 1, 0.10});
    cairo_stroke(cr);
    cairo_move_to(cr, 1, l.height - 1.5);
    cairo_line_to(cr, l.width - 1.5, l.height - 1.5);
    cairo_line_to(cr, l.width - 1.5, 1);
    setColour(cr, {0, 0, 0, 0.5});
    cairo_stroke(cr);
}

// A strip of slightly lighter metal between two etched lines.
void drawStrip(cairo_t* cr, const Layout& l, double top, double bottom) {
    cairo_pattern_t* grad = cairo_pattern_create_linear(0, top, 0, bottom);
    cairo_pattern_add_color_stop_rgba(grad, 0, 1, 1, 1, 0.06);
    cairo_pattern_add_color_stop_rgba(grad, 1, 1, 1, 1, 0.0);
    cairo_rectangle(cr, 1, top, l.width - 2, bottom - top);
    cairo_set_source(cr, grad);
    cairo_fill(cr);
    cairo_pattern_destroy(grad);
    cairo_set_line_width(cr, 1);
    for (double y : {top, bottom}) {
        cairo_move_to(cr, 1, y - 0.5);
        cairo_line_to(cr, l.width - 1, y - 0.5);
        setColour(cr, {0, 0, 0, 0.6});
        cairo_stroke(cr);
        cairo_move_to(cr, 1, y + 0.5);
        cairo_line_to(cr, l.width - 1, y + 0.5);
        setColour(cr, kHighlight);
        cairo_stroke(cr);
    }
}

void drawHeader(cairo_t* cr, const Layout& l) {
    // Title strip along the top edge, above the first fader row and the meter plate.
    const double stripHeight = 24;
    drawStrip(cr, l, 1, stripHeight);

    // Accent tick, model name, product line.
    cairo_rectangle(cr, 10, 6, 3, 12);
    setColour(cr, kAccent);
    cairo_fill(cr);
    setFont(cr, 15, true);
    drawText(cr, l.model, 19, 12, Align::Left, kAccent);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, l.model, &ext);
    setFont(cr, 11, false);
    drawText(cr, l.product, 19 + ext.x_advance + 10, 12, Align::Left, kLabel);

    // Caption over the meter plate.
    const Rect& p = l.meterPlate;
    setFont(cr, 8.5, true);
    drawText(cr, "GAIN REDUCTION", p.x + p.w / 2, 12, Align::Centre, kDimText);
}

void drawFooter(cairo_t* cr, const Layout& l) {
    drawStrip(cr, l, l.footerTop, l.height - 1);
    // Vendor at the left, level with the build text that the editor prints in this strip
    // (its text box is centred on buildTextY + 7).
    setFont(cr, 11, true);
    drawText(cr, l.vendor, 14, l.buildTextY + 7, Align::Left, kDimText);
}

void drawGroups(cairo_t* cr, const Layout& l) {
    for (const Group& g : l.groups) {
        recessedPlate(cr, {g.x, g.y, g.w, g.h}, 4, {0, 0, 0, 0.18});
        if (!g.caption) continue;
        // Caption reads bottom to top along the plate's left edge.
        setFont(cr, 8.5, true);
        cairo_save(cr);
        cairo_translate(cr, g.x + 10, g.y + g.h / 2);
        cairo_rotate(cr, -kPi / 2);
        drawText(cr, g.caption, 0, 0, Align::Centre, kAccent, false);
        cairo_restore(cr);
    }
}

void drawFader(cairo_t* cr, const Fader& f) {
    const double centreY = f.y + kFaderHeight / 2; // track line and label sit on the centre
    const double travel = f.w - kTravelInset;
    // Knob centre runs from x + 12 to x + 12 + travel.
    const double firstCentre = f.x + kKnobOffset + kKnobWidth / 2.0;
    const double lastCentre = firstCentre + travel;

    setFont(cr, 11.5, false);
    drawText(cr, f.label, f.x - 8, centreY, Align::Right, kLabel);

    // Slot: a 4-pixel groove across the knob's reach, inside the widget's extent.
    const double slotLeft = f.x + 4, slotRight = f.x + f.w - 4;
    const double slotTop = std::floor(centreY) - 2;
    roundedRect(cr, slotLeft, slotTop, slotRight - slotLeft, 5, 2.5);
    setColour(cr, kWell);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    setColour(cr, {0, 0, 0, 0.6});
    cairo_stroke(cr);
    cairo_move_to(cr, slotLeft + 2, slotTop + 5.5);
    cairo_line_to(cr, slotRight - 2, slotTop + 5.5);
    setColour(cr, {1, 1, 1, 0.10});
    cairo_stroke(cr);

    // Scale ticks under the slot at tenths of the travel; the ends are longer.
    const int ticks = 10;
    for (int i = 0; i <= ticks; ++i) {
        const double tx = std::round(firstCentre + (lastCentre - firstCentre) * i / ticks) + 0.5;
        const bool major = (i == 0 || i == ticks || i == ticks / 2);
        cairo_move_to(cr, tx, slotTop + 7);
        cairo_line_to(cr, tx, slotTop + (major ? 11 : 9));
        setColour(cr, kDimText, major ? 0.8 : 0.45);
        cairo_stroke(cr);
    }
}

void drawToggle(cairo_t* cr, const Toggle& t) {
    // The mark is 7 x 7 at inset 2, so the box face is 11 x 11 with the mark centred in it.
    const double size = kToggleMarkSize + 2 * kToggleMarkInset;
    recessedPlate(cr, {t.left, t.top, size, size}, 1.5, kWell);
    setFont(cr, 11.5, false);
    drawText(cr, t.label, t.left - 6, t.top + size / 2, Align::Right, kLabel);
}

double scaleY(const Layout& l, double db) {
    const double barTop = l.meterTop + 41;
    return barTop + kBarMaxLength - kBarScale * std::pow(10.0, db / 20.0);
}

void drawMeterPlate(cairo_t* cr, const Layout& l) {
    const Rect& p = l.meterPlate;
    recessedPlate(cr, p, 4, {0, 0, 0, 0.30});

    const double barTop = l.meterTop + 41;
    const double left = l.columnX.front() - 6;
    const double right = l.columnX.back() + kBarWidth + 6;

    // Well behind the bars: from just above the 0 dB mark to just below the longest bar.
    const Rect well = {left, barTop - 2, right - left, kBarMaxLength + 4};
    recessedPlate(cr, well, 2, kWell);

    // Scale lines across the well; ticks and numbers to the right of the plate.
    cairo_set_line_width(cr, 1);
    setFont(cr, 9.5, false);
    for (double db : kScaleMarksDb) {
        const double y = std::round(scaleY(l, db)) + 0.5;
        cairo_move_to(cr, left + 1, y);
        cairo_line_to(cr, right - 1, y);
        setColour(cr, {1, 1, 1, db == 0 ? 0.16 : 0.07});
        cairo_stroke(cr);
        cairo_move_to(cr, p.x + p.w + 1, y);
        cairo_line_to(cr, p.x + p.w + 5, y);
        setColour(cr, kDimText);
        cairo_stroke(cr);
        char text[8];
        std::snprintf(text, sizeof text, "%d", static_cast<int>(db));
        drawText(cr, text, l.scaleLabelRight, y, Align::Right, kLabel);
    }
    // Unit under the numbers, level with the channel names.
    setFont(cr, 8.5, true);
    drawText(cr, "dB", l.scaleLabelRight, l.labelY + l.labelHeight / 2.0, Align::Right, kAccent,
             false);

    // Columns: a faint lane where each bar falls.
    for (double x : l.columnX) {
        cairo_rectangle(cr, x, barTop, kBarWidth, kBarMaxLength);
        setColour(cr, {1, 1, 1, 0.035});
        cairo_fill(cr);
    }
}

void drawBackground(cairo_t* cr, const Layout& l) {
    fixFontOptions(cr);
    drawPanel(cr, l);
    drawHeader(cr, l);
    drawFooter(cr, l);
    drawGroups(cr, l);
    for (const Fader& f : l.faders)
        drawFader(cr, f);
    drawToggle(cr, l.toggle);
    drawMeterPlate(cr, l);
}

// ---------------------------------------------------------------------------------------------
// Fader knob
// ---------------------------------------------------------------------------------------------

// The cap fills the widget's rows y + 1 .. y + 16 and is centred on the slot; the rest of the
// image below it is left transparent apart from a short shadow.
void drawKnob(cairo_t* cr, const Layout&) {
    const double w = kKnobWidth, h = kKnobCapHeight;

    // Soft shadow beneath the cap.
    for (int i = 3; i >= 1; --i) {
        roundedRect(cr, 1 - i * 0.3, 1 + i * 0.6, w - 2 + i * 0.6, h - 1, 3);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.16);
        cairo_fill(cr);
    }

    // Body: brushed metal, lighter at the top.
    roundedRect(cr, 1, 0.5, w - 2, h - 1, 2.5);
    cairo_pattern_t* body = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(body, 0.0, 0.86, 0.87, 0.89);
    cairo_pattern_add_color_stop_rgb(body, 0.45, 0.66, 0.68, 0.71);
    cairo_pattern_add_color_stop_rgb(body, 1.0, 0.42, 0.44, 0.47);
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgba(cr, 0.08, 0.08, 0.09, 1);
    cairo_stroke(cr);

    // Top highlight.
    cairo_move_to(cr, 3, 1.5);
    cairo_line_to(cr, w - 3, 1.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_stroke(cr);

    // Grip grooves either side of the centre line.
    for (double gx : {4.5, 6.5, 15.5, 17.5}) {
        cairo_move_to(cr, gx, 4);
        cairo_line_to(cr, gx, h - 4);
        cairo_set_source_rgba(cr, 0.15, 0.15, 0.17, 0.55);
        cairo_stroke(cr);
        cairo_move_to(cr, gx + 1, 4);
        cairo_line_to(cr, gx + 1, h - 4);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
        cairo_stroke(cr);
    }

    // Centre line: pixel columns 10 and 11, the knob's value position.
    cairo_rectangle(cr, 10, 2, 2, h - 4);
    setColour(cr, kAccent);
    cairo_fill(cr);
}

// ---------------------------------------------------------------------------------------------
// Channel labels
// ---------------------------------------------------------------------------------------------

// One name centred over each meter column, on a transparent ground.
void drawChannelLabel(cairo_t* cr, const Layout& l, const ChannelLabel& label) {
    fixFontOptions(cr);
    setFont(cr, 9, true);
    for (std::size_t i = 0; i < label.names.size(); ++i) {
        const double centre = l.columnX[i] + kBarWidth / 2 - l.labelX;
        drawText(cr, label.names[i], centre, (l.labelHeight - 1) / 2.0, Align::Centre, kLabel,
                 true);
    }
}

// ---------------------------------------------------------------------------------------------
// Output
// ---------------------------------------------------------------------------------------------

template <typename Draw>
bool writeImage(const std::filesystem::path& file, int width, int height, Draw draw) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    draw(cr);
    cairo_destroy(cr);
    const cairo_status_t status = cairo_surface_write_to_png(surface, file.string().c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "make_artwork: cannot write %s: %s\n", file.string().c_str(),
                     cairo_status_to_string(status));
        return false;
    }
    return true;
}

bool writePlugin(const std::filesystem::path& outDir, const Layout& l) {
    const std::filesystem::path dir = outDir / l.folder;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "make_artwork: cannot create %s: %s\n", dir.string().c_str(),
                     ec.message().c_str());
        return false;
    }
    bool ok =
        writeImage(dir / "bg.png", l.width, l.height, [&](cairo_t* cr) { drawBackground(cr, l); });
    ok = writeImage(dir / "sliderknob.png", kKnobWidth, l.knobHeight,
                    [&](cairo_t* cr) { drawKnob(cr, l); }) &&
         ok;
    for (const ChannelLabel& label : l.labels) {
        ok = writeImage(dir / label.file, label.width, l.labelHeight,
                        [&](cairo_t* cr) { drawChannelLabel(cr, l, label); }) &&
             ok;
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_artwork OUTDIR\n");
        return 2;
    }
    const std::filesystem::path outDir = argv[1];
    bool ok = true;
    for (const Layout* layout : {&kTmx5, &kTmx2})
        ok = writePlugin(outDir, *layout) && ok;
    return ok ? 0 : 1;
}
