// The mesh viewer drawn by the GL ES driver in the GUI's 2D pass, unturned:
// the hundred-frame model, sized in the pass's pixel units, shows inside
// the viewer's frame and nowhere else, and moves as its frames play.

#include "GuiPictureSupport.h"
#include "engine/scene/Md2Writer.h"

#include "gui/IGUIMeshViewer.h"
#include "gui/IGUISkin.h"
#include "scene/IAnimatedMesh.h"
#include "video/SMaterial.h"

namespace {

using namespace vuz;
using namespace vuz::gui;
using test::Pixel;
using test::sameRGB;
typedef core::rect<s32> Rect;

constexpr u32 VIEWER_CLEAR = 0xFF203040;

// Window pixel (x, y) from the top; GL reads from the bottom.
Pixel windowPixel(int x, int y) { return test::readPixel(x, 479 - y); }

bool isWhite(const Pixel& p) { return p.r == 255 && p.g == 255 && p.b == 255; }

class GuiMeshViewerPicture : public test::GuiPictureTest
{
protected:
    void SetUp() override
    {
        test::GuiPictureTest::SetUp();
        if (Driver)
            Driver->setOrthoOrientation(video::EOO_0);
    }

    void drawAt(u32 time)
    {
        os::Timer::setTime(time);
        beginFrame(VIEWER_CLEAR);
        Env->drawAll();
        endFrame();
    }
};

// tests/output/gui_mesh_viewer.png in the build tree.
TEST_F(GuiMeshViewerPicture, TheModelPlaysInsideTheFrame)
{
    // 2 units a vertex step: a triangle 240 x 240 with its top edge at y = 120
    // and its apex below, over the middle of the 320 x 480 pass; the viewport
    // (41, 61)-(199, 219) shrinks it to about half its width and a third of its height.
    const test::Md2Writer file = test::Md2Writer::hundredFrames(2.0f, 40.0f, 120.0f);
    scene::IAnimatedMesh* mesh = test::readMd2(file.bytes(), "stand.md2");
    ASSERT_NE(mesh, nullptr);
    IGUIMeshViewer* viewer = Gui->addMeshViewer(Rect(40, 60, 200, 220));
    viewer->setMesh(mesh);
    mesh->drop();
    video::SMaterial material;
    material.setFlag(video::EMF_LIGHTING, false);
    material.setFlag(video::EMF_BACK_FACE_CULLING, false);
    // The GUI pass clears no depth.
    material.setFlag(video::EMF_ZBUFFER, false);
    viewer->setMaterial(material);

    const Pixel clear = test::pixelOf(video::SColor(VIEWER_CLEAR).color);
    // Frame 95 (t = 1900) is 23.75 keys, 47.5 units, further right than frame 0.
    drawAt(1900);
    EXPECT_TRUE(isWhite(windowPixel(120, 110)));
    EXPECT_TRUE(sameRGB(windowPixel(80, 110), clear));

    drawAt(0);
    test::writeScreenPicture(Driver, "gui_mesh_viewer.png");
    IGUISkin* skin = Env->getSkin();
    // The model: its centre and its left part, which frame 95 had left.
    EXPECT_TRUE(isWhite(windowPixel(120, 127)));
    EXPECT_TRUE(isWhite(windowPixel(80, 110)));
    // Inside the frame beside the triangle, and where the triangle would be
    // without the viewport: the clear colour.
    EXPECT_TRUE(sameRGB(windowPixel(45, 200), clear));
    EXPECT_TRUE(sameRGB(windowPixel(250, 300), clear));
    // The sunken frame.
    EXPECT_TRUE(sameRGB(windowPixel(40, 140), test::pixelOf(skin->getColor(EGDC_3D_SHADOW).color)));
    EXPECT_TRUE(sameRGB(windowPixel(120, 60), test::pixelOf(skin->getColor(EGDC_3D_SHADOW).color)));
    EXPECT_TRUE(sameRGB(windowPixel(199, 140), test::pixelOf(skin->getColor(EGDC_3D_HIGHLIGHT).color)));
    EXPECT_TRUE(sameRGB(windowPixel(120, 219), test::pixelOf(skin->getColor(EGDC_3D_HIGHLIGHT).color)));
    // The viewport is the whole window again.
    EXPECT_EQ(Rect(0, 0, 320, 480), Driver->getViewPort());
}

} // namespace
