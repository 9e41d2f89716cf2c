/*
 * Shows a level of the main menu as a textured quad in the 3D scene and moves it between the slots
 * of a row. Init builds the scene node once; after that the owner sets m_nTargetPos, calls
 * StartMoving, and Update carries the card there over MOVE_TIME. The picture lies in texture layer
 * 0, swapped by Lock and Unlock, and a mask in layer 1 covers cards away from the middle slot. The
 * mask is shared by the built cards and counted, so each Init needs its Release, which the
 * destructor also calls.
 */
#include "states/menu/Card.h"

#include "common/base/LoadFault.h"
#include "common/draw2d/Colors.h"
#include "common/draw2d/TextureCache.h"
#include "common/runtime/Root.h"
#include "core/quaternion.h"
#include "device/VuzDevice.h"
#include "scene/meshes/CMeshBuffer.h"
#include "scene/meshes/IMesh.h"
#include "scene/nodes/IMeshSceneNode.h"
#include "scene/ISceneManager.h"
#include "scene/meshes/SMesh.h"
#include "states/Game.h"
#include "states/menu/MSMainMenu.h"
#include "video/IVideoDriver.h"
#include "video/ITexture.h"
#include "video/S3DVertex.h"
#include "video/SMaterial.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

using vuz::core::vector3df;

namespace {

// Scene units; slot 0 shows at the left of the screen through the card camera.
const vector3df sCardPos[Card::SLOT_COUNT] = {
    {440.0f, 0.0f, -190.0f}, {300.0f, 0.0f, -160.0f}, {160.0f, 0.0f, -130.0f}, {0.0f, 0.0f, 0.0f},
    {-160.0f, 0.0f, -130.0f}, {-300.0f, 0.0f, -160.0f}, {-440.0f, 0.0f, -190.0f},
};
// Radians about the vertical axis.
const float sCardOrient[Card::SLOT_COUNT] = {
    -0.62831855f, -0.62831855f, -0.62831855f, 0.0f, 0.62831855f, 0.62831855f, 0.62831855f,
};
// One picture per card index; several cards share a file.
const char* const sCardTexture[Card::CARD_COUNT] = {
    "data/2d/level_junk.tga",       "data/2d/level_fly.tga",  "data/2d/level_lava.tga",
    "data/2d/level_fly.tga",        "data/2d/level_underwater.tga", "data/2d/level_underwater2.tga",
    "data/2d/level_fly.tga",        "data/2d/level_bungee.tga", "data/2d/level_fly.tga",
    "data/2d/level_lab.tga",        "data/2d/level_fly.tga",  "data/2d/level_tibbet.tga",
    "data/2d/level_fly.tga",        "data/2d/level_intestine.tga", "data/2d/level_fly.tga",
    "data/2d/level_thorn.tga",
};

// The quad's half sides in scene units.
const float HALF_WIDTH = 240.0f;
const float HALF_HEIGHT = 160.0f;
// Two triangles over corners listed round the quad, sharing the diagonal from corner 1 to corner
// 3.
const vuz::u16 QUAD_INDICES[6] = {0, 1, 3, 3, 1, 2};
// A card without a world in the level table: the lock's plate.
const vuz::u32 NO_WORLD_COLOUR = 0xFF3A4050u;

// Loaded by the first card built and held while any card is built, so that
// it outlives the driver's cache; taken anew from a different driver, or from
// one the cache of which holds another mask (a new driver may reuse an old
// one's address). Let go with the last card, while its driver still exists.
vuz::video::ITexture* mMask = nullptr;
vuz::video::IVideoDriver* sMaskDriver = nullptr;
int sBuiltCards = 0;

// The card files named on standard error while cards are built: sixteen
// locked cards name the lock once, and each visit of the page once.
std::set<std::string> sReportedFiles;

// A file that cannot be loaded is named, and the menu plays on without it.
vuz::video::ITexture* LoadTexture(const char* file)
{
    // A null file is what GetPictureFile gives for an index outside the table.
    if (!file || !CurrentDriver())
        return nullptr;
    const unsigned faultMark = LoadFault::Mark();
    vuz::video::ITexture* texture = TextureCache::GetSingleton()->getTexture(file);
    if (!texture && sReportedFiles.insert(file).second)
        LoadFault::Name(faultMark, file);
    return texture;
}

void LoadMask()
{
    vuz::video::IVideoDriver* driver = CurrentDriver();
    if (mMask && sMaskDriver == driver && driver) {
        // The address of the driver is not proof enough, so the cached texture is compared too; a
        // cache without the mask does not count against it.
        const vuz::video::ITexture* cached = driver->findTexture(Card::MASK_TEXTURE);
        if (!cached || cached == mMask)
            return;
    }
    if (mMask)
        mMask->drop();
    // After a failed load mMask is null, and the next card built tries again.
    mMask = LoadTexture(Card::MASK_TEXTURE);
    sMaskDriver = driver;
    if (mMask)
        mMask->grab();
}

void ReleaseMask()
{
    if (mMask)
        mMask->drop();
    mMask = nullptr;
    sMaskDriver = nullptr;
}

int EdgeSlot(int slot)
{
    // Positions off the row take the nearest end: with seven slots, -1 gives 0 and 7 gives 6.
    return std::min(std::max(slot, 0), Card::SLOT_COUNT - 1);
}

vuz::core::quaternion TurnAboutVertical(float angle)
{
    // A unit quaternion holds the sine and cosine of half the angle: a turn of 0.628 gives y 0.309
    // and w 0.951.
    return vuz::core::quaternion(0.0f, std::sin(angle / 2.0f), 0.0f, std::cos(angle / 2.0f));
}

} // namespace

Card::Card()
    : m_bBuilt(false), mScreenShot(nullptr), m_nIndex(0), m_pNode(nullptr), m_nPos(-1), m_nTargetPos(-1),
      m_bMoving(false), m_fElapsed(0.0f), m_fAngle(0.0f), m_fStartAngle(0.0f), m_fEndAngle(0.0f), m_bMasked(false),
      m_bLocked(false)
{
}

Card::~Card()
{
    Release();
}

const char* Card::GetPictureFile(int index)
{
    return index >= 0 && index < CARD_COUNT ? sCardTexture[index] : nullptr;
}

vector3df Card::GetSlotPosition(int slot)
{
    return sCardPos[EdgeSlot(slot)];
}

float Card::GetSlotAngle(int slot)
{
    return sCardOrient[EdgeSlot(slot)];
}

void Card::Init(int index, int pos)
{
    // A built card keeps its index and place; only Release makes a new Init take effect.
    if (m_bBuilt)
        return;
    m_nIndex = index;
    // Set before Build, which reads it to decide on the mask.
    m_nPos = pos;
    Build();
    m_fAngle = GetSlotAngle(pos);
    Place(GetSlotPosition(pos), m_fAngle);
    // A card that starts past the last slot waits hidden at the edge until StartMoving shows it.
    if (m_pNode)
        m_pNode->setVisible(pos < SLOT_COUNT);
    m_bBuilt = true;
    ++sBuiltCards;
}

void Card::Build()
{
    // The u coordinate falls from 1 to 0 as x grows, because the card camera shows larger x
    // further left; otherwise the picture would be mirrored.
    const vuz::video::S3DVertex quad[4] = {
        {-HALF_WIDTH, HALF_HEIGHT, 0.0f, 0.0f, 0.0f, 1.0f, OPAQUE_WHITE, 1.0f, 0.0f},
        {HALF_WIDTH, HALF_HEIGHT, 0.0f, 0.0f, 0.0f, 1.0f, OPAQUE_WHITE, 0.0f, 0.0f},
        {HALF_WIDTH, -HALF_HEIGHT, 0.0f, 0.0f, 0.0f, 1.0f, OPAQUE_WHITE, 0.0f, 1.0f},
        {-HALF_WIDTH, -HALF_HEIGHT, 0.0f, 0.0f, 0.0f, 1.0f, OPAQUE_WHITE, 1.0f, 1.0f},
    };
    LoadMask();
    // A picture that cannot be loaded leaves the card in its world's colour.
    mScreenShot = LoadTexture(GetPictureFile(m_nIndex));

    auto* buffer = new vuz::scene::CMeshBuffer<vuz::video::S3DVertex>();
    buffer->append(quad, 4, QUAD_INDICES, 6);
    buffer->recalculateBoundingBox();
    vuz::video::SMaterial& material = buffer->getMaterial();
    material.setTexture(0, mScreenShot);
    material.setFlag(vuz::video::EMF_LIGHTING, false);
    material.setFlag(vuz::video::EMF_BACK_FACE_CULLING, false);
    material.setFlag(vuz::video::EMF_FRONT_FACE_CULLING, false);
    material.setMaterialType(vuz::video::EMT_SOLID_2LAYER_DECAL);

    auto* mesh = new vuz::scene::SMesh();
    mesh->addMeshBuffer(buffer);
    mesh->recalculateBoundingBox();
    vuz::scene::ISceneManager* manager = DeviceSceneManager();
    // The node's id is the index plus 1, so card 0 has id 1. Without a scene manager the card has
    // no node, and the other methods allow for that.
    m_pNode = manager ? manager->addMeshSceneNode(mesh, nullptr, m_nIndex + 1, vector3df(0.0f, 0.0f, 0.0f),
                                                  vector3df(0.0f, 0.0f, 0.0f), vector3df(1.0f, 1.0f, 1.0f))
                      : nullptr;
    // The card holds its own reference to the node, given back in Release.
    if (m_pNode)
        m_pNode->grab();
    // Gives up the references from new; the node and the mesh hold their own, and without a node
    // both objects go here.
    mesh->drop();
    buffer->drop();

    // SetMaskEnabled, Lock and Unlock return early when their flag already matches, so the flags
    // must first describe the fresh material: no mask, own picture.
    m_bMasked = false;
    m_bLocked = false;
    SetPicture(mScreenShot);
    SetMaskEnabled(m_nPos != MIDDLE_SLOT);
    if (Game::IsLevelUnlocked(m_nIndex) || g_bUnlockAllLevel)
        Unlock();
    else
        Lock();
}

void Card::StartMoving()
{
    const int target = m_nTargetPos;
    if (target < 0 || target >= SLOT_COUNT) {
        // Off the row: parked at the edge slot at once, its visibility kept.
        m_nPos = target;
        m_fAngle = GetSlotAngle(target);
        Place(GetSlotPosition(target), m_fAngle);
        return;
    }
    m_endPos = sCardPos[target];
    m_fEndAngle = sCardOrient[target];
    // A card on the row starts from where it stands, even half way through an earlier move, so a
    // new target causes no jump. One from off the row starts at the edge slot.
    if (m_nPos >= 0 && m_nPos < SLOT_COUNT) {
        m_startPos = CurrentPosition();
    } else {
        m_startPos = GetSlotPosition(m_nPos);
        m_fAngle = GetSlotAngle(m_nPos);
    }
    m_fStartAngle = m_fAngle;
    m_bMoving = true;
    if (m_pNode)
        m_pNode->setVisible(true);
    // The mask changes as the move starts, not when the card arrives.
    SetMaskEnabled(target != MIDDLE_SLOT);
    m_fElapsed = 0.0f;
}

void Card::Update(float ms)
{
    if (!m_bMoving)
        return;
    m_fElapsed += ms;
    if (m_fElapsed >= MOVE_TIME) {
        m_bMoving = false;
        m_nPos = m_nTargetPos;
        m_nTargetPos = -1;
        if (m_pNode && (m_nPos == -1 || m_nPos == SLOT_COUNT))
            m_pNode->setVisible(false);
    }
    // The clamp puts the last step exactly on the target however long the frame was. A quarter of
    // the way from slot 2 to slot 3, x is 120, z is -97.5 and the angle about -0.471.
    const float t = std::min(std::max(m_fElapsed / MOVE_TIME, 0.0f), 1.0f);
    m_fAngle = m_fStartAngle + (m_fEndAngle - m_fStartAngle) * t;
    Place(m_startPos + (m_endPos - m_startPos) * t, m_fAngle);
}

void Card::Lock()
{
    if (m_bLocked)
        return;
    m_bLocked = true;
    // mScreenShot is kept for Unlock. If the lock's picture cannot be loaded, SetPicture gets null
    // and the card shows its world's colour.
    SetPicture(LoadTexture(LOCK_TEXTURE));
}

void Card::Unlock()
{
    if (!m_bLocked)
        return;
    m_bLocked = false;
    SetPicture(mScreenShot);
}

void Card::SetMaskEnabled(bool on)
{
    if (m_bMasked == on)
        return;
    // The flag is kept even without a node or a loaded mask; the layer then stays empty.
    m_bMasked = on;
    if (m_pNode && m_pNode->getMaterialCount() > 0)
        m_pNode->getMaterial(0).setTexture(1, on ? mMask : nullptr);
}

void Card::Release()
{
    if (m_pNode) {
        // Taken out of the scene first, then the card's own reference is dropped. This runs before
        // the mask is released, so the node has left the scene by then.
        m_pNode->remove();
        m_pNode->drop();
        m_pNode = nullptr;
    }
    // A card that was never built, or is already released, must not lower the count.
    if (!m_bBuilt)
        return;
    m_bBuilt = false;
    if (--sBuiltCards == 0) {
        ReleaseMask();
        sReportedFiles.clear();
    }
}

vuz::u32 Card::GetWorldColour(int index)
{
    // A colour of 0 stands for a level without one.
    const vuz::u32 colour = Game::GetLevelCardColour(Game::GetMainLevelStartIndex(index));
    return colour ? colour : NO_WORLD_COLOUR;
}

vuz::u32 Card::GetShownColour() const
{
    vuz::scene::IMesh* mesh = m_pNode ? m_pNode->getMesh() : nullptr;
    if (!mesh || mesh->getMeshBufferCount() == 0)
        return 0;
    // One corner is enough, since SetPicture gives them all the same colour.
    return static_cast<const vuz::video::S3DVertex*>(mesh->getMeshBuffer(0)->getVertices())[0].Color.toA8R8G8B8();
}

vuz::video::ITexture* Card::GetShownTexture() const
{
    return m_pNode && m_pNode->getMaterialCount() > 0 ? m_pNode->getMaterial(0).getTexture(0) : nullptr;
}

vuz::video::ITexture* Card::GetMaskTexture() const
{
    return m_pNode && m_pNode->getMaterialCount() > 0 ? m_pNode->getMaterial(0).getTexture(1) : nullptr;
}

void Card::Place(const vector3df& position, float angle)
{
    if (!m_pNode)
        return;
    m_pNode->setPosition(position);
    m_pNode->setRotation(TurnAboutVertical(angle));
}

vector3df Card::CurrentPosition() const
{
    // Without a node the slot's place stands in, so StartMoving still has a start.
    return m_pNode ? m_pNode->getPosition() : GetSlotPosition(m_nPos);
}

void Card::SetPicture(vuz::video::ITexture* texture)
{
    if (!m_pNode || m_pNode->getMaterialCount() == 0)
        return;
    m_pNode->getMaterial(0).setTexture(0, texture);
    // An untextured quad shows its corners' colour.
    vuz::scene::IMesh* mesh = m_pNode->getMesh();
    if (!mesh || mesh->getMeshBufferCount() == 0)
        return;
    vuz::scene::IMeshBuffer* buffer = mesh->getMeshBuffer(0);
    auto* corners = static_cast<vuz::video::S3DVertex*>(buffer->getVertices());
    // White corners leave a picture's own colours unchanged.
    const vuz::u32 argb = texture ? OPAQUE_WHITE : GetWorldColour(m_nIndex);
    const vuz::video::SColor colour = vuz::video::SColor::fromA8R8G8B8(argb);
    for (vuz::u32 i = 0; i < buffer->getVertexCount(); ++i)
        corners[i].Color = colour;
    // The corners were changed in memory, so the buffer is marked for the driver to take the new
    // vertices.
    buffer->setDirty(vuz::scene::EBT_VERTEX);
}
