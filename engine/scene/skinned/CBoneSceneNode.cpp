/*
 * Implements a scene node that stands for one joint of a skinned mesh. It keeps the joint's index
 * and animation mode, passes animation on to its animators and children, and can refresh the
 * absolute positions of the whole subtree below it.
 */
#include "scene/skinned/CBoneSceneNode.h"

#include "io/IAttributes.h"

#include <vector>

namespace vuz {
namespace scene {

// The attribute calls translate between a mode's value and its place in this list, so the order
// must follow E_BONE_ANIMATION_MODE. The null marks the end, as no length is passed.
const c8* const BoneAnimationModeNames[] = {"automatic", "animated", "unanimated", nullptr};

CBoneSceneNode::CBoneSceneNode(ISceneNode* parent, ISceneManager* manager, s32 id, u32 boneIndex,
                               const c8* boneName)
    : IBoneSceneNode(parent, manager, id), BoneIndex(boneIndex), Box(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f),
      AnimationMode(EBAM_AUTOMATIC), SkinningSpace(EBSS_LOCAL)
{
    setName(boneName);
}

bool CBoneSceneNode::setAnimationMode(E_BONE_ANIMATION_MODE mode)
{
    AnimationMode = mode;
    return true;
}

void CBoneSceneNode::OnAnimate(u32 timeMs)
{
    // A hidden bone stops here, so its children are not animated through it either.
    if (!isVisible())
        return;
    runAnimators(timeMs);
    animateChildren(timeMs);
}

void CBoneSceneNode::updateAbsolutePositionOfAllChildren()
{
    // Depth first without recursion: bone chains may be long.
    std::vector<ISceneNode*> pending(1, this);
    while (!pending.empty()) {
        ISceneNode* node = pending.back();
        pending.pop_back();
        node->updateAbsolutePosition(false);
        const ChildList& children = node->getChildren();
        // Inserting each child at this same spot reverses them: A, then B, leaves B, A, so A is
        // popped first and siblings are handled in list order.
        const size_t insertAt = pending.size();
        for (ChildList::ConstIterator it = children.begin(); it != children.end(); ++it)
            pending.insert(pending.begin() + static_cast<std::ptrdiff_t>(insertAt), *it);
    }
}

void CBoneSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    IBoneSceneNode::serializeAttributes(out, options);
    // The cast keeps the bits, and the opposite cast on reading restores indices above the signed
    // range.
    out->addInt("BoneIndex", static_cast<s32>(BoneIndex), false);
    out->addEnum("AnimationMode", AnimationMode, BoneAnimationModeNames, false);
}

void CBoneSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    BoneIndex = static_cast<u32>(in->getAttributeAsInt("BoneIndex"));
    AnimationMode =
        static_cast<E_BONE_ANIMATION_MODE>(in->getAttributeAsEnumeration("AnimationMode", BoneAnimationModeNames));
    setName(in->getAttributeAsString("BoneName"));
    IBoneSceneNode::deserializeAttributes(in, options);
}

} // namespace scene
} // namespace vuz
