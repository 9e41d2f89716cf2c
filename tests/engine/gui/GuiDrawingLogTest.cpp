// A GUI of static text and a button drawn on the GL ES driver for a few
// frames logs nothing. Its glyphs and panes are 2D quads; a lit material (the
// driver's first one, or the last of a 3D scene) asks them for normals when
// they are drawn outside a 2D scene, and each quad logged that it had none.

#include "GuiPictureSupport.h"
#include "RecordingLogger.h"

#include "gui/IGUIButton.h"
#include "gui/IGUIStaticText.h"
#include "scene/CSceneManager.h"
#include "scene/ISceneManager.h"

#include <string>

namespace {

using namespace vuz;
typedef core::rect<s32> Rect;

constexpr u32 CLEAR = 0xFF203040;
constexpr u32 FRAMES = 3;

using GuiDrawingLog = test::GuiPictureTest;

TEST_F(GuiDrawingLog, TextAndAButtonLogNothingFrameAfterFrame)
{
    Gui->addStaticText(L"Static text", Rect(10, 10, 200, 30), true);
    gui::IGUIButton* button = Gui->addButton(Rect(10, 40, 110, 70), nullptr, -1, L"Button");
    // A lit cube before the GUI, as a game draws its world first.
    scene::ISceneManager* world = new scene::CSceneManager(Driver, nullptr, nullptr, nullptr, Gui);
    world->addCubeSceneNode(10.0f, nullptr, -1, core::vector3df(0, 0, 30));
    world->addCameraSceneNode();

    // The first row needs the driver as made: its first material is lit.
    const struct
    {
        const char* what;
        bool world;
        bool scene2D;
    } ways[] = {
        {"straight after beginScene", false, false},
        {"after a lit 3D scene", true, false},
        {"in a 2D scene after a lit 3D scene", true, true},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        test::AttachedLogger log;
        for (u32 frame = 0; frame < FRAMES; ++frame) {
            Driver->setClearColor(video::SColor(CLEAR));
            Driver->beginScene();
            Driver->clearBuffers(video::ECB_COLOR);
            if (way.world)
                world->drawAll();
            video::glCallCounter().reset();
            if (way.scene2D)
                Driver->beginScene2D();
            Env->drawAll();
            if (way.scene2D)
                Driver->endScene2D();
            EXPECT_GT(video::glCallCounter().draws, 0u) << "the GUI was drawn";
            Driver->endScene();
        }
        EXPECT_EQ(log.lines().size(), 0u)
            << (log.lines().empty() ? std::string() : log.lines().front().text + " " + log.lines().front().hint);
    }
    // On the screen where a 2D scene puts it.
    const Rect at = button->getAbsolutePosition();
    EXPECT_FALSE(test::sameRGB(test::logicalPixel(at.UpperLeftCorner.X + 4, at.UpperLeftCorner.Y + 4),
                               test::pixelOf(video::SColor(CLEAR).color)));
    world->drop();
}

} // namespace
