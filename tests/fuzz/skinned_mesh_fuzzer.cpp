// Any bytes as the calls a mesh reader makes: buffers with vertices and
// indices, joints whose parents and extra child links may form cycles or
// share children, keys at any frame, weights naming any vertex, attached
// buffers of any number. The mesh is finalised, posed and skinned for a few
// frames, played by an animated mesh node with bone nodes, and dropped; none
// of it may crash, hang or touch memory outside what the mesh owns.

#include "scene/nodes/CAnimatedMeshSceneNode.h"
#include "scene/skinned/CSkinnedMesh.h"
#include "scene/skinned/IBoneSceneNode.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

using namespace vuz;
using namespace vuz::scene;

// The input read front to back; zeros once it runs out.
class Bytes
{
public:
    // Keeps the pointer without copying, so the input must outlive this reader.
    Bytes(const uint8_t* data, size_t size) : Data(data), Size(size), Pos(0) {}

    // Pos never passes Size. Once the input is used up, every count read is zero, so the loops
    // that build and play the mesh stop by themselves.
    u8 u8v() { return Pos < Size ? Data[Pos++] : 0; }
    u16 u16v() { return static_cast<u16>(u8v() | (u8v() << 8)); }
    u32 u32v() { return static_cast<u32>(u16v()) | (static_cast<u32>(u16v()) << 16); }
    // Mostly small whole numbers; one in eight any bit pattern (NaN, infinities).
    f32 number()
    {
        // The low three bits choose the form and serve as the divisor. A kind of 10 followed by
        // the byte 0xFB gives -5 / 2 = -2.5; a kind of 8 takes the next four bytes as the float's
        // bits.
        const u8 kind = u8v();
        if ((kind & 7) != 0)
            return static_cast<f32>(static_cast<s8>(u8v())) / static_cast<f32>(kind & 7);
        const u32 bits = u32v();
        f32 value;
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    }
    core::vector3df vector() { return core::vector3df(number(), number(), number()); }
    core::quaternion rotation() { return core::quaternion(number(), number(), number(), number()); }

private:
    const uint8_t* Data;
    size_t Size;
    size_t Pos;
};

// Two names differ only in case and one is empty. With up to 23 joints sharing five names,
// duplicates are common, so lookups by name meet ambiguous matches.
const c8* const NAMES[] = {"", "root", "arm", "Arm", "leg"};

void addBuffer(CSkinnedMesh* mesh, Bytes& in)
{
    SSkinMeshBuffer* buffer = mesh->createBuffer();
    const u32 vertices = in.u8v();
    for (u32 v = 0; v < vertices; ++v)
        buffer->VerticesStandard.push_back(video::S3DVertex(in.vector(), in.vector(), video::SColor(in.u32v()),
                                                            core::vector2df(in.number(), in.number())));
    const u32 indices = in.u8v();
    // The first byte picks the width and a further read gives the value. Nothing compares it with
    // the vertex count, so an index may point past the vertices.
    for (u32 i = 0; i < indices; ++i)
        buffer->Indices.push_back(in.u8v() < 240 ? static_cast<u16>(in.u8v()) : in.u16v());
    // Converting comes after the filling, since the loop above writes to VerticesStandard only.
    switch (in.u8v() % 3) {
    case 1:
        buffer->MoveTo_2TCoords();
        break;
    case 2:
        buffer->MoveTo_Tangents();
        break;
    default:
        break;
    }
}

void addJoint(CSkinnedMesh* mesh, Bytes& in)
{
    core::array<ISkinnedMesh::SJoint*>& joints = mesh->getAllJoints();
    const u8 parent = in.u8v();
    // The parent must already be in the list, and a byte past its end gives a root. The first
    // joint is therefore a root, and cycles can only come from addLinks.
    ISkinnedMesh::SJoint* joint = mesh->createJoint(parent < joints.size() ? joints[parent] : nullptr);
    joint->Name = NAMES[in.u8v() % (sizeof(NAMES) / sizeof(NAMES[0]))];
    joint->LocalMatrix.setTranslation(in.vector());
    const u8 extras = in.u8v();
    if (extras & 1)
        in.rotation().getMatrix(joint->LocalMatrix);
    if (extras & 2)
        joint->InverseGlobalMatrix.setTranslation(in.vector());
    // Numbers run far beyond the three buffers that can exist, so many of them name no buffer.
    if (extras & 4)
        joint->AttachedBuffers.push_back(in.u8v() < 200 ? in.u8v() : in.u32v());

    // Keys are added in input order with unchecked frames: they may be unsorted, repeated,
    // negative or NaN.
    for (u32 k = in.u8v() % 8; k > 0; --k) {
        ISkinnedMesh::SPositionKey* key = mesh->createPositionKey(joint);
        key->Frame = in.number();
        key->Position = in.vector();
    }
    for (u32 k = in.u8v() % 4; k > 0; --k) {
        ISkinnedMesh::SScaleKey* key = mesh->createScaleKey(joint);
        key->Frame = in.number();
        key->Scale = in.vector();
    }
    for (u32 k = in.u8v() % 8; k > 0; --k) {
        ISkinnedMesh::SRotationKey* key = mesh->createRotationKey(joint);
        key->Frame = in.number();
        key->Rotation = in.rotation();
    }
    for (u32 w = in.u8v() % 8; w > 0; --w) {
        SVertexWeight* weight = mesh->createWeight(joint);
        // Even the small form can miss: it gives 0 to 3, while at most three buffers exist, so 3
        // is out of range.
        weight->BufferIndex = in.u8v() < 200 ? in.u8v() % 4 : in.u16v();
        weight->VertexIndex = in.u8v() < 200 ? in.u8v() : in.u32v();
        weight->Strength = in.number();
    }
}

// Child links a damaged file could describe: cycles, shared children, self links.
void addLinks(CSkinnedMesh* mesh, Bytes& in)
{
    core::array<ISkinnedMesh::SJoint*>& joints = mesh->getAllJoints();
    // The modulo below would divide by zero on an empty list.
    if (joints.empty())
        return;
    for (u32 l = in.u8v() % 8; l > 0; --l) {
        ISkinnedMesh::SJoint* from = joints[in.u8v() % joints.size()];
        from->Children.push_back(joints[in.u8v() % joints.size()]);
    }
}

// The caller keeps its own reference to the mesh and drops it only after this returns.
void play(CSkinnedMesh* mesh, Bytes& in)
{
    CAnimatedMeshSceneNode* node =
        new CAnimatedMeshSceneNode(mesh, 0, core::vector3df(), core::quaternion(), core::vector3df(1, 1, 1));
    const u8 how = in.u8v();
    if (how & 1)
        node->setTransitionTime(in.number());
    node->getJointNode(NAMES[in.u8v() % (sizeof(NAMES) / sizeof(NAMES[0]))]);
    node->setJointMode(static_cast<E_JOINT_UPDATE_ON_RENDER>(in.u8v() % 3));
    for (u32 step = in.u8v() % 4; step > 0; --step) {
        // Start and end are independent, so the loop may be reversed, negative or far beyond the
        // last frame.
        node->setFrameLoop(static_cast<s32>(in.u32v()), static_cast<s32>(in.u32v()));
        node->setCurrentFrame(in.number());
        node->animateJoints(in.u8v() & 1);
        // Indices reach 39 but there are at most 23 joints, so a null result is expected and
        // skipped.
        if (IBoneSceneNode* bone = node->getJointNode(static_cast<u32>(in.u8v() % 40))) {
            // The choice holds for the whole call: with this bit set, later steps animate a node
            // whose bones were removed earlier.
            if (how & 2)
                bone->remove();
            else
                bone->setSkinningSpace(static_cast<E_BONE_SKINNING_SPACE>(in.u8v() & 1));
        }
    }
    node->drop();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Bytes in(data, size);
    CSkinnedMesh* mesh = new CSkinnedMesh();
    for (u32 b = in.u8v() % 4; b > 0; --b)
        addBuffer(mesh, in);
    for (u32 j = in.u8v() % 24; j > 0; --j)
        addJoint(mesh, in);
    addLinks(mesh, in);

    // One byte feeds both the mode and the flags. For example, 44 gives mode 44 % 3 = 2 and, as 32
    // + 8 + 4, turns on tangents, hardware skinning and normal updates.
    const u8 settings = in.u8v();
    mesh->setInterpolationMode(static_cast<E_INTERPOLATION_MODE>(settings % 3));
    mesh->updateNormalsWhenAnimating(settings & 4);
    if (settings & 8)
        mesh->setHardwareSkinning(true);
    mesh->finalize();
    // Repeated on purpose, to run finalising on a mesh that is already final.
    mesh->finalize();
    if (settings & 16)
        mesh->useAnimationFrom(mesh);
    if (settings & 32)
        mesh->convertMeshToTangents();

    for (u32 f = in.u8v() % 6; f > 0; --f) {
        const f32 frame = in.number();
        // Asks for frames -1 to 254, whatever the mesh's real length.
        mesh->getMesh(static_cast<s32>(in.u8v()) - 1);
        mesh->animateMesh(frame, in.number());
        mesh->skinMesh();
        // Switched after skinning, so the next round starts in a mode that may differ from the
        // last.
        mesh->setHardwareSkinning(in.u8v() & 1);
    }
    // The volatile store keeps the compiler from discarding the results.
    volatile u32 sink = mesh->getFrameCount() + mesh->getMeshBufferCount();
    (void)sink;

    play(mesh, in);
    mesh->drop();
    return 0;
}
