/*
 * Reads the text of a sprite recipe into a SpriteRecipe and draws the image sheets it describes.
 * RecipeParser takes the recipe line by line: parseLine picks a handler by the first word, and
 * some lines open a block that the following lines add to. Frames, animation steps and placed
 * items may name things given later, so they wait as pending entries until finish resolves them,
 * refuses frames that contain themselves, fits the boxes and checks the whole sprite.
 * drawSpriteSheets then relies on the tables the parser filled side by side: a density for each
 * image, and a pixel rectangle and art for each module.
 */
#include "SpriteRecipe.h"

#include "PadPlaces.h"
#include "RecipeText.h"
#include "SpriteWriter.h"
#include "StrokeFont.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>

namespace contentgen {

namespace {

// In pixels. A sheet of the largest size takes 2048 * 2048 * 4 bytes, 16 MB, when drawn.
const int kMaxImageSide = 2048;
// In pixels per sprite unit.
const int kMaxDensity = 8;
// Frame items name modules with 16 bits.
const std::size_t kMaxModules = 65536;
// Limits for the scale on one 'use' line. Drawing divides by the scale, so 0 must stay out.
const float kMinScale = 0.01f, kMaxScale = 100;

// A plain name without a folder, at most 254 characters, with something before the extension. The
// extension must be in lower case.
bool isImageFileName(const std::string& text)
{
    if (text.size() < 5 || text.size() >= 255
        || (text.compare(text.size() - 4, 4, ".png") != 0 && text.compare(text.size() - 4, 4, ".tga") != 0))
        return false;
    // The unsigned type matters: isalnum is undefined for negative char values.
    for (unsigned char c : text)
        if (!std::isalnum(c) && c != '_' && c != '-' && c != '.')
            return false;
    return true;
}

// The same rules as for images, but '.bsprite' alone is refused because nothing comes before the
// extension.
bool isSpriteFileName(const std::string& text)
{
    const std::string extension = ".bsprite";
    if (text.size() <= extension.size() || text.size() >= 255
        || text.compare(text.size() - extension.size(), extension.size(), extension) != 0)
        return false;
    for (unsigned char c : text)
        if (!std::isalnum(c) && c != '_' && c != '-' && c != '.')
            return false;
    return true;
}

std::string inQuotes(const std::string& name)
{
    return "'" + name + "'";
}

// A module or child frame placed in a frame, resolved once every name is known.
struct PendingItem
{
    // Positions in the tables rather than pointers, since the frames and their item lists still
    // grow while lines are read.
    std::size_t Frame = 0;
    std::size_t Item = 0;
    std::string Name;
    bool Child = false;
    bool Centred = false;
    // Wider than the 16 bits of the format, because offset and centring are added before
    // resolveItems checks the range.
    long X = 0, Y = 0;
    // Kept so that an error found at the end still names the line that caused it.
    int Line = 0;
};

// An animation step whose frame, given by name or index, is looked up by resolveSteps, since the
// frame may come later in the recipe than the animation.
struct PendingStep
{
    std::size_t Anim = 0;
    std::size_t Step = 0;
    std::string Frame;
    int Line = 0;
};

// Writes straight into the caller's recipe as lines are read, so after a failure the recipe is
// left partly filled. One parser serves one recipe: its name tables and pending lists are not
// cleared.
class RecipeParser : public RecipeLineReader
{
public:
    RecipeParser(const std::string& fileName, SpriteRecipe& recipe) : RecipeLineReader(fileName), Recipe(recipe) {}

private:
    // What the lines that follow belong to. A picture, module, frame or anim line opens its block;
    // design, writes, image and offset lines close whatever was open.
    enum class Block
    {
        None,
        Picture,
        Module,
        Frame,
        Anim
    };

    // Transform flags after the fixed words of a line.
    bool flags(std::size_t from, std::uint8_t& value)
    {
        // Takes every word up to the end of the line, so callers need no check for extra words.
        // Giving a flag twice changes nothing.
        for (std::size_t i = from; i < Args.size(); ++i) {
            const std::string& word = Args[i].Text;
            if (word == "flip-x")
                value |= 0x01;
            else if (word == "flip-y")
                value |= 0x02;
            else if (word == "turn")
                value |= 0x04;
            else
                return fail("'" + word + "' is not flip-x, flip-y or turn");
        }
        return true;
    }

    // ---- lines

    bool parseLine() override
    {
        // Needs a line with at least one word.
        const std::string& word = Args[0].Text;
        if (word == "design")
            return parseDesign();
        if (word == "writes")
            return parseWrites();
        if (word == "image")
            return parseImage();
        if (word == "offset")
            return parseOffset();
        if (word == "picture")
            return parsePicture();
        if (word == "module")
            return parseModule();
        if (word == "frame")
            return parseFrame();
        if (word == "anim")
            return parseAnim();
        // The block test protects the handlers: they write to the last frame, which exists once a
        // frame block is open.
        if (word == "place" || word == "collision" || word == "attack" || word == "bounds")
            return Current == Block::Frame ? parseFrameLine() : fail("'" + word + "' belongs in a frame");
        if (word == "step")
            return Current == Block::Anim ? parseStep() : fail("'step' belongs in an animation");
        // Shapes go to whatever Drawing points at, which is set when a picture or a module opens.
        if (word == "use" || isShapeWord(word))
            return Current == Block::Picture || Current == Block::Module
                ? parseDrawing()
                : fail("'" + word + "' draws, so it belongs in a picture or a module");
        return fail("unknown word '" + word + "'");
    }

    bool parseDesign()
    {
        long width, height;
        if (DesignLine != 0)
            return fail("the design size was given on line " + std::to_string(DesignLine));
        if (!wholeNumber(1, 1, 32767, width, "a design width") || !wholeNumber(2, 1, 32767, height, "a design height")
            || !noMoreThan(3))
            return false;
        DesignLine = Line;
        // Kept aside because module 0, whose description carries it, may not exist yet. 'design
        // 480 320' gives DIM_480_320, and finish puts it in place.
        Design = "DIM_" + std::to_string(width) + "_" + std::to_string(height);
        Current = Block::None;
        return true;
    }

    bool parseWrites()
    {
        // An empty name means no 'writes' line so far. finish does not ask for one, so the name
        // can stay empty.
        if (!Recipe.SpriteFile.empty())
            return fail("the sprite's file was named already");
        if (Args.size() < 2 || !isSpriteFileName(Args[1].Text))
            return fail("'writes' needs a file name of letters, digits, '_', '-' and '.', ending in .bsprite");
        if (!noMoreThan(2))
            return false;
        Recipe.SpriteFile = Args[1].Text;
        Current = Block::None;
        return true;
    }

    bool parseImage()
    {
        if (Args.size() < 2 || !isImageFileName(Args[1].Text))
            return fail("'image' needs a file name of letters, digits, '_', '-' and '.', ending in .png or .tga");
        // Names are compared letter for letter, so two that differ in case count as different
        // images.
        for (const SpriteImage& image : Recipe.Data.Images)
            if (image.Name == Args[1].Text)
                return fail("image '" + image.Name + "' is given twice");
        // Without the 'density' word one unit is one pixel.
        long width, height, density = 1;
        if (!wholeNumber(2, 1, kMaxImageSide, width, "an image width")
            || !wholeNumber(3, 1, kMaxImageSide, height, "an image height"))
            return false;
        if (!isPowerOfTwo(width) || !isPowerOfTwo(height))
            return fail("image sides must be powers of two, as GL ES 1.1 textures are");
        if (Args.size() > 4) {
            if (Args[4].Text != "density")
                return fail("unexpected '" + Args[4].Text + "' after the image size");
            if (!wholeNumber(5, 1, kMaxDensity, density, "a density (pixels per unit)") || !noMoreThan(6))
                return false;
        }
        // As the sides are powers of two, just the densities 1, 2, 4 and 8 can pass. A 64 pixel
        // side at density 2 is 32 units; at density 3 it is refused.
        if (width % density != 0 || height % density != 0)
            return fail("the image size must be a whole number of units at density " + std::to_string(density));
        Recipe.Data.Images.push_back(
            {Args[1].Text, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)});
        // Must grow together with Images, as both are read with the same image index.
        Recipe.Densities.push_back(static_cast<int>(density));
        Current = Block::None;
        return true;
    }

    // Stays in force until the next offset line, which replaces it. It is added to placed items
    // and rectangles of frames, but not to module positions or animation steps. As it closes the
    // block, one frame cannot mix two offsets.
    bool parseOffset()
    {
        if (!wholeNumber(1, -32768, 32767, OffsetX, "an x offset")
            || !wholeNumber(2, -32768, 32767, OffsetY, "a y offset") || !noMoreThan(3))
            return false;
        Current = Block::None;
        return true;
    }

    bool parsePicture()
    {
        std::string pictureName;
        if (!name(1, pictureName, "a picture name") || !noMoreThan(2))
            return false;
        if (Pictures.count(pictureName))
            return fail("picture " + inQuotes(pictureName) + " is given twice");
        // Creates the entry even if nothing is drawn in it, so an empty picture can be used.
        // Adding later pictures does not move a map's entries, so Drawing stays valid.
        Pictures[pictureName];
        Drawing = &Pictures[pictureName];
        Current = Block::Picture;
        return true;
    }

    bool parseModule()
    {
        std::string moduleName;
        long x, y, w, h;
        // Must come first: the index of the last image below would wrap around with no images.
        if (Recipe.Data.Images.empty())
            return fail("module comes before any 'image' line: modules are cut from the last image given");
        if (!name(1, moduleName, "a module name") || !wholeNumber(2, 0, 32767, x, "a module x")
            || !wholeNumber(3, 0, 32767, y, "a module y") || !wholeNumber(4, 1, 32767, w, "a module width")
            || !wholeNumber(5, 1, 32767, h, "a module height") || !noMoreThan(6))
            return false;
        if (ModuleIndex.count(moduleName))
            return fail("module " + inQuotes(moduleName) + " is given twice");
        if (Recipe.Data.Modules.size() >= kMaxModules)
            return fail("a sprite holds at most 65536 modules");
        const std::int32_t image = static_cast<std::int32_t>(Recipe.Data.Images.size() - 1);
        const SpriteImage& sheet = Recipe.Data.Images[image];
        const int density = Recipe.Densities[image];
        // Position and size are in units, so the sheet is measured in units too. On a 64 pixel
        // side at density 2, which is 32 units, x 20 with width 16 ends at 36 and is refused.
        const long unitsW = sheet.Width / density, unitsH = sheet.Height / density;
        if (x + w > unitsW || y + h > unitsH)
            return fail("module " + inQuotes(moduleName) + " lies outside image '" + sheet.Name + "' ("
                        + std::to_string(unitsW) + " x " + std::to_string(unitsH) + " units)");
        const PixelRect pixels{static_cast<int>(x * density), static_cast<int>(y * density),
                               static_cast<int>(w * density), static_cast<int>(h * density)};
        if (!checkOverlap(moduleName, image, pixels))
            return false;

        SpriteModule module;
        module.Image = image;
        // Texture coordinates are fractions of the sheet. At density 2 on a 64 pixel wide sheet, x
        // 16 and width 16 become pixels 32 to 64, so u runs from 0.5 to 1.
        module.UMin = float(pixels.X) / sheet.Width;
        module.VMin = float(pixels.Y) / sheet.Height;
        module.UMax = float(pixels.X + pixels.Width) / sheet.Width;
        module.VMax = float(pixels.Y + pixels.Height) / sheet.Height;
        module.SizeX = static_cast<std::int16_t>(w);
        module.SizeY = static_cast<std::int16_t>(h);
        // Widens one char to one UTF-16 unit, which is right for plain ASCII names.
        module.Desc = std::u16string(moduleName.begin(), moduleName.end());
        // The size before the push below is the new module's index. The lines from here to
        // ModuleArt keep five tables in step.
        ModuleIndex[moduleName] = Recipe.Data.Modules.size();
        ModuleLines.push_back(Line);
        ModuleNames.push_back(moduleName);
        Recipe.Data.Modules.push_back(module);
        Recipe.ModulePixels.push_back(pixels);
        Recipe.ModuleArt.emplace_back();
        // Growing ModuleArt may move its elements, so an older pointer into it is dead. It is
        // taken afresh after each addition, and no other line adds to ModuleArt.
        Drawing = &Recipe.ModuleArt.back();
        Current = Block::Module;
        return true;
    }

    // Modules of one image own their pixels: a picture drawn over another's
    // would spoil both.
    bool checkOverlap(const std::string& moduleName, std::int32_t image, const PixelRect& r)
    {
        for (std::size_t m = 0; m < Recipe.Data.Modules.size(); ++m) {
            const PixelRect& o = Recipe.ModulePixels[m];
            // Strict comparisons let neighbours share an edge: pixels 0 to 16 and 16 to 32 do not
            // overlap. Modules of other images are skipped.
            if (Recipe.Data.Modules[m].Image == image && r.X < o.X + o.Width && o.X < r.X + r.Width
                && r.Y < o.Y + o.Height && o.Y < r.Y + r.Height)
                return fail("module " + inQuotes(moduleName) + " overlaps module " + inQuotes(ModuleNames[m])
                            + " of line " + std::to_string(ModuleLines[m]));
        }
        return true;
    }

    // "frame <index> <name>" and "anim <index> <name>": listed in order from 0.
    bool indexAndName(std::size_t next, std::map<std::string, std::size_t>& names, std::string& itemName)
    {
        long index;
        const std::string& word = Args[0].Text;
        // The limit of 65535 keeps frame indices within the 16 bits that items and steps store.
        if (!wholeNumber(1, 0, 65535, index, "an index") || !name(2, itemName, "a name") || !noMoreThan(3))
            return false;
        // `next` is the size of the table, so the number in the recipe only confirms the position.
        // A frame inserted in the middle needs the later ones renumbered.
        if (static_cast<std::size_t>(index) != next)
            return fail(word + " " + std::to_string(index) + " comes where " + word + " " + std::to_string(next)
                        + " is next: they are listed in order from 0");
        if (names.count(itemName))
            return fail(word + " " + inQuotes(itemName) + " is given twice");
        // The name is registered before its entry exists, so the caller has to append exactly one
        // entry after success.
        names[itemName] = next;
        return true;
    }

    bool parseFrame()
    {
        std::string frameName;
        if (!indexAndName(Recipe.Data.Frames.size(), FrameIndex, frameName))
            return false;
        SpriteFrame frame;
        frame.Desc = std::u16string(frameName.begin(), frameName.end());
        Recipe.Data.Frames.push_back(frame);
        // FrameBounds and FrameRects run beside Frames: whether bounds were given, and how many
        // rectangles so far.
        FrameBounds.push_back(false);
        FrameRects.push_back(0);
        Current = Block::Frame;
        return true;
    }

    bool parseAnim()
    {
        std::string animName;
        if (!indexAndName(Recipe.Data.Anims.size(), AnimIndex, animName))
            return false;
        SpriteAnim anim;
        anim.Desc = std::u16string(animName.begin(), animName.end());
        Recipe.Data.Anims.push_back(anim);
        // Needed for the error about an animation without steps, which shows only at the end.
        AnimLines.push_back(Line);
        Current = Block::Anim;
        return true;
    }

    bool parseFrameLine()
    {
        const std::string& word = Args[0].Text;
        if (word == "place")
            return parsePlace();
        // The three remaining words share one form: left, top, right, bottom.
        long v[4];
        static const char* const names[4] = {"a left", "a top", "a right", "a bottom"};
        for (int i = 0; i < 4; ++i)
            if (!wholeNumber(1 + i, -32768, 32767, v[i], names[i]))
                return false;
        if (!noMoreThan(5))
            return false;
        // Equal sides pass, so a rectangle may have no width or height.
        if (v[0] > v[2] || v[1] > v[3])
            return fail("'" + word + "' needs left <= right and top <= bottom");
        // Both numbers lie within 16 bits, so the sums run from -65536 to 65534 and fit easily.
        const auto left = static_cast<std::int32_t>(v[0] + OffsetX), top = static_cast<std::int32_t>(v[1] + OffsetY);
        const auto right = static_cast<std::int32_t>(v[2] + OffsetX), bottom = static_cast<std::int32_t>(v[3] + OffsetY);
        SpriteFrame& frame = Recipe.Data.Frames.back();
        if (word == "bounds") {
            if (FrameBounds.back())
                return fail("the frame's bounds are given twice");
            // Marks the frame as fitted by hand: finish starts from these marks and leaves its box
            // alone.
            FrameBounds.back() = true;
            frame.MinX = left, frame.MinY = top, frame.MaxX = right, frame.MaxY = bottom;
            return true;
        }
        // Actors read rectangle 0 as the collision box and 1 as the attack box.
        const int slot = word == "collision" ? 0 : 1;
        // The count tells what came before. Collision then attack runs 0, 1, 2; a second collision
        // finds 2 > 0 and is refused, and an attack on a fresh frame finds 0 < 1 and is refused
        // too.
        if (FrameRects.back() > slot)
            return fail("the frame's " + word + " rectangle is given twice");
        if (FrameRects.back() < slot)
            return fail("an attack rectangle needs the collision rectangle before it (rectangle 0)");
        frame.Rects.push_back({left, top, right, bottom});
        ++FrameRects.back();
        return true;
    }

    // place <module> <x> <y> [centred] [flags] | place frame <frame> <x> <y> [flags]
    bool parsePlace()
    {
        PendingItem item;
        // The word 'frame' here always means a child frame, so a module of that name could not be
        // placed.
        item.Child = Args.size() > 1 && Args[1].Text == "frame";
        const std::size_t at = item.Child ? 2 : 1;
        if (at >= Args.size())
            return fail("'place' needs a module, or 'frame' and a frame");
        item.Name = Args[at].Text;
        if (!wholeNumber(at + 1, -32768, 32767, item.X, "an x") || !wholeNumber(at + 2, -32768, 32767, item.Y, "a y"))
            return false;
        std::size_t next = at + 3;
        // Just for modules, whose size is known when items are resolved. After 'place frame' the
        // word reaches flags and is refused.
        if (!item.Child && next < Args.size() && Args[next].Text == "centred") {
            item.Centred = true;
            ++next;
        }
        SpriteFModule placed;
        if (!flags(next, placed.Flags))
            return false;
        // Tells a frame index from a module index; fitFrame follows the items that carry it.
        if (item.Child)
            placed.Flags |= 0x10;
        // Added now and not at the end, since a later offset line may change the values.
        item.X += OffsetX;
        item.Y += OffsetY;
        // Both positions are taken before the push below, so they point at the item about to be
        // added.
        item.Frame = Recipe.Data.Frames.size() - 1;
        item.Item = Recipe.Data.Frames.back().FModules.size();
        item.Line = Line;
        Recipe.Data.Frames.back().FModules.push_back(placed);
        Items.push_back(item);
        return true;
    }

    // step <frame> <time> [at <x> <y>] [flags]
    bool parseStep()
    {
        if (Args.size() < 2)
            return fail("'step' needs a frame and a time");
        long time, x = 0, y = 0;
        // A time of 0 is accepted. The upper limit fits the 16-bit field.
        if (!wholeNumber(2, 0, 65535, time, "a time in ticks"))
            return false;
        std::size_t next = 3;
        if (next < Args.size() && Args[next].Text == "at") {
            if (!wholeNumber(next + 1, -32768, 32767, x, "an x") || !wholeNumber(next + 2, -32768, 32767, y, "a y"))
                return false;
            next += 3;
        }
        std::uint8_t stepFlags = 0;
        if (!flags(next, stepFlags))
            return false;
        SpriteAnim& anim = Recipe.Data.Anims.back();
        SpriteAFrame step;
        step.Time = static_cast<std::uint16_t>(time);
        step.X = static_cast<std::int16_t>(x);
        step.Y = static_cast<std::int16_t>(y);
        step.Flags = stepFlags;
        // The step is recorded with its position first; its Frame stays 0 until resolveSteps fills
        // it in.
        Steps.push_back({Recipe.Data.Anims.size() - 1, anim.AFrames.size(), Args[1].Text, Line});
        anim.AFrames.push_back(step);
        return true;
    }

    // ---- drawing

    static bool isShapeWord(const std::string& word)
    {
        // Each word here needs its own branch in shapeValues, where anything left over is read as
        // a wedge.
        for (const char* shape : {"circle", "ellipse", "box", "polygon", "line", "wedge", "text"})
            if (word == shape)
                return true;
        return false;
    }

    // Tells where the coordinates of a polygon or line stop. An option left out here would be read
    // as a coordinate.
    static bool isOptionWord(const std::string& word)
    {
        for (const char* option : {"fill", "outline", "round", "weight"})
            if (word == option)
                return true;
        return false;
    }

    bool parseDrawing()
    {
        if (Args[0].Text == "use")
            return parseUse();
        Shape shape;
        std::size_t next = 1;
        if (!shapeValues(shape, next) || !shapeOptions(shape, next))
            return false;
        // Lines and text need this as well: their strokes are painted with the fill, so a weight
        // alone shows nothing.
        if (shape.Fill.Kind == PaintKind::None && shape.OutlineWidth <= 0)
            return fail("the " + Args[0].Text + " draws nothing: give it a fill or an outline");
        // The default placement changes nothing, so the numbers are the picture's or module's own
        // units.
        Drawing->push_back({shape, Placement()});
        return true;
    }

    // Fills Values in the order the distance functions read them, and leaves `next` at the first
    // option.
    bool shapeValues(Shape& shape, std::size_t& next)
    {
        const std::string& word = Args[0].Text;
        if (word == "text") {
            shape.Kind = ShapeKind::Text;
            if (Args.size() < 2 || !Args[1].Quoted)
                return fail("'text' needs its letters in quotes");
            shape.Text = Args[1].Text;
            std::string missing;
            // Checked here so that a letter the font lacks is reported with its line instead of
            // surfacing when the text is laid out.
            if (!strokeFontDrawsAll(shape.Text, missing))
                return fail("the label font has no " + missing
                            + ": labels use capitals (accented too), digits, spaces and - + / . ! ?");
            next = 2;
            return fixedValues(shape, next, {"a centre x", "a centre y", "a height"}) && above(shape, {2});
        }
        if (word == "polygon" || word == "line") {
            shape.Kind = word == "line" ? ShapeKind::Line : ShapeKind::Polygon;
            // 'polygon 0 0 10 0 5 8 fill ...' collects six values and stops at 'fill'.
            while (next < Args.size() && !isOptionWord(Args[next].Text)) {
                float value;
                if (!number(next++, value, "a corner coordinate"))
                    return false;
                shape.Values.push_back(value);
            }
            // Counted in values, two to a point, so the message halves it.
            const std::size_t least = word == "line" ? 4 : 6;
            if (shape.Values.size() < least || shape.Values.size() % 2 != 0)
                return fail("'" + word + "' needs x y pairs, at least " + std::to_string(least / 2));
            return true;
        }
        if (word == "circle") {
            shape.Kind = ShapeKind::Circle;
            return fixedValues(shape, next, {"a centre x", "a centre y", "a radius"}) && above(shape, {2});
        }
        if (word == "ellipse") {
            shape.Kind = ShapeKind::Ellipse;
            return fixedValues(shape, next, {"a centre x", "a centre y", "an x radius", "a y radius"})
                && above(shape, {2, 3});
        }
        if (word == "box") {
            shape.Kind = ShapeKind::Box;
            return fixedValues(shape, next, {"a left", "a top", "a width", "a height"}) && above(shape, {2, 3});
        }
        shape.Kind = ShapeKind::Wedge;
        if (!fixedValues(shape, next,
                         {"a centre x", "a centre y", "an inner radius", "an outer radius", "a from angle",
                          "a to angle"}))
            return false;
        const std::vector<float>& v = shape.Values;
        // An inner radius of 0 is allowed and gives a pie slice. The outer one must be larger,
        // because a radial gradient divides by the difference.
        if (v[2] < 0 || v[3] <= v[2])
            return fail("a wedge needs 0 <= inner radius < outer radius");
        // A wedge across the rightward direction is written past 360, such as 350 to 370. Exactly
        // 360 degrees apart makes a full ring.
        if (v[5] <= v[4] || v[5] - v[4] > 360)
            return fail("a wedge needs from < to, at most 360 degrees apart");
        return true;
    }

    // Reads one number for each text in the list; the text names the value in an error.
    bool fixedValues(Shape& shape, std::size_t& next, std::initializer_list<const char*> what)
    {
        for (const char* item : what) {
            float value;
            if (!number(next++, value, item))
                return false;
            shape.Values.push_back(value);
        }
        return true;
    }

    // Call it after fixedValues has succeeded, since it reads Values by index. Radii of 0 would
    // lead to divisions by 0 when drawing.
    bool above(const Shape& shape, std::initializer_list<std::size_t> indices)
    {
        for (std::size_t i : indices)
            if (shape.Values[i] <= 0)
                return fail("the " + Args[0].Text + "'s sizes must be above 0");
        return true;
    }

    bool shapeOptions(Shape& shape, std::size_t next)
    {
        // Defaults go in before the options, so that 'weight' can replace them. Text of height 10
        // gets strokes 2 wide.
        if (shape.Kind == ShapeKind::Line)
            shape.Weight = 1;
        if (shape.Kind == ShapeKind::Text)
            shape.Weight = shape.Values[2] / 5;
        while (next < Args.size()) {
            const std::string& option = Args[next].Text;
            bool ok = true;
            if (option == "fill") {
                // The start is passed by value and `next` by reference, because a fill takes a
                // varying number of words and paint alone knows how many.
                ok = paint(next + 1, shape.Fill, next);
            } else if (option == "outline") {
                ok = colour(next + 1, shape.Outline) && positive(next + 2, shape.OutlineWidth, "an outline width");
                // Moves on even if reading failed; the test below the chain ends the loop in that
                // case.
                next += 3;
            } else if (option == "round" && shape.Kind == ShapeKind::Box) {
                // No upper limit is needed, as boxDistance caps the radius at half the shorter
                // side.
                ok = number(next + 1, shape.Round, "a corner radius")
                    && (shape.Round >= 0 || fail("a corner radius cannot be negative"));
                next += 2;
            } else if (option == "weight" && (shape.Kind == ShapeKind::Line || shape.Kind == ShapeKind::Text)) {
                ok = positive(next + 1, shape.Weight, "a stroke weight");
                next += 2;
            } else {
                return fail("'" + option + "' is not an option of " + Args[0].Text);
            }
            if (!ok)
                return false;
        }
        return true;
    }

    // none | <colour> | vertical|horizontal|radial <from> <to>; next moves past it.
    bool paint(std::size_t at, Paint& value, std::size_t& next)
    {
        if (at >= Args.size())
            return fail("'fill' needs a colour");
        const std::string& word = Args[at].Text;
        // Also undoes an earlier 'fill' on the same line, since the last one given counts.
        if (word == "none") {
            value.Kind = PaintKind::None;
            next = at + 1;
            return true;
        }
        const std::pair<const char*, PaintKind> gradients[] = {
            {"vertical", PaintKind::Vertical}, {"horizontal", PaintKind::Horizontal}, {"radial", PaintKind::Radial}};
        for (const auto& gradient : gradients) {
            if (word == gradient.first) {
                value.Kind = gradient.second;
                // Past the gradient's word and its two colours.
                next = at + 3;
                return colour(at + 1, value.From) && colour(at + 2, value.To);
            }
        }
        // Any other word has to be a colour, and colour reports it if it is not.
        value.Kind = PaintKind::Solid;
        next = at + 1;
        return colour(at, value.From);
    }

    // use <picture> [at <x> <y> | at pad <control>] [rotate <degrees>] [scale <factor>]
    bool parseUse()
    {
        // A picture can draw on those given before it and on no later one, so pictures cannot
        // refer to each other in a circle.
        if (Args.size() < 2 || !Pictures.count(Args[1].Text))
            return fail("'use' needs a picture given before it"
                        + (Args.size() < 2 ? std::string() : ", not " + inQuotes(Args[1].Text)));
        const std::vector<PlacedShape>& picture = Pictures[Args[1].Text];
        // Apart from making no sense, this would add to the very list that the loop at the end
        // walks, which may move it in memory.
        if (&picture == Drawing)
            return fail("a picture cannot use itself");
        Placement where;
        // Options may come in any order, because they just fill in `where`: the picture is scaled,
        // then turned, then moved. A repeated option replaces the earlier value.
        for (std::size_t next = 2; next < Args.size();) {
            const std::string& option = Args[next].Text;
            bool ok;
            // Has to be tested before plain 'at', which would try to read 'pad' as a number.
            if (option == "at" && next + 1 < Args.size() && Args[next + 1].Text == "pad") {
                // Where the game's pad has the control, never a copy of its numbers.
                const std::string control = next + 2 < Args.size() ? Args[next + 2].Text : std::string();
                ok = padPlace(control, where.X, where.Y)
                    || fail("'at pad' needs a control of the pad: " + std::string(padControlNames()));
                next += 3;
            } else if (option == "at") {
                ok = number(next + 1, where.X, "an x") && number(next + 2, where.Y, "a y");
                next += 3;
            } else if (option == "rotate") {
                ok = number(next + 1, where.Rotate, "an angle in degrees");
                next += 2;
            } else if (option == "scale") {
                ok = number(next + 1, where.Scale, "a scale")
                    && ((where.Scale >= kMinScale && where.Scale <= kMaxScale) || fail("a scale lies from 0.01 to 100"));
                next += 2;
            } else {
                return fail("'" + option + "' is not at, rotate or scale");
            }
            if (!ok)
                return false;
        }
        // Copies the shapes with their placements joined, so the art ends up flat and drawing
        // never meets a picture. A shape at (3, 0) used with 'at 10 0 scale 2' lands at (16, 0).
        for (const PlacedShape& shape : picture)
            Drawing->push_back({shape.Form, combinePlacements(where, shape.Where)});
        return true;
    }

    // ---- the end: names resolved, boxes fitted, the whole sprite checked

    bool finish() override
    {
        if (Recipe.Data.Modules.empty()) {
            return failFile("a sprite needs at least one module (module 0 carries the design size)");
        }
        // Replaces the name in module 0's description. Items still find that module, as they look
        // names up in ModuleIndex.
        if (!Design.empty())
            Recipe.Data.Modules[0].Desc = std::u16string(Design.begin(), Design.end());
        // The order matters: checkCycles follows the child indices that resolveItems fills in, and
        // the fitting below needs frames free of cycles.
        if (!resolveItems() || !resolveSteps() || !checkCycles())
            return false;
        // Frames with bounds of their own start out as fitted, so fitFrame skips them.
        std::vector<bool> fitted(FrameBounds);
        for (std::size_t f = 0; f < Recipe.Data.Frames.size(); ++f)
            fitFrame(f, fitted);
        // An empty text means the sprite passed.
        const std::string fault = checkSprite(Recipe.Data);
        if (!fault.empty()) {
            return failFile(fault);
        }
        return true;
    }

    // Turns names into indices and settles final positions. It runs after the last line, so a
    // frame can place frames and modules that come further down.
    bool resolveItems()
    {
        for (const PendingItem& item : Items) {
            SpriteFModule& placed = Recipe.Data.Frames[item.Frame].FModules[item.Item];
            long x = item.X, y = item.Y;
            if (item.Child) {
                std::size_t index;
                if (!findFrame(item.Name, index))
                    return failAt(item.Line, "unknown frame " + inQuotes(item.Name));
                placed.Index = static_cast<std::uint16_t>(index);
            } else {
                const auto found = ModuleIndex.find(item.Name);
                if (found == ModuleIndex.end())
                    return failAt(item.Line, "unknown module " + inQuotes(item.Name));
                // Fits 16 bits, because parseModule stops at kMaxModules.
                placed.Index = static_cast<std::uint16_t>(found->second);
                if (item.Centred) {
                    const SpriteModule& module = Recipe.Data.Modules[found->second];
                    // A quarter turn swaps width and height. A 20 x 10 module centred on (0, 0)
                    // goes to (-10, -5), or to (-5, -10) when turned. Odd sizes round down: 15 / 2
                    // is 7.
                    const bool turned = placed.Flags & 0x04;
                    x -= (turned ? module.SizeY : module.SizeX) / 2;
                    y -= (turned ? module.SizeX : module.SizeY) / 2;
                }
            }
            // The sum can leave the range even if each part was fine: x 32000 with an offset of
            // 1000 gives 33000.
            if (x < -32768 || x > 32767 || y < -32768 || y > 32767)
                return failAt(item.Line, "the placed position lies beyond -32768 to 32767");
            placed.X = static_cast<std::int16_t>(x);
            placed.Y = static_cast<std::int16_t>(y);
        }
        return true;
    }

    bool resolveSteps()
    {
        for (const PendingStep& step : Steps) {
            std::size_t index;
            if (!findFrame(step.Frame, index))
                return failAt(step.Line, "unknown frame " + inQuotes(step.Frame));
            Recipe.Data.Anims[step.Anim].AFrames[step.Step].Frame = static_cast<std::uint16_t>(index);
        }
        // Can only be seen now, since steps may be added until another block opens.
        for (std::size_t a = 0; a < Recipe.Data.Anims.size(); ++a)
            if (Recipe.Data.Anims[a].AFrames.empty())
                return failAt(AnimLines[a], "an animation needs at least one step");
        return true;
    }

    // A frame by its name or its index.
    bool findFrame(const std::string& text, std::size_t& index) const
    {
        // A name wins over a number. The number is compared with the final frame count, so this
        // must not run before all lines are read.
        const auto found = FrameIndex.find(text);
        if (found != FrameIndex.end()) {
            index = found->second;
            return true;
        }
        char* end = nullptr;
        const long number = std::strtol(text.c_str(), &end, 10);
        // strtol alone would accept empty text as 0 and stop quietly in '3a', hence the first two
        // tests. A number too large for long comes back as the largest one and fails the last
        // test.
        if (text.empty() || *end != '\0' || number < 0 || static_cast<std::size_t>(number) >= Recipe.Data.Frames.size())
            return false;
        index = static_cast<std::size_t>(number);
        return true;
    }

    bool checkCycles()
    {
        // 0 is not visited, 1 is on the current path, 2 is finished and known to be free of
        // cycles.
        std::vector<int> state(Recipe.Data.Frames.size(), 0);
        for (std::size_t f = 0; f < state.size(); ++f)
            if (!visit(f, state))
                return false;
        return true;
    }

    // Depth first: a frame met again on its own path contains itself.
    bool visit(std::size_t frame, std::vector<int>& state)
    {
        if (state[frame] == 2)
            return true;
        // If frame 0 places frame 1 and frame 1 places frame 0, the visit to 1 finds 0 still
        // marked 1, and the error names the line in frame 1.
        state[frame] = 1;
        // Walks the pending items rather than the frame's own, because they hold the line and the
        // name for the message.
        for (const PendingItem& item : Items) {
            if (item.Frame != frame || !item.Child)
                continue;
            const std::size_t child = Recipe.Data.Frames[frame].FModules[item.Item].Index;
            if (state[child] == 1)
                return failAt(item.Line, "frame " + inQuotes(item.Name) + " would contain itself");
            if (!visit(child, state))
                return false;
        }
        // Set only after all children passed, so a frame shared by several parents is walked once
        // and is not mistaken for a cycle.
        state[frame] = 2;
        return true;
    }

    // Child frames first: a frame's box holds its children's boxes.
    void fitFrame(std::size_t frame, std::vector<bool>& fitted)
    {
        if (fitted[frame])
            return;
        // Marked before its children are done, which is sound because checkCycles has ruled out a
        // way back to this frame.
        fitted[frame] = true;
        for (const SpriteFModule& item : Recipe.Data.Frames[frame].FModules)
            if (item.Flags & 0x10)
                fitFrame(item.Index, fitted);
        fitFrameBox(Recipe.Data, frame);
    }

    SpriteRecipe& Recipe;
    Block Current = Block::None;

    std::string Design;
    int DesignLine = 0;
    long OffsetX = 0, OffsetY = 0;
    // Needed while parsing only: 'use' copies the shapes out, and the recipe keeps no pictures.
    std::map<std::string, std::vector<PlacedShape>> Pictures;
    // The list that shape and 'use' lines add to: an entry of Pictures or the last one of
    // ModuleArt. Null until the first picture or module line.
    std::vector<PlacedShape>* Drawing = nullptr;
    std::map<std::string, std::size_t> ModuleIndex, FrameIndex, AnimIndex;
    // ModuleLines and AnimLines hold line numbers for messages; FrameRects holds the number of
    // rectangles in each frame.
    std::vector<int> ModuleLines, FrameRects, AnimLines;
    std::vector<std::string> ModuleNames;
    std::vector<bool> FrameBounds;
    std::vector<PendingItem> Items;
    std::vector<PendingStep> Steps;
};

} // namespace

// Clears the recipe first, so nothing from an earlier read remains. If it returns false, the
// recipe may be half filled and should not be drawn or written.
bool parseSpriteRecipe(const std::string& text, const std::string& fileName, SpriteRecipe& recipe, std::string& error)
{
    recipe = SpriteRecipe();
    return RecipeParser(fileName, recipe).readAll(text, error);
}

// Needs a recipe that parseSpriteRecipe accepted, as it indexes the side tables without checks.
std::vector<RgbaImage> drawSpriteSheets(const SpriteRecipe& recipe)
{
    std::vector<RgbaImage> sheets;
    for (const SpriteImage& image : recipe.Data.Images) {
        RgbaImage sheet;
        sheet.Width = static_cast<std::uint32_t>(image.Width);
        sheet.Height = static_cast<std::uint32_t>(image.Height);
        // All zero is fully transparent, so pixels outside the modules' art stay empty. Widening
        // first keeps the product from overflowing 32 bits.
        sheet.Pixels.assign(std::size_t(sheet.Width) * sheet.Height * 4, 0);
        sheets.push_back(std::move(sheet));
    }
    for (std::size_t m = 0; m < recipe.Data.Modules.size(); ++m) {
        const int image = recipe.Data.Modules[m].Image;
        // Density belongs to the image, while rectangle and art belong to the module. Drawing
        // stays inside the rectangle, and rectangles on one image do not overlap, so the order of
        // modules makes no difference.
        drawShapes(sheets[image], recipe.ModulePixels[m], recipe.Densities[image], recipe.ModuleArt[m]);
    }
    return sheets;
}

} // namespace contentgen
