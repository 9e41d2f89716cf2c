/*
 * Turns text into line segments by looking each character up in tables of polyline strings. A
 * character is found either in kGlyphs or in kAccented, which names a base capital and an accent
 * to draw in the same cell. layOutStrokeText decodes the text, works out scale and start from the
 * wanted height and centre, and has addStrokes parse the strings into segments. It reports no
 * error, so a caller that needs the whole text drawn asks strokeFontDrawsAll first.
 */
#include "StrokeFont.h"

#include "Utf8.h"

#include <cstdio>
#include <cstdlib>

namespace contentgen {

namespace {

// Glyph cells: 4 wide, 6 tall, y downward; a glyph advances 6 (2 of gap).
const float kGlyphWidth = 4;
const float kGlyphHeight = 6;
const float kAdvance = 6;

struct Glyph
{
    char Character;
    // Polylines of "x,y" points separated by spaces; '|' starts a new one.
    // A polyline of one point is a dot.
    const char* Strokes;
};

// There are no lower-case entries, so a small letter counts as one the font lacks. The space has
// an entry without strokes, which makes it known while it draws nothing.
const Glyph kGlyphs[] = {
    {'A', "0,6 0,2 2,0 4,2 4,6 | 0,4 4,4"},
    {'B', "0,0 0,6 3,6 4,5 4,4 3,3 0,3 | 0,0 3,0 4,1 4,2 3,3"},
    {'C', "4,1 3,0 1,0 0,1 0,5 1,6 3,6 4,5"},
    {'D', "0,0 0,6 2,6 4,4 4,2 2,0 0,0"},
    {'E', "4,0 0,0 0,6 4,6 | 0,3 3,3"},
    {'F', "4,0 0,0 0,6 | 0,3 3,3"},
    {'G', "4,1 3,0 1,0 0,1 0,5 1,6 3,6 4,5 4,3 2,3"},
    {'H', "0,0 0,6 | 4,0 4,6 | 0,3 4,3"},
    {'I', "1,0 3,0 | 2,0 2,6 | 1,6 3,6"},
    {'J', "4,0 4,5 3,6 1,6 0,5"},
    {'K', "0,0 0,6 | 4,0 0,4 | 1,3 4,6"},
    {'L', "0,0 0,6 4,6"},
    {'M', "0,6 0,0 2,3 4,0 4,6"},
    {'N', "0,6 0,0 4,6 4,0"},
    {'O', "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0"},
    {'P', "0,6 0,0 3,0 4,1 4,2 3,3 0,3"},
    {'Q', "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0 | 2,4 4,6"},
    {'R', "0,6 0,0 3,0 4,1 4,2 3,3 0,3 | 2,3 4,6"},
    {'S', "4,1 3,0 1,0 0,1 0,2 1,3 3,3 4,4 4,5 3,6 1,6 0,5"},
    {'T', "0,0 4,0 | 2,0 2,6"},
    {'U', "0,0 0,5 1,6 3,6 4,5 4,0"},
    {'V', "0,0 2,6 4,0"},
    {'W', "0,0 1,6 2,3 3,6 4,0"},
    {'X', "0,0 4,6 | 4,0 0,6"},
    {'Y', "0,0 2,3 4,0 | 2,3 2,6"},
    {'Z', "0,0 4,0 0,6 4,6"},
    {'0', "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0 | 3,1 1,5"},
    {'1', "1,1 2,0 2,6 | 1,6 3,6"},
    {'2', "0,1 1,0 3,0 4,1 4,2 0,6 4,6"},
    {'3', "0,1 1,0 3,0 4,1 4,2 3,3 1,3 | 3,3 4,4 4,5 3,6 1,6 0,5"},
    {'4', "3,6 3,0 0,4 4,4"},
    {'5', "4,0 0,0 0,3 3,3 4,4 4,5 3,6 0,6"},
    {'6', "3,0 1,0 0,1 0,5 1,6 3,6 4,5 4,4 3,3 0,3"},
    {'7', "0,0 4,0 1,6"},
    {'8', "1,0 3,0 4,1 4,2 3,3 1,3 0,2 0,1 1,0 | 1,3 0,4 0,5 1,6 3,6 4,5 4,4 3,3"},
    {'9', "4,3 1,3 0,2 0,1 1,0 3,0 4,1 4,5 3,6 1,6"},
    {'-', "1,3 3,3"},
    {'+', "0,3 4,3 | 2,1 2,5"},
    {'/', "0,6 4,0"},
    {'.', "2,6"},
    {'!', "2,0 2,4 | 2,6"},
    {'?', "0,1 1,0 3,0 4,1 4,2 2,3 2,4 | 2,6"},
    {' ', ""},
};

// Accents, drawn over (or, the cedilla, under) a capital's cell.
const char* const kGrave = "1,-2.4 2.6,-1";
const char* const kAcute = "3,-2.4 1.4,-1";
const char* const kCircumflex = "1,-1 2,-2.2 3,-1";
const char* const kDiaeresis = "1,-1.6 | 3,-1.6";
const char* const kTilde = "0.5,-1.2 1.3,-2 2.7,-1.4 3.5,-2.2";
// Starts at 2,6, the middle of the cell's lower edge, and reaches 1.6 grid units below it.
const char* const kCedilla = "2,6 2,7 1.2,7.6";

// The accented capitals of the game's languages: a capital and its accent.
struct Accented
{
    char32_t Character;
    char Base;
    const char* Accent;
};

// Each base needs an entry in kGlyphs, because layOutStrokeText uses what findGlyph returns for it
// directly.
const Accented kAccented[] = {
    {U'\u00C0', 'A', kGrave}, {U'\u00C1', 'A', kAcute}, {U'\u00C2', 'A', kCircumflex}, {U'\u00C4', 'A', kDiaeresis},
    {U'\u00C7', 'C', kCedilla},
    {U'\u00C8', 'E', kGrave}, {U'\u00C9', 'E', kAcute}, {U'\u00CA', 'E', kCircumflex}, {U'\u00CB', 'E', kDiaeresis},
    {U'\u00CC', 'I', kGrave}, {U'\u00CD', 'I', kAcute}, {U'\u00CE', 'I', kCircumflex}, {U'\u00CF', 'I', kDiaeresis},
    {U'\u00D1', 'N', kTilde},
    {U'\u00D2', 'O', kGrave}, {U'\u00D3', 'O', kAcute}, {U'\u00D4', 'O', kCircumflex}, {U'\u00D6', 'O', kDiaeresis},
    {U'\u00D9', 'U', kGrave}, {U'\u00DA', 'U', kAcute}, {U'\u00DB', 'U', kCircumflex}, {U'\u00DC', 'U', kDiaeresis},
};

const Glyph* findGlyph(char32_t c)
{
    for (const Glyph& glyph : kGlyphs)
        if (static_cast<char32_t>(glyph.Character) == c)
            return &glyph;
    return nullptr;
}

const Accented* findAccented(char32_t c)
{
    for (const Accented& accented : kAccented)
        if (accented.Character == c)
            return &accented;
    return nullptr;
}

// Appends the glyph's strokes, its cell's top-left at (left, top), scaled.
void addStrokes(const char* strokes, float left, float top, float scale, std::vector<Segment>& out)
{
    // x and y alternate in one flat list, so a point takes two entries and a polyline of n points
    // gives n - 1 segments.
    std::vector<float> points;
    auto endPolyline = [&] {
        // A polyline of one point is a dot: a stroke of no length.
        if (points.size() == 2)
            out.push_back({points[0], points[1], points[0], points[1]});
        // i stands on the x of a segment's end and i - 2 on the x of its start. An empty list or a
        // single point never enters the loop.
        for (std::size_t i = 2; i + 1 < points.size(); i += 2)
            out.push_back({points[i - 2], points[i - 1], points[i], points[i + 1]});
        points.clear();
    };
    for (const char* at = strokes; *at;) {
        if (*at == ' ') {
            ++at;
        } else if (*at == '|') {
            endPolyline();
            ++at;
        } else {
            // strtof leaves end on the comma after x, so y begins at end + 1; the second call
            // leaves end where the outer loop goes on. At scale 2 with the cell at (10, 20), "4,6"
            // becomes (18, 32).
            char* end = nullptr;
            const float x = std::strtof(at, &end);
            const float y = std::strtof(end + 1, &end);
            points.push_back(left + x * scale);
            points.push_back(top + y * scale);
            at = end;
        }
    }
    // The last polyline has no '|' after it, so it is closed here.
    endPolyline();
}

} // namespace

bool strokeFontHas(char32_t c)
{
    return findGlyph(c) != nullptr || findAccented(c) != nullptr;
}

bool strokeFontDrawsAll(const std::string& text, std::string& missing)
{
    std::u32string decoded;
    std::string problem;
    if (!decodeUtf8(text, decoded, problem)) {
        missing = "text that is not UTF-8 (" + problem + ")";
        return false;
    }
    for (char32_t c : decoded)
        if (!strokeFontHas(c)) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
            // Printable ASCII is quoted as itself, such as 'a'; any other character is given by
            // its code, such as U+00DF, which keeps the message plain ASCII.
            missing = c >= 0x20 && c < 0x7F ? "'" + std::string(1, static_cast<char>(c)) + "'" : std::string(code);
            return false;
        }
    return true;
}

std::vector<Segment> layOutStrokeText(const std::string& text, float centreX, float centreY, float height)
{
    std::vector<Segment> out;
    std::u32string decoded;
    std::string ignored;
    // An empty text has to leave here: size() - 1 below is unsigned and would wrap to a huge
    // width.
    if (!decodeUtf8(text, decoded, ignored) || decoded.empty())
        return out;
    const float scale = height / kGlyphHeight;
    // The last glyph brings no gap. Two characters at height 12 have scale 2 and width (6 + 4) x 2
    // = 20, so the first cell starts 10 left of the centre and the second 12 further on.
    const float width = (kAdvance * (decoded.size() - 1) + kGlyphWidth) * scale;
    float left = centreX - width / 2;
    const float top = centreY - height / 2;
    for (char32_t c : decoded) {
        if (const Glyph* glyph = findGlyph(c)) {
            addStrokes(glyph->Strokes, left, top, scale, out);
        } else if (const Accented* accented = findAccented(c)) {
            addStrokes(findGlyph(static_cast<unsigned char>(accented->Base))->Strokes, left, top, scale, out);
            addStrokes(accented->Accent, left, top, scale, out);
        }
        // Also runs for a character found in neither table, which leaves a blank cell in its
        // place.
        left += kAdvance * scale;
    }
    return out;
}

} // namespace contentgen
