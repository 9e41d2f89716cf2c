/*
 * Draws a bitmap font from text sources and turns it into a 4-bit BMP and then into C++ source.
 * The constructor puts the corner markers in all boxes; addSource, which may be called for several
 * sources, then adds glyphs through drawGlyph. Pixels holds one palette index per byte until
 * encodeBmp packs them, and Drawn remembers across sources which boxes are taken. A box number is
 * the link between names and pixels: headerBox finds it from a header line, and cellX and cellY
 * turn it into a position.
 */
#include "contentgen/BuiltInFontImage.h"

#include "contentgen/ByteWriter.h"

#include <cstdio>
#include <iterator>

namespace contentgen {

namespace {

// Palette indices.
enum BuiltInFontColour : std::uint8_t {
    // encodeBmp packs two of these into a byte, so the values must stay below 16. The last entry
    // is the count, which sizes the palette and shifts the pixel offset.
    kFontBackground = 0,
    kFontInk = 1,
    kFontUpperLeft = 2,
    kFontLowerRight = 3,
    kFontIconInk = 4,
    kFontColourCount = 5
};

// 0x00RRGGBB by palette index.
const std::array<std::uint32_t, kFontColourCount> kBuiltInFontPalette = {
    0x000000, // background
    0xFFFFFF, // ink
    0xFF0000, // upper-left marker
    0x0000FF, // lower-right marker
    0x404040, // icon ink: dark, so icons show on the light list and menu faces
};

constexpr int kFirstCharacter = 32;
// Character boxes are numbered by code minus 32, so they run from 0 for the space to 94 for '~'.
constexpr int kLastCharacter = 126;
constexpr int kCellsPerRow = kBuiltInFontSide / kBuiltInFontCell;
constexpr std::uint32_t kFileHeaderBytes = 14;
constexpr std::uint32_t kInfoHeaderBytes = 40;
// BMP rows take a multiple of four bytes and encodeBmp writes no padding, so the side must be a
// multiple of 8.
constexpr std::uint32_t kRowBytes = kBuiltInFontSide / 2; // two pixels a byte
constexpr std::uint32_t kPixelBytes = kRowBytes * kBuiltInFontSide;
// 14 + 40 bytes of headers and 5 palette entries of 4 bytes put the first pixel at byte 74.
constexpr std::uint32_t kPixelOffset = kFileHeaderBytes + kInfoHeaderBytes + 4 * kFontColourCount;
static_assert(kPixelOffset + kPixelBytes == kBuiltInFontFileSize, "the font file's size is fixed");

// The skin's icons in the order of its sprite numbers 225-246.
constexpr int kFirstIconBox = 225;
// An icon's position gives its box: "windowMaximize" is 225, "cursorRight" 232 and "directory"
// 246. Moving a name moves its icon to another box.
const char* const kIconNames[] = {
    "windowMaximize", "windowRestore",   "windowClose",        "windowMinimize", "cursorUp",     "cursorDown",
    "cursorLeft",     "cursorRight",     "checkBoxChecked",    "dropDown",       "smallCursorUp", "smallCursorDown",
    "radioButtonChecked", "moreLeft",    "moreRight",          "moreUp",         "moreDown",     "windowResize",
    "expand",         "collapse",        "file",               "directory",
};

// Boxes fill the image row by row from the top left; these give a box's top-left pixel.
int cellX(int box) { return (box % kCellsPerRow) * kBuiltInFontCell; }
int cellY(int box) { return (box / kCellsPerRow) * kBuiltInFontCell; }
std::size_t pixelIndex(int x, int y) { return static_cast<std::size_t>(y * kBuiltInFontSide + x); }

// Blank lines are kept, so that an index plus 1 is the line number for errors. Carriage returns
// are dropped, and a last line without a line end still counts.
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

bool isBlankOrComment(const std::string& line)
{
    // A ';' starts a comment only as the first character of a line, so "char ;" still works as a
    // header.
    return line.empty() || line[0] == ';' || line.find_first_not_of(" \t") == std::string::npos;
}

// The box a "char" header names, or why it names none.
bool characterBox(const std::string& name, int& box, std::string& reason)
{
    if (name == "space") {
        box = 0;
        return true;
    }
    // As an unsigned value, a byte from 0x80 up counts as above 126. As a signed char it could be
    // negative and miss the test for non-ASCII names below.
    const unsigned char first = name.empty() ? 0 : static_cast<unsigned char>(name[0]);
    // The comparison leaves out 32 itself, because the space has its own name. 'A' is 65 and gets
    // box 33.
    if (name.size() == 1 && first > kFirstCharacter && first <= kLastCharacter) {
        box = first - kFirstCharacter;
        return true;
    }
    if (name == " ")
        reason = "the space is written \"char space\"";
    else if (name.size() == 1 || first >= 0x80)
        reason = "character outside 32-126";
    else
        reason = "unknown character name \"" + name + "\" (one character, or space)";
    return false;
}

// The glyph box of a skin icon by its name, or -1 ("menuMore" shares
// "cursorRight"'s box).
int iconBox(const std::string& name)
{
    // Since both names lead to one box, drawing both is reported as drawn twice.
    if (name == "menuMore")
        return iconBox("cursorRight");
    for (std::size_t i = 0; i < std::size(kIconNames); ++i)
        if (name == kIconNames[i])
            return kFirstIconBox + static_cast<int>(i);
    return -1;
}

// The box a header line names, or why it names none.
bool headerBox(const std::string& line, int& box, std::string& reason)
{
    // Splits at the first space only, so "char" followed by two spaces gives the name " " and gets
    // the hint about "char space". Without a space the whole line is the kind and the name is
    // empty.
    const std::size_t space = line.find(' ');
    const std::string kind = line.substr(0, space);
    const std::string name = space == std::string::npos ? std::string() : line.substr(space + 1);
    if (kind == "char")
        return characterBox(name, box, reason);
    if (kind == "icon") {
        box = iconBox(name);
        if (box >= 0)
            return true;
        reason = "unknown icon name \"" + name + "\"";
        return false;
    }
    reason = "expected \"char C\" or \"icon NAME\", found \"" + line + "\"";
    return false;
}

// The way back from a box to its header, for error texts. It takes boxes that headerBox gave out;
// the one of "menuMore" comes back as "icon cursorRight".
std::string boxName(int box)
{
    if (box >= kFirstIconBox)
        return std::string("icon ") + kIconNames[box - kFirstIconBox];
    if (box == 0)
        return "char space";
    return std::string("char ") + static_cast<char>(box + kFirstCharacter);
}

} // namespace

BuiltInFontImage::BuiltInFontImage()
    : Pixels(static_cast<std::size_t>(kBuiltInFontSide) * kBuiltInFontSide, kFontBackground)
{
    for (int box = 0; box < kBuiltInFontBoxes; ++box) {
        const int x = cellX(box), y = cellY(box);
        Pixels[pixelIndex(x, y)] = kFontUpperLeft;
        // One column right of and one row below the glyph area, so ink never overwrites this
        // marker.
        Pixels[pixelIndex(x + kBuiltInFontGlyphWidth, y + kBuiltInFontGlyphHeight)] = kFontLowerRight;
    }
    // The font takes the lower-right marker's colour from (1, 0); the
    // background sample at (2, 0) is already there.
    Pixels[1] = kFontLowerRight;
}

// Stops at the first fault; glyphs drawn before it stay in the image.
bool BuiltInFontImage::addSource(const std::string& text, const std::string& sourceName, std::string& error)
{
    const std::vector<std::string> lines = splitLines(text);
    std::size_t at = 0;
    // Takes an index counted from 0 and reports it counted from 1.
    auto fail = [&](std::size_t line, const std::string& reason) {
        error = sourceName + ":" + std::to_string(line + 1) + ": " + reason;
        return false;
    };
    while (at < lines.size()) {
        if (isBlankOrComment(lines[at])) {
            ++at;
            continue;
        }
        const std::size_t header = at++;
        int box = 0;
        std::string reason;
        if (!headerBox(lines[header], box, reason))
            return fail(header, reason);
        if (Drawn[static_cast<std::size_t>(box)])
            return fail(header, boxName(box) + " is drawn twice");
        std::vector<std::string> rows;
        // A glyph ends at a blank line, a comment or the end of the text. If the blank line
        // between two glyphs is missing, the next header is taken as a row and the row count is
        // wrong.
        while (at < lines.size() && !isBlankOrComment(lines[at]))
            rows.push_back(lines[at++]);
        if (!drawGlyph(box, rows, reason))
            return fail(header, boxName(box) + ": " + reason);
    }
    return true;
}

// Checks the whole glyph before it sets a pixel, so a refused one leaves the image and Drawn
// unchanged.
bool BuiltInFontImage::drawGlyph(int box, const std::vector<std::string>& rows, std::string& error)
{
    // Comes first, because the width below is read from row 0.
    if (rows.size() != static_cast<std::size_t>(kBuiltInFontGlyphHeight)) {
        error = "needs " + std::to_string(kBuiltInFontGlyphHeight) + " rows, has " + std::to_string(rows.size());
        return false;
    }
    const std::size_t width = rows[0].size();
    if (width != kBuiltInFontGlyphWidth - 1 && width != kBuiltInFontGlyphWidth) {
        error = "rows must be 5 or 6 wide (6 fits the box), found " + std::to_string(width);
        return false;
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].size() != width) {
            error = "row " + std::to_string(r + 1) + " is " + std::to_string(rows[r].size()) + " wide, row 1 is "
                + std::to_string(width);
            return false;
        }
        if (rows[r].find_first_not_of("#.") != std::string::npos) {
            error = "row " + std::to_string(r + 1) + " holds a character other than '#' and '.'";
            return false;
        }
    }
    // Column 0 of a 6-wide glyph is the box's left edge, whose top pixel is the marker.
    if (width == kBuiltInFontGlyphWidth && rows[0][0] == '#') {
        error = "ink on the upper-left marker (row 1, column 1 must be '.')";
        return false;
    }
    const bool hasInk = [&] {
        for (const std::string& row : rows)
            if (row.find('#') != std::string::npos)
                return true;
        return false;
    }();
    // The colour samples at (1, 0) and (2, 0) lie in box 0. A space of dots alone is accepted and
    // marks the box as drawn.
    if (box == 0 && hasInk) {
        error = "the space holds the font's colour samples and must stay blank";
        return false;
    }
    // A 5-wide glyph starts one column in and leaves the box's left column empty. Both widths end
    // at column 5: 6-wide glyphs cover 0 to 5, 5-wide ones 1 to 5.
    const int left = cellX(box) + (width == kBuiltInFontGlyphWidth ? 0 : 1);
    const int top = cellY(box);
    const std::uint8_t ink = box >= kFirstIconBox ? kFontIconInk : kFontInk;
    // Dots are skipped rather than written as background, so the upper-left marker under a 6-wide
    // glyph's first dot survives.
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < width; ++c)
            if (rows[r][c] == '#')
                Pixels[pixelIndex(left + static_cast<int>(c), top + static_cast<int>(r))] = ink;
    Drawn[static_cast<std::size_t>(box)] = true;
    return true;
}

std::vector<std::uint8_t> BuiltInFontImage::encodeBmp() const
{
    ByteWriter out;
    out.putText("BM");
    out.put32(kBuiltInFontFileSize);
    out.put32(0); // reserved
    out.put32(kPixelOffset);
    out.put32(kInfoHeaderBytes);
    out.put32(kBuiltInFontSide); // width
    out.put32(kBuiltInFontSide); // height, positive: rows bottom first
    out.put16(1);                // planes
    out.put16(4);                // bits per pixel
    out.put32(0);                // no compression
    out.put32(kPixelBytes);
    out.put32(0); // horizontal resolution
    out.put32(0); // vertical resolution
    // Without this count a 4-bit BMP is taken to have 16 colours, and the pixels would not start
    // where the palette ends.
    out.put32(kFontColourCount);
    out.put32(0); // all colours matter
    for (std::uint32_t rgb : kBuiltInFontPalette)
        out.put32(rgb); // blue, green, red, zero
    // From the last row up, as the positive height demands. The left pixel goes into the high half
    // of the byte: indices 1 and 2 become 0x12.
    for (int y = kBuiltInFontSide - 1; y >= 0; --y) {
        const std::uint8_t* row = &Pixels[pixelIndex(0, y)];
        for (int x = 0; x < kBuiltInFontSide; x += 2)
            out.put8(static_cast<std::uint8_t>(row[x] << 4 | row[x + 1]));
    }
    return out.take();
}

std::string builtInFontSourceFile(const std::vector<std::uint8_t>& bmp)
{
    std::string text = "// Made by contentgen from content/gui; edit the sources there.\n"
                       "#include \"gui/BuiltInFont.h\"\n\n"
                       "namespace vuz {\nnamespace gui {\n\n"
                       "const u8 BuiltInFontData[] = {";
    // An entry such as "0x0f," has 5 characters and a terminating zero, so it fits.
    char hex[8];
    for (std::size_t i = 0; i < bmp.size(); ++i) {
        // Starts a new line before every 16th byte, including the first. The comma after the last
        // entry is allowed in an initialiser.
        text += i % 16 == 0 ? "\n    " : " ";
        std::snprintf(hex, sizeof hex, "0x%02x,", bmp[i]);
        text += hex;
    }
    text += "\n};\n\nconst u32 BuiltInFontDataSize = " + std::to_string(bmp.size()) + ";\n\n"
            "} // namespace gui\n} // namespace vuz\n";
    return text;
}

} // namespace contentgen
