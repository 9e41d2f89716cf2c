/*
 * Draws a flat rectangle as two triangles over four vertices kept in the node's own mesh buffer.
 * The constructor and deserializeAttributes set size and corner colours first and then call
 * ResizeMesh, which derives the vertices and the bounding box from them. At draw time render
 * overwrites only the vertex colours, so m_Colors keeps its values for serializeAttributes.
 */
#include "nodes/BC2DSceneNode.h"

#include "common/base/DebugSwitches.h"
#include "io/IAttributes.h"
#include "nodes/AutomaticPass.h"
#include "video/IVideoDriver.h"

using vuz::s32;
using vuz::video::SColor;

namespace {
// Triangles 0, 2, 3 and 0, 1, 2 share the diagonal from top-left to bottom-right and wind the same
// way, so the culling that render turns on treats both alike.
const vuz::u16 QUAD_INDICES[6] = {0, 2, 3, 0, 1, 2};
const SColor OPAQUE_WHITE(0xFFFFFFFF);
const char* const COLOR_KEYS[BC2DSceneNode::CORNER_COUNT] = {"Color0", "Color1", "Color2", "Color3"};
} // namespace

BC2DSceneNode::BC2DSceneNode(vuz::scene::ISceneNode* parent, vuz::scene::ISceneManager* manager, s32 id, s32 width,
                             s32 height, const vuz::core::vector3df& position, const vuz::core::quaternion& rotation,
                             const vuz::core::vector3df& scale)
    : ISceneNode(parent, manager, id, position, rotation, scale), m_Width(width), m_Height(height), m_Alpha(255)
{
    vuz::video::SMaterial& material = m_MeshBuffer.getMaterial();
    material.setFlag(vuz::video::EMF_WIREFRAME, g_bWireMode);
    material.setFlag(vuz::video::EMF_LIGHTING, false);
    // The indices are filled once here; ResizeMesh rewrites only the vertices and relies on their
    // order staying that of CORNER.
    for (vuz::u16 index : QUAD_INDICES)
        m_MeshBuffer.Indices.push_back(index);
    for (SColor& color : m_Colors)
        color = OPAQUE_WHITE;
    ResizeMesh();
}

void BC2DSceneNode::ResizeMesh()
{
    // Halved as floats, so an odd size stays centred: a width of 5 runs from -2.5 to 2.5.
    const float w = m_Width * 0.5f;
    const float h = m_Height * 0.5f;
    const float x[CORNER_COUNT] = {-w, w, w, -w};
    const float y[CORNER_COUNT] = {h, h, -h, -h};
    const float u[CORNER_COUNT] = {0.0f, 1.0f, 1.0f, 0.0f};
    const float v[CORNER_COUNT] = {0.0f, 0.0f, 1.0f, 1.0f};

    m_MeshBuffer.Vertices.set_used(CORNER_COUNT);
    for (int i = 0; i < CORNER_COUNT; ++i)
        m_MeshBuffer.Vertices[i] = vuz::video::S3DVertex(x[i], y[i], 0.0f, 0.0f, 0.0f, -1.0f, m_Colors[i], u[i], v[i]);

    // Always holds the origin, even for a rectangle of no size.
    vuz::core::aabbox3df box(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    for (int i = 0; i < CORNER_COUNT; ++i)
        box.addInternalPoint(m_MeshBuffer.Vertices[i].Pos);
    m_MeshBuffer.setBoundingBox(box);
}

void BC2DSceneNode::OnRegisterSceneNode()
{
    if (!isVisible())
        return;
    RegisterInAutomaticPass(this, SceneManager);
    ISceneNode::OnRegisterSceneNode();
}

void BC2DSceneNode::render(void*)
{
    vuz::video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
    if (!driver)
        return;
    driver->setOption(vuz::video::OPTION_ZWRITE_ON_TRANSPARENT, true);
    vuz::video::SMaterial& material = m_MeshBuffer.getMaterial();
    // Set again at each draw, since getMaterial lets callers change the flags in between.
    material.setFlag(vuz::video::EMF_BACK_FACE_CULLING, true);
    driver->setMaterial(material);
    driver->setTransform(vuz::video::ETS_WORLD, AbsoluteTransformation);
    // Alpha comes first: with m_Alpha at 128 each vertex becomes (128, 255, 255, 255).
    const SColor drawn(m_Alpha, 255, 255, 255);
    for (vuz::u32 i = 0; i < m_MeshBuffer.Vertices.size(); ++i)
        m_MeshBuffer.Vertices[i].Color = drawn;
    driver->drawMeshBuffer(&m_MeshBuffer);
}

void BC2DSceneNode::serializeAttributes(vuz::io::IAttributes* out, vuz::io::SAttributeReadWriteOptions* options) const
{
    if (!out)
        return;
    ISceneNode::serializeAttributes(out, options);
    out->addInt("Width", m_Width, false);
    out->addInt("Height", m_Height, false);
    for (int i = 0; i < CORNER_COUNT; ++i)
        out->addColor(COLOR_KEYS[i], m_Colors[i], false);
}

void BC2DSceneNode::deserializeAttributes(vuz::io::IAttributes* in, vuz::io::SAttributeReadWriteOptions* options)
{
    if (!in)
        return;
    m_Width = in->getAttributeAsInt("Width");
    m_Height = in->getAttributeAsInt("Height");
    // One negative size would mirror the rectangle and reverse its winding, and culling would then
    // hide the side meant to be seen.
    if (m_Width < 0)
        m_Width = 0;
    if (m_Height < 0)
        m_Height = 0;
    for (int i = 0; i < CORNER_COUNT; ++i)
        m_Colors[i] = in->getAttributeAsColor(COLOR_KEYS[i]);
    // Needs the clamped sizes and the new colours, so it comes after both.
    ResizeMesh();
    ISceneNode::deserializeAttributes(in, options);
}

vuz::scene::ISceneNode* BC2DSceneNode::clone()
{
    // Only the size is handed over from this class's own fields; corner colours and alpha start
    // from the constructor's defaults, white and 255.
    BC2DSceneNode* copy = new BC2DSceneNode(Parent, SceneManager, ID, m_Width, m_Height, RelativeTranslation,
                                            vuz::core::quaternion(0.0f, 0.0f, 0.0f, 1.0f),
                                            vuz::core::vector3df(1.0f, 1.0f, 1.0f));
    copy->cloneMembers(this);
    // Copying the members forgets the manager; the copy still hangs in its parent's tree.
    copy->setSceneManager(SceneManager);
    // Replaces the material the constructor set up, including the wireframe flag it took from
    // g_bWireMode.
    copy->m_MeshBuffer.getMaterial() = m_MeshBuffer.getMaterial();
    return copy;
}
