/*
 * Draws a string with a GUI font at the place on the screen where the node's world position falls.
 * The node registers for the transparent pass, and render asks the collision manager for the
 * screen point anew each time, so the text follows both node and camera. The constructor and
 * setFont take a reference to the font, which the next setFont or the destructor gives back.
 */
#include "scene/nodes/CTextSceneNode.h"

#include "gui/IGUIFont.h"
#include "io/IAttributes.h"
#include "scene/ExpectedAttributeReader.h"
#include "scene/ISceneManager.h"
#include "scene/collision/ISceneCollisionManager.h"
#include "scene/nodes/TextNodeFont.h"

namespace vuz {
namespace scene {

CTextSceneNode::CTextSceneNode(s32 id, gui::IGUIFont* font, ISceneCollisionManager* collisionManager,
                               const core::vector3df& position, const wchar_t* text, video::SColor color)
    : ITextSceneNode(id, position), Text(text ? text : L""), Color(color), Font(font), Collision(collisionManager),
      Box(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f)
{
    if (Font)
        Font->grab();
    // The fixed box says nothing about how much of the screen the text covers, so culling by it
    // could remove text that is still in view.
    setAutomaticCulling(EAC_OFF);
}

CTextSceneNode::~CTextSceneNode()
{
    if (Font)
        Font->drop();
}

void CTextSceneNode::setText(const wchar_t* text)
{
    Text = text ? text : L"";
}

void CTextSceneNode::setFont(gui::IGUIFont* font)
{
    // Grabbing before dropping lets the font already held be passed in again: a count of 1 goes to
    // 2 and back to 1, where the other order would free it at 0.
    if (font)
        font->grab();
    if (Font)
        Font->drop();
    Font = font;
}

ISceneNode* CTextSceneNode::clone()
{
    CTextSceneNode* copy = new CTextSceneNode(ID, Font, Collision, RelativeTranslation, Text.c_str(), Color);
    copy->cloneMembers(this);
    return copy;
}

void CTextSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    ITextSceneNode::serializeAttributes(out, options);
    if (!out)
        return;
    out->addString("Text", Text.c_str(), false);
    out->addColor("Color", Color, false);
    out->addString("Font", textNodeFontName(SceneManager, Font, Kept).c_str(), false);
}

void CTextSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    ITextSceneNode::deserializeAttributes(in, options);
    if (!in)
        return;
    const ExpectedAttributeReader read(in);
    if (read.exists("Text"))
        Text = in->getAttributeAsStringW("Text");
    if (read.exists("Color"))
        read.expectColor("Color", Color);
    // A node that has a font keeps it when the key is absent; one without asks for a font even
    // then.
    if (read.exists("Font") || !Font)
        setFont(textNodeFont(SceneManager, in->getAttributeAsString("Font"), Kept));
}

void CTextSceneNode::OnRegisterSceneNode()
{
    if (isVisible() && SceneManager)
        SceneManager->registerNodeForRendering(this, nullptr, nullptr, RENDER_PASS_TRANSPARENT, nullptr,
                                               SCENE_NODE_OWN_LAYER);
    ISceneNode::OnRegisterSceneNode();
}

// Without a camera, or behind it, the point lies far off screen and so does
// the text.
void CTextSceneNode::render(void*)
{
    if (!Font || !Collision)
        return;
    ICameraSceneNode* camera = SceneManager ? SceneManager->getActiveCamera() : nullptr;
    const core::position2d<s32> at = Collision->getScreenCoordinatesFrom3DPosition(getAbsolutePosition(), camera);
    // The box of one pixel is only an anchor for centring: a point at (100, 50) gives (100, 50) to
    // (101, 51), and the text spreads around it.
    const core::rect<s32> place(at.X, at.Y, at.X + 1, at.Y + 1);
    Font->draw(Text.c_str(), place, Color, true, true, nullptr);
}

} // namespace scene
} // namespace vuz
