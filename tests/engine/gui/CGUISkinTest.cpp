/*
 * Pins down, rectangle by rectangle, what a CGUISkin asks of the video driver, and what it stores
 * and answers as a table of colours, sizes, texts, icons and fonts. Each test builds skins through
 * the fixture, which ties them to one recording driver, and then compares the recorded calls in
 * order with hand-computed fills. Painting order is part of the expectation, because later fills
 * cover earlier ones and leave only thin edges showing. Calls pile up on the shared driver until
 * they are cleared, so a test that draws several times must check or clear between draws. Fonts
 * and sprite banks are checked through their reference counts.
 */
#include "engine/gui/FakeFont.h"
#include "engine/gui/RecordingSpriteBank.h"
#include "engine/video/RecordingVideoDriver.h"

#include "gui/CGUISkin.h"
#include "io/CAttributes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vuz;
using namespace vuz::gui;

namespace {

typedef core::rect<s32> Rect;

video::SColor argb(u32 value)
{
    return video::SColor::fromA8R8G8B8(value);
}

using test::RecordingSpriteBank;

// One driver rectangle as the skin should ask for it: flat, or a gradient
// given by corner.
struct Fill
{
    Rect dest;
    u32 upperLeft, upperRight, lowerLeft, lowerRight;
    // Compared separately from the corners, so a gradient whose corners are all equal still
    // differs from a flat fill.
    bool gradient;
};

// Repeats the colour in all four corners, which lets expectFills compare flat fills and gradients
// with the same code.
Fill flat(const Rect& r, u32 color)
{
    return {r, color, color, color, color, false};
}

Fill vertical(const Rect& r, u32 upper, u32 lower)
{
    return {r, upper, upper, lower, lower, true};
}

// The corners are stored upper left, upper right, lower left, lower right, so left and right
// alternate here, while vertical pairs them.
Fill horizontal(const Rect& r, u32 left, u32 right)
{
    return {r, left, right, left, right, true};
}

class GuiSkin : public ::testing::Test
{
protected:
    GuiSkin() : driver(new test::RecordingVideoDriver()) {}
    ~GuiSkin() override
    {
        // The fixture owns one reference to every skin from make, so tests must not drop those
        // themselves. Skins go before the driver they were built with.
        for (CGUISkin* skin : skins)
            skin->drop();
        driver->drop();
    }

    // Used as the widgets use it, through the interface.
    IGUISkin* make(EGUI_SKIN_TYPE type)
    {
        skins.push_back(new CGUISkin(type, driver));
        return skins.back();
    }

    // The driver's rectangles, compared by corner with what was expected.
    void expectFills(const std::vector<Fill>& expected, const Rect* clip = nullptr)
    {
        // Only rectangle calls are compared; a draw of another kind would go unnoticed here.
        const std::vector<test::DriverCall> calls = driver->callsOf("rectangle");
        // A wrong count leaves this helper only, not the calling test. The clear at the end is
        // then skipped, so the next expectFills also sees the old calls and may fail as a
        // consequence; read the first failure first.
        ASSERT_EQ(expected.size(), calls.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE("fill " + std::to_string(i));
            const Fill& want = expected[i];
            const test::DriverCall& got = calls[i];
            EXPECT_EQ(want.dest, got.dest);
            EXPECT_EQ(want.gradient, got.gradient);
            EXPECT_EQ(want.upperLeft, got.leftUp.toA8R8G8B8());
            EXPECT_EQ(want.upperRight, got.rightUp.toA8R8G8B8());
            EXPECT_EQ(want.lowerLeft, got.leftDown.toA8R8G8B8());
            EXPECT_EQ(want.lowerRight, got.rightDown.toA8R8G8B8());
            // Leaving out the clip is an expectation too: every fill must then have been recorded
            // without one.
            EXPECT_EQ(clip != nullptr, got.clipped);
            if (clip) {
                EXPECT_EQ(*clip, got.clip);
            }
        }
        // Starts the next draw from an empty record, so one test can check several draws in turn.
        driver->Calls.clear();
    }

    test::RecordingVideoDriver* driver;
    std::vector<CGUISkin*> skins;
};

// Colours of the metallic (and classic) table, as 0xAARRGGBB.
const u32 DARK_SHADOW = 0x65323232, SHADOW = 0x65828282, FACE = 0x65D2D2D2, HIGHLIGHT = 0x65FFFFFF;
// blend(3DFace, 3DDarkShadow, 0.4)
const u32 FACE_BOTTOM = 0x65727272;

TEST_F(GuiSkin, EachTypeTakesItsColoursAndSizes)
{
    struct Case
    {
        // Classic and metallic share one table. Every other type here, even the value 9, gets the
        // soft one, yet getType still answers the type that was passed in.
        EGUI_SKIN_TYPE type;
        u32 face, toolTip, toolTipBackground;
        s32 menuHeight, textDistanceX, textDistanceY;
    } cases[] = {
        {EGST_CLASSIC, 0x65D2D2D2, 0xC8000000, 0xC8E1FFFF, 30, 2, 0},
        {EGST_METALLIC, 0x65D2D2D2, 0xC8000000, 0xC8E1FFFF, 30, 2, 0},
        {EGST_SOFT, 0xC0D9D2CB, 0xF033200F, 0xC0D9D2CB, 48, 3, 2},
        {EGST_UNKNOWN, 0xC0D9D2CB, 0xF033200F, 0xC0D9D2CB, 48, 3, 2},
        {EGUI_SKIN_TYPE(9), 0xC0D9D2CB, 0xF033200F, 0xC0D9D2CB, 48, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        IGUISkin* skin = make(c.type);
        EXPECT_EQ(c.type, skin->getType());
        EXPECT_EQ(c.face, skin->getColor(EGDC_3D_FACE).toA8R8G8B8());
        EXPECT_EQ(c.toolTip, skin->getColor(EGDC_TOOLTIP).toA8R8G8B8());
        EXPECT_EQ(c.toolTipBackground, skin->getColor(EGDC_TOOLTIP_BACKGROUND).toA8R8G8B8());
        EXPECT_EQ(c.menuHeight, skin->getSize(EGDS_MENU_HEIGHT));
        EXPECT_EQ(c.textDistanceX, skin->getSize(EGDS_TEXT_DISTANCE_X));
        EXPECT_EQ(c.textDistanceY, skin->getSize(EGDS_TEXT_DISTANCE_Y));
        EXPECT_STREQ(L"Cancel", skin->getDefaultText(EGDT_MESSAGE_BOX_CANCEL));
        EXPECT_EQ(242u, skin->getIcon(EGDI_WINDOW_RESIZE));
        EXPECT_EQ(skin->getIcon(EGDI_CURSOR_RIGHT), skin->getIcon(EGDI_MENU_MORE));
        // A new skin has neither font nor bank, so callers must be ready for null until both are
        // set.
        EXPECT_EQ(nullptr, skin->getFont(EGDF_DEFAULT));
        EXPECT_EQ(nullptr, skin->getSpriteBank());
    }
}

TEST_F(GuiSkin, OutOfRangeIndexesGetNeutralAnswersAndChangeNothing)
{
    IGUISkin* skin = make(EGST_METALLIC);
    // Each of these four writes must be dropped without touching a neighbouring slot. The limits
    // follow from the attribute order in the serialising test: 21 colours, 10 sizes, 8 texts and
    // 23 icons, so the reads at 21, 10, 23 and 8 are each the first index past the end.
    skin->setColor(EGDC_COUNT, argb(0xFFFFFFFF));
    skin->setSize(EGUI_DEFAULT_SIZE(-1), 77);
    skin->setIcon(EGDI_COUNT, 5);
    skin->setDefaultText(EGDT_COUNT, L"lost");

    EXPECT_EQ(0u, skin->getColor(EGUI_DEFAULT_COLOR(21)).color);
    EXPECT_EQ(0u, skin->getColor(EGUI_DEFAULT_COLOR(-1)).color);
    EXPECT_EQ(0, skin->getSize(EGUI_DEFAULT_SIZE(10)));
    EXPECT_EQ(0u, skin->getIcon(EGUI_DEFAULT_ICON(23)));
    EXPECT_EQ(0u, skin->getIcon(EGUI_DEFAULT_ICON(-1)));
    // A bad text index answers the first text, not an empty one. Changing that first text
    // beforehand proves that the answer is read from the slot and is not a constant.
    skin->setDefaultText(EGDT_MESSAGE_BOX_OKAY, L"Fine");
    EXPECT_STREQ(L"Fine", skin->getDefaultText(EGUI_DEFAULT_TEXT(8)));
    EXPECT_STREQ(L"Fine", skin->getDefaultText(EGUI_DEFAULT_TEXT(-1)));
    // A null text is stored as an empty string, so the getter still hands out a usable pointer.
    skin->setDefaultText(EGDT_WINDOW_CLOSE, nullptr);
    EXPECT_STREQ(L"", skin->getDefaultText(EGDT_WINDOW_CLOSE));
    // The scroll bar size is the first size, the one nearest to the rejected index -1, and it
    // still has its default rather than 77.
    EXPECT_EQ(14, skin->getSize(EGDS_SCROLLBAR_SIZE));
}

TEST_F(GuiSkin, EmptyOrUnknownFontSlotsAnswerWithTheDefaultFont)
{
    IGUISkin* skin = make(EGST_METALLIC);
    test::FakeFont* normal = new test::FakeFont();
    test::FakeFont* tips = new test::FakeFont();
    skin->setFont(normal, EGDF_DEFAULT);
    // One reference is the test's, the other the skin's.
    EXPECT_EQ(2, normal->getReferenceCount());

    EXPECT_EQ(normal, skin->getFont(EGDF_TOOLTIP));
    EXPECT_EQ(normal, skin->getFont(EGUI_DEFAULT_FONT(7)));
    EXPECT_EQ(normal, skin->getFont(EGUI_DEFAULT_FONT(-1)));

    // Index 5 lies outside the font slots. The count staying at 1 shows that the skin did not take
    // a reference it could never give back.
    skin->setFont(tips, EGUI_DEFAULT_FONT(5));
    EXPECT_EQ(1, tips->getReferenceCount());
    EXPECT_EQ(normal, skin->getFont(EGUI_DEFAULT_FONT(5)));

    skin->setFont(tips, EGDF_TOOLTIP);
    // Setting the same font again must leave the count at 2: a third reference would leak, and
    // releasing the old one carelessly could free a font still in use.
    skin->setFont(tips, EGDF_TOOLTIP);
    EXPECT_EQ(2, tips->getReferenceCount());
    EXPECT_EQ(tips, skin->getFont(EGDF_TOOLTIP));
    // Null empties the slot and releases its font, after which the slot falls back to the default
    // font again.
    skin->setFont(nullptr, EGDF_TOOLTIP);
    EXPECT_EQ(1, tips->getReferenceCount());
    EXPECT_EQ(normal, skin->getFont(EGDF_TOOLTIP));

    // The skin still holds the normal font in its default slot, so this gives up only the test's
    // reference.
    normal->drop();
    tips->drop();
}

TEST_F(GuiSkin, AMetallicStandardButtonIsThreeFillsAndAFaceGradient)
{
    const Rect clip(0, 0, 100, 100);
    make(EGST_METALLIC)->draw3DButtonPaneStandard(nullptr, Rect(10, 20, 110, 50), &clip);
    // Right and bottom are exclusive, so each layer uncovers a one pixel edge of the one before.
    // Dark shadow remains in column 109 and row 49, highlight in column 10 and row 20, shadow in
    // column 108 and row 48. The clip must reach all four calls.
    expectFills({flat(Rect(10, 20, 110, 50), DARK_SHADOW), flat(Rect(10, 20, 109, 49), HIGHLIGHT),
                 flat(Rect(11, 21, 109, 49), SHADOW), vertical(Rect(11, 21, 108, 48), FACE, FACE_BOTTOM)},
                &clip);
}

TEST_F(GuiSkin, AClassicStandardButtonHasAFlatFace)
{
    make(EGST_CLASSIC)->draw3DButtonPaneStandard(nullptr, Rect(10, 20, 110, 50));
    expectFills({flat(Rect(10, 20, 110, 50), DARK_SHADOW), flat(Rect(10, 20, 109, 49), HIGHLIGHT),
                 flat(Rect(11, 21, 109, 49), SHADOW), flat(Rect(11, 21, 108, 48), FACE)});
}

TEST_F(GuiSkin, AnUnknownTypeHasTheSecondTableWithoutGradients)
{
    make(EGST_UNKNOWN)->draw3DButtonPaneStandard(nullptr, Rect(10, 20, 110, 50));
    // The same four rectangles as the classic button in the soft colours: the colour table and the
    // way of drawing are chosen separately, and only the table falls back to soft.
    expectFills({flat(Rect(10, 20, 110, 50), 0x60827976), flat(Rect(10, 20, 109, 49), 0x40DCCCC7),
                 flat(Rect(11, 21, 109, 49), 0x50F1E8E4), flat(Rect(11, 21, 108, 48), 0xC0D9D2CB)});
}

TEST_F(GuiSkin, ASoftStandardButtonIsADeepSunkenPaneOnTheRectangleGrownByOne)
{
    IGUISkin* soft = make(EGST_SOFT);
    // Growing (10, 20, 110, 50) by one on every side gives (9, 19, 111, 51), so this button paints
    // one pixel outside the rectangle it was given.
    soft->draw3DButtonPaneStandard(nullptr, Rect(10, 20, 110, 50));
    // blend(Window, white, 0.9)
    expectFills({flat(Rect(9, 19, 111, 51), 0x40DCCCC7), flat(Rect(9, 19, 110, 50), 0x50F1E8E4),
                 flat(Rect(10, 20, 110, 50), 0x803A312E), flat(Rect(10, 20, 109, 49), 0x60827976),
                 flat(Rect(11, 21, 109, 49), 0xF1F1F1F1)});

    // Its pressed button is the ordinary pressed pane.
    soft->draw3DButtonPanePressed(nullptr, Rect(10, 20, 110, 50));
    // The lower colour is again 0.4 face and 0.6 dark shadow, this time with differing alphas:
    // 0xC0 and 0x60 give 192 * 0.4 + 96 * 0.6 = 134.4, cut to 134 or 0x86.
    expectFills({flat(Rect(10, 20, 110, 50), 0x40DCCCC7), flat(Rect(10, 20, 109, 49), 0x60827976),
                 flat(Rect(11, 21, 109, 49), 0x50F1E8E4), vertical(Rect(12, 22, 109, 49), 0xC0D9D2CB, 0x86A49C98)});
}

TEST_F(GuiSkin, APressedButtonSwapsTheOuterEdgesAndSinksItsFace)
{
    make(EGST_METALLIC)->draw3DButtonPanePressed(nullptr, Rect(10, 20, 110, 50));
    // The face starts at (12, 22), where the raised button has (11, 21), and ends one pixel
    // further right and down. That shift makes it look pushed in.
    expectFills({flat(Rect(10, 20, 110, 50), HIGHLIGHT), flat(Rect(10, 20, 109, 49), DARK_SHADOW),
                 flat(Rect(11, 21, 109, 49), SHADOW), vertical(Rect(12, 22, 109, 49), FACE, FACE_BOTTOM)});
}

TEST_F(GuiSkin, SunkenPanesPaintThePaneColourInEveryForm)
{
    const u32 pane = 0xFF123456;
    IGUISkin* skin = make(EGST_METALLIC);
    const Rect r(0, 0, 50, 20);
    const std::vector<Fill> flatEdges = {flat(Rect(0, 0, 50, 1), SHADOW), flat(Rect(0, 0, 1, 20), SHADOW),
                                         flat(Rect(49, 0, 50, 20), HIGHLIGHT), flat(Rect(0, 19, 50, 20), HIGHLIGHT)};
    // The second layer equals FACE only by value in this table. The soft button expects 0x803A312E
    // in that layer although the soft face is 0xC0D9D2CB, so the two come from different colour
    // entries.
    const std::vector<Fill> deep = {flat(Rect(0, 0, 49, 19), SHADOW), flat(Rect(1, 1, 49, 19), FACE),
                                    flat(Rect(1, 1, 48, 18), DARK_SHADOW), flat(Rect(2, 2, 48, 18), pane)};

    // The flat form without a fill paints only its four edges; the pane colour does not appear at
    // all.
    skin->draw3DSunkenPane(nullptr, argb(pane), true, false, r);
    expectFills(flatEdges);

    skin->draw3DSunkenPane(nullptr, argb(pane), true, true, r);
    // With a fill, the pane covers the whole rectangle first, so that the edges land on top of it.
    std::vector<Fill> filled = {flat(r, pane)};
    filled.insert(filled.end(), flatEdges.begin(), flatEdges.end());
    expectFills(filled);

    // The deep form paints the pane colour even without the fill flag, as its innermost layer.
    skin->draw3DSunkenPane(nullptr, argb(pane), false, false, r);
    expectFills(deep);

    skin->draw3DSunkenPane(nullptr, argb(pane), false, true, r);
    // Here the fill flag adds a highlight below everything else. The next layer stops at (49, 19),
    // so only the last column and row of it stay uncovered.
    std::vector<Fill> deepFilled = {flat(r, HIGHLIGHT)};
    deepFilled.insert(deepFilled.end(), deep.begin(), deep.end());
    expectFills(deepFilled);
}

TEST_F(GuiSkin, AWindowBackgroundAnswersItsTitleBarPaintedOrNot)
{
    IGUISkin* skin = make(EGST_METALLIC);
    const Rect r(10, 20, 190, 120);
    const std::vector<Fill> frame = {
        flat(Rect(10, 20, 190, 21), HIGHLIGHT),   flat(Rect(10, 20, 11, 120), HIGHLIGHT),
        flat(Rect(189, 20, 190, 120), DARK_SHADOW), flat(Rect(188, 21, 189, 119), SHADOW),
        flat(Rect(10, 119, 190, 120), DARK_SHADOW), flat(Rect(11, 118, 189, 119), SHADOW),
    };
    // Written out by corner because only the lower right one differs, which neither vertical nor
    // horizontal can express.
    const Fill body = {Rect(11, 21, 188, 118), FACE, FACE, FACE, SHADOW, true};

    // The answer is the title bar: the window less two pixels at the left, top and right, its
    // bottom at 22 + 15 + 2 = 39 for a default button width of 15. It is the same whether or not
    // the title is painted, so callers can lay out against it either way.
    EXPECT_EQ(Rect(12, 22, 188, 39), skin->draw3DWindowBackground(nullptr, false, argb(0), r));
    std::vector<Fill> plain = frame;
    plain.push_back(body);
    expectFills(plain);

    // The title fades to a fifth of its colour, its alpha 80 % toward opaque.
    EXPECT_EQ(Rect(12, 22, 188, 39), skin->draw3DWindowBackground(nullptr, true, argb(0x00000000), r));
    std::vector<Fill> titled = plain;
    // The far end keeps 0.2 of the title colour and takes 0.8 of opaque black: the alpha is 0 *
    // 0.2 + 255 * 0.8 = 204, which is 0xCC.
    titled.push_back(horizontal(Rect(12, 22, 188, 39), 0x00000000, 0xCC000000));
    expectFills(titled);

    // The title bar follows the window button width read at the draw.
    skin->setSize(EGDS_WINDOW_BUTTON_WIDTH, 20);
    // A width of 20 moves the bottom to 22 + 20 + 2 = 44.
    EXPECT_EQ(Rect(12, 22, 188, 44), skin->draw3DWindowBackground(nullptr, false, argb(0), r));
}

TEST_F(GuiSkin, SoftWindowsFadeTowardWhiteFromTheTop)
{
    const Rect r(10, 20, 190, 120);
    make(EGST_SOFT)->draw3DWindowBackground(nullptr, true, argb(0xFF000000), r);
    const std::vector<test::DriverCall> calls = driver->callsOf("rectangle");
    // Six edges come first, then the body at index 6 and the title at index 7.
    ASSERT_EQ(8u, calls.size());
    // blend(Window, white, 0.9) over blend(Window, white, 0.8).
    EXPECT_EQ(0xF1F1F1F1, calls[6].leftUp.toA8R8G8B8());
    EXPECT_EQ(0xF1F1F1F1, calls[6].rightUp.toA8R8G8B8());
    EXPECT_EQ(0xF3F3F3F3, calls[6].leftDown.toA8R8G8B8());
    EXPECT_EQ(0xF3F3F3F3, calls[6].rightDown.toA8R8G8B8());
    // The title runs top to bottom toward white.
    EXPECT_EQ(0xFF000000, calls[7].leftUp.toA8R8G8B8());
    EXPECT_EQ(0xFF000000, calls[7].rightUp.toA8R8G8B8());
    // The end keeps 0.8 of the title and takes about 0.2 of white. Exact arithmetic would give 51,
    // but 0x32 is 50, so the truncation of the blend is pinned as well; changing its rounding
    // breaks this test.
    EXPECT_EQ(0xFF323232, calls[7].leftDown.toA8R8G8B8());
    EXPECT_EQ(0xFF323232, calls[7].rightDown.toA8R8G8B8());
}

TEST_F(GuiSkin, MenuPanesAreRaisedFramesOrSoftButtons)
{
    make(EGST_METALLIC)->draw3DMenuPane(nullptr, Rect(0, 10, 100, 40));
    const std::vector<test::DriverCall> calls = driver->callsOf("rectangle");
    // Six edges and one body, as for a window without a title. The body again has shadow in only
    // some corners, so the upper right and lower left tell a vertical fade from a horizontal one.
    ASSERT_EQ(7u, calls.size());
    EXPECT_EQ(Rect(1, 11, 98, 38), calls[6].dest);
    EXPECT_EQ(FACE, calls[6].rightUp.toA8R8G8B8());
    EXPECT_EQ(SHADOW, calls[6].leftDown.toA8R8G8B8());
    driver->Calls.clear();

    // Three pixels taller at the top, then grown by one as every soft button.
    make(EGST_SOFT)->draw3DMenuPane(nullptr, Rect(0, 10, 100, 40));
    ASSERT_EQ(5u, driver->callsOf("rectangle").size());
    // The top goes from 10 to 7 and then to 6 with the growth; the other sides move by one only.
    EXPECT_EQ(Rect(-1, 6, 101, 41), driver->callsOf("rectangle")[0].dest);
}

TEST_F(GuiSkin, ToolBarsByType)
{
    const Rect r(0, 0, 100, 20);
    make(EGST_CLASSIC)->draw3DToolBar(nullptr, r);
    // The lowest row is the border and the face stops above it, at 19.
    expectFills({flat(Rect(0, 19, 100, 20), SHADOW), flat(Rect(0, 0, 100, 19), FACE)});

    make(EGST_METALLIC)->draw3DToolBar(nullptr, r);
    expectFills({flat(Rect(0, 19, 100, 20), SHADOW), vertical(Rect(0, 0, 100, 19), FACE, SHADOW)});

    // Nearly opaque, across the whole bar.
    make(EGST_SOFT)->draw3DToolBar(nullptr, r);
    // The gradient runs over the full rectangle, border row included. Both colours keep their
    // table values except for the alpha, which is raised to 0xF0.
    expectFills({flat(Rect(0, 19, 100, 20), 0x50F1E8E4), horizontal(r, 0xF0D9D2CB, 0xF0F1E8E4)});
}

TEST_F(GuiSkin, TabButtonsHangBelowOrStandOnTheirEdge)
{
    IGUISkin* skin = make(EGST_METALLIC);
    const Rect r(10, 20, 60, 40);
    skin->draw3DTabButton(nullptr, true, r, nullptr, EGUI_ALIGN_UPPER_LEFT);
    // The bright edge is on the top, and the dark right edge starts one row lower than the shadow
    // beside it, which rounds off the corner. There is no bottom edge, so the tab can join the
    // body below.
    expectFills({flat(Rect(11, 20, 58, 21), HIGHLIGHT), flat(Rect(10, 21, 11, 40), HIGHLIGHT),
                 flat(Rect(11, 21, 58, 40), FACE), flat(Rect(58, 21, 59, 40), SHADOW),
                 flat(Rect(59, 22, 60, 40), DARK_SHADOW)});

    skin->draw3DTabButton(nullptr, false, r, nullptr, EGUI_ALIGN_LOWER_RIGHT);
    // The mirrored form: the bright line moves to the bottom row, the dark edge ends one row
    // early, and the face starts at 19, one row above the rectangle, to meet the body there.
    expectFills({flat(Rect(11, 39, 58, 40), HIGHLIGHT), flat(Rect(10, 20, 11, 39), HIGHLIGHT),
                 flat(Rect(11, 19, 58, 39), FACE), flat(Rect(58, 19, 59, 39), SHADOW),
                 flat(Rect(59, 19, 60, 38), DARK_SHADOW)});
}

TEST_F(GuiSkin, TabBodiesLeaveRoomForTheTabRow)
{
    IGUISkin* skin = make(EGST_METALLIC);
    const Rect r(0, 0, 100, 200);
    // -1 takes the button height, 30.
    skin->draw3DTabBody(nullptr, true, true, r, nullptr, -1, EGUI_ALIGN_UPPER_LEFT);
    // The top is the tab height plus two, 30 + 2 = 32. No line is drawn there, since that side
    // faces the tabs.
    expectFills({flat(Rect(0, 32, 1, 200), HIGHLIGHT), flat(Rect(99, 32, 100, 200), SHADOW),
                 flat(Rect(0, 199, 100, 200), SHADOW), vertical(Rect(1, 32, 99, 199), FACE, SHADOW)});

    skin->draw3DTabBody(nullptr, true, false, r, nullptr, 20, EGUI_ALIGN_LOWER_RIGHT);
    // With the tabs below, the bottom is 200 - 20 - 2 = 178 and the closing line moves to the top.
    // A border without a background gives just these three edges.
    expectFills({flat(Rect(0, 0, 1, 178), HIGHLIGHT), flat(Rect(99, 0, 100, 178), SHADOW),
                 flat(Rect(0, 0, 100, 1), HIGHLIGHT)});

    skin->draw3DTabBody(nullptr, false, true, r, nullptr, 20, EGUI_ALIGN_LOWER_RIGHT);
    expectFills({vertical(Rect(1, -1, 99, 178), FACE, SHADOW)});
}

TEST_F(GuiSkin, ColoursAreReadAtEachDraw)
{
    IGUISkin* skin = make(EGST_CLASSIC);
    // Changed after construction but before the draw, so a skin that cached its colours would
    // fail.
    skin->setColor(EGDC_3D_FACE, argb(0xFF00FF00));
    skin->draw2DRectangle(nullptr, argb(0xFF0000FF), Rect(1, 2, 3, 4));
    skin->draw3DButtonPaneStandard(nullptr, Rect(10, 20, 110, 50));
    const std::vector<test::DriverCall> calls = driver->callsOf("rectangle");
    ASSERT_EQ(5u, calls.size());
    EXPECT_EQ(Rect(1, 2, 3, 4), calls[0].dest);
    EXPECT_EQ(0xFF0000FF, calls[0].leftUp.toA8R8G8B8());
    // Index 0 is the plain rectangle and 1 to 4 are the button's layers, which makes the face the
    // last one.
    EXPECT_EQ(0xFF00FF00, calls[4].leftUp.toA8R8G8B8());
}

TEST_F(GuiSkin, IconsAreCentredSpritesOfTheBankAndBadIconsDrawNothing)
{
    IGUISkin* skin = make(EGST_METALLIC);
    const Rect clip(0, 0, 50, 50);
    // No bank is set yet, so this call must simply do nothing.
    skin->drawIcon(nullptr, EGDI_WINDOW_CLOSE, core::position2d<s32>(5, 6), 10, 20, true, &clip);

    RecordingSpriteBank* bank = new RecordingSpriteBank();
    skin->setSpriteBank(bank);
    EXPECT_EQ(2, bank->getReferenceCount());
    skin->setIcon(EGDI_FILE, 7);
    skin->drawIcon(nullptr, EGDI_WINDOW_CLOSE, core::position2d<s32>(5, 6), 10, 20, true, &clip);
    skin->drawIcon(nullptr, EGDI_FILE, core::position2d<s32>(1, 2));
    skin->drawIcon(nullptr, EGDI_COUNT, core::position2d<s32>(1, 2));
    skin->drawIcon(nullptr, EGUI_DEFAULT_ICON(-1), core::position2d<s32>(1, 2));

    // Four draws were asked for, but the two with an icon index out of range never reach the bank.
    ASSERT_EQ(2u, bank->Draws.size());
    const RecordingSpriteBank::Draw& close = bank->Draws[0];
    // The bank receives the sprite number stored for the icon, not the icon's own index; the
    // second draw shows the same with the 7 set above.
    EXPECT_EQ(227u, close.index);
    EXPECT_EQ(core::position2d<s32>(5, 6), close.pos);
    EXPECT_TRUE(close.clipped);
    EXPECT_EQ(0xFF000000, close.color.toA8R8G8B8());
    EXPECT_EQ(10u, close.startTime);
    EXPECT_EQ(20u, close.currentTime);
    EXPECT_TRUE(close.loop);
    EXPECT_TRUE(close.center);
    EXPECT_EQ(7u, bank->Draws[1].index);
    EXPECT_FALSE(bank->Draws[1].clipped);

    // Setting null releases the skin's reference, leaving the test's as the last one.
    skin->setSpriteBank(nullptr);
    EXPECT_EQ(1, bank->getReferenceCount());
    bank->drop();
}

TEST_F(GuiSkin, WithoutADriverNothingIsDrawnAndTheWindowAnswersItsOwnRectangle)
{
    // Built directly because make always passes the fixture's driver. This skin is therefore not
    // in the fixture's list and has to be dropped here.
    IGUISkin* skin = new CGUISkin(EGST_METALLIC, nullptr);
    const Rect r(10, 20, 190, 120);
    skin->draw3DButtonPaneStandard(nullptr, r);
    skin->draw3DMenuPane(nullptr, r);
    skin->draw2DRectangle(nullptr, argb(0xFFFFFFFF), r);
    // Without a driver the window is not reduced to a title bar; the rectangle comes back as it
    // was given.
    EXPECT_EQ(r, skin->draw3DWindowBackground(nullptr, true, argb(0xFFFFFFFF), r));
    skin->drop();
    EXPECT_TRUE(driver->Calls.empty());
}

TEST_F(GuiSkin, SerialisingCopiesTheSixtyTwoValuesButNotTypeFontsOrBank)
{
    IGUISkin* from = make(EGST_METALLIC);
    from->setColor(EGDC_WINDOW, argb(0x12345678));
    from->setSize(EGDS_BUTTON_HEIGHT, 44);
    from->setDefaultText(EGDT_WINDOW_RESTORE, L"Back");
    from->setIcon(EGDI_DIRECTORY, 900);
    test::FakeFont* font = new test::FakeFont();
    from->setFont(font, EGDF_DEFAULT);
    RecordingSpriteBank* bank = new RecordingSpriteBank();
    from->setSpriteBank(bank);

    io::CAttributes* list = new io::CAttributes(nullptr);
    from->serializeAttributes(list, nullptr);
    // 21 colours, 10 sizes, 8 texts and 23 icons make 62. The names below sit at the ends of these
    // groups: colours from 0 to 20, sizes from 21, texts from 31 and icons from 39 to 61.
    // Reordering or inserting an entry shifts them.
    ASSERT_EQ(62u, list->getAttributeCount());
    EXPECT_STREQ("3DDarkShadow", list->getAttributeName(0));
    EXPECT_STREQ("IconHighlight", list->getAttributeName(20));
    EXPECT_STREQ("ScrollBarSize", list->getAttributeName(21));
    EXPECT_STREQ("MessageBoxOkay", list->getAttributeName(31));
    EXPECT_STREQ("windowMaximize", list->getAttributeName(39));
    EXPECT_STREQ("directory", list->getAttributeName(61));

    // The target starts from the other table, so values that were not copied would mostly show up
    // as differences.
    IGUISkin* to = make(EGST_SOFT);
    to->deserializeAttributes(list, nullptr);
    for (s32 i = 0; i < EGDC_COUNT; ++i)
        EXPECT_EQ(from->getColor(EGUI_DEFAULT_COLOR(i)), to->getColor(EGUI_DEFAULT_COLOR(i))) << i;
    for (s32 i = 0; i < EGDS_COUNT; ++i)
        EXPECT_EQ(from->getSize(EGUI_DEFAULT_SIZE(i)), to->getSize(EGUI_DEFAULT_SIZE(i))) << i;
    for (s32 i = 0; i < EGDT_COUNT; ++i)
        EXPECT_STREQ(from->getDefaultText(EGUI_DEFAULT_TEXT(i)), to->getDefaultText(EGUI_DEFAULT_TEXT(i))) << i;
    for (s32 i = 0; i < EGDI_COUNT; ++i)
        EXPECT_EQ(from->getIcon(EGUI_DEFAULT_ICON(i)), to->getIcon(EGUI_DEFAULT_ICON(i))) << i;
    EXPECT_EQ(0x12345678u, to->getColor(EGDC_WINDOW).toA8R8G8B8());
    // The soft type survives although every value is now metallic, so the target goes on drawing
    // in the soft way.
    EXPECT_EQ(EGST_SOFT, to->getType());
    EXPECT_EQ(nullptr, to->getFont(EGDF_DEFAULT));
    EXPECT_EQ(nullptr, to->getSpriteBank());

    // A name missing from the list reads as the list's answer for it.
    io::CAttributes* empty = new io::CAttributes(nullptr);
    // Reading overwrites every value even when the list has none: colours and sizes become 0 and
    // texts empty. A partial list therefore does not keep the skin's earlier settings.
    to->deserializeAttributes(empty, nullptr);
    EXPECT_EQ(0u, to->getColor(EGDC_WINDOW).color);
    EXPECT_EQ(0, to->getSize(EGDS_BUTTON_HEIGHT));
    EXPECT_STREQ(L"", to->getDefaultText(EGDT_MESSAGE_BOX_OKAY));

    empty->drop();
    list->drop();
    // The source skin still refers to the bank and the font, so these two calls give up only the
    // test's references.
    bank->drop();
    font->drop();
}

} // namespace
