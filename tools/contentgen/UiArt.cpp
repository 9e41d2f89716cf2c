/*
 * Draws the menu, flag and font pictures from text recipes and appends them to a list of pack
 * records as sprite files and textures. For the menu, each recipe line becomes a picture that
 * drawLook paints and strips cuts; flags come ready drawn from drawFlags; assemble then packs
 * either set on a sheet with one module per picture. For fonts, drawFontCells adds the glyph cells
 * of each font to one list, and buildUiFonts packs them on a single shared texture. Failures
 * return false with the reason in error, and records may by then hold earlier results.
 */
#include "UiArt.h"

#include "FlagRecipe.h"
#include "FontSprite.h"
#include "GlyphRaster.h"
#include "SheetPacker.h"
#include "SpriteArt.h"
#include "StrokeFont.h"
#include "UiSprite.h"

#include "client/graphics/FontCharMap.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

namespace contentgen {

namespace {

// Sizes the per-font tables and bounds the font numbers. The error text in parseFonts spells the
// range out as 1..14, so it has to change together with this.
constexpr int kFontCount = 14;

// One picture of a frame at its place; pictures taller than a module may be
// are cut into strips.
struct FramePicture
{
    // Index into the sprite's frames. Several pictures may share one, as the strips of a tall
    // picture do.
    int Frame = 0;
    int X = 0, Y = 0;
    RgbaImage Image;
};

// Scales the three colour channels and leaves alpha alone. Factors above 1 brighten, and the cap
// keeps a channel in range: 0.8 x 1.5 gives 1.0, not 1.2.
Colour shade(const Colour& c, float f)
{
    return {std::min(1.0f, c.R * f), std::min(1.0f, c.G * f), std::min(1.0f, c.B * f), c.A};
}

// Starts with each byte 0, which is fully transparent. Whatever is not drawn or copied later, such
// as the gaps between pictures on a sheet, stays that way.
RgbaImage canvas(int w, int h)
{
    RgbaImage image;
    image.Width = static_cast<std::uint32_t>(w);
    image.Height = static_cast<std::uint32_t>(h);
    image.Pixels.assign(std::size_t(w) * h * 4, 0);
    return image;
}

// Gives each shape a default placement and the whole image as its area, so shape coordinates are
// meant as pixels of this image. The shapes are handed on in list order.
void draw(RgbaImage& image, const std::vector<Shape>& shapes)
{
    std::vector<PlacedShape> placed;
    for (const Shape& s : shapes)
        placed.push_back({s, Placement{}});
    drawShapes(image, {0, 0, int(image.Width), int(image.Height)}, 1, placed);
}

// The looks of content/online/menu.txt.
bool drawLook(const std::string& look, const Colour& colour, RgbaImage& image, std::string& error,
              const std::string& label = "")
{
    const float w = float(image.Width), h = float(image.Height);
    const Colour white = rgbColour(0xFFFFFF), dark = shade(colour, 0.45f);
    std::vector<Shape> shapes;
    if (look == "backdrop") {
        Shape back = solidShape(ShapeKind::Box, {0, 0, w, h}, colour);
        back.Fill = {PaintKind::Vertical, shade(colour, 1.4f), dark};
        shapes.push_back(back);
        shapes.push_back(solidShape(ShapeKind::Box, {0, 0, w, 40}, shade(colour, 0.7f)));
        shapes.push_back(solidShape(ShapeKind::Box, {0, 40, w, 2}, white));
    } else if (look == "panel" || look == "area" || look == "back" || look == "go") {
        // The box keeps a margin of 2 pixels on each side, as much as its outline is wide.
        Shape box = solidShape(ShapeKind::Box, {2, 2, w - 4, h - 4}, colour);
        // Rows scroll to an area's edges with square ends: its corners stay small.
        box.Round = look == "area" ? 6 : std::min(w, h) / 4;
        box.Fill = {PaintKind::Vertical, shade(colour, 1.5f), colour};
        box.Outline = white;
        box.OutlineWidth = 2;
        shapes.push_back(box);
        // The arrow is sized by the shorter side and sits in the middle. On a 40 x 40 picture a is
        // 10, so the "back" triangle has its tip at (10, 20) and its base from (30, 10) to (30,
        // 30); "go" is its mirror image.
        const float cx = w / 2, cy = h / 2, a = std::min(w, h) / 4;
        if (look == "back")
            shapes.push_back(solidShape(ShapeKind::Polygon, {cx - a, cy, cx + a, cy - a, cx + a, cy + a}, white));
        if (look == "go")
            shapes.push_back(solidShape(ShapeKind::Polygon, {cx + a, cy, cx - a, cy - a, cx - a, cy + a}, white));
    } else if (look == "tick" || look == "untick") {
        Shape box = solidShape(ShapeKind::Box, {2, 2, w - 4, h - 4}, colour);
        box.Round = 3;
        box.Outline = white;
        box.OutlineWidth = 2;
        shapes.push_back(box);
        if (look == "tick") {
            // Three points in fractions of the size, so the tick scales with its box: at 20 x 20
            // it runs from (5, 10) down to (9, 14.4) and up to (15.6, 5.6).
            Shape mark = solidShape(ShapeKind::Line,
                               {w * 0.25f, h * 0.5f, w * 0.45f, h * 0.72f, w * 0.78f, h * 0.28f}, white);
            mark.Weight = 3;
            shapes.push_back(mark);
        }
    } else if (look == "fill") {
        shapes.push_back(solidShape(ShapeKind::Box, {0, 0, w, h}, colour));
    } else if (look == "frame") {
        // An outline only: what lies under it shows through.
        Shape box = solidShape(ShapeKind::Box, {1, 1, w - 2, h - 2}, colour);
        box.Fill = {PaintKind::None, colour, colour};
        box.Outline = colour;
        box.OutlineWidth = 3;
        shapes.push_back(box);
    } else if (look == "tiles") {
        // Three tiles across and two down, 5 px apart across, 15 down.
        const float tw = (w - 10) / 3, th = (h - 15) / 2;
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c) {
                // Each tile is a pixel smaller than its slot on every side. A 310 x 215 picture
                // has slots of 100 x 100, so the tiles are 98 x 98, in columns starting at 1, 106
                // and 211 and rows starting at 1 and 116.
                Shape tile = solidShape(ShapeKind::Box, {c * (tw + 5) + 1, r * (th + 15) + 1, tw - 2, th - 2}, colour);
                tile.Round = 8;
                tile.Fill = {PaintKind::Vertical, shade(colour, 1.4f), colour};
                tile.Outline = white;
                tile.OutlineWidth = 2;
                shapes.push_back(tile);
            }
    } else if (look == "dot") {
        shapes.push_back(solidShape(ShapeKind::Circle, {w / 2, h / 2, std::min(w, h) / 2 - 1}, colour));
    } else if (look == "ring") {
        const float r = std::min(w, h) / 2 - 1;
        shapes.push_back(solidShape(ShapeKind::Wedge, {w / 2, h / 2, r - 6, r, 0, 360}, colour));
    } else if (look == "avatar" || look == "noavatar") {
        Shape box = solidShape(ShapeKind::Box, {0, 0, w, h}, colour);
        box.Round = 6;
        shapes.push_back(box);
        const Colour figure = look == "avatar" ? white : shade(colour, 0.6f);
        shapes.push_back(solidShape(ShapeKind::Circle, {w / 2, h * 0.38f, h * 0.18f}, figure));
        // The shoulders are centred close to the lower edge, so just their upper part falls on the
        // picture.
        shapes.push_back(solidShape(ShapeKind::Ellipse, {w / 2, h * 0.95f, w * 0.32f, h * 0.35f}, figure));
        if (look == "noavatar") {
            Shape cross = solidShape(ShapeKind::Line, {w * 0.2f, h * 0.2f, w * 0.8f, h * 0.8f}, white);
            cross.Weight = 3;
            shapes.push_back(cross);
        }
    } else if (look.rfind("spin", 0) == 0 && look.size() == 5 && look[4] >= '0' && look[4] <= '7') {
        // The digit picks which of the eight segments is white, so "spin0" to "spin7" are the
        // steps of one turn.
        const int lit = look[4] - '0';
        const float r = std::min(w, h) / 2 - 2;
        // Segments are 45 degrees apart and 37 wide, which leaves gaps of 8. The others brighten
        // with their distance after the lit one: with lit = 3, segment 4 gets 0.85 and segment 2
        // gets 1.15. Adding 8 keeps the remainder from going negative when k is below lit.
        for (int k = 0; k < 8; ++k)
            shapes.push_back(solidShape(ShapeKind::Wedge, {w / 2, h / 2, r * 0.55f, r, k * 45.0f + 4, k * 45.0f + 41},
                                   k == lit ? white : shade(colour, 0.8f + 0.05f * ((k - lit + 8) % 8))));
    } else if (look == "up" || look == "down") {
        // y grows downward, so the tip of "up" is at 1 and that of "down" at h - 1.
        const float tip = look == "up" ? 1 : h - 1, base = look == "up" ? h - 1 : 1;
        shapes.push_back(solidShape(ShapeKind::Polygon, {w / 2, tip, w - 1, base, 1, base}, colour));
    } else {
        // Leaves before anything is drawn, so the image stays blank.
        error = "unknown look " + look;
        return false;
    }
    // Words after the colour are the picture's label, in its middle.
    if (!label.empty()) {
        // Asked before drawing, because the stroke font's layout skips a character it lacks
        // without reporting it.
        std::string missing;
        if (!strokeFontDrawsAll(label, missing)) {
            error = "the label's font has no " + missing;
            return false;
        }
        // The letters take 40 percent of the height but no more than 22 pixels: 16 on a picture 40
        // high, 22 on one 100 high. The width is not looked at, so a long label needs a wide
        // picture.
        Shape words = solidShape(ShapeKind::Text, {w / 2, h / 2, std::min(h * 0.4f, 22.0f)}, white);
        words.Text = label;
        words.Weight = 2;
        words.Outline = dark;
        words.OutlineWidth = 1.5f;
        shapes.push_back(words);
    }
    draw(image, shapes);
    return true;
}

// Cuts pictures taller than a module may be into strips.
std::vector<FramePicture> strips(FramePicture picture)
{
    // Strips keep the full width and move down by the rows already cut. If the limit were 100, a
    // picture 250 high at Y = 30 would give strips of 100, 100 and 50 rows at Y = 30, 130 and 230.
    // One that fits comes back as a single strip.
    std::vector<FramePicture> out;
    const int w = int(picture.Image.Width), h = int(picture.Image.Height);
    for (int top = 0; top < h; top += kUiMaxModuleHeight) {
        const int rows = std::min(kUiMaxModuleHeight, h - top);
        FramePicture strip{picture.Frame, picture.X, picture.Y + top, canvas(w, rows)};
        // Rows lie one after another without padding, so a strip is one unbroken range of the
        // pixel buffer.
        std::copy(picture.Image.Pixels.begin() + std::ptrdiff_t(top) * w * 4,
                  picture.Image.Pixels.begin() + std::ptrdiff_t(top + rows) * w * 4, strip.Image.Pixels.begin());
        out.push_back(std::move(strip));
    }
    return out;
}

// Takes place.Width as the picture's row length too, so place must have exactly the picture's
// size. On a sheet 100 wide, a place at (10, 3) starts at byte (3 x 100 + 10) x 4 = 1240.
void copyInto(RgbaImage& sheet, const PixelRect& place, const RgbaImage& picture)
{
    for (int row = 0; row < place.Height; ++row)
        std::copy(picture.Pixels.begin() + std::ptrdiff_t(row) * place.Width * 4,
                  picture.Pixels.begin() + std::ptrdiff_t(row + 1) * place.Width * 4,
                  sheet.Pixels.begin() + (std::ptrdiff_t(place.Y + row) * sheet.Width + place.X) * 4);
}

// One sprite of frameCount frames, a module per picture, and its sheet.
bool assemble(const std::vector<FramePicture>& pictures, int frameCount, const std::string& name,
              std::vector<PackRecord>& records, std::string& error)
{
    // Sizes go in by picture order, and layout.Places is read back by the same index below.
    std::vector<std::pair<int, int>> sizes;
    for (const FramePicture& p : pictures)
        sizes.emplace_back(int(p.Image.Width), int(p.Image.Height));
    SheetLayout layout;
    if (!packSheet(sizes, kGutter, kMaxSheetSide, layout)) {
        error = name + ": the pictures do not fit a 2048 x 2048 sheet";
        return false;
    }
    RgbaImage sheet = canvas(layout.Width, layout.Height);
    UiSprite sprite;
    // Frames are created up front by number, so one without a picture stays empty and the frames
    // after it keep their numbers.
    sprite.Frames.resize(std::size_t(frameCount));
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const PixelRect& place = layout.Places[i];
        copyInto(sheet, place, pictures[i].Image);
        UiFrame& frame = sprite.Frames[std::size_t(pictures[i].Frame)];
        // Modules.size() is the index the module gets in the next statement, so the frame's entry
        // has to be added before the module is.
        frame.Modules.push_back({int(sprite.Modules.size()), pictures[i].X, pictures[i].Y, 0});
        sprite.Modules.push_back({place.X, place.Y, place.Width, place.Height});
    }
    for (UiFrame& frame : sprite.Frames) {
        if (frame.Modules.empty())
            continue;
        // The box starts inside out, so the first module sets all four sides. Modules of 30 x 40
        // at (10, 20) and 30 x 15 at (10, 60) give a box at (10, 20) of 30 x 55.
        int left = 1 << 20, top = 1 << 20, right = -(1 << 20), bottom = -(1 << 20);
        for (const UiFrameModule& fm : frame.Modules) {
            const UiModule& m = sprite.Modules[std::size_t(fm.Module)];
            left = std::min(left, fm.OffsetX);
            top = std::min(top, fm.OffsetY);
            right = std::max(right, fm.OffsetX + m.Width);
            bottom = std::max(bottom, fm.OffsetY + m.Height);
        }
        frame.X = left;
        frame.Y = top;
        frame.Width = right - left;
        frame.Height = bottom - top;
    }
    std::vector<std::uint8_t> spriteFile = encodeUiSprite(sprite, error);
    std::vector<std::uint8_t> texture = encodeGtxRgba(sheet, error);
    // Both files are encoded before either is added, so a failure leaves no sprite in records
    // without its texture.
    if (spriteFile.empty() || texture.empty()) {
        error = name + ": " + error;
        return false;
    }
    records.push_back({name + ".bsprite", std::move(spriteFile)});
    records.push_back({name + ".gtx", std::move(texture)});
    return true;
}

// Reads one frame per line, then checks the result against paintedMenuFrames. Nothing is packed
// until the whole recipe has passed. Errors carry the recipe's line number, which counts comments
// and blank lines as well.
bool buildMenu(const std::string& recipe, std::vector<PackRecord>& records, std::string& error)
{
    std::istringstream lines(recipe);
    std::string line;
    std::vector<FramePicture> pictures;
    // Looking a frame up with [] adds it as false, which reads the same as a frame not given.
    std::map<int, bool> present;
    int lineNumber = 0, frameCount = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        int frame = -1, x = 0, y = 0, w = 0, h = 0;
        std::string look, colour;
        const std::string where = "online/menu.txt:" + std::to_string(lineNumber) + ": ";
        if (!(fields >> frame >> x >> y >> w >> h >> look >> colour) || colour.size() != 7 || colour[0] != '#') {
            error = where + "expected: frame x y width height look #rrggbb";
            return false;
        }
        // present[frame] comes last, so a number outside 0 to 1000 has already failed and is not
        // added to the map.
        if (frame < 0 || frame > 1000 || w <= 0 || h <= 0 || w > 1024 || h > 1024 || present[frame]) {
            error = where + "a frame number, a size out of range, or a frame given twice";
            return false;
        }
        present[frame] = true;
        FramePicture picture{frame, x, y, canvas(w, h)};
        std::string label;
        // The label is the rest of the line and may hold spaces. When nothing follows the colour,
        // the read fails and label stays empty, which drawLook takes as no label.
        std::getline(fields >> std::ws, label);
        if (!drawLook(look, rgbColour(unsigned(std::stoul(colour.substr(1), nullptr, 16))), picture.Image, error, label)) {
            error = where + error;
            return false;
        }
        // The pieces all carry the recipe line's frame number, so assemble puts them back together
        // as modules of one frame.
        for (FramePicture& strip : strips(std::move(picture)))
            pictures.push_back(std::move(strip));
        // The highest number plus one, not the number of lines: a recipe with just frames 0 and 5
        // makes six frames, four of them empty.
        frameCount = std::max(frameCount, frame + 1);
    }
    for (int frame : paintedMenuFrames())
        if (!present[frame]) {
            error = "online/menu.txt: the screens paint menu frame " + std::to_string(frame)
                + ", which it does not draw";
            return false;
        }
    return assemble(pictures, frameCount, "menu", records, error);
}

// A flag's frame number is its position in the list drawFlags fills, so the order of that list is
// part of the result. Flags are packed whole, without going through strips.
bool buildFlags(const std::string& recipe, std::vector<PackRecord>& records, std::string& error)
{
    std::vector<RgbaImage> frames;
    if (!drawFlags(recipe, frames, error))
        return false;
    std::vector<FramePicture> pictures;
    for (std::size_t frame = 0; frame < frames.size(); ++frame)
        pictures.push_back({int(frame), 0, 0, std::move(frames[frame])});
    return assemble(pictures, int(pictures.size()), "flag", records, error);
}

struct FontLine
{
    // 0 marks a slot that no recipe line has filled; valid numbers start at 1.
    int Number = 0;
    std::string Face;
    int Pixels = 0;
    bool Outline = false;
};

// Stores each font at its number minus one, so the lines may come in any order. A final pass makes
// sure that no slot is left empty.
bool parseFonts(const std::string& recipe, std::vector<FontLine>& fonts, std::string& error)
{
    std::istringstream lines(recipe);
    std::string line;
    int lineNumber = 0;
    fonts.assign(kFontCount, FontLine{});
    while (std::getline(lines, line)) {
        ++lineNumber;
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        FontLine font;
        std::string style;
        // A field that is absent or unreadable leaves a value that the checks below refuse: number
        // and pixels end up out of range. The style is optional and stays empty when the line ends
        // before it.
        fields >> font.Number >> font.Face >> font.Pixels >> style;
        font.Outline = style == "outline";
        // The range of the number is tested first, because the test for a second use indexes fonts
        // with it.
        if (font.Number < 1 || font.Number > kFontCount || font.Pixels < 6 || font.Pixels > 64
            || fonts[std::size_t(font.Number - 1)].Number != 0 || !(style.empty() || font.Outline)) {
            error = "online/fonts.txt:" + std::to_string(lineNumber)
                + ": expected: number (1..14, once) face pixels (6..64) [outline]";
            return false;
        }
        fonts[std::size_t(font.Number - 1)] = font;
    }
    for (int n = 0; n < kFontCount; ++n)
        if (fonts[std::size_t(n)].Number == 0) {
            error = "online/fonts.txt: font " + std::to_string(n + 1) + " is missing";
            return false;
        }
    return true;
}

// The character glyph g is drawn from; 0 for the missing-character box.
char32_t glyphCharacter(int glyph)
{
    // Glyphs 0 to 94 are the printable ASCII characters in order: glyph 33 is 65, 'A', and glyph
    // 94 is 126, '~'. Numbers between these and the extended range have no character and return 0.
    if (glyph < 95)
        return static_cast<char32_t>(glyph + 32);
    if (glyph >= lumora::FontCharMap::GLYPH_FIRST_EXTENDED)
        return lumora::FontCharMap::ExtendedCharacter(glyph);
    return 0;
}

// Every glyph is a cell as tall as the line, its letter placed on the
// baseline, so that the frame modules need no offsets.
bool drawFontCells(const FontLine& font, std::vector<RgbaImage>& cells, std::vector<int>& moduleOfGlyph,
                   std::string& error)
{
    // cells is shared by the fonts and only appended to, so moduleOfGlyph receives indexes into
    // the whole list. buildUiFonts turns them into indexes within one font.
    const std::string path = findFontFace(font.Face, fontFolders());
    GlyphRasteriser raster;
    if (path.empty() || !raster.open({path}, font.Pixels, error)) {
        error = "online/fonts.txt: font " + std::to_string(font.Number) + ": face " + font.Face
            + " cannot be opened " + error;
        return false;
    }
    const int lineHeight = raster.ascender() + raster.descender();
    GlyphStyle style;
    if (font.Outline) {
        style.Outline = Colour{0, 0, 0, 0.85f};
        style.OutlineWidth = 1;
    }
    // Becomes the index of this font's box the first time a character is lacking. Later lacking
    // characters reuse that cell instead of adding another copy to the sheet.
    int missing = -1;
    moduleOfGlyph.assign(lumora::FontCharMap::GLYPH_COUNT, -1);
    for (int g = 0; g < lumora::FontCharMap::GLYPH_COUNT; ++g) {
        const char32_t c = glyphCharacter(g);
        if (c == 0 || raster.faceFor(c) < 0) {
            if (missing < 0) {
                // For a 20-pixel font with a line height of 25, the cell is 12 wide and the box is
                // 8 x 15, starting at (1.5, 5.5). The lower bound of 4 keeps its width positive in
                // the smallest fonts.
                const int w = std::max(4, font.Pixels / 2), top = lineHeight / 5;
                RgbaImage box = canvas(w + 2, lineHeight);
                Shape frame = solidShape(ShapeKind::Box, {1.5f, float(top) + 0.5f, float(w - 2), float(lineHeight - 2 * top)},
                                    Colour{});
                frame.Fill.Kind = PaintKind::None;
                frame.Outline = rgbColour(0xFFFFFF);
                frame.OutlineWidth = 1;
                draw(box, {frame});
                missing = int(cells.size());
                cells.push_back(std::move(box));
            }
            moduleOfGlyph[std::size_t(g)] = missing;
            continue;
        }
        GlyphPicture picture;
        if (!raster.draw(c, style, picture, error))
            return false;
        // The cell is as wide as the letter's advance, so cells set side by side space the text.
        // At least one pixel is kept, since a character without advance would otherwise give a
        // picture of no width.
        RgbaImage cell = canvas(std::max(1, picture.Advance), lineHeight);
        for (int y = 0; y < int(picture.Image.Height); ++y)
            for (int x = 0; x < int(picture.Image.Width); ++x) {
                // Top is how far the letter's first row lies above the baseline, and the baseline
                // is ascender rows down. With an ascender of 18 and a Top of 14, the letter starts
                // in row 4.
                const int cx = picture.Left + x, cy = raster.ascender() - picture.Top + y;
                // Parts of a letter or its outline that reach beyond the cell are cut off, such as
                // a negative Left.
                if (cx < 0 || cy < 0 || cx >= int(cell.Width) || cy >= int(cell.Height))
                    continue;
                std::copy_n(picture.Image.Pixels.begin() + (std::ptrdiff_t(y) * picture.Image.Width + x) * 4, 4,
                            cell.Pixels.begin() + (std::ptrdiff_t(cy) * cell.Width + cx) * 4);
            }
        // Taken before the push, when the size is still the index the new cell will get.
        moduleOfGlyph[std::size_t(g)] = int(cells.size());
        cells.push_back(std::move(cell));
    }
    return true;
}

} // namespace

// The menu frames that buildMenu insists on: a recipe that leaves one out is refused, while
// further frames are allowed. The numbers are grouped by screen, not sorted, and a screen that
// starts painting another frame needs it added here. The list is built on the first call and kept,
// so the reference stays valid.
const std::vector<int>& paintedMenuFrames()
{
    // The base screen's background, back and go buttons, loading ring,
    // avatars (225 + artwork language 0..4) and download animation; the tick
    // box, the message box with its buttons and the keyboard's keys.
    static const std::vector<int> frames = {
        0,   8,   9,   10,  11,  16,  17,  18,  20,  132, 133, 134, 135, 136, 195, 196, 197, 198,
        199, 200, 201, 202, 203, 204, 205, 206, 207, 224, 225, 226, 227, 228, 229, 232, 233, 234,
        235, 236, 237, 238, 239, 300, 301, 302, 303, 304, 305, 306, 307, 308, 309, 312, 313, 314, 315,
        // The menu page, the chat and its colour panel, the invitation card.
        2,   32,  33,  34,  82,  98,  102, 103, 104, 105, 106, 107, 111, 112, 113, 114, 115, 116,
        117, 118, 119, 120, 121, 122, 166, 167, 168, 169, 170, 171, 172, 173, 174, 175, 176, 177,
        178, 181, 182, 230, 231, 241, 259, 260, 261, 262, 263, 264, 265, 266, 267, 284, 285, 286,
        287, 288, 289, 290, 292,
        // The profile page and its avatar and country pickers.
        1,   3,   4,   5,   6,   7,   12,  13,  99,  100, 137, 138, 139, 140, 141, 142, 143, 144,
        145, 146, 240, 277, 278, 279,
        // The sign-in, account, forgotten-password and terms pages.
        14,  15,  25,  26,  27,  28,  29,  30,  31,  83,  84,  85,  95,  96,  108, 209, 210, 211,
        212, 213, 214, 215, 216, 217, 218, 219, 220, 221, 222, 223,
        // The edit screen.
        294, 295, 296, 297, 298, 299,
        // The friends list, a friend's card, its buttons in every artwork
        // language and the game-mode choice.
        37,  38,  39,  40,  41,  42,  43,  44,  45,  46,  47,  48,  49,  50,  51,  52,  53,  54,
        55,  56,  57,  58,  59,  60,  61,  62,  63,  64,  65,  66,  67,  68,  69,  70,  71,  72,
        73,  74,  75,  76,  77,  78,  79,  80,  81,  90,  91,  93,  94,  128, 129, 152, 154, 268,
        269, 270, 272, 273, 274, 275, 276, 293,
        // The mailbox.
        86,  87,  88,  89,  127, 130, 131, 150, 151, 156, 157, 158, 159, 160, 161, 162, 163, 271,
        // The trophy comparison and the trophy cabinet.
        147, 148, 149, 191, 192, 193, 194, 258, 280, 281, 282, 283};
    return frames;
}

// Adds menu.bsprite, menu.gtx, flag.bsprite and flag.gtx, in that order. Flags are not tried when
// the menu fails; when the flags fail, the menu's two records are already in the list.
bool buildUiArt(const std::string& menuRecipe, const std::string& flagRecipe, std::vector<PackRecord>& records,
                std::string& error)
{
    return buildMenu(menuRecipe, records, error) && buildFlags(flagRecipe, records, error);
}

// Makes one sprite per font, font1.bsprite to font14.bsprite, and one texture, font.gtx, that they
// share. The cells of all fonts must therefore be drawn before the sheet is packed, and the sheet
// packed before a sprite can know where its modules lie.
bool buildUiFonts(const std::string& fontRecipe, std::vector<PackRecord>& records, std::string& error)
{
    std::vector<FontLine> fonts;
    if (!parseFonts(fontRecipe, fonts, error))
        return false;
    std::vector<RgbaImage> cells;
    std::vector<std::vector<int>> glyphModules(kFontCount);
    // Font n owns the cells from firstCell[n] up to, but not including, firstCell[n + 1]; the
    // extra last entry closes the final font's range. If the first two fonts made 200 and 190
    // cells, the entries would begin 0, 200, 390.
    std::vector<int> firstCell(kFontCount + 1, 0);
    for (int n = 0; n < kFontCount; ++n) {
        firstCell[std::size_t(n)] = int(cells.size());
        if (!drawFontCells(fonts[std::size_t(n)], cells, glyphModules[std::size_t(n)], error))
            return false;
    }
    firstCell[kFontCount] = int(cells.size());
    std::vector<std::pair<int, int>> sizes;
    for (const RgbaImage& cell : cells)
        sizes.emplace_back(int(cell.Width), int(cell.Height));
    SheetLayout layout;
    // One sheet has to hold the cells of all 14 fonts, so larger sizes or more glyphs in one font
    // take room from the others.
    if (!packSheet(sizes, kGutter, kMaxSheetSide, layout)) {
        error = "online/fonts.txt: the glyphs do not fit a 2048 x 2048 sheet";
        return false;
    }
    RgbaImage sheet = canvas(layout.Width, layout.Height);
    for (std::size_t i = 0; i < cells.size(); ++i)
        copyInto(sheet, layout.Places[i], cells[i]);
    for (int n = 0; n < kFontCount; ++n) {
        UiSprite sprite;
        // Copies just this font's places, in cell order, so that the module numbers of each sprite
        // start at 0.
        for (int i = firstCell[std::size_t(n)]; i < firstCell[std::size_t(n) + 1]; ++i) {
            const PixelRect& place = layout.Places[std::size_t(i)];
            sprite.Modules.push_back({place.X, place.Y, place.Width, place.Height});
        }
        UiFrame glyphs;
        // Entry g of the single frame belongs to glyph g, so the order must not change.
        // Subtracting the font's first cell makes the index local: cell 205 of a font starting at
        // 200 is module 5. Glyphs the face lacks point at the same box module.
        for (int module : glyphModules[std::size_t(n)])
            glyphs.Modules.push_back({module - firstCell[std::size_t(n)], 0, 0, 0});
        // Module 0 always exists, because glyph 0 adds either its letter or the box. The cells of
        // a font share one height, so this height is the line height; the width is that of glyph
        // 0, the space.
        glyphs.Width = sprite.Modules[0].Width;
        glyphs.Height = sprite.Modules[0].Height;
        sprite.Frames.push_back(std::move(glyphs));
        std::vector<std::uint8_t> file = encodeUiSprite(sprite, error);
        if (file.empty())
            return false;
        records.push_back({"font" + std::to_string(n + 1) + ".bsprite", std::move(file)});
    }
    // The texture is added after the sprites, so a failure here leaves the font sprites in records
    // without it.
    std::vector<std::uint8_t> texture = encodeGtxRgba(sheet, error);
    if (texture.empty())
        return false;
    records.push_back({"font.gtx", std::move(texture)});
    return true;
}

} // namespace contentgen
