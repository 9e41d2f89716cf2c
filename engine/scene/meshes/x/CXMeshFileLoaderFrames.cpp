// The .x reader's top-level objects, the frame tree that becomes the joints,
// and the animation keys that move them.

#include "scene/meshes/x/CXMeshFileLoader.h"

#include "core/os.h"
#include "scene/skinned/CSkinnedMesh.h"

#include <unordered_set>
#include <vector>

namespace vuz {
namespace scene {

namespace xframes {
namespace {

// Frames inside frames past this depth end the parse: the reader recurses
// once per level.
const u32 MAX_FRAME_DEPTH = 256;

// The key types a file can name. One comparison with KEY_MATRIX refuses larger numbers; 3 has no
// name here but passes that test and is read like a matrix.
const u32 KEY_ROTATION = 0;
const u32 KEY_SCALE = 1;
const u32 KEY_POSITION = 2;
const u32 KEY_MATRIX = 4;

// Whether target is root or lies below it; each joint is looked at once, so
// joints shared by several parents cost nothing more.
bool inSubtree(const ISkinnedMesh::SJoint* root, const ISkinnedMesh::SJoint* target)
{
    // A depth-first walk on an explicit stack, so a deep tree costs heap and not call depth.
    // Joints enter seen as they are pushed, root included, which also ends the walk should the
    // links form a ring.
    std::vector<const ISkinnedMesh::SJoint*> open{root};
    std::unordered_set<const ISkinnedMesh::SJoint*> seen{root};
    while (!open.empty()) {
        const ISkinnedMesh::SJoint* joint = open.back();
        open.pop_back();
        if (joint == target)
            return true;
        for (u32 i = 0; i < joint->Children.size(); ++i)
            if (seen.insert(joint->Children[i]).second)
                open.push_back(joint->Children[i]);
    }
    return false;
}

} // namespace
} // namespace xframes

// A false from parseDataObject means either the end of the input or an object that could not be
// read. Both stop the loop and both give true here, so what was gathered up to that point is kept.
bool CXMeshFileLoader::parseFile()
{
    while (parseDataObject()) {
    }
    return true;
}

// Handles one top-level object, told by its first token. True lets parseFile go on to the next
// object, false ends the reading; a failure deep inside a frame or an animation reaches this level
// because the callers in between pass false on.
bool CXMeshFileLoader::parseDataObject()
{
    const core::stringc objectName = getNextToken();
    if (objectName.empty())
        return false;
    if (objectName == "template")
        return parseDataObjectTemplate();
    if (objectName == "Frame")
        return parseDataObjectFrame(nullptr, 0);
    if (objectName == "Mesh")
        return parseNewMesh(-1);
    if (objectName == "AnimationSet")
        return parseDataObjectAnimationSet();
    if (objectName == "Material") {
        // The entry is filled in place through a reference into the array, so nothing called
        // before the return may add to TemplateMaterials, or the reference could dangle. The name
        // is taken here because parseDataObjectMaterial asks for the head without one.
        TemplateMaterials.push_back(SXTemplateMaterial());
        SXTemplateMaterial& material = TemplateMaterials.getLast();
        material.Name = getNextToken();
        return parseDataObjectMaterial(material.Material);
    }
    if (objectName == "}") {
        os::Printer::log("} found in dataObject", ELL_WARNING);
        return true;
    }
    os::Printer::log("Unknown data object in animation of .x file", objectName.c_str(), ELL_WARNING);
    return parseUnknownDataObject();
}

// Templates only describe the data; objects are known by their names.
bool CXMeshFileLoader::parseDataObjectTemplate()
{
    core::stringc name;
    if (!readHeadOfDataObject(&name)) {
        os::Printer::log("Left delimiter in template data object missing.", name.c_str(), ELL_ERROR);
        return false;
    }
    getNextToken(); // the GUID
    // Braces are not counted: the first } ends the template, while an empty token, the end of the
    // input, fails it.
    for (;;) {
        const core::stringc token = getNextToken();
        if (token.empty())
            return false;
        if (token == "}")
            return true;
    }
}

bool CXMeshFileLoader::parseNewMesh(s32 attachedJoint)
{
    // The mesh joins Meshes before it is parsed, so it stays reachable through that list even when
    // parsing fails, holding whatever had been read by then.
    SXMesh* mesh = new SXMesh();
    mesh->AttachedJointID = attachedJoint;
    Meshes.push_back(mesh);
    return parseDataObjectMesh(*mesh);
}

// Recurses through parseFrameChild: a Frame found among the children comes back here with this
// frame's joint as parent and depth one higher.
bool CXMeshFileLoader::parseDataObjectFrame(ISkinnedMesh::SJoint* parent, u32 depth)
{
    // The outermost frame has depth 0, so depths 0 to 255 are read and a frame at 256 is refused
    // before its head is touched.
    if (depth >= xframes::MAX_FRAME_DEPTH) {
        os::Printer::log("Frames nested too deeply in x file", ELL_WARNING);
        return false;
    }
    core::stringc name;
    if (!readHeadOfDataObject(&name)) {
        os::Printer::log("No opening brace in Frame found in x file", ELL_WARNING);
        return false;
    }
    // The joint must exist before the children are read, since nested frames link to it, the
    // matrix is written into it and meshes record its index.
    const u32 joint = frameJoint(name, parent);

    for (;;) {
        const core::stringc objectName = getNextToken();
        if (objectName.empty()) {
            os::Printer::log("Unexpected ending found in Frame in x file.", ELL_WARNING);
            return false;
        }
        if (objectName == "}")
            return true;
        if (!parseFrameChild(objectName, joint, depth))
            return false;
    }
}

bool CXMeshFileLoader::parseFrameChild(const core::stringc& objectName, u32 jointIndex, u32 depth)
{
    ISkinnedMesh::SJoint* joint = AnimatedMesh->getAllJoints()[jointIndex];
    if (objectName == "Frame")
        return parseDataObjectFrame(joint, depth + 1);
    // A frame that shares an earlier frame's joint writes to the same LocalMatrix, so the matrix
    // read last stays.
    if (objectName == "FrameTransformMatrix")
        return parseDataObjectTransformationMatrix(joint->LocalMatrix);
    if (objectName == "Mesh")
        return parseNewMesh(static_cast<s32>(jointIndex));
    os::Printer::log("Unknown data object in frame in x file", objectName.c_str(), ELL_WARNING);
    return parseUnknownDataObject();
}

u32 CXMeshFileLoader::frameJoint(const core::stringc& name, ISkinnedMesh::SJoint* parent)
{
    core::array<ISkinnedMesh::SJoint*>& joints = AnimatedMesh->getAllJoints();
    // Frames without a name each get a joint of their own. A name may already be known without an
    // earlier frame, because animations and skin weights create joints through namedJoint; such a
    // joint is given its parent here.
    const s32 found = name.empty() ? -1 : findJoint(name);
    if (found >= 0) {
        if (parent)
            linkReusedJoint(joints[found], parent);
        return static_cast<u32>(found);
    }
    return addJoint(name, parent);
}

// A frame named like an earlier one shares its joint, which gains the new
// parent; a joint under itself would make the tree endless.
void CXMeshFileLoader::linkReusedJoint(ISkinnedMesh::SJoint* joint, ISkinnedMesh::SJoint* parent)
{
    // If A holds B and B holds another frame named A, joint is A and parent is B; B is found below
    // A, so the link that would close the ring is left out. Parsing still goes on, and the inner
    // frame's contents go to A.
    if (xframes::inSubtree(joint, parent)) {
        os::Printer::log("Frame reused inside itself in x file", joint->Name.c_str(), ELL_WARNING);
        return;
    }
    // The same frame named twice under one parent must not list the joint twice in Children.
    if (parent->Children.linear_search(joint) < 0)
        parent->Children.push_back(joint);
}

s32 CXMeshFileLoader::findJoint(const core::stringc& name) const
{
    const auto found = JointsByName.find(std::string(name.c_str(), name.size()));
    return found == JointsByName.end() ? -1 : static_cast<s32>(found->second);
}

// For references by name, from animations and skin weights. They may come before the frame they
// mean, so an unknown name makes a joint without a parent, which frameJoint later finds and links.
u32 CXMeshFileLoader::namedJoint(const core::stringc& name)
{
    const s32 found = findJoint(name);
    if (found >= 0)
        return static_cast<u32>(found);
    return addJoint(name, nullptr);
}

u32 CXMeshFileLoader::addJoint(const core::stringc& name, ISkinnedMesh::SJoint* parent)
{
    AnimatedMesh->createJoint(parent)->Name = name;
    // Relies on createJoint putting the new joint last in the list. The index is what meshes, skin
    // weights and JointsByName hold, so joints must not be reordered or removed while the file is
    // read.
    const u32 index = AnimatedMesh->getAllJoints().size() - 1;
    // A name already taken keeps naming its first joint.
    JointsByName.emplace(std::string(name.c_str(), name.size()), index);
    return index;
}

bool CXMeshFileLoader::parseDataObjectTransformationMatrix(core::matrix4& mat)
{
    if (!readHeadOfDataObject()) {
        os::Printer::log("No opening brace in Transformation Matrix found in x file", ELL_WARNING);
        return false;
    }
    readMatrix(mat);
    if (!checkForOneFollowingSemicolons()) {
        os::Printer::log("No finishing semicolon in Transformation Matrix found in x file", ELL_WARNING);
        return false;
    }
    if (!checkForClosingBrace()) {
        os::Printer::log("No closing brace in Transformation Matrix found in x file", ELL_WARNING);
        return false;
    }
    return true;
}

// The keys of every set end up on the joints together.
bool CXMeshFileLoader::parseDataObjectAnimationSet()
{
    core::stringc setName;
    if (!readHeadOfDataObject(&setName)) {
        os::Printer::log("No opening brace in Animation Set found in x file", ELL_WARNING);
        return false;
    }
    for (;;) {
        const core::stringc objectName = getNextToken();
        if (objectName.empty()) {
            os::Printer::log("Unexpected ending found in Animation set in x file.", ELL_WARNING);
            return false;
        }
        if (objectName == "}")
            return true;
        if (objectName == "Animation") {
            if (!parseDataObjectAnimation())
                return false;
        } else {
            os::Printer::log("Unknown data object in animation set in x file", objectName.c_str(), ELL_WARNING);
            if (!parseUnknownDataObject())
                return false;
        }
    }
}

bool CXMeshFileLoader::parseDataObjectAnimation()
{
    if (!readHeadOfDataObject()) {
        os::Printer::log("No opening brace in Animation found in x file", ELL_WARNING);
        return false;
    }
    // The keys wait here until the object has named their joint.
    ISkinnedMesh::SJoint keys;
    core::stringc jointName;
    for (;;) {
        const core::stringc objectName = getNextToken();
        if (objectName.empty()) {
            os::Printer::log("Unexpected ending found in Animation in x file.", ELL_WARNING);
            return false;
        }
        if (objectName == "}")
            break;
        // A reference such as {Arm} names the joint. It may stand before or after the keys, and if
        // there are several the last one counts.
        if (objectName == "{") {
            jointName = getNextToken();
            if (!checkForClosingBrace()) {
                os::Printer::log("Unexpected ending found in Animation in x file.", ELL_WARNING);
                return false;
            }
        } else if (objectName == "AnimationKey") {
            if (!parseDataObjectAnimationKey(&keys))
                return false;
        } else if (objectName == "AnimationOptions") {
            if (!parseUnknownDataObject())
                return false;
        } else {
            os::Printer::log("Unknown data object in animation in x file", objectName.c_str(), ELL_WARNING);
            if (!parseUnknownDataObject())
                return false;
        }
    }

    // Without a joint the collected keys are dropped, but the object was read to its end, so
    // parsing goes on.
    if (jointName.empty()) {
        os::Printer::log("joint name was never given", ELL_WARNING);
        return true;
    }
    moveKeys(keys, AnimatedMesh->getAllJoints()[namedJoint(jointName)]);
    return true;
}

// Copies the three key lists; nothing else in from is carried over, and from itself is unchanged.
void CXMeshFileLoader::moveKeys(const ISkinnedMesh::SJoint& from, ISkinnedMesh::SJoint* to)
{
    for (u32 i = 0; i < from.PositionKeys.size(); ++i)
        *AnimatedMesh->createPositionKey(to) = from.PositionKeys[i];
    for (u32 i = 0; i < from.ScaleKeys.size(); ++i)
        *AnimatedMesh->createScaleKey(to) = from.ScaleKeys[i];
    for (u32 i = 0; i < from.RotationKeys.size(); ++i)
        *AnimatedMesh->createRotationKey(to) = from.RotationKeys[i];
}

bool CXMeshFileLoader::parseDataObjectAnimationKey(ISkinnedMesh::SJoint* joint)
{
    if (!readHeadOfDataObject()) {
        os::Printer::log("No opening brace in Animation Key found in x file", ELL_WARNING);
        return false;
    }
    const u32 keyType = readInt();
    if (keyType > xframes::KEY_MATRIX) {
        os::Printer::log("Unknown key type found in Animation Key in x file", ELL_WARNING);
        return false;
    }
    // 3 is a lower bound on the numbers in one key, enough to refuse an absurd count before the
    // loop. Complete keys hold more: time, value count and values make 5 for a vector, 6 for a
    // rotation and 18 for a matrix.
    u32 keyCount;
    if (!readCount(keyCount, 3, "AnimationKey"))
        return false;
    for (u32 i = 0; i < keyCount; ++i) {
        const f32 time = static_cast<f32>(readInt());
        if (!readAnimationKeyValue(joint, keyType, time))
            return false;
    }

    // Each key reads the semicolons behind its own values, so with no keys the list's own one is
    // still unread; it is optional, hence the ignored result.
    if (keyCount == 0)
        checkForOneFollowingSemicolons();
    if (!BinaryFormat) {
        // The list may end without its semicolon: what stood there is read again.
        const c8* before = P;
        if (getNextToken() != ";")
            P = before;
    }
    if (!checkForClosingBrace()) {
        os::Printer::log("No closing brace in animation key in x file", ELL_WARNING);
        return false;
    }
    return true;
}

// File rotations are stored conjugated, as every rotation the reader keeps.
bool CXMeshFileLoader::readAnimationKeyValue(ISkinnedMesh::SJoint* joint, u32 keyType, f32 time)
{
    const u32 valueCount = readInt();
    switch (keyType) {
    case xframes::KEY_ROTATION: {
        if (valueCount != 4) {
            os::Printer::log("Expected 4 numbers in animation key in x file", ELL_WARNING);
            return false;
        }
        // The file gives w first, while set takes it last: 0.7, 0.1, 0.2, 0.3 becomes set(-0.1,
        // -0.2, -0.3, 0.7). The four reads need separate statements, because C++ does not fix the
        // order in which call arguments are evaluated.
        const f32 w = readFloat();
        const f32 x = readFloat();
        const f32 y = readFloat();
        const f32 z = readFloat();
        if (!checkForTwoFollowingSemicolons()) {
            os::Printer::log("No finishing semicolon after quaternion animation key in x file", ELL_WARNING);
            return false;
        }
        ISkinnedMesh::SRotationKey key;
        key.Frame = time;
        key.Rotation.set(-x, -y, -z, w);
        joint->RotationKeys.push_back(key);
        return true;
    }
    case xframes::KEY_SCALE:
    case xframes::KEY_POSITION: {
        if (valueCount != 3) {
            os::Printer::log("Expected 3 numbers in animation key in x file", ELL_WARNING);
            return false;
        }
        core::vector3df vector;
        readVector3(vector);
        if (!checkForTwoFollowingSemicolons()) {
            os::Printer::log("No finishing semicolon after vector animation key in x file", ELL_WARNING);
            return false;
        }
        if (keyType == xframes::KEY_POSITION) {
            ISkinnedMesh::SPositionKey key;
            key.Frame = time;
            key.Position = vector;
            joint->PositionKeys.push_back(key);
        } else {
            ISkinnedMesh::SScaleKey key;
            key.Frame = time;
            key.Scale = vector;
            joint->ScaleKeys.push_back(key);
        }
        return true;
    }
    default: {
        if (valueCount != 16) {
            os::Printer::log("Expected 16 numbers in animation key in x file", ELL_WARNING);
            return false;
        }
        core::matrix4 mat;
        readMatrix(mat);
        if (!checkForOneFollowingSemicolons()) {
            os::Printer::log("No finishing semicolon after matrix animation key in x file", ELL_WARNING);
            return false;
        }
        // The scale the matrix holds is dropped.
        ISkinnedMesh::SRotationKey rotation;
        rotation.Frame = time;
        rotation.Rotation = mat;
        joint->RotationKeys.push_back(rotation);
        // Elements 12 to 14 hold the translation. One matrix key thus gives a rotation key and a
        // position key with the same time: with 5, 0, 2 there at time 160, the joint gets position
        // (5, 0, 2) at frame 160.
        ISkinnedMesh::SPositionKey position;
        position.Frame = time;
        position.Position.set(mat[12], mat[13], mat[14]);
        joint->PositionKeys.push_back(position);
        return true;
    }
    }
}

} // namespace scene
} // namespace vuz
