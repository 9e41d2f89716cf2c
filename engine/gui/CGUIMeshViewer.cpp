/*
 * Shows an animated mesh inside a one-pixel border as a GUI element. Drawing puts down the border,
 * narrows the driver's viewport to the clipped inside, draws the mesh's buffers with the viewer's
 * single material, restores the viewport and then lets the base class draw. The frame shown
 * depends only on the engine timer and the frame count, so no playback state is kept here. The
 * viewer holds one reference to its mesh, from setMesh until the mesh is replaced or the viewer is
 * destroyed.
 */
#include "gui/CGUIMeshViewer.h"

#include "core/orientation.h"
#include "core/os.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUISkin.h"
#include "scene/meshes/IAnimatedMesh.h"
#include "scene/meshes/IMesh.h"
#include "scene/meshes/IMeshBuffer.h"
#include "video/IVideoDriver.h"

namespace vuz {
namespace gui {

namespace {

// The mesh plays at 50 frames per second of the engine timer.
const u32 VIEWER_MS_PER_FRAME = 20;
// The finest level of detail, and no loop limits.
const s32 VIEWER_DETAIL = 255;

// The viewport is given in the window's pixels; the GUI's rectangles lie on
// the screen as the driver's 2D orientation turns it.
core::rect<s32> inWindowPixels(const video::IVideoDriver* driver, const core::rect<s32>& r)
{
    const core::dimension2d<s32>& size = driver->getCurrentRenderTargetSize();
    const u32 orientation = static_cast<u32>(driver->getOrthoOrientation());
    core::rect<s32> turned = r;
    core::orientPointBack(orientation, size.Width, size.Height, turned.UpperLeftCorner.X, turned.UpperLeftCorner.Y);
    core::orientPointBack(orientation, size.Width, size.Height, turned.LowerRightCorner.X,
                          turned.LowerRightCorner.Y);
    // Turning can swap the corners' roles, so they are put back in order to make a valid
    // rectangle.
    turned.repair();
    return turned;
}

} // namespace

CGUIMeshViewer::CGUIMeshViewer(IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                               const core::rect<s32>& rectangle)
    : IGUIMeshViewer(environment, parent, id, rectangle), Mesh(nullptr)
{
}

CGUIMeshViewer::~CGUIMeshViewer()
{
    // Gives back the reference taken in setMesh.
    if (Mesh)
        Mesh->drop();
}

void CGUIMeshViewer::setMesh(scene::IAnimatedMesh* mesh)
{
    // Grabbed first: the mesh given may be the one held.
    if (mesh)
        mesh->grab();
    if (Mesh)
        Mesh->drop();
    // Null is allowed and empties the viewer: draw then shows the border alone.
    Mesh = mesh;
}

bool CGUIMeshViewer::OnEvent(const SEvent& event)
{
    // The viewer handles no input itself; without a parent the event counts as unhandled.
    return Parent ? Parent->OnEvent(event) : false;
}

void CGUIMeshViewer::draw()
{
    if (!IsVisible)
        return;
    // One pixel in on each side leaves room for the border: edges at 100 and 200 become 101 and
    // 199.
    core::rect<s32> inner(AbsoluteRect.UpperLeftCorner.X + 1, AbsoluteRect.UpperLeftCorner.Y + 1,
                          AbsoluteRect.LowerRightCorner.X - 1, AbsoluteRect.LowerRightCorner.Y - 1);
    inner.clipAgainst(AbsoluteClippingRect);
    drawFrame();
    if (Mesh)
        drawMesh(inner);
    IGUIElement::draw();
}

void CGUIMeshViewer::drawFrame()
{
    IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
    // Only the border depends on the skin; draw goes on to the mesh without it.
    if (!skin)
        return;
    const s32 L = AbsoluteRect.UpperLeftCorner.X;
    const s32 T = AbsoluteRect.UpperLeftCorner.Y;
    const s32 R = AbsoluteRect.LowerRightCorner.X;
    const s32 B = AbsoluteRect.LowerRightCorner.Y;
    const video::SColor shadow = skin->getColor(EGDC_3D_SHADOW);
    const video::SColor highlight = skin->getColor(EGDC_3D_HIGHLIGHT);
    // Dark at the top and left, light at the right and bottom, which makes the area look sunken.
    // The light strips come later and so cover the two corners they share with the dark ones.
    skin->draw2DRectangle(this, shadow, core::rect<s32>(L, T, R, T + 1), &AbsoluteClippingRect);
    skin->draw2DRectangle(this, shadow, core::rect<s32>(L, T, L + 1, B), &AbsoluteClippingRect);
    skin->draw2DRectangle(this, highlight, core::rect<s32>(R - 1, T, R, B), &AbsoluteClippingRect);
    skin->draw2DRectangle(this, highlight, core::rect<s32>(L, B - 1, R, B), &AbsoluteClippingRect);
}

void CGUIMeshViewer::drawMesh(const core::rect<s32>& inner)
{
    video::IVideoDriver* driver = Environment ? Environment->getVideoDriver() : nullptr;
    if (!driver)
        return;
    const u32 frameCount = Mesh->getFrameCount();
    // With 10 frames, a time of 1130 ms gives step 56 and so frame 6. The test for zero keeps the
    // modulo from dividing by zero.
    const s32 frame = frameCount == 0 ? 0 : static_cast<s32>((os::Timer::getTime() / VIEWER_MS_PER_FRAME) % frameCount);
    // A mesh may give nothing for a frame: then the frame stays empty.
    scene::IMesh* mesh = Mesh->getMesh(frame, VIEWER_DETAIL, -1, -1);
    if (!mesh)
        return;

    // The viewport is shared driver state, so it must be put back for whatever is drawn next. Any
    // return added before the end has to restore it too.
    const core::rect<s32> saved = driver->getViewPort();
    driver->setViewPort(inWindowPixels(driver, inner));
    driver->setTransform(video::ETS_WORLD, core::matrix4());
    // Set once for all buffers; materials the buffers may carry themselves are not consulted.
    driver->setMaterial(Material);
    for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i) {
        const scene::IMeshBuffer* buffer = mesh->getMeshBuffer(i);
        if (!buffer)
            continue;
        // The driver is given a count of triangles, not of indices: 36 indices make 12 triangles.
        driver->drawVertexPrimitiveList(buffer->getVertices(), buffer->getIndices(), buffer->getVertexIndexStart(),
                                        buffer->getVertexIndexEnd(), buffer->getIndexCount() / 3,
                                        buffer->getVertexType(), video::EPT_TRIANGLES, buffer->getIndexType(),
                                        nullptr);
    }
    driver->setViewPort(saved);
}

} // namespace gui
} // namespace vuz
