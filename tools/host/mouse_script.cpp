/*
 * Turns a --mouse script into MouseStep values and back into text. ParseMouseScript cuts the text
 * at each ';', skips blank pieces and hands each remaining piece to ParseStep. ParseStep splits
 * the piece on whitespace, takes the kind from the first word, reads X,Y through ParsePoint and
 * ORs each further word into the button mask through ParseButton. kButtonNames serves both parsing
 * and DescribeMouseStep, so both use the same words. The first bad step stops parsing.
 */
#include "mouse_script.h"

#include "command_line.h"

#include <cstdio>
#include <sstream>

namespace tmx::host {

namespace {

// DescribeMouseStep prints set bits in this table's order, so mouse buttons come before modifiers.
const struct {
    const char* name;
    int bit;
} kButtonNames[] = {
    {"left", kMouseLeft},   {"middle", kMouseMiddle},   {"right", kMouseRight},
    {"shift", kMouseShift}, {"control", kMouseControl}, {"alt", kMouseAlt},
};

// Only ORs the matching bit in, never clears, so a repeated word changes nothing; an unknown or
// differently cased word leaves *bits as it was.
bool ParseButton(const std::string& word, int* bits) {
    for (const auto& entry : kButtonNames) {
        if (word == entry.name) {
            *bits |= entry.bit;
            return true;
        }
    }
    return false;
}

// Splits at the first comma: "100,40" gives x 100, y 40. Both halves must parse and lie within
// plus or minus 100000.
bool ParsePoint(const std::string& word, double* x, double* y) {
    const size_t comma = word.find(',');
    return comma != std::string::npos && ParseReal(word.substr(0, comma), x) &&
           ParseReal(word.substr(comma + 1), y) && *x >= -100000.0 && *x <= 100000.0 &&
           *y >= -100000.0 && *y <= 100000.0;
}

// A wait step sets only kind and redraws; the other verbs set kind, position and buttons.
bool ParseStep(const std::string& text, MouseStep* step, std::string* why) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    if (words.empty()) {
        *why = "empty step";
        return false;
    }
    const std::string& verb = words[0];
    if (verb == "wait") {
        long count = 0;
        // "wait 3" gives 3 redraws; "wait" alone or "wait 3 4" is refused.
        if (words.size() != 2 || !ParseLong(words[1], &count) || count < 0 || count > 100000) {
            *why = "wait wants one count 0..100000";
            return false;
        }
        step->kind = MouseStep::kWait;
        step->redraws = static_cast<int>(count);
        return true;
    }
    if (verb == "press")
        step->kind = MouseStep::kPress;
    else if (verb == "release")
        step->kind = MouseStep::kRelease;
    else if (verb == "move")
        step->kind = MouseStep::kMove;
    else {
        *why = "unknown verb '" + verb + "' (move, press, release, wait)";
        return false;
    }
    // The size check comes first so words[1] is only read when it exists.
    if (words.size() < 2 || !ParsePoint(words[1], &step->x, &step->y)) {
        *why = verb + " wants a position X,Y";
        return false;
    }
    // Cleared here because ParseButton only adds bits.
    step->buttons = 0;
    for (size_t i = 2; i < words.size(); ++i) {
        if (!ParseButton(words[i], &step->buttons)) {
            *why = "unknown button '" + words[i] + "'";
            return false;
        }
    }
    const int mouseButtons = kMouseLeft | kMouseMiddle | kMouseRight;
    // Only a modifier, as in "press 10,10 shift", gains left: 16 | 2 = 18; move keeps 0 when no
    // button is named.
    if (step->kind != MouseStep::kMove && (step->buttons & mouseButtons) == 0)
        step->buttons |= kMouseLeft;
    return true;
}

} // namespace

bool ParseMouseScript(const std::string& text, std::vector<MouseStep>* steps, std::string* error) {
    steps->clear();
    size_t start = 0;
    // Uses <= so the piece after the last ';' is still read. For "move 1,2;" the second pass has
    // start == size, gives an empty piece and is skipped; empty text gives no steps and true.
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        const std::string part = text.substr(start, end - start);
        start = end + 1;
        // Empty steps (a trailing ';', spaces) are allowed and skipped.
        if (part.find_first_not_of(" \t\n") == std::string::npos) continue;
        MouseStep step;
        std::string why;
        if (!ParseStep(part, &step, &why)) {
            *error =
                "--mouse step " + std::to_string(steps->size() + 1) + " '" + part + "': " + why;
            return false;
        }
        steps->push_back(step);
    }
    return true;
}

std::string DescribeMouseStep(const MouseStep& step) {
    if (step.kind == MouseStep::kWait) return "wait " + std::to_string(step.redraws);
    // Indexed by kind, so the order must follow kPress 0, kRelease 1, kMove 2; kWait returned
    // above.
    static const char* const kVerbs[] = {"press", "release", "move"};
    char point[64];
    std::snprintf(point, sizeof point, " %g,%g", step.x, step.y);
    std::string text = std::string(kVerbs[step.kind]) + point;
    for (const auto& entry : kButtonNames)
        if ((step.buttons & entry.bit) != 0) text += std::string(" ") + entry.name;
    return text;
}

} // namespace tmx::host
