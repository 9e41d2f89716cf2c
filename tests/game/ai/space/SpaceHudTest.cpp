// The space race's HUD painted onto the recording driver: the progress bar
// turned a quarter with the rival's and the heroes' markers, the bubble and
// shield counters in the space-numbers font, and when it shows nothing.

#include "ai/framework/CActor.h"
#include "ai/framework/CSpaceHUDObject.h"
#include "ai/framework/ISpaceRacer.h"
#include "ai/framework/TQMessageTag.h"
#include "common/base/SafeDelete.h"
#include "common/text/FontManager.h"

#include "game/ai/framework/ActorTestSupport.h"
#include "game/ai/space/SpaceTestSupport.h"
#include "game/common/draw2d/SpritePaintFixtures.h"
#include "game/common/text/FontFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using test::FINISH;
using test::PaintedQuad;

// Frame k of the HUD's sprite shows module k, in texture column k.
const int COLUMNS = 128;
// The highest frame a case names is 108, so 109 frames are needed for the shield's frame to exist.
// The count must stay at or below COLUMNS, or a frame's texture column would run past the right
// edge.
const int FRAME_COUNT = 109;
// Stands for both counter icons, since all the animations of the sprite show this one frame.
const int ICON_FRAME = 5;
const int RULER_W = 20, RULER_H = 150, RIVAL_W = 40, RIVAL_H = 30, HERO_W = 36, HERO_H = 28;
const int BONUS_W = 80, BONUS_H = 60, SHIELD_W = 88, SHIELD_H = 70, ICON_W = 40, ICON_H = 20;

// Builds one module and one frame per k, so a painted quad can be traced back to its frame by
// texture column alone. Frames the tests measure get their own sizes; the rest are 4 by 4.
contentgen::SpriteData hudSprite()
{
    contentgen::SpriteData s;
    s.Images = {{"space.png", 64, 64}};
    for (int k = 0; k < FRAME_COUNT; ++k) {
        int w = 4, h = 4;
        switch (k) {
        case 0: w = RULER_W; h = RULER_H; break;
        case 1: w = RIVAL_W; h = RIVAL_H; break;
        case 2: case 4: w = HERO_W; h = HERO_H; break;
        case 3: w = BONUS_W; h = BONUS_H; break;
        case ICON_FRAME: w = ICON_W; h = ICON_H; break;
        case 108: w = SHIELD_W; h = SHIELD_H; break;
        default: break;
        }
        contentgen::SpriteModule module = test::spriteModule(0, static_cast<std::int16_t>(w), static_cast<std::int16_t>(h));
        // k / 128 is exact in a float, and column() turns it back: frame 5 starts at 0.0390625,
        // and times 128 that is 5 again.
        module.UMin = static_cast<float>(k) / COLUMNS;
        module.UMax = static_cast<float>(k + 1) / COLUMNS;
        s.Modules.push_back(module);
        contentgen::SpriteFrame frame;
        frame.FModules = {{static_cast<std::uint16_t>(k), 0, 0, 0}};
        s.Frames.push_back(frame);
        // Must follow the push, because it is given the index of the frame just added.
        contentgen::fitFrameBox(s, k);
    }
    contentgen::SpriteAnim icon;
    icon.AFrames = {{ICON_FRAME, 4, 0, 0, 0}};
    // Fills 26 animation slots with the same icon, so whichever of them the HUD picks for an icon
    // paints ICON_FRAME.
    s.Anims.assign(26, icon);
    return s;
}

// A rocket or the rival as the HUD reads it.
class Racer : public CActor, public ISpaceRacer
{
public:
    explicit Racer(TQ_MESSAGE_TAG tag) { m_type = tag; }
    float GetRaceDistance() const override { return Distance; }
    bool HasArrivedAtFinish() const override { return Arrived; }
    float Distance = 0.0f;
    bool Arrived = false;
};

// Answers the HUD's questions about the race from public fields a test can change between draws.
// It holds plain pointers; the fixture's Owned list keeps the racers alive.
class RaceLevel : public test::FakeLevel
{
public:
    LEVEL_TYPE GetLevelType() const override { return Type; }
    // The player count follows Heroes, so adding a second hero is all it takes to make a race of
    // two.
    int GetMainPlayerCount() const override { return static_cast<int>(Heroes.size()); }
    CActor* GetMainPlayer(int i) const override
    {
        // The range is checked before the cast, as -1 would turn into a huge index. An index out
        // of range gives null.
        return i >= 0 && i < GetMainPlayerCount() ? Heroes[static_cast<size_t>(i)] : nullptr;
    }
    ISpaceRacer* GetSpaceRival() const override { return Rival; }

    LEVEL_TYPE Type = LEVEL_TYPE_SPACE_RACE;
    std::vector<CActor*> Heroes;
    ISpaceRacer* Rival = nullptr;
};

class SpaceHudDrawing : public test::SpritePaintTest
{
protected:
    // The sprite and font files are put in place, and the level made current, before the HUD is
    // created and loaded.
    void SetUp() override
    {
        SpritePaintTest::SetUp();
        loadSprite(hudSprite(), CSpaceHUDObject::SPRITE_FILE);
        // A glyph's place in this list is also its texture column, which textOf() relies on to get
        // the character back. Only the digits and the x of the counters are present.
        Glyphs = {{L'0', 10, 16}, {L'1', 10, 16}, {L'2', 10, 16}, {L'3', 10, 16}, {L'4', 10, 16}, {L'5', 10, 16},
                  {L'6', 10, 16}, {L'7', 10, 16}, {L'8', 10, 16}, {L'9', 10, 16}, {L'x', 12, 14}};
        const test::Bytes font = test::spriteBytes(test::glyphSprite(Glyphs, "space_numbers.png"));
        Dir.write("data/2d/space_numbers.bsprite", std::string(font.begin(), font.end()));
        // The pointer is kept because it is what tells font quads from the HUD's own quads.
        FontTexture = addTexture("data/2d/space_numbers.png");
        IActorLevel::SetCurrent(&Level);
        Hud.reset(new CSpaceHUDObject());
        ASSERT_TRUE(Hud->Load(CSpaceHUDObject::SPRITE_FILE, true));
        ASSERT_TRUE(Hud->Init());
        // A global that adding track objects changes, so each test here starts from a known
        // finish.
        HUD_WHOLE_DISTANCE = -37000.0f;
    }

    // The HUD goes first, while the level is still current and the racers still exist. The font
    // manager is a singleton and is deleted so that no font loaded from this test's directory
    // carries over into the next one.
    void TearDown() override
    {
        Hud.reset();
        IActorLevel::SetCurrent(nullptr);
        SAFE_DELETE(FontManager::Instance());
        SpritePaintTest::TearDown();
    }

    // The level gets a plain pointer to a racer held by unique_ptr. Growing Owned moves the smart
    // pointers and not the racers, so earlier pointers stay valid. The first call makes player 0,
    // the second player 1.
    Racer* hero()
    {
        Owned.emplace_back(new Racer(TQ_MESSAGE_TAG_WORM));
        Level.Heroes.push_back(Owned.back().get());
        return Owned.back().get();
    }

    Racer* rival()
    {
        Owned.emplace_back(new Racer(TQ_MESSAGE_TAG_SPACE_MINDROOK));
        Level.Rival = Owned.back().get();
        return Owned.back().get();
    }

    // Paints the HUD once and returns its quads in paint order. Draw() also writes the progress
    // and the capped bubble count back to the HUD, so tests read those fields after calling this.
    std::vector<PaintedQuad> draw()
    {
        return quadsOf([this] { Hud->Draw(); });
    }

    // The quads of a frame of the HUD's sprite (loaded without textures).
    std::vector<PaintedQuad> framesOf(const std::vector<PaintedQuad>& quads, int frame) const
    {
        // Font quads are left out first, because their columns are counted on another scale and
        // could give the same number as a HUD frame.
        std::vector<PaintedQuad> found;
        for (const PaintedQuad& quad : quads)
            if (quad.texture != FontTexture && column(quad, COLUMNS) == frame)
                found.push_back(quad);
        return found;
    }

    // The text drawn in the space-numbers font, in order.
    std::wstring textOf(const std::vector<PaintedQuad>& quads) const
    {
        std::wstring text;
        for (const PaintedQuad& quad : quads)
            if (quad.texture == FontTexture)
                text += Glyphs[static_cast<size_t>(column(quad, test::FONT_TEXTURE_COLUMNS))].ch;
        return text;
    }

    // Takes the smallest u of the four corners, as a turned or mirrored quad need not have its
    // left texture edge at corner 0. Rounding absorbs float error that truncation would turn into
    // the column before.
    static int column(const PaintedQuad& quad, int columns)
    {
        const float u = std::min({quad.v[0].TCoords.X, quad.v[1].TCoords.X, quad.v[2].TCoords.X, quad.v[3].TCoords.X});
        return static_cast<int>(std::lround(u * static_cast<float>(columns)));
    }

    RaceLevel Level;
    std::unique_ptr<CSpaceHUDObject> Hud;
    std::vector<std::unique_ptr<Racer>> Owned;
    std::vector<test::Glyph> Glyphs;
    vuz::video::ITexture* FontTexture = nullptr;
};

TEST_F(SpaceHudDrawing, OneHerosBarLiesBesideTheRivalsColumnTurnedAQuarter)
{
    hero();
    rival();
    const std::vector<PaintedQuad> quads = draw();
    // Upright the ruler stands at x 116 + w1 + 5 from y 74 + h1; turned about
    // that corner it lies to its left.
    const float rulerX = 116 + RIVAL_W + 5, top = 74 + RIVAL_H;
    // With these sizes rulerX is 116 + 40 + 5 = 161 and top is 74 + 30 = 104.
    const std::vector<PaintedQuad> ruler = framesOf(quads, 0);
    ASSERT_EQ(ruler.size(), 1u);
    EXPECT_NEAR(ruler[0].right(), rulerX, 0.01f);
    // The quarter turn makes the ruler's height its length on screen: the bar runs from x 11 to
    // 161, and from y 104 to 124.
    EXPECT_NEAR(ruler[0].left(), rulerX - RULER_H, 0.01f);
    EXPECT_NEAR(ruler[0].top(), top, 0.01f);
    EXPECT_NEAR(ruler[0].bottom(), top + RULER_W, 0.01f);
    // At the start both markers sit at the bar's start: their lower edge on
    // its lower end, turned to its left end; the rival above, the hero below.
    const std::vector<PaintedQuad> rivalMarker = framesOf(quads, 1);
    const std::vector<PaintedQuad> heroMarker = framesOf(quads, 2);
    ASSERT_EQ(rivalMarker.size(), 1u);
    ASSERT_EQ(heroMarker.size(), 1u);
    EXPECT_NEAR(rivalMarker[0].left(), rulerX - RULER_H, 0.01f);
    // Both markers keep a gap of 5 from the bar: the rival's ends at y 99, the hero's begins at
    // 129.
    EXPECT_NEAR(rivalMarker[0].bottom(), top - 5, 0.01f);
    EXPECT_NEAR(heroMarker[0].left(), rulerX - RULER_H, 0.01f);
    EXPECT_NEAR(heroMarker[0].top(), top + RULER_W + 5, 0.01f);
    EXPECT_TRUE(framesOf(quads, 4).empty()) << "no second hero";
    // The bubble icon at half size at x 329 - 8.
    const std::vector<PaintedQuad> icons = framesOf(quads, ICON_FRAME);
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_NEAR(icons[0].left(), 321.0f, 0.01f);
    EXPECT_NEAR(icons[0].right() - icons[0].left(), ICON_W * 0.5f, 0.01f);
    EXPECT_NEAR(icons[0].top(), 104.0f, 0.01f);
}

// Progress is the bar's length times distance over FINISH, held at 150 once the finish is reached.
// Half the way gives 75, and twice the way still gives 150.
TEST_F(SpaceHudDrawing, MarkersClimbToTheBarsEndAtTheFinishAndStayThere)
{
    Racer* rocket = hero();
    Racer* rook = rival();
    const struct
    {
        float distance;
        float progress;
    } cases[] = {{0.0f, 0.0f}, {FINISH / 2, RULER_H / 2.0f}, {FINISH, RULER_H}, {FINISH * 2, RULER_H},
                 {1000.0f, RULER_H * 1000.0f / FINISH}};
    for (const auto& c : cases) {
        rocket->Distance = c.distance;
        // The rival runs at half the hero's distance, so mixing up the two would show. In the case
        // of FINISH * 2 it stands exactly at the finish.
        rook->Distance = c.distance / 2;
        const std::vector<PaintedQuad> quads = draw();
        EXPECT_FLOAT_EQ(Hud->m_heroProgress[0], c.progress) << c.distance;
        EXPECT_FLOAT_EQ(Hud->m_rivalProgress, std::min<float>(RULER_H, RULER_H * c.distance / 2 / FINISH));
        const std::vector<PaintedQuad> marker = framesOf(quads, 2);
        ASSERT_EQ(marker.size(), 1u);
        // The marker's left edge starts at x 11 and moves right by the progress: 86 half way, 161
        // at the finish.
        EXPECT_NEAR(marker[0].left(), 116 + RIVAL_W + 5 - RULER_H + c.progress, 0.01f) << c.distance;
    }
}

// Each count is shown as at most 99. The bubble text is painted before the shield text, so 3 and 2
// read x3x2, and a shield count of zero adds neither text nor icon.
TEST_F(SpaceHudDrawing, CountersShowEvenZeroBubblesButNoShieldUntilOneIsHeld)
{
    hero();
    const struct
    {
        int bubbles, shields;
        std::wstring text;
        int bubblesAfter;
        size_t shieldIcons;
    } cases[] = {{0, 0, L"x0", 0, 0}, {7, 0, L"x7", 7, 0}, {120, 0, L"x99", 99, 0}, {3, 2, L"x3x2", 3, 1},
                 {0, 150, L"x0x99", 0, 1}};
    for (const auto& c : cases) {
        // Both counts are set anew for each case, because drawing may have changed the bubble
        // count: 120 comes back as 99.
        Hud->m_bonusCount[0] = c.bubbles;
        Hud->m_shieldCount[0] = c.shields;
        const std::vector<PaintedQuad> quads = draw();
        EXPECT_EQ(textOf(quads), c.text) << c.bubbles << " " << c.shields;
        EXPECT_EQ(Hud->m_bonusCount[0], c.bubblesAfter) << "stored back";
        // The shield icon shares the icon frame with the bubble icon.
        EXPECT_EQ(framesOf(quads, ICON_FRAME).size(), 1 + c.shieldIcons) << c.shields;
    }
}

TEST_F(SpaceHudDrawing, NothingOnceEveryHeroHasArrivedOrOutsideARace)
{
    Racer* first = hero();
    Racer* second = hero();
    rival();
    first->Arrived = true;
    EXPECT_FALSE(draw().empty()) << "one hero still racing";
    const std::vector<PaintedQuad> both = draw();
    EXPECT_EQ(framesOf(both, 4).size(), 1u) << "the second hero's marker";
    second->Arrived = true;
    EXPECT_TRUE(draw().empty());
    // The icons still animate.
    const float before = Hud->m_pBonusIcon->m_animTime;
    // Update() moves the icon's animation on even in a state where Draw() paints nothing.
    Hud->Update(50.0f);
    EXPECT_GT(Hud->m_pBonusIcon->m_animTime, before);

    // Puts one hero back in the race, so that the level type alone can be the reason for the empty
    // picture.
    second->Arrived = false;
    Level.Type = LEVEL_TYPE_NONE;
    EXPECT_TRUE(draw().empty());
}

// The level's rival is null here. The bar is still drawn, and the rival's progress stays at zero.
TEST_F(SpaceHudDrawing, ALevelWithoutARivalShowsNoRivalMarker)
{
    hero();
    const std::vector<PaintedQuad> quads = draw();
    EXPECT_TRUE(framesOf(quads, 1).empty());
    EXPECT_EQ(framesOf(quads, 0).size(), 1u);
    EXPECT_EQ(Hud->m_rivalProgress, 0.0f);
}

} // namespace
