// The drawing side of the scene manager: registration into the pass lists,
// their order, culling, drawAll and update.

#include "core/os.h"
#include "io/CAttributes.h"
#include "scene/CSceneManager.h"
#include "scene/cameras/ICameraSceneNode.h"
#include "video/MaterialTransparency.h"
#include "video/IVideoDriver.h"
#include "video/SMaterial.h"

#include <cstdint>

namespace vuz {
namespace scene {

// One set of counters for the whole class, as the member is static; registration raises them and
// drawAll publishes and resets them.
CSceneManager::SStats CSceneManager::Stats = {0, 0};

namespace {
bool boxesOverlap(const core::aabbox3df& a, const core::aabbox3df& b)
{
    // Touching counts as overlapping.
    return a.MinEdge.X <= b.MaxEdge.X && a.MaxEdge.X >= b.MinEdge.X && a.MinEdge.Y <= b.MaxEdge.Y
           && a.MaxEdge.Y >= b.MinEdge.Y && a.MinEdge.Z <= b.MaxEdge.Z && a.MaxEdge.Z >= b.MinEdge.Z;
}

// Whether the box lies wholly outside the plane: even its corner nearest
// along the outward normal is outside.
bool outsidePlane(const core::aabbox3df& box, const core::plane3df& plane)
{
    const core::vector3df& n = plane.Normal;
    // The corner takes the box minimum on each axis where the normal is not negative, else the
    // maximum. With normal (1, 0, 0) and D = -10, a box starting at X = 12 gives 12 - 10 = 2 and
    // is outside; one starting at X = 8 gives -2 and is not.
    const core::vector3df corner(n.X < 0.0f ? box.MaxEdge.X : box.MinEdge.X, n.Y < 0.0f ? box.MaxEdge.Y : box.MinEdge.Y,
                                 n.Z < 0.0f ? box.MaxEdge.Z : box.MinEdge.Z);
    return n.dotProduct(corner) + plane.D > 0.0f;
}

// Returns true when the box can be skipped. The check against the frustum's bounding box is all
// that EAC_BOX gets. A large box may pass every plane and still be out of view, so false means
// possibly visible.
bool cullByFrustum(const core::aabbox3df& box, const SViewFrustum& frustum, E_CULLING_TYPE type)
{
    if (!boxesOverlap(box, frustum.boundingBox))
        return true;
    if (type == EAC_FRUSTUM_BOX) {
        for (u32 i = 0; i < SViewFrustum::VF_PLANE_COUNT; ++i) {
            if (outsidePlane(box, frustum.planes[i]))
                return true;
        }
    } else if (type == EAC_FRUSTUM_BOX_3) {
        // Only these three planes are tested, so a box that is outside just one of the others is
        // kept here, where EAC_FRUSTUM_BOX rejects it.
        const SViewFrustum::VFPLANES sides[] = {SViewFrustum::VF_LEFT_PLANE, SViewFrustum::VF_RIGHT_PLANE,
                                                SViewFrustum::VF_FAR_PLANE};
        for (SViewFrustum::VFPLANES side : sides) {
            if (outsidePlane(box, frustum.planes[side]))
                return true;
        }
    }
    return false;
}

// C++ does not specify < between pointers to unrelated objects; comparing them as integers gives
// one consistent order.
std::uintptr_t address(const void* p)
{
    return reinterpret_cast<std::uintptr_t>(p);
}
} // namespace

// Ordering.

template <class Entry>
bool CSceneManager::materialComesFirst(const Entry& a, const Entry& b)
{
    // Entries without a material come first, in node order.
    if (!a.Material || !b.Material) {
        if (a.Material != b.Material)
            return address(a.Material) < address(b.Material);
        return address(a.Node) < address(b.Node);
    }
    // Entries with equal materials become neighbours in the order; among them the one with fewer
    // vertices comes first.
    if (*a.Material != *b.Material)
        return *a.Material < *b.Material;
    return a.Node->getRenderVertexCount(a.UserData) < b.Node->getRenderVertexCount(b.UserData);
}

bool CSceneManager::SDefaultNodeEntry::operator<(const SDefaultNodeEntry& added) const
{
    if (Layer != added.Layer)
        return Layer > added.Layer;
    return materialComesFirst(*this, added);
}

// Higher layers come first. Within a layer the farther entry precedes, so that nearer surfaces
// blend over it: squared distance 400 goes before 100. Material decides just between equal
// distances.
bool CSceneManager::STransparentNodeEntry::operator<(const STransparentNodeEntry& added) const
{
    if (Layer != added.Layer)
        return Layer > added.Layer;
    if (Distance != added.Distance)
        return Distance > added.Distance;
    return materialComesFirst(*this, added);
}

// Registration.

bool CSceneManager::isTransparentMaterial(const video::SMaterial* material) const
{
    return material && video::isTransparentMaterial(Driver, *material);
}

bool CSceneManager::addSolidEntry(ISceneNode* node, const video::SMaterial* material, void* userData, s32 layer)
{
    return SolidNodeList.push_back(SDefaultNodeEntry{node, userData, material, layer});
}

bool CSceneManager::addTransparentEntry(ISceneNode* node, const video::SMaterial* material, void* userData,
                                        const core::vector3df* absPos, s32 layer)
{
    // A caller may give its own sort point; otherwise the node's origin is used. A node 10 units
    // away with a camera offset of 50 gets 100 + 50 = 150 and sorts like one about 12.2 units
    // away.
    const core::vector3df position = absPos ? *absPos : node->getAbsoluteTransformation().getTranslation();
    // The offset is added to the squared distance as it is.
    const f32 distance = (position - CamWorldPos).getLengthSQ() + node->getCameraOffset();
    return TransparentNodeList.push_back(STransparentNodeEntry{node, userData, material, layer, distance});
}

void CSceneManager::addLightEntry(ISceneNode* node, void* userData)
{
    const core::vector3df toCamera = node->getAbsoluteTransformation().getTranslation() - CamWorldPos;
    const core::aabbox3df& box = node->getBoundingBox();
    // A light 10 units away whose box diagonal is also 10 gets 100 - 50 = 50, and so counts as
    // nearer than a light with an empty box 8 units away, at 64. The value may go negative; it is
    // just a sort key.
    const core::vector3df extent = box.MaxEdge - box.MinEdge;
    // A large light counts as nearer.
    const f64 distance = static_cast<f64>(toCamera.getLengthSQ()) - 0.5 * static_cast<f64>(extent.getLengthSQ());
    if (LightList.push_back(SDistanceNodeEntry{node, userData, distance}))
        node->grab();
}

// Returns whether the request was accepted, not whether it was stored: a failed push_back still
// returns true, but then no reference is taken. Lights, sky boxes and cameras are not tested for
// culling.
bool CSceneManager::registerNodeForRendering(ISceneNode* node, const video::SMaterial* material, void* userData,
                                             E_SCENE_NODE_RENDER_PASS pass, const core::vector3df* absPos, s32 layer)
{
    ++Stats.Calls;
    if (!node || pass == RENDER_PASS_NONE) {
        ++Stats.Culled;
        return false;
    }
    const s32 entryLayer = layer == SCENE_NODE_OWN_LAYER ? node->getRenderingLayer() : layer;

    bool taken = true;
    bool stored = false;
    switch (pass) {
    case RENDER_PASS_LIGHT:
        // addLightEntry grabs the node itself, so stored stays false here; setting it would take a
        // second reference that no drop matches.
        addLightEntry(node, userData);
        break;
    case RENDER_PASS_SKY_BOX:
        stored = SkyBoxList.push_back(SUnsortedNodeEntry{node, userData});
        break;
    case RENDER_PASS_AUTOMATIC:
        // The condition assigns as well as tests: taken becomes the return value and decides
        // whether the call counts as culled.
        if ((taken = !isCulled(node))) {
            if (isTransparentMaterial(material) && !TransparentAsSolid)
                stored = addTransparentEntry(node, material, userData, absPos, entryLayer);
            else
                stored = addSolidEntry(node, material, userData, entryLayer);
        }
        break;
    case RENDER_PASS_SOLID:
        if ((taken = !isCulled(node)))
            stored = addSolidEntry(node, material, userData, entryLayer);
        break;
    case RENDER_PASS_SHADOW:
        if ((taken = !isCulled(node)))
            stored = ShadowNodeList.push_back(SUnsortedNodeEntry{node, userData});
        break;
    case RENDER_PASS_TRANSPARENT:
        if ((taken = !isCulled(node))) {
            if (TransparentAsSolid)
                stored = addSolidEntry(node, material, userData, entryLayer);
            else
                stored = addTransparentEntry(node, material, userData, absPos, entryLayer);
        }
        break;
    default:
        // The camera pass, and every value outside the passes.
        for (s32 i = 0; i < CameraList.size() && taken; ++i)
            taken = CameraList[i].Node != node;
        // A node already in the camera list is refused, so the call returns false and counts as
        // culled.
        if (taken)
            stored = CameraList.push_back(SUnsortedNodeEntry{node, userData});
        break;
    }

    // Listed nodes are held until their list is emptied.
    if (stored)
        node->grab();
    if (!taken)
        ++Stats.Culled;
    return taken;
}

// Culling.

bool CSceneManager::isCulled(const ISceneNode* node)
{
    if (!CullingEnabled || !ActiveCamera || !node)
        return false;
    const E_CULLING_TYPE type = node->getAutomaticCulling();
    if (type != EAC_BOX && type != EAC_FRUSTUM_BOX && type != EAC_FRUSTUM_BOX_3)
        return false;
    return cullByFrustum(node->getTransformedBoundingBox(), *ActiveCamera->getViewFrustum(), type);
}

// Tests a bare box without a node. CullingEnabled is not consulted, and a type other than the two
// named gives false, meaning not culled.
bool CSceneManager::isCulled(const core::aabbox3d<f32>& box, E_CULLING_TYPE cullingType)
{
    if (!ActiveCamera || (cullingType != EAC_BOX && cullingType != EAC_FRUSTUM_BOX))
        return false;
    return cullByFrustum(box, *ActiveCamera->getViewFrustum(), cullingType);
}

// Drawing.

bool CSceneManager::isInScene(const ISceneNode* node) const
{
    // Climbs the parent chain, so detaching an ancestor takes its whole branch out. Nodes under a
    // root that does not lead up to this manager fail here too, even if that root was given to
    // drawAll.
    for (const ISceneNode* n = node; n; n = n->getParent()) {
        if (n == this)
            return true;
    }
    return false;
}

void CSceneManager::renderSlot()
{
    // A node taken out of the scene during the pass is not drawn.
    ISceneNode* node = CurrentRendered.Node;
    if (node && isInScene(node))
        node->render(CurrentRendered.UserData);
}

// Gives back the reference each entry took at registration. This includes entries added while the
// pass was running, since the loop goes by the list's present size.
template <class List>
void CSceneManager::releaseEntries(List& list)
{
    for (s32 i = 0; i < list.size(); ++i) {
        ISceneNode* node = list[i].Node;
        if (node)
            node->drop();
    }
    list.clear();
}

void CSceneManager::releaseAllEntries()
{
    releaseEntries(CameraList);
    releaseEntries(LightList);
    releaseEntries(SkyBoxList);
    releaseEntries(SolidNodeList);
    releaseEntries(ShadowNodeList);
    releaseEntries(TransparentNodeList);
}

// Draws in registration order, then empties the list. The current and next slots hold copies, so
// they stay usable if rendering registers more nodes and the list's storage moves.
void CSceneManager::drawUnsortedList(core::unsortedarray<SUnsortedNodeEntry>& list, E_SCENE_NODE_RENDER_PASS pass)
{
    CurrentRenderPass = pass;
    // Entries registered while the pass runs wait for the list's end.
    const s32 count = list.size();
    if (count > 0)
        NextRendered = SRenderedSlot{list[0].Node, list[0].UserData, 0};
    for (s32 i = 0; i < count; ++i) {
        CurrentRendered = NextRendered;
        const SUnsortedNodeEntry& next = i + 1 < list.size() ? list[i + 1] : SUnsortedNodeEntry{nullptr, nullptr};
        NextRendered = SRenderedSlot{next.Node, next.UserData, 0};
        renderSlot();
    }
    CurrentRendered = SRenderedSlot();
    NextRendered = SRenderedSlot();
    releaseEntries(list);
}

// Walks like the unsorted version, but the slots also carry the entry's layer for the two getters
// below; unsorted passes report 0.
template <class Entry>
void CSceneManager::drawSortedList(core::sortedarray<Entry>& list, E_SCENE_NODE_RENDER_PASS pass)
{
    CurrentRenderPass = pass;
    const s32 count = list.size();
    if (count > 0) {
        auto slotOf = [](const Entry& e) { return SRenderedSlot{e.Node, e.UserData, e.layer()}; };
        NextRendered = slotOf(list[0]);
        for (s32 i = 0; i < count; ++i) {
            CurrentRendered = NextRendered;
            NextRendered = slotOf(list[i + 1]);
            renderSlot();
        }
    }
    CurrentRendered = SRenderedSlot();
    NextRendered = SRenderedSlot();
    releaseEntries(list);
}

void CSceneManager::drawAll(ISceneNode* root)
{
    if (!Driver)
        return;

    Parameters->setAttribute("drawn", 0);
    Driver->setOption(video::OPTION_ZWRITE_ON_TRANSPARENT,
                      Parameters->getAttributeAsBool("Allow_ZWrite_On_Transparent"));

    // Must be settled before the tree registers, because the transparent and light distances are
    // measured from it. With no active camera they are measured from the origin.
    CamWorldPos = core::vector3df(0.0f, 0.0f, 0.0f);
    if (ActiveCamera) {
        // If the camera lists itself here and again during the tree walk, the duplicate check in
        // registerNodeForRendering keeps a single entry.
        ActiveCamera->OnRegisterSceneNode();
        CamWorldPos = ActiveCamera->getAbsolutePosition();
    }
    (root ? root : this)->OnRegisterSceneNode();

    drawUnsortedList(CameraList, RENDER_PASS_CAMERA);

    Driver->deleteAllDynamicLights();
    Driver->setAmbientLight(AmbientLight);
    // Only the nearest lights the driver can use stay.
    const s32 maxLights = static_cast<s32>(Driver->getMaximalDynamicLightAmount());
    const s32 keptLights = maxLights < LightList.size() ? maxLights : LightList.size();
    // Entries cut from the list never reach releaseEntries, so their references are given back
    // first. With 11 lights and room for 8, entries 8 to 10 are dropped.
    for (s32 i = keptLights; i < LightList.size(); ++i)
        LightList[i].Node->drop();
    LightList.cut(keptLights);
    drawSortedList(LightList, RENDER_PASS_LIGHT);

    drawUnsortedList(SkyBoxList, RENDER_PASS_SKY_BOX);

    Driver->setOption(video::OPTION_SOLID_PASS, true);
    drawSortedList(SolidNodeList, RENDER_PASS_SOLID);
    Driver->setOption(video::OPTION_SOLID_PASS, false);

    // Asked before the pass, because drawUnsortedList leaves the list empty.
    const bool shadows = ShadowNodeList.size() > 0;
    drawUnsortedList(ShadowNodeList, RENDER_PASS_SHADOW);
    if (shadows)
        Driver->drawStencilShadow(true, ShadowColor, ShadowColor, ShadowColor, ShadowColor);

    drawSortedList(TransparentNodeList, RENDER_PASS_TRANSPARENT);

    // Comes after the last pass, when the lists have already given back their references to the
    // nodes.
    clearDeletionList();

    CurrentRenderPass = RENDER_PASS_NONE;
    // The totals also include registrations made between two drawAll calls, since they are reset
    // only here.
    Parameters->setAttribute("calls", Stats.Calls);
    Parameters->setAttribute("culled", Stats.Culled);
    Stats.Calls = 0;
    Stats.Culled = 0;
}

// CurrentTime keeps the fraction while the nodes get whole values: from 0, two steps of 16.5 pass
// on 16 and then 33. With timeOnly, OnUpdateTime replaces OnAnimate.
void CSceneManager::update(f32 timeStep, bool timeOnly)
{
    if (timeStep == TIME_STEP_DEVICE_CLOCK)
        CurrentTime = static_cast<f32>(os::Timer::getTime());
    else
        CurrentTime += timeStep;
    const u32 time = static_cast<u32>(CurrentTime);
    if (timeOnly)
        OnUpdateTime(time);
    else
        OnAnimate(time);
}

// Meaningful while a node is being rendered; after each pass the slot is reset. Either pointer may
// be null if that value is not wanted.
ISceneNode* CSceneManager::getCurrentRenderedNode(void** userData, s32* layer) const
{
    if (userData)
        *userData = CurrentRendered.UserData;
    if (layer)
        *layer = CurrentRendered.Layer;
    return CurrentRendered.Node;
}

ISceneNode* CSceneManager::getNextRenderedNode(void** userData, s32* layer) const
{
    if (userData)
        *userData = NextRendered.UserData;
    if (layer)
        *layer = NextRendered.Layer;
    return NextRendered.Node;
}

// The root side.

void CSceneManager::OnRegisterSceneNode()
{
    ISceneNode::OnRegisterSceneNode();
}

void CSceneManager::render(void*)
{}

const core::aabbox3df& CSceneManager::getBoundingBox() const
{
    // Nothing asks for the root's box.
    static const core::aabbox3df empty(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    return empty;
}

} // namespace scene
} // namespace vuz
