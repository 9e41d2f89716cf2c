/*
 * Builds a belt's mesh once, as quads of four vertices with the flat slices first, then the far
 * roll, then the near roll, and afterwards changes only vertex positions and texture coordinates.
 * The constructor checks the shape, fills one mesh buffer and keeps a copy of the strip's four
 * outer corners. Each render first rewrites the texture coordinates, from the animation if one is
 * set and otherwise by scrolling with the clock, then draws the buffer. A refused shape leaves
 * both slice counts at zero, so the buffer stays empty and render stops early.
 */
#include "nodes/CConveyBeltSceneNode.h"

#include "common/base/IFrameClock.h"
#include "core/os.h"
#include "nodes/AutomaticPass.h"
#include "nodes/IBeltAnimation.h"
#include "scene/ISceneManager.h"
#include "scene/meshes/CMeshBuffer.h"
#include "video/IVideoDriver.h"

#include <cmath>
#include <cstdio>

using vuz::f32;
using vuz::s32;
using vuz::s64;
using vuz::u16;
using vuz::core::vector3df;
using vuz::video::S3DVertex;

namespace {
// One unit in the last place below the float nearest to pi: the rolls are
// built with it, and their texture coordinates follow from it.
const f32 ROLL_PI = 0x1.921fb4p+1f;
const vuz::video::SColor BELT_VERTEX_COLOR(0xFFFFFFFF);
// The rolls use these two fixed normals as well, instead of normals that follow their curve.
// Lighting is switched off in the material, so the normals do not shade the belt.
const vector3df FACING_FRONT(0.0f, 0.0f, 1.0f);
const vector3df FACING_BACK(0.0f, 0.0f, -1.0f);
// Corners run near right, far right, far left, near left. The two triangles share the diagonal
// from corner 0 to corner 2. Building, scrolling and CopyShape all rely on this corner order.
const u16 BELT_QUAD_INDICES[6] = {0, 2, 1, 0, 3, 2};
// Texture repeats the scroll may fall behind before a quad is lifted by one.
const f32 SCROLL_LOW_BOUND = -1.0f;

// Sizes are kept in whole pixels; a length that truncates below one pixel,
// or does not fit, is not a size.
bool IsPixelSize(f32 value)
{
    // The upper limit is 2^31, the first value an s32 cannot hold, so the later cast is always
    // defined. NaN fails both comparisons. A length of 1.9 passes and becomes 1, while 0.9 is
    // refused.
    return value >= 1.0f && value < 2147483648.0f;
}

S3DVertex Vertex(f32 x, f32 y, f32 z, const vector3df& normal, f32 u, f32 v)
{
    return S3DVertex(vector3df(x, y, z), normal, BELT_VERTEX_COLOR, vuz::core::vector2df(u, v));
}

// U runs from the near edge to the far edge and V runs across the belt, a quarter turn from the
// layout BuildFlatStrip gives, where V runs along the belt.
void SetQuadTexture(S3DVertex* quad, f32 left, f32 top, f32 right, f32 bottom)
{
    quad[0].TCoords.set(left, bottom);
    quad[1].TCoords.set(right, bottom);
    quad[2].TCoords.set(right, top);
    quad[3].TCoords.set(left, top);
}
} // namespace

CConveyBeltSceneNode::CConveyBeltSceneNode(vuz::scene::ISceneNode* parent, vuz::scene::ISceneManager* manager,
                                           s32 id, const IFrameClock* timer, const BeltProperty_t* property,
                                           const vuz::core::position2d<s32>& position, s32 angle)
    : ISceneNode(parent, manager, id,
                 vector3df(static_cast<f32>(position.X), 0.0f, static_cast<f32>(position.Y)),
                 vuz::core::quaternion(0.0f, static_cast<f32>(angle), 0.0f)),
      m_box(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f), m_speed(DEFAULT_SPEED), m_sliceHeight(0), m_beltWidth(0),
      m_timer(timer), m_sliceNum(0), m_cylinderSlice(0), m_leftIncline(0.0f), m_rightIncline(0.0f),
      m_cylinderRadius(0.0f), m_animation(nullptr)
{
    if (property) {
        m_leftIncline = property->leftIncline;
        m_rightIncline = property->rightIncline;
        m_cylinderRadius = property->cylinderRadius;
    }
    // The counts and pixel sizes are taken over only from an accepted shape. Otherwise they keep
    // their zeros from the initialiser list, and BuildMesh then produces no quads.
    if (IsBuildable(property)) {
        m_sliceNum = property->sliceNum;
        m_cylinderSlice = property->cylinderSlice;
        m_sliceHeight = static_cast<s32>(property->sliceHeight);
        m_beltWidth = static_cast<s32>(property->beltWidth);
    }

    m_material.setFlag(vuz::video::EMF_LIGHTING, false);
    m_material.setFlag(vuz::video::EMF_ZWRITE_ENABLE, true);
    // Both culling flags are off because the quads do not keep one winding towards the viewer: the
    // rolls curl round to the back, and the mirroring in setPosition reverses every triangle.
    m_material.setFlag(vuz::video::EMF_BACK_FACE_CULLING, false);
    m_material.setFlag(vuz::video::EMF_FRONT_FACE_CULLING, false);
    m_material.setMaterialType(vuz::video::EMT_TRANS_ALPHACH);

    Buffer* buffer = new Buffer();
    // The buffer receives a copy, so the flags above must be set before this line.
    buffer->getMaterial() = m_material;
    BuildMesh(*buffer);
    m_mesh.addMeshBuffer(buffer);
    // Must follow addMeshBuffer, because CopyShape reaches the vertices through the mesh. The drop
    // below then gives up only the reference held by this constructor.
    CopyShape();
    buffer->drop();
}

bool CConveyBeltSceneNode::IsBuildable(const BeltProperty_t* property)
{
    if (!property) {
        vuz::os::Printer::log("Conveyor belt without a shape: nothing is drawn.", vuz::ELL_ERROR);
        return false;
    }
    const BeltProperty_t& p = *property;
    // Summed in 64 bits, since doubling a large roll count could overflow an s32 before the limit
    // is tested. At the limit of 16384 quads there are 65536 vertices, and the last index, 65535,
    // still fits a u16.
    const s64 quads = static_cast<s64>(p.sliceNum) + 2 * static_cast<s64>(p.cylinderSlice);
    const bool counts = p.sliceNum >= 0 && p.cylinderSlice >= 0 && quads >= 1 && quads <= MAX_QUADS;
    const bool lengths = IsPixelSize(p.beltWidth) && IsPixelSize(p.sliceHeight) && std::isfinite(p.leftIncline) &&
                         std::isfinite(p.rightIncline) && std::isfinite(p.cylinderRadius) && p.cylinderRadius >= 0.0f;
    if (counts && lengths)
        return true;

    char message[256];
    std::snprintf(message, sizeof message,
                  "Conveyor belt shape refused (slices %d, roll slices %d, width %g, slice height %g, radius %g, "
                  "inclines %g %g): nothing is drawn.",
                  p.sliceNum, p.cylinderSlice, p.beltWidth, p.sliceHeight, p.cylinderRadius, p.leftIncline,
                  p.rightIncline);
    vuz::os::Printer::log(message, vuz::ELL_ERROR);
    return false;
}

void CConveyBeltSceneNode::BuildMesh(Buffer& buffer) const
{
    const s32 quads = m_sliceNum + 2 * m_cylinderSlice;
    buffer.Vertices.set_used(static_cast<vuz::u32>(4 * quads));
    buffer.Indices.set_used(static_cast<vuz::u32>(6 * quads));
    for (s32 q = 0; q < quads; ++q) {
        // Each quad's indices are offset by its first vertex: quad 1 gets 4, 6, 5, 4, 7, 6.
        for (int i = 0; i < 6; ++i)
            buffer.Indices[6 * q + i] = static_cast<u16>(4 * q + BELT_QUAD_INDICES[i]);
    }
    if (quads == 0)
        return;

    S3DVertex* vertices = buffer.Vertices.pointer();
    BuildFlatStrip(vertices);
    BuildRolls(vertices);

    // The far end of the strip and the top of the far roll end up at y = 0.
    const f32 drop = static_cast<f32>(static_cast<s64>(m_sliceHeight) * m_sliceNum) +
                     (m_cylinderRadius + m_cylinderRadius);
    for (vuz::u32 i = 0; i < buffer.Vertices.size(); ++i)
        vertices[i].Pos.Y -= drop;
}

// Slice i runs from y = H * i to H * i + H; the inclines narrow it.
void CConveyBeltSceneNode::BuildFlatStrip(S3DVertex* vertices) const
{
    const s64 h = m_sliceHeight;
    const f32 height = static_cast<f32>(m_sliceHeight);
    const f32 width = static_cast<f32>(m_beltWidth);
    const f32 rightStep = height * m_rightIncline;
    const f32 leftStep = height * m_leftIncline;
    for (s32 i = 0; i < m_sliceNum; ++i) {
        const f32 near = static_cast<f32>(h * i);
        const f32 far = height + static_cast<f32>(h * i);
        const f32 fi = static_cast<f32>(i);
        const f32 fi1 = static_cast<f32>(i + 1);
        S3DVertex* quad = vertices + 4 * i;
        quad[0] = Vertex(width + fi * rightStep, near, 0.0f, FACING_FRONT, 1.0f, 1.0f);
        quad[1] = Vertex(width + fi1 * rightStep, far, 0.0f, FACING_FRONT, 1.0f, 0.0f);
        quad[2] = Vertex(leftStep * fi1, far, 0.0f, FACING_FRONT, 0.0f, 0.0f);
        quad[3] = Vertex(leftStep * fi, near, 0.0f, FACING_FRONT, 0.0f, 1.0f);
    }
}

// Half cylinders of radius R: the far one behind the strip's far end, still
// narrowing by the left incline, the near one under the near end at full width.
void CConveyBeltSceneNode::BuildRolls(S3DVertex* vertices) const
{
    const s32 n = m_sliceNum;
    const s32 c = m_cylinderSlice;
    const f32 r = m_cylinderRadius;
    const f32 fc = static_cast<f32>(c);
    const f32 width = static_cast<f32>(m_beltWidth);
    const f32 farEnd = static_cast<f32>(static_cast<s64>(m_sliceHeight) * n);
    const f32 inset = static_cast<f32>(m_sliceHeight) * m_leftIncline * static_cast<f32>(n);
    // Half the circumference measured in slice heights, negative because V falls along the belt.
    // With radius 16 and slice height 32 it is about -1.57, so the texture keeps the strip's scale
    // on the rolls.
    const f32 vPerSlice = r * -ROLL_PI / static_cast<f32>(m_sliceHeight);
    for (s32 k = 0; k < c; ++k) {
        const f32 k0 = static_cast<f32>(k);
        const f32 k1 = static_cast<f32>(k + 1);
        const f32 a0 = k0 * ROLL_PI / fc;
        const f32 a1 = k1 * ROLL_PI / fc;
        const f32 s0 = std::sin(a0), c0 = std::cos(a0);
        const f32 s1 = std::sin(a1), c1 = std::cos(a1);
        // The taper grows with the arc length covered so far, as it does with the straight length
        // on the strip. The inset adds what the strip has already narrowed.
        const f32 e0 = m_leftIncline * (k0 * (ROLL_PI * r)) / fc;
        const f32 e1 = m_leftIncline * (k1 * (ROLL_PI * r)) / fc;
        const f32 v0 = k0 * vPerSlice / fc;
        const f32 v1 = k1 * vPerSlice / fc;

        S3DVertex* far = vertices + 4 * (n + k);
        far[0] = Vertex((-e0 - inset) + width, farEnd + r * s0, r - r * c0, FACING_FRONT, 1.0f, v0);
        far[1] = Vertex(width + (-e1 - inset), farEnd + r * s1, r - r * c1, FACING_FRONT, 1.0f, v1);
        far[2] = Vertex(e1 + inset, farEnd + r * s1, r - r * c1, FACING_FRONT, 0.0f, v1);
        far[3] = Vertex(e0 + inset, farEnd + r * s0, r - r * c0, FACING_FRONT, 0.0f, v0);

        S3DVertex* near = vertices + 4 * (n + c + k);
        near[0] = Vertex(width, -r + (r - r * s0), r + r * c0, FACING_BACK, 1.0f, v0);
        near[1] = Vertex(width, -r + (r - r * s1), r + r * c1, FACING_BACK, 1.0f, v1);
        near[2] = Vertex(0.0f, -r + (r - r * s1), r + r * c1, FACING_BACK, 0.0f, v1);
        near[3] = Vertex(0.0f, -r + (r - r * s0), r + r * c0, FACING_BACK, 0.0f, v0);
    }
}

void CConveyBeltSceneNode::CopyShape()
{
    const Buffer* buffer = GetBuffer();
    if (m_sliceNum <= 0 || !buffer)
        return;
    const S3DVertex* vertices = buffer->Vertices.const_pointer();
    // The last flat quad begins at 4 * m_sliceNum - 4, so these are its corners 2 and 1; ten
    // slices give vertices 38 and 37. Counting from the buffer's end would pick roll vertices
    // instead.
    m_shape[0] = vertices[4 * m_sliceNum - 2];
    m_shape[1] = vertices[4 * m_sliceNum - 3];
    m_shape[2] = vertices[3];
    m_shape[3] = vertices[0];
}

CConveyBeltSceneNode::Buffer* CConveyBeltSceneNode::GetBuffer() const
{
    return static_cast<Buffer*>(m_mesh.getMeshBuffer(0));
}

void CConveyBeltSceneNode::SetSpeed(f32 speed)
{
    // V accumulates from frame to frame, so a single step with a NaN or infinite speed would spoil
    // the coordinates for good.
    if (!std::isfinite(speed)) {
        vuz::os::Printer::log("Conveyor belt speed refused: not a number of pixels per second.", vuz::ELL_ERROR);
        return;
    }
    m_speed = speed;
}

void CConveyBeltSceneNode::SetTexture(vuz::video::ITexture* texture)
{
    if (Buffer* buffer = GetBuffer())
        buffer->getMaterial().setTexture(0, texture);
}

void CConveyBeltSceneNode::SetAnimation(const IBeltAnimation* animation)
{
    // Only the texture is taken here; the module rectangle is asked for again at each render.
    // Passing null leaves the animation's texture on the mesh until SetTexture replaces it.
    m_animation = animation;
    if (animation)
        SetTexture(animation->GetBeltTexture());
}

void CConveyBeltSceneNode::setPosition(f32 x, f32 y, f32 z, bool keepAxis)
{
    Buffer* buffer = GetBuffer();
    if (!buffer)
        return;

    // Vertices are shifted by the difference from the recorded position, so it must be read before
    // the base class stores the new one at the end.
    const vector3df previous = getPosition();
    const f32 dx = x - previous.X;
    const f32 dy = y - previous.Y;
    const f32 dz = z - previous.Z;
    const f32 diagonal = x - y;
    for (vuz::u32 i = 0; i < buffer->Vertices.size(); ++i) {
        vector3df& pos = buffer->Vertices[i].Pos;
        pos.X += dx;
        pos.Y -= dy;
        pos.Z += dz;
        if (!keepAxis) {
            // Swaps the axes about a line through the anchor, which stays put. For (100, 40) the
            // diagonal is 60: vertex (100, -40) maps to itself, and (100, -30), ten further along
            // Y, becomes (90, -40). The mirror is its own inverse, so a second call without
            // keepAxis turns the belt back.
            const f32 mirroredX = diagonal - pos.Y;
            pos.Y = diagonal - pos.X;
            pos.X = mirroredX;
        }
    }
    // m_shape holds copies, so it has to be refreshed whenever the vertices move.
    CopyShape();
    ISceneNode::setPosition(vector3df(x, y, z));
}

void CConveyBeltSceneNode::setPosition(const vector3df& position, bool keepAxis)
{
    setPosition(position.X, position.Y, position.Z, keepAxis);
}

void CConveyBeltSceneNode::OnRegisterSceneNode()
{
    if (isVisible())
        RegisterInAutomaticPass(this, SceneManager);
    ISceneNode::OnRegisterSceneNode();
}

void CConveyBeltSceneNode::render(void*)
{
    // The empty-buffer test also protects Scroll, which divides by a slice height that is zero for
    // a refused shape.
    Buffer* buffer = GetBuffer();
    if (!buffer || buffer->getIndexCount() == 0 || !SceneManager)
        return;

    if (m_animation)
        ShowAnimationModule(*buffer);
    else
        Scroll(*buffer);

    vuz::video::IVideoDriver* driver = SceneManager->getVideoDriver();
    driver->setMaterial(buffer->getMaterial());
    driver->drawMeshBuffer(buffer);
}

// Every quad, the rolls too, shows the module with its width along the belt.
void CConveyBeltSceneNode::ShowAnimationModule(Buffer& buffer) const
{
    IBeltAnimation::ModuleRect rect;
    // Without a module the quads keep the coordinates of the previous draw.
    if (!m_animation->GetBeltModuleRect(rect))
        return;
    S3DVertex* vertices = buffer.Vertices.pointer();
    for (vuz::u32 q = 0; q < buffer.Vertices.size() / 4; ++q)
        SetQuadTexture(vertices + 4 * q, rect.left, rect.top, rect.right, rect.bottom);
}

// Moves each quad's V by the distance of the last frame in slice heights,
// lifting a quad by one repeat once its far edge falls a repeat behind.
void CConveyBeltSceneNode::Scroll(Buffer& buffer) const
{
    // The interval is applied on every call, so drawing twice in one frame scrolls twice. Without
    // a clock the step is zero and the belt stands still.
    const unsigned interval = m_timer ? m_timer->GetIntervalTime() : 0;
    const f32 seconds = static_cast<f32>(interval / 1000.0);
    // At 20 ms, speed 50 and slice height 32 the step is 0.03125 of a repeat.
    const f32 step = seconds * m_speed / static_cast<f32>(m_sliceHeight);
    S3DVertex* vertices = buffer.Vertices.pointer();
    for (vuz::u32 q = 0; q < buffer.Vertices.size() / 4; ++q) {
        S3DVertex* quad = vertices + 4 * q;
        f32 nearV = quad[0].TCoords.Y - step;
        f32 farV = quad[1].TCoords.Y - step;
        // Both edges are lifted together, so the quad still spans the same part of the texture: a
        // far V of -1.01 becomes -0.01 and its near V of -0.01 becomes 0.99. At most one repeat is
        // added per call, so a roll quad that starts far below the bound climbs back over several
        // draws.
        if (farV < SCROLL_LOW_BOUND) {
            nearV += 1.0f;
            farV += 1.0f;
        }
        quad[0].TCoords.set(1.0f, nearV);
        quad[1].TCoords.set(1.0f, farV);
        quad[2].TCoords.set(0.0f, farV);
        quad[3].TCoords.set(0.0f, nearV);
    }
}
