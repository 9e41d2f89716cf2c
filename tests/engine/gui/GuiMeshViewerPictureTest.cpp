// The mesh viewer drawn by the GL ES driver in the GUI's 2D pass, upright
// and turned as the game turns it: the hundred-frame model, sized in the
// pass's pixel units, shows inside the viewer's frame and nowhere else, and
// moves as its frames play.

#include "GuiPictureSupport.h"
#include "engine/scene/meshes/md2/Md2Writer.h"

#include "gui/IGUIMeshViewer.h"
#include "gui/IGUISkin.h"
#include "scene/meshes/IAnimatedMesh.h"
#include "video/SMaterial.h"

#include <functional>

namespace {

using namespace vuz;
using namespace vuz::gui;
using test::isWhite;
using test::Pixel;
using test::sameRGB;
typedef core::rect<s32> Rect;
typedef core::position2d<s32> Point;

constexpr u32 VIEWER_CLEAR = 0xFF203040;

class GuiMeshViewerPicture : public test::GuiPictureTest
{
protected:
    void drawAt(u32 time)
    {
        os::Timer::setTime(time);
        beginFrame(VIEWER_CLEAR);
        Env->drawAll();
        endFrame();
    }
};

// tests/output/gui_mesh_viewer_0.png and _90.png in the build tree.
TEST_F(GuiMeshViewerPicture, TheModelPlaysInsideTheFrame)
{
    // 2 units a vertex step: a triangle 240 x 240 with its top edge at y = 120
    // and its apex below. The viewport squeezes the whole screen into the
    // frame's inside (41, 61)-(199, 219).
    const test::Md2Writer file = test::Md2Writer::hundredFrames(2.0f, 40.0f, 120.0f);
    scene::IAnimatedMesh* mesh = test::readMd2(file.bytes(), "stand.md2");
    ASSERT_NE(mesh, nullptr);
    video::SMaterial material;
    material.setFlag(video::EMF_LIGHTING, false);
    material.setFlag(video::EMF_BACK_FACE_CULLING, false);
    // The GUI pass clears no depth.
    material.setFlag(video::EMF_ZBUFFER, false);

    struct Case
    {
        video::E_ORTHO_ORIENTATION orientation;
        const char* picture;
        std::function<Pixel(int, int)> pixel;
        // On the model in frame 0, inside the frame beside the model, and
        // on the model as it would be without the viewport.
        Point model, beside, outside;
    } cases[] = {
        {video::EOO_0, "gui_mesh_viewer_0.png", [](int x, int y) { return test::readPixel(x, 479 - y); },
         Point(120, 127), Point(45, 200), Point(170, 250)},
        {video::EOO_90, "gui_mesh_viewer_90.png", test::logicalPixel, Point(93, 150), Point(45, 200),
         Point(250, 150)},
    };
    const Pixel clear = test::pixelOf(video::SColor(VIEWER_CLEAR).color);
    IGUISkin* skin = Env->getSkin();
    const Pixel shadow = test::pixelOf(skin->getColor(EGDC_3D_SHADOW).color);
    const Pixel highlight = test::pixelOf(skin->getColor(EGDC_3D_HIGHLIGHT).color);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        Driver->setOrthoOrientation(c.orientation);
        IGUIMeshViewer* viewer = Gui->addMeshViewer(Rect(40, 60, 200, 220));
        viewer->setMesh(mesh);
        viewer->setMaterial(material);

        drawAt(0);
        test::writeScreenPicture(Driver, c.picture);
        EXPECT_TRUE(isWhite(c.pixel(c.model.X, c.model.Y)));
        EXPECT_TRUE(sameRGB(c.pixel(c.beside.X, c.beside.Y), clear));
        EXPECT_TRUE(sameRGB(c.pixel(c.outside.X, c.outside.Y), clear));
        // The sunken frame.
        EXPECT_TRUE(sameRGB(c.pixel(40, 140), shadow));
        EXPECT_TRUE(sameRGB(c.pixel(120, 60), shadow));
        EXPECT_TRUE(sameRGB(c.pixel(199, 140), highlight));
        EXPECT_TRUE(sameRGB(c.pixel(120, 219), highlight));
        // The viewport is the whole window again.
        EXPECT_EQ(Rect(0, 0, 320, 480), Driver->getViewPort());
        viewer->remove();
    }

    // Frame 95 (t = 1900) lies 23.75 keys, 47.5 units, right of frame 0:
    // upright, about 23 pixels in the frame.
    Driver->setOrthoOrientation(video::EOO_0);
    IGUIMeshViewer* viewer = Gui->addMeshViewer(Rect(40, 60, 200, 220));
    viewer->setMesh(mesh);
    viewer->setMaterial(material);
    drawAt(0);
    EXPECT_TRUE(isWhite(test::readPixel(80, 479 - 110)));
    drawAt(1900);
    EXPECT_TRUE(isWhite(test::readPixel(120, 479 - 110)));
    EXPECT_TRUE(sameRGB(test::readPixel(80, 479 - 110), clear));
    mesh->drop();
}

} // namespace
