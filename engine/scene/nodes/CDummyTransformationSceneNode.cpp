/*
 * Stores a full matrix next to the node's position, rotation and scale, and derives those three
 * from it whenever a new matrix is set.
 */
#include "scene/nodes/CDummyTransformationSceneNode.h"

#include <cmath>

namespace vuz {
namespace scene {

CDummyTransformationSceneNode::CDummyTransformationSceneNode(s32 id)
    : IDummyTransformationSceneNode(id, core::vector3df(0.0f, 0.0f, 0.0f), core::quaternion(),
                                    core::vector3df(1.0f, 1.0f, 1.0f)),
      Box(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f)
{
    // Identity matches the zero position, empty rotation and unit scale given to the base, so both
    // forms agree from the start.
    RelativeTransformationMatrix.makeIdentity();
    setAutomaticCulling(EAC_OFF);
}

// Nothing of its own to draw.
void CDummyTransformationSceneNode::render(void*)
{}

ISceneNode* CDummyTransformationSceneNode::clone()
{
    CDummyTransformationSceneNode* copy = new CDummyTransformationSceneNode(ID);
    copy->cloneMembers(this);
    // The matrix is copied as it stands, since rebuilding it from the three parts could lose a
    // shear.
    copy->RelativeTransformationMatrix = RelativeTransformationMatrix;
    copy->Box = Box;
    return copy;
}

void CDummyTransformationSceneNode::setRelativeTransformationMatrix(const core::matrix4& m)
{
    RelativeTransformationMatrix = m;
    setPosition(core::vector3df(m[12], m[13], m[14]));
    // The quaternion's own conversion: the trace method, then the conjugate.
    setRotation(core::quaternion(m));
    // Each scale is the length of one axis row, so it is never negative: a row (0, 2, 0) gives 2,
    // and so does (0, -2, 0).
    setScale(core::vector3df(std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]),
                             std::sqrt(m[4] * m[4] + m[5] * m[5] + m[6] * m[6]),
                             std::sqrt(m[8] * m[8] + m[9] * m[9] + m[10] * m[10])));
}

} // namespace scene
} // namespace vuz
