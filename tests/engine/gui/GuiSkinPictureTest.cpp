// The skin's panes for the three look types, its icons, the built-in font, a
// wrapped static text and a tool tip, drawn on the GL ES driver turned as the
// game turns it.

#include "GuiPictureSupport.h"
#include "GuiTestSupport.h"

#include "core/os.h"
#include "gui/CGUIEnvironment.h"
#include "gui/IGUIFont.h"
#include "gui/IGUISkin.h"
#include "gui/IGUIStaticText.h"

#include <string>

namespace {

using namespace vuz;
using namespace vuz::gui;
using test::logicalPixel;
using test::Pixel;
using test::pixelOf;
using test::sameRGB;
typedef core::rect<s32> Rect;

constexpr u32 CLEAR = 0xFF706050;
constexpr s32 COLUMN = 158;

class GuiSkinPicture : public test::GuiPictureTest
{
protected:
    // Every pane of one skin in a column from x0, its type's name on the title bar.
    void drawColumn(IGUISkin* skin, s32 x0, const wchar_t* name)
    {
        IGUIElement* e = Env->getRootGUIElement();
        skin->draw3DButtonPaneStandard(e, Rect(x0, 8, x0 + 70, 38), nullptr);
        skin->draw3DButtonPanePressed(e, Rect(x0 + 78, 8, x0 + 148, 38), nullptr);
        skin->draw3DSunkenPane(e, skin->getColor(EGDC_WINDOW), false, true, Rect(x0, 44, x0 + 70, 74), nullptr);
        skin->draw3DSunkenPane(e, skin->getColor(EGDC_WINDOW), true, true, Rect(x0 + 78, 44, x0 + 148, 74), nullptr);
        const Rect title = skin->draw3DWindowBackground(e, true, skin->getColor(EGDC_ACTIVE_BORDER),
                                                        Rect(x0, 80, x0 + 148, 150), nullptr);
        skin->getFont(EGDF_WINDOW)->draw(name, title, skin->getColor(EGDC_ACTIVE_CAPTION), false, true);
        skin->draw3DMenuPane(e, Rect(x0, 156, x0 + 70, 186), nullptr);
        skin->draw3DToolBar(e, Rect(x0 + 78, 156, x0 + 148, 186), nullptr);
        skin->draw3DTabBody(e, true, true, Rect(x0, 192, x0 + 148, 240), nullptr, 20, EGUI_ALIGN_UPPER_LEFT);
        skin->draw3DTabButton(e, true, Rect(x0, 192, x0 + 50, 212), nullptr, EGUI_ALIGN_UPPER_LEFT);
    }
};

// tests/output/gui_skin.png in the build tree.
TEST_F(GuiSkinPicture, PanesIconsTextAndATipOfTheThreeLooks)
{
    IGUIFont* font = Env->getBuiltInFont();
    ASSERT_NE(font, nullptr);

    // A label with a tip, and a wrapped text in a sunken border.
    IGUIStaticText* label = Env->addStaticText(L"Rest the pointer here", Rect(8, 296, 200, 316), false, false,
                                               nullptr, -1, true);
    label->setToolTipText(L"A tool tip");
    Env->addStaticText(L"A wrapped text in a sunken border: the built-in font breaks it at the spaces.",
                       Rect(300, 250, 472, 312), true, true, nullptr, -1, true);
    // The pointer rests on the label from 3000 ms; the tip is made at the
    // first post-render a second later and drawn from the next frame on.
    os::Timer::setTime(3000);
    Env->postEventFromUser(test::mouse(EMIE_MOUSE_MOVED, 150, 314));
    os::Timer::setTime(4000);
    Driver->beginScene();
    Driver->beginScene2D();
    Env->drawAll();
    Driver->endScene2D();
    Driver->endScene();

    Driver->setClearColor(video::SColor(CLEAR));
    Driver->beginScene();
    Driver->clearBuffers(video::ECB_COLOR);
    Driver->beginScene2D();
    const EGUI_SKIN_TYPE types[3] = {EGST_CLASSIC, EGST_METALLIC, EGST_SOFT};
    const wchar_t* names[3] = {L"classic", L"metallic", L"soft"};
    for (int t = 0; t < 3; ++t) {
        IGUISkin* skin = Env->createSkin(types[t]);
        drawColumn(skin, 8 + t * COLUMN, names[t]);
        skin->drop();
    }
    // The icons, black on a white strip, and the font's printable ASCII.
    IGUISkin* skin = Env->getSkin();
    Driver->draw2DRectangle(video::SColor(0xFFFFFFFF), Rect(8, 248, 240, 262));
    for (s32 i = 0; i < EGDI_COUNT; ++i)
        skin->drawIcon(nullptr, static_cast<EGUI_DEFAULT_ICON>(i), {14 + i * 10, 255}, 0, 0, false, nullptr);
    std::wstring ascii[2];
    for (wchar_t c = 32; c < 127; ++c)
        ascii[c < 80 ? 0 : 1] += c;
    font->draw(ascii[0].c_str(), Rect(8, 268, 300, 276), video::SColor(0xFFFFFFFF));
    font->draw(ascii[1].c_str(), Rect(8, 280, 300, 288), video::SColor(0xFFFFFFFF));
    Env->drawAll();
    Driver->endScene2D();
    Driver->endScene();

    // The metallic button's face is a vertical gradient: its rows differ,
    // its columns match; the classic face is flat.
    const s32 metallic = 8 + COLUMN;
    EXPECT_FALSE(sameRGB(logicalPixel(metallic + 35, 10), logicalPixel(metallic + 35, 35)));
    EXPECT_TRUE(sameRGB(logicalPixel(metallic + 3, 20), logicalPixel(metallic + 66, 20)));
    EXPECT_TRUE(sameRGB(logicalPixel(8 + 35, 10), logicalPixel(8 + 35, 35)));

    // The font leaves white ink on both lines of ASCII.
    int ink[2] = {0, 0};
    for (int line = 0; line < 2; ++line)
        for (s32 y = 268 + line * 12; y < 275 + line * 12; ++y)
            for (s32 x = 8; x < 300; ++x) {
                const Pixel p = logicalPixel(x, y);
                ink[line] += p.r > 240 && p.g > 240 && p.b > 240;
            }
    EXPECT_GT(ink[0], 300);
    EXPECT_GT(ink[1], 300);

    // The tip stands above the pointer in its own background.
    IGUIElement* tip = nullptr;
    for (IGUIElement* child : Env->getChildren())
        if (child->isSubElement())
            tip = child;
    ASSERT_NE(tip, nullptr);
    const Rect& area = tip->getAbsolutePosition();
    EXPECT_LT(area.LowerRightCorner.Y, 314);
    EXPECT_FALSE(sameRGB(logicalPixel(area.UpperLeftCorner.X + 1, area.UpperLeftCorner.Y + 1), pixelOf(CLEAR)));

    test::writeScreenPicture(Driver, "gui_skin.png");
}

} // namespace
