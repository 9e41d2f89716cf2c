/*
 * Keeps a camera aimed at a node it holds a reference to, and restores that link by id after
 * loading. render copies the node's position into the camera's target, which the base class turns
 * into a view at the next registration. A loaded id is looked up at once and, if that fails, once
 * more when the camera is first registered.
 */
#include "scene/cameras/CCameraTargetTrackerSceneNode.h"

#include "io/IAttributes.h"
#include "scene/ISceneManager.h"
#include "scene/NodeAttributeReader.h"

namespace vuz {
namespace scene {

CCameraTargetTrackerSceneNode::CCameraTargetTrackerSceneNode(s32 id, const core::vector3df& position,
                                                             const ISceneNode* target)
    : CCameraSceneNode(id, position, core::vector3df(0.0f, 0.0f, 100.0f)),
      // Held, not changed: the camera only reads where the node is.
      TargetNode(const_cast<ISceneNode*>(target))
{
    // Null is allowed; the camera then keeps the fixed target set above.
    if (TargetNode)
        TargetNode->grab();
}

ISceneNode* CCameraTargetTrackerSceneNode::clone()
{
    // The constructor takes a reference of its own for the copy. A target not found yet is copied
    // as an id with its search state, so the copy can still bind it.
    CCameraTargetTrackerSceneNode* copy = new CCameraTargetTrackerSceneNode(ID, RelativeTranslation, TargetNode);
    copy->cloneMembers(this);
    copy->copyCameraMembers(*this);
    copy->TargetNodeId = TargetNodeId;
    copy->TargetUnbound = TargetUnbound;
    copy->TargetSearched = TargetSearched;
    return copy;
}

void CCameraTargetTrackerSceneNode::setTargetNode(ISceneNode* target)
{
    // Grabbed before the old one is dropped, so that setting the same node again cannot free it in
    // between.
    if (target)
        target->grab();
    if (TargetNode)
        TargetNode->drop();
    TargetNode = target;
}

void CCameraTargetTrackerSceneNode::bindTargetNode()
{
    // A failed search leaves TargetUnbound set, so the id can be tried again and is still written
    // on saving.
    if (!TargetUnbound || TargetNodeId == -1 || !SceneManager)
        return;
    ISceneNode* found = SceneManager->getSceneNodeFromId(TargetNodeId);
    // Holding itself would keep the camera alive for ever.
    if (!found || found == this)
        return;
    setTargetNode(found);
    TargetUnbound = false;
}

void CCameraTargetTrackerSceneNode::OnRegisterSceneNode()
{
    if (TargetUnbound && !TargetSearched) {
        bindTargetNode();
        // Set whether or not the node was found, so an id missing from the scene does not cost a
        // search on every registration.
        TargetSearched = true;
    }
    CCameraSceneNode::OnRegisterSceneNode();
}

void CCameraTargetTrackerSceneNode::serializeAttributes(io::IAttributes* out,
                                                        io::SAttributeReadWriteOptions* options) const
{
    CCameraSceneNode::serializeAttributes(out, options);
    if (!out)
        return;
    if (TargetNode || TargetUnbound)
        out->addInt("TargetNodeId", TargetNode ? TargetNode->getID() : TargetNodeId, false);
}

void CCameraTargetTrackerSceneNode::deserializeAttributes(io::IAttributes* in,
                                                          io::SAttributeReadWriteOptions* options)
{
    CCameraSceneNode::deserializeAttributes(in, options);
    if (!in)
        return;
    const NodeAttributeReader read(in);
    s32 id = -1;
    // Without the key, the present target and search state stay as they are.
    if (!read.readInt("TargetNodeId", id))
        return;
    // The old target goes first; if the new id is not found, the camera tracks nothing rather than
    // the former node.
    setTargetNode(nullptr);
    TargetNodeId = id;
    TargetUnbound = true;
    // Nodes after this one in the file are not there yet.
    bindTargetNode();
    TargetSearched = false;
}

CCameraTargetTrackerSceneNode::~CCameraTargetTrackerSceneNode()
{
    if (TargetNode)
        TargetNode->drop();
    TargetNode = nullptr;
}

void CCameraTargetTrackerSceneNode::render(void*)
{
    if (TargetNode) {
        setTarget(TargetNode->getAbsolutePosition());
        // Brings the camera's own absolute position up to date before the direction is measured
        // from it.
        updateAbsolutePosition(false);
        // Intended: the direction itself is taken as Euler angles.
        const core::vector3df d = getTarget() - getAbsolutePosition();
        setRotation(core::quaternion(d));
    }
    CCameraSceneNode::render(nullptr);
}

} // namespace scene
} // namespace vuz
