// The client's message box and keyboard drawn with the generated artwork on
// the portrait window, saved as tests/output/online_question.png (a yes/no
// question over the dimmed screen) and tests/output/online_keyboard.png (the
// French keyboard with one key held).

#include "client/app/CLumora.h"
#include "client/app/LumoraStateHandler.h"
#include "client/graphics/CLumoraASprite.h"
#include "client/graphics/CLumoraFont.h"
#include "client/graphics/CLumoraGraphicsGL.h"
#include "client/resource/CLumoraRawFile.h"
#include "client/resource/CLumoraResFile.h"
#include "client/resource/CLumoraResourceManager.h"
#include "client/ui/CLumoraMessageBox.h"
#include "client/ui/LumoraInputBox.h"
#include "client/ui/LumoraMenu.h"

#include "contentgen/PngFile.h"

#include "engine/video/GLESContext.h"
#include "online/client/graphics/LogicalScreen.h"
#include "online/client/graphics/SavedWindow.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

using test::kWindowHeight;
using test::kWindowWidth;
using test::saveWindow;

// Index 0 holds "font1" and index 13 holds "font14".
const int kFontCount = 14;

// The client's artwork from the generated packs, drawn through GL.
class ArtHandler : public LumoraStateHandler
{
public:
    // The artwork is loaded on construction, so the tests make this object in their bodies, after
    // the fixture has added the packs.
    ArtHandler() : menu("menu", nullptr, 1, false)
    {
        for (int n = 0; n < kFontCount; ++n) {
            fonts[n] = std::make_unique<CLumoraFont>();
            fonts[n]->Load(("font" + std::to_string(n + 1)).c_str(), "font");
        }
    }
    bool PushLumoraState(LumoraState*) override { return false; }
    bool PopLumoraState(bool) override { return false; }
    LumoraState* GetCurState() override { return nullptr; }
    void TerminateGame() override {}
    // Does nothing, so a widget that asks for a clear can't wipe the backdrop beginFrame painted.
    void ClearScreen() override {}
    // An index outside 0 to 13 gives null instead of reading past the array.
    CLumoraFont* GetFont(int index) override { return index >= 0 && index < kFontCount ? fonts[index].get() : nullptr; }
    lumora::CLumoraGraphics* GetGraphics() override { return &graphics; }
    CLumoraASprite* GetASprite(int index) override { return index == 0 ? &menu : nullptr; }
    void DrawButton(lumora::_TouchRect) override {}
    void DrawImage(lumora::CLumoraImage*, int, int, int) override {}

    CLumoraASprite menu;
    std::unique_ptr<CLumoraFont> fonts[kFontCount];
    lumora::CLumoraGraphicsGL graphics;
};

class WidgetPicture : public testing::Test
{
protected:
    // The context is made before the client, as members are built in the order they are declared,
    // and it goes last.
    WidgetPicture() : context(kWindowWidth, kWindowHeight), client(nullptr, nullptr, nullptr, 3, nullptr, false)
    {
        // Set before the packs are opened by their bare names, and emptied again by the destructor
        // because this global outlives the test.
        std::strcpy(g_lmoResourcePath, GAME_DIR "/");
        fontPack.Open("lmo_font.pak");
        artPack.Open("lmo_res.pak");
        client.GetResourceManager()->AddResFile(&fontPack);
        client.GetResourceManager()->AddResFile(&artPack);
    }
    ~WidgetPicture() override
    {
        // The manager was given pointers to packs this fixture owns, so they are taken out before
        // the members are destroyed.
        client.GetResourceManager()->RemoveResFile(&fontPack);
        client.GetResourceManager()->RemoveResFile(&artPack);
        g_lmoResourcePath[0] = '\0';
    }

    // Starts a frame over the backdrop.
    static void beginFrame(ArtHandler& art)
    {
        // The order matters: the window is cleared, 2D drawing begins, the clip is reset, and only
        // then is the backdrop painted. The caller draws its widgets on top and must call
        // EndDraw2D itself.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        art.graphics.BeginDraw2D(kWindowWidth, kWindowHeight);
        art.graphics.ResetClip();
        art.menu.PaintFrame(&art.graphics, 0, 0, 0, 0);
    }

    test::GLESContext context;
    CLumora client;
    lumora::CLumoraResFile fontPack, artPack;
};

TEST_F(WidgetPicture, QuestionOverTheDimmedScreen)
{
    ASSERT_TRUE(context.isCurrent()) << "the picture needs a GL ES 1.1 context";
    ArtHandler art;
    ASSERT_FALSE(art.menu.IsEmpty());
    beginFrame(art);
    // Read before the box is drawn, as the reference for the dimming; x 20 lies left of the box,
    // which starts at 99.
    const test::Pixel before = test::logicalPixel(20, 300);
    CLumoraMessageBox box("Trophies", "Bind the trophies of this device to your account?");
    box.SetButtonType(1);
    box.Repaint(&art);
    // The box doesn't own its buttons here: the menu is a separate object, painted second so that
    // it lies over the box.
    std::unique_ptr<LumoraMenu> confirm(CLumoraMessageBox::GenerateConfirmMenu(nullptr));
    confirm->Repaint(&art);
    art.graphics.EndDraw2D();
    saveWindow(VUZ_TEST_OUTPUT_DIR "/online_question.png");

    // Outside the box the backdrop shows at half its brightness.
    const test::Pixel dimmed = test::logicalPixel(20, 300);
    // Only blue is compared: a backdrop value of 100 should fall to 50, and anything from 38 to 62
    // passes.
    EXPECT_NEAR(dimmed.b, before.b / 2, 12);
    // The yes button's green and the no button's red inside the box.
    const test::Pixel yes = test::logicalPixel(276 + 10, 182 + 30);
    const test::Pixel no = test::logicalPixel(141 + 10, 182 + 30);
    // Each button is sampled 10 right of its left edge, at y 212, and its own colour must lead the
    // other by more than 40.
    EXPECT_GT(yes.g, yes.r + 40);
    EXPECT_GT(no.r, no.g + 40);
}

TEST_F(WidgetPicture, FrenchKeyboardWithOneKeyHeld)
{
    ASSERT_TRUE(context.isCurrent()) << "the picture needs a GL ES 1.1 context";
    ArtHandler art;
    ASSERT_FALSE(art.menu.IsEmpty());
    LumoraInputBox keyboard(0, 162, nullptr);
    // The index used next relies on this layout: "a" is key 0 and "z" is key 1.
    ASSERT_STREQ(keyboard.GetPageKeys(), "azertyuiop|0qsdfghjklm|4wxcvbn");
    const lumora::_TouchRect z = keyboard.GetPageRects()[1];
    // A press with no release after it, so the key is still held when the keyboard is drawn.
    keyboard.updateInputBox(lumora::_event{1, lumora::_event::TYPE_PRESS, z.x + 20, z.y + 20});
    beginFrame(art);
    keyboard.showTextBox(&art);
    art.graphics.EndDraw2D();
    saveWindow(VUZ_TEST_OUTPUT_DIR "/online_keyboard.png");

    // The held key is lighter than its neighbours.
    const test::Pixel held = test::logicalPixel(z.x + 6, z.y + 18);
    // The same offset as in the held key, 48 further right, so both samples fall on like parts of
    // their keys.
    const test::Pixel next = test::logicalPixel(z.x + 48 + 6, z.y + 18);
    // The three channels are summed, so a lead of more than 60 means over 20 a channel on average.
    EXPECT_GT(held.r + held.g + held.b, next.r + next.g + next.b + 60);
}

} // namespace
