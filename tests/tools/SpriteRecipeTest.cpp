// Sprite recipes: each feature of the text lands in the sprite's tables,
// malformed recipes fail with their file and line, and the drawn sheets hold
// each module's picture where the module says, as the engine's PNG loader
// reads them back.

#include "contentgen/PngFile.h"
#include "contentgen/SpriteRecipe.h"
#include "contentgen/SpriteWriter.h"

#include "SpriteTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace contentgen;

namespace {

// The name given to the parser along with each text; the failing recipes below expect their errors
// to start with it.
const char* const kSpriteFile = "sprites/test.sprite";

// An image 64 x 32 pixels at 2 per unit, and module m0 of 4 x 4 units.
const std::string kSheet = "image a.png 64 32 density 2\n"
                           "module m0 0 0 4 4\n"
                           "  box 0 0 4 4 fill #ff0000\n";

// Parses a recipe that is meant to be good. EXPECT_TRUE is used because an ASSERT cannot stand in
// a function that returns a value, so a failed parse still returns whatever the recipe holds by
// then. Callers therefore look at the number of modules before they index the tables.
SpriteRecipe parsed(const std::string& text)
{
    SpriteRecipe recipe;
    std::string error;
    EXPECT_TRUE(parseSpriteRecipe(text, kSpriteFile, recipe, error)) << error << "\n" << text;
    return recipe;
}

// Most texts start with kSheet, which makes m0 module 0 and image 0 a.png, so a case's own modules
// count from 1. Each text is parsed afresh and its check sees the tables of that recipe alone.
TEST(SpriteRecipe, EachFeatureLandsInTheSpriteTables)
{
    struct Case
    {
        const char* feature;
        std::string text;
        // An ASSERT inside a check returns from that lambda alone, so the remaining cases still
        // run after it fails.
        std::function<void(const SpriteData&)> check;
    };
    const Case cases[] = {
        {"the design size is module 0's description; other modules keep their names",
         kSheet + "design 480 320\nmodule m1 4 0 2 2\n  circle 1 1 1 fill #00ff00\n",
         [](const SpriteData& s) {
             // The design line replaces the description m0 would have had, so module 0 cannot be
             // found by its recipe name in the finished tables.
             EXPECT_EQ(s.Modules[0].Desc, u"DIM_480_320");
             EXPECT_EQ(s.Modules[1].Desc, u"m1");
         }},
        {"a module's texture corners and size come from its units and the density",
         kSheet + "module m1 4 2 8 6\n  circle 4 3 2 fill #00ff00\n",
         [](const SpriteData& s) {
             // At density 2 the corner 4, 2 becomes pixel 8, 4, and the far corner (4 + 8, 2 + 6)
             // becomes pixel 24, 16. Texture corners are those pixels divided by the 64 x 32
             // sheet, while the sizes stay in units.
             const SpriteModule& m = s.Modules[1];
             EXPECT_FLOAT_EQ(m.UMin, 8.0f / 64);
             EXPECT_FLOAT_EQ(m.VMin, 4.0f / 32);
             EXPECT_FLOAT_EQ(m.UMax, 24.0f / 64);
             EXPECT_FLOAT_EQ(m.VMax, 16.0f / 32);
             EXPECT_EQ(m.SizeX, 8);
             EXPECT_EQ(m.SizeY, 6);
         }},
        {"modules are cut from the last image given",
         kSheet + "image b.png 16 16\nmodule m1 0 0 16 16\n  box 0 0 16 16 fill #00ff00\n",
         [](const SpriteData& s) {
             // The second image gives no density, and a module of 16 x 16 units still fits its 16
             // x 16 pixels. So the density falls back to 1; carrying over the 2 of a.png would put
             // the module outside the image.
             ASSERT_EQ(s.Images.size(), 2u);
             EXPECT_EQ(s.Images[1].Name, "b.png");
             EXPECT_EQ(s.Images[1].Width, 16);
             EXPECT_EQ(s.Modules[0].Image, 0);
             EXPECT_EQ(s.Modules[1].Image, 1);
         }},
        {"placed modules keep position and flags; centred takes half the placed size",
         kSheet + "module m1 4 0 8 6\n  box 0 0 8 6 fill #00ff00\n"
                  "frame 0 f\n  place m0 -3 5 flip-y\n  place m1 10 10 centred flip-x turn\n",
         [](const SpriteData& s) {
             const SpriteFrame& f = s.Frames[0];
             ASSERT_EQ(f.FModules.size(), 2u);
             EXPECT_EQ(f.FModules[0].Index, 0);
             EXPECT_EQ(f.FModules[0].X, -3);
             EXPECT_EQ(f.FModules[0].Y, 5);
             // Flip-x is 0x01, flip-y 0x02 and turn 0x04, so the 0x05 of the second item is flip-x
             // with turn.
             EXPECT_EQ(f.FModules[0].Flags, 0x02);
             // Turned, the 8 x 6 module covers 6 x 8.
             EXPECT_EQ(f.FModules[1].X, 7);
             // Half the turned size is taken off the given point: 10 - 6 / 2 = 7 across and 10 - 8
             // / 2 = 6 down. Halving the unturned size would swap the two results.
             EXPECT_EQ(f.FModules[1].Y, 6);
             EXPECT_EQ(f.FModules[1].Flags, 0x05);
         }},
        {"child frames by name or index, declared before or after",
         kSheet + "frame 0 outer\n  place frame inner 1 2\n  place frame 2 3 4 turn\n"
                  "frame 1 inner\n  place m0 0 0\nframe 2 other\n  place m0 1 1\n",
         [](const SpriteData& s) {
             const SpriteFrame& f = s.Frames[0];
             // Flag 0x10 marks a child, and Index then counts frames instead of modules; 0x14 is a
             // child that is also turned. Both children are declared below frame 0, so the
             // references can be settled only once the later frames are known.
             EXPECT_EQ(f.FModules[0].Index, 1);
             EXPECT_EQ(f.FModules[0].Flags, 0x10);
             EXPECT_EQ(f.FModules[1].Index, 2);
             EXPECT_EQ(f.FModules[1].Flags, 0x14);
             EXPECT_EQ(f.Desc, u"outer");
         }},
        {"collision is rectangle 0 and attack rectangle 1",
         kSheet + "frame 0 f\n  place m0 0 0\n  collision -1 -2 3 4\n  attack 5 6 7 8\n",
         [](const SpriteData& s) {
             ASSERT_EQ(s.Frames[0].Rects.size(), 2u);
             const SpriteRect& c = s.Frames[0].Rects[0];
             const SpriteRect& a = s.Frames[0].Rects[1];
             // The four numbers are edges in the order left, top, right, bottom, not a corner and
             // a size.
             EXPECT_EQ((std::vector<int>{c.Left, c.Top, c.Right, c.Bottom}), (std::vector<int>{-1, -2, 3, 4}));
             EXPECT_EQ((std::vector<int>{a.Left, a.Top, a.Right, a.Bottom}), (std::vector<int>{5, 6, 7, 8}));
         }},
        {"boxes fit what is placed, children included, unless bounds are given",
         kSheet + "frame 0 fitted\n  place m0 2 3\n  place frame 1 10 0\nframe 1 given\n  bounds -5 -6 7 8\n",
         [](const SpriteData& s) {
             // Module m0 at 2, 3 covers 2 to 6 across and 3 to 7 down. Frame 1 places nothing, so
             // its given bounds stand for it: moved by 10 they cover 5 to 17 across and -6 to 8
             // down. The union is 2 to 17 and -6 to 8, which needs the child's box although frame
             // 1 is declared later.
             const SpriteFrame& fitted = s.Frames[0];
             EXPECT_EQ((std::vector<int>{fitted.MinX, fitted.MaxX, fitted.MinY, fitted.MaxY}),
                       (std::vector<int>{2, 17, -6, 8}));
             const SpriteFrame& given = s.Frames[1];
             // The recipe gives bounds as left, top, right, bottom, but the frame keeps them as
             // pairs of minimum and maximum, so the middle two numbers change places here.
             EXPECT_EQ((std::vector<int>{given.MinX, given.MaxX, given.MinY, given.MaxY}),
                       (std::vector<int>{-5, 7, -6, 8}));
         }},
        {"an offset moves the placements, rectangles and bounds of the frames after it",
         kSheet + "frame 0 before\n  place m0 1 1\noffset 10 -20\nframe 1 after\n  place m0 1 1\n"
                  "  collision 0 0 1 1\n  bounds 0 0 4 4\nanim 0 a\n  step after 1 at 1 1\n",
         [](const SpriteData& s) {
             // Frame 0 stands above the offset line and keeps its place. In frame 1 the offset is
             // added to each coordinate: 1 + 10 = 11 and 1 - 20 = -19 for the module, 1 - 20 = -19
             // for the rectangle's bottom, and 4 - 20 = -16 for the lower bound.
             EXPECT_EQ(s.Frames[0].FModules[0].X, 1);
             EXPECT_EQ(s.Frames[1].FModules[0].X, 11);
             EXPECT_EQ(s.Frames[1].FModules[0].Y, -19);
             EXPECT_EQ(s.Frames[1].Rects[0].Left, 10);
             EXPECT_EQ(s.Frames[1].Rects[0].Bottom, -19);
             EXPECT_EQ(s.Frames[1].MinX, 10);
             EXPECT_EQ(s.Frames[1].MaxY, -16);
             EXPECT_EQ(s.Anims[0].AFrames[0].X, 1) << "animation steps are not frames";
         }},
        {"animation steps: frame by name or index, time, offset and flags",
         kSheet + "frame 0 a\n  place m0 0 0\nframe 1 b\n  place m0 1 0\n"
                  "anim 0 walk\n  step b 3\n  step 0 0 at -2 5 flip-x turn\nanim 1 stand\n  step a 65535\n",
         [](const SpriteData& s) {
             ASSERT_EQ(s.Anims.size(), 2u);
             EXPECT_EQ(s.Anims[0].Desc, u"walk");
             ASSERT_EQ(s.Anims[0].AFrames.size(), 2u);
             const SpriteAFrame& first = s.Anims[0].AFrames[0];
             const SpriteAFrame& second = s.Anims[0].AFrames[1];
             // In a step the frame comes first and the time second, so "step 0 0" is frame 0 with
             // time 0, and a time of 0 is accepted.
             EXPECT_EQ(first.Frame, 1);
             EXPECT_EQ(first.Time, 3);
             EXPECT_EQ(second.Frame, 0);
             EXPECT_EQ(second.Time, 0);
             EXPECT_EQ(second.X, -2);
             EXPECT_EQ(second.Y, 5);
             EXPECT_EQ(second.Flags, 0x05);
             // The largest time a step can have; 65536 is among the failing recipes below.
             EXPECT_EQ(s.Anims[1].AFrames[0].Time, 65535);
         }},
        {"comments, blank lines and colours beside them",
         "# a recipe\n\n" + kSheet + "module m1 4 0 2 2 # the second\n  circle 1 1 1 fill #0a0b0c # dark\n",
         [](const SpriteData& s) { EXPECT_EQ(s.Modules.size(), 2u); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.feature);
        const SpriteRecipe recipe = parsed(c.text);
        // An empty string from checkSprite means it found no fault, so each recipe must also give
        // a consistent sprite before its own check looks at details.
        EXPECT_EQ(checkSprite(recipe.Data), "");
        // After a failed parse the tables may be empty and the checks would index past their ends.
        // The failure itself has been recorded in parsed().
        if (!recipe.Data.Modules.empty())
            c.check(recipe.Data);
    }
}

// Each text holds one fault, and the error must both start with the right place and say the
// expected words. Lines count from 1, and a fault found late is still reported on the line that
// caused it: an animation without steps is named by its own line, not by the line where the next
// one starts.
TEST(SpriteRecipe, BadRecipesFailNamingTheFileAndLine)
{
    struct Case
    {
        const char* text;
        int line; // 0: a fault of the whole file
        // A part of the message, looked for anywhere in it, so the rest of the wording may change.
        const char* says;
    };
    const Case cases[] = {
        {"module m 0 0 2 2\n", 1, "before any 'image'"},
        {"image a.png 16 16\n", 0, "at least one module"},
        {"image a.png 16 16 density 2\nmodule m 6 0 4 4\n  box 0 0 1 1 fill #ffffff\n", 2,
         "outside image 'a.png' (8 x 8 units)"},
        {"image a.png 16 16\nmodule m 0 0 4 4\nmodule n 3 3 4 4\n", 3, "overlaps module 'm' of line 2"},
        {"image a.png 12 16\n", 1, "powers of two"},
        {"image a.bmp 16 16\n", 1, "ending in .png"},
        {"image a.png 16 16\nimage a.png 16 16\n", 2, "given twice"},
        {"image a.png 16 16\nmodule m 0 0 4 4\nmodule m 4 0 4 4\n", 3, "given twice"},
        {"image a.png 16 16\nmodule m 0 0 4 four\n", 2, "a module height should be a whole number, not 'four'"},
        {"image a.png 16 16\nmodule m 0 0 4\n", 2, "'module' needs a module height"},
        {"image a.png 16 16\nmodule m 0 0 4 4\nframe 0 f\n  place frame g 0 0\n", 4, "unknown frame 'g'"},
        {"image a.png 16 16\nmodule m 0 0 4 4\nframe 0 f\n  place n 0 0\n", 4, "unknown module 'n'"},
        {"image a.png 16 16\nmodule m 0 0 4 4\nframe 0 f\nanim 0 a\n  step 1 2\n", 5, "unknown frame '1'"},
        {"image a.png 16 16\nmodule m 0 0 4 4\nframe 1 f\n", 3, "frame 1 comes where frame 0 is next"},
        {"image a.png 16 16\nmodule m 0 0 4 4\nframe 0 f\nframe 1 f\n", 4, "given twice"},
        {"image a.png 16 16\nmodule m 0 0 4 4\nframe 0 12\n", 3, "not only digits"},
        {"image a.png 16 16\nmodule m 0 0 4 4\nframe 0 a\n  place frame b 0 0\nframe 1 b\n  place frame a 0 0\n", 6,
         "would contain itself"},
        {"image a.png 16 16\nmodule m 0 0 4 4\nframe 0 a\n  attack 0 0 1 1\n", 4, "needs the collision rectangle"},
        {"image a.png 16 16\nmodule m 0 0 4 4\nframe 0 a\n  collision 2 0 1 1\n", 4, "left <= right"},
        {"image a.png 16 16\nmodule m 0 0 4 4\nframe 0 a\nanim 0 idle\nanim 1 walk\n  step a 1\n", 4,
         "at least one step"},
        {"image a.png 16 16\nmodule m 0 0 4 4\nframe 0 a\nanim 0 idle\n  step a 65536\n", 5, "outside 0 to 65535"},
        {"image a.png 16 16\nmodule m 0 0 4 4\n  place m 0 0\n", 3, "belongs in a frame"},
        {"image a.png 16 16\ncircle 1 1 1 fill #ffffff\n", 2, "belongs in a picture or a module"},
        {"image a.png 16 16\nmodule m 0 0 4 4\n  blob 1 1\n", 3, "unknown word 'blob'"},
        {"image a.png 16 16\nmodule m 0 0 4 4\n  circle 1 1 1 fill #12345\n", 3, "not a colour"},
        {"image a.png 16 16\nmodule m 0 0 4 4\n  circle 1 1 1\n", 3, "draws nothing"},
        {"image a.png 16 16\nmodule m 0 0 4 4\n  circle 1 1 0 fill #ffffff\n", 3, "above 0"},
        {"image a.png 16 16\nmodule m 0 0 4 4\n  circle 1 1 1 round 2 fill #ffffff\n", 3, "not an option of circle"},
        {"image a.png 16 16\nmodule m 0 0 4 4\n  wedge 0 0 3 2 0 90 fill #ffffff\n", 3, "inner radius < outer"},
        {"image a.png 16 16\nmodule m 0 0 4 4\n  polygon 0 0 1 1 fill #ffffff\n", 3, "at least 3"},
        {"image a.png 16 16\nmodule m 0 0 4 4\n  text \"Go\" 2 2 3 fill #ffffff\n", 3, "no 'o'"},
        {"image a.png 16 16\nmodule m 0 0 4 4\n  text \"\xC3\x9F\" 2 2 3 fill #ffffff\n", 3, "no U+00DF"},
        {"image a.png 16 16\nmodule m 0 0 4 4\n  text \"\xC3\" 2 2 3 fill #ffffff\n", 3, "not UTF-8"},
        {"image a.png 16 16\nmodule m 0 0 4 4\n  text \"GO 2 2 3 fill #ffffff\n", 3, "closing quote"},
        {"image a.png 16 16\nmodule m 0 0 4 4\n  use arrow\n", 3, "not 'arrow'"},
        {"image a.png 16 16\npicture p\n  use p\n", 3, "cannot use itself"},
        {"image a.png 16 16\npicture p\n  circle 0 0 1 fill #ffffff\nmodule m 0 0 4 4\n  use p at pad nose\n", 5,
         "a control of the pad: stick, jump"},
        {"image a.png 16 16\npicture p\n  circle 0 0 1 fill #ffffff\nmodule m 0 0 4 4\n  use p at pad\n", 5,
         "a control of the pad"},
        {"image a.png 16 16\nmodule m 0 0 4 4\n  circle 1 1 1e6 fill #ffffff\n", 3, "beyond +-100000"},
        {"image a.png 16 16\npicture p\n  circle 0 0 1 fill #ffffff\nmodule m 0 0 4 4\n  use p scale 0\n", 5,
         "from 0.01 to 100"},
        {"design 480 320\ndesign 480 320\n", 2, "given on line 1"},
        {"writes a.png\n", 1, "ending in .bsprite"},
        {"writes ../a.bsprite\n", 1, "ending in .bsprite"},
        {"writes a.bsprite\nwrites b.bsprite\n", 2, "named already"},
        {"image a.png 16 16\nmodule m 0 0 4 4\nframe 0 f\n  place m 0 0 sideways\n", 4, "not flip-x, flip-y or turn"},
    };
    for (const Case& c : cases) {
        SpriteRecipe recipe;
        std::string error;
        EXPECT_FALSE(parseSpriteRecipe(c.text, kSpriteFile, recipe, error)) << c.text;
        const std::string where = std::string(kSpriteFile) + (c.line ? ":" + std::to_string(c.line) + ": " : ": ");
        // Searching backwards from position 0 can match at the very start or not at all, so a
        // result of 0 means the error begins with the place.
        EXPECT_EQ(error.rfind(where, 0), 0u) << "error \"" << error << "\" should start with " << where;
        EXPECT_NE(error.find(c.says), std::string::npos) << "error \"" << error << "\" should say " << c.says;
    }
}

// The colour of the sheet pixel under a unit position of a module.
struct Probe
{
    float x, y;
    int r, g, b, a;
};

// Compares single pixels of a drawn sheet with the wanted colours. The module's corner is in sheet
// pixels while the probes are in units from that corner, so only the probes are multiplied by the
// density. Positions are not checked against the sheet, so a probe must lie inside the module.
void expectProbes(const RgbaImage& sheet, const PixelRect& module, int density, const std::vector<Probe>& probes)
{
    for (const Probe& p : probes) {
        // The cast drops the fraction: at density 2, a probe at 8, 3.7 in a module whose corner is
        // pixel 16, 16 reads pixel 16 + 16 = 32 across and 16 + 7 = 23 down.
        const int px = module.X + static_cast<int>(p.x * density), py = module.Y + static_cast<int>(p.y * density);
        const std::uint8_t* pixel = &sheet.Pixels[(std::size_t(py) * sheet.Width + px) * 4];
        const int want[4] = {p.r, p.g, p.b, p.a};
        // The margin is needed because a pixel shows a small area, not the exact point. In the
        // vertical gradient the probe at height 8 reads a pixel centred at 8.25, where the grey is
        // about 131 and not 128.
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(pixel[c], want[c], 12) << "channel " << c << " at unit (" << p.x << ", " << p.y << ")";
    }
}

// Draws each shape into module m and probes points inside it, beside it and near its edges, so a
// shape that is moved, turned the wrong way or given the wrong size misses at least one colour.
// Pixels nobody drew on must have alpha 0.
TEST(SpriteRecipe, ShapesDrawWhereAndHowTheRecipeSays)
{
    struct Case
    {
        const char* what;
        std::string drawing; // inside a 16 x 16 unit module
        std::vector<Probe> probes;
    };
    // The probes sit where a near miss would show. The outline of the circle with radius 5 lies
    // wholly outside it, from 5 to 7: the point at 3.7 is 4.3 from the centre and must still be
    // green. The radial colours are taken at the pixel's centre: 8.25, 4.25 is 3.76 from the
    // middle, 0.47 of the radius, which leaves red at 135. Bar turned clockwise points right and
    // covers 8 to 14 across and 8 to 9 down, so 13, 8.5 is white.
    const Case cases[] = {
        {"a filled circle with an outline around it",
         "circle 8 8 5 fill #00ff00 outline #000000 2\n",
         {{8, 8, 0, 255, 0, 255},
          {8, 3.7f, 0, 255, 0, 255},
          {8, 2, 0, 0, 0, 255},
          {1, 1, 0, 0, 0, 0},
          {15.5f, 8, 0, 0, 0, 0}}},
        {"a vertical gradient runs from top to bottom",
         "box 0 0 16 16 fill vertical #000000 #ffffff\n",
         {{8, 0.1f, 0, 0, 0, 255}, {8, 8, 128, 128, 128, 255}, {8, 15.9f, 255, 255, 255, 255}}},
        {"a radial gradient runs from the centre to the edge",
         "circle 8 8 8 fill radial #ff0000 #0000ff\n",
         {{8.2f, 8.2f, 244, 0, 11, 255}, {8, 4, 135, 0, 120, 255}}},
        {"a translucent fill keeps its alpha over nothing",
         "box 2 2 12 12 fill #ffffff80\n",
         {{8, 8, 255, 255, 255, 128}, {1, 1, 0, 0, 0, 0}}},
        {"later shapes cover earlier ones",
         "box 0 0 16 16 fill #ff0000\nbox 4 4 8 8 round 2 fill #0000ff\n",
         {{2, 2, 255, 0, 0, 255}, {8, 8, 0, 0, 255, 255}, {4.2f, 4.2f, 255, 0, 0, 255}}},
        {"a polygon, even-odd inside",
         "polygon 2 14 8 2 14 14 fill #ffff00\n",
         {{8, 10, 255, 255, 0, 255}, {3, 3, 0, 0, 0, 0}}},
        {"a wedge between its radii and angles (clockwise from the right)",
         "wedge 8 8 3 7 -45 45 fill #ffffff\n",
         {{13, 8, 255, 255, 255, 255}, {9, 8, 0, 0, 0, 0}, {3, 8, 0, 0, 0, 0}, {8, 13, 0, 0, 0, 0}}},
        {"a thick line with round ends",
         "line 2 8 14 8 weight 4 fill #ff00ff\n",
         {{8, 7, 255, 0, 255, 255}, {8, 4, 0, 0, 0, 0}, {1, 8, 255, 0, 255, 255}}},
        {"a text label in strokes",
         "text \"I\" 8 8 12 weight 2 fill #ffffff\n",
         {{8, 8, 255, 255, 255, 255}, {4, 8, 0, 0, 0, 0}, {12, 8, 0, 0, 0, 0}}},
        {"an accented capital: the letter, and its accent above the letter's height",
         "text \"\xC3\x8C\" 8 9 8 weight 1.5 fill #ffffff\n",
         {{8, 9, 255, 255, 255, 255}, {7.7f, 2.7f, 255, 255, 255, 255}, {12, 2.7f, 0, 0, 0, 0}}},
        {"a picture used turned a quarter clockwise and moved",
         "use bar at 8 8 rotate 90\n",
         {{13, 8.5f, 255, 255, 255, 255}, {3, 8.5f, 0, 0, 0, 0}, {8.5f, 3, 0, 0, 0, 0}}},
        {"a picture used scaled",
         "use bar at 8 8 scale 0.5\n",
         {{8.2f, 6, 255, 255, 255, 255}, {8.2f, 3, 0, 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The picture "bar" points up from its origin: 1 wide, 6 long.
        const std::string text = "picture bar\n  box 0 -6 1 6 fill #ffffff\n"
                                 "image a.png 64 64 density 2\nmodule spare 0 0 2 2\n  box 0 0 2 2 fill #000000\n"
                                 "module m 8 8 16 16\n"
                                 + c.drawing;
        // The drawing ends the text, so its lines belong to module m. The spare module before it
        // makes m number 1, and m starts at unit 8, 8, so a drawing that ignored the module's
        // corner would miss the probes.
        const SpriteRecipe recipe = parsed(text);
        // Without module m there is no rectangle to probe; parsed() has already reported the
        // failure.
        if (recipe.Data.Modules.size() < 2)
            continue;
        const std::vector<RgbaImage> sheets = drawSpriteSheets(recipe);
        // The recipe has one image, so sheet 0 holds both modules. The 2 must stay equal to the
        // density in the recipe text above.
        expectProbes(sheets[0], recipe.ModulePixels[1], 2, c.probes);
    }
}

// Takes a sheet through drawing, PNG encoding and decoding, then finds the modules by the texture
// corners in the sprite data, as a user of the sprite would. Sheet, corners and pixels must agree
// for the picture to be found.
TEST(SpriteRecipe, TheSheetReadsBackWithEachPictureInsideItsModule)
{
    const std::string text = "image s.png 32 16 density 2\n"
                             "module a 0 0 8 8\n  box 0 0 8 8 fill #ff0000\n"
                             "module b 10 0 6 6\n  circle 3 3 2 fill #00ff00 outline #000000 0.5\n";
    const SpriteRecipe recipe = parsed(text);
    ASSERT_EQ(recipe.Data.Modules.size(), 2u);
    std::string error;
    const std::vector<std::uint8_t> png = encodePng(drawSpriteSheets(recipe)[0], &error);
    // The encoder answers a failure with no bytes, and there would be nothing to decode below.
    ASSERT_FALSE(png.empty()) << error;
    const RgbaImage sheet = test::decodePng(png);
    // The lookups below turn texture corners into pixels with the decoded size, so a wrong size
    // must stop the test here.
    ASSERT_EQ(sheet.Width, 32u);
    ASSERT_EQ(sheet.Height, 16u);

    auto pixel = [&](std::uint32_t x, std::uint32_t y) {
        return &sheet.Pixels[(std::size_t(y) * sheet.Width + x) * 4];
    };
    // The far edges are left out, so neighbouring modules never claim the same pixel. Module b
    // starts at unit 10, which is pixel 20 of 32, and owns columns 20 to 31 and rows 0 to 11.
    auto inModule = [&](const SpriteModule& m, std::uint32_t x, std::uint32_t y) {
        return x >= m.UMin * sheet.Width && x < m.UMax * sheet.Width && y >= m.VMin * sheet.Height
            && y < m.VMax * sheet.Height;
    };
    const SpriteModule& a = recipe.Data.Modules[0];
    const SpriteModule& b = recipe.Data.Modules[1];
    for (std::uint32_t y = 0; y < sheet.Height; ++y) {
        for (std::uint32_t x = 0; x < sheet.Width; ++x) {
            const std::uint8_t* p = pixel(x, y);
            // The box fills module a to its edges, so there are no half-covered pixels and the
            // colours must match exactly, right up to the border.
            if (inModule(a, x, y)) {
                EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), (std::vector<int>{255, 0, 0, 255}))
                    << x << "," << y;
            } else if (!inModule(b, x, y)) {
                // Covers the gap in columns 16 to 19 and the strip below b in rows 12 to 15.
                // Pixels inside b are left to the checks after the loop.
                EXPECT_EQ(p[3], 0) << "nothing is drawn outside the modules, at " << x << "," << y;
            }
        }
    }
    // Module b's centre is green, its corners clear, its rim dark.
    const auto bx = static_cast<std::uint32_t>(b.UMin * sheet.Width);
    // The corner of b is pixel 20, 0. At density 2 the circle's centre 3, 3 lies 6 pixels in from
    // it on both axes.
    const auto by = static_cast<std::uint32_t>(b.VMin * sheet.Height);
    EXPECT_EQ((std::vector<int>{pixel(bx + 6, by + 6)[0], pixel(bx + 6, by + 6)[1], pixel(bx + 6, by + 6)[3]}),
              (std::vector<int>{0, 255, 255}));
    // Module b is 12 pixels wide and high, so offsets 0 and 11 are its first and last pixels.
    EXPECT_EQ(pixel(bx, by)[3], 0);
    EXPECT_EQ(pixel(bx + 11, by + 11)[3], 0);
    // The circle's top is at unit 3 - 2 = 1 and its outline reaches up to 0.5, which is pixel row
    // 1. The ring curves across that pixel and may not fill it, so the test asks for a dark,
    // mostly solid colour and not an exact one.
    EXPECT_LT(pixel(bx + 6, by + 1)[1], 128) << "the outline above the circle";
    // A clear pixel can have a low green too, so the alpha must show that something was drawn
    // here.
    EXPECT_GT(pixel(bx + 6, by + 1)[3], 128);
}

} // namespace
