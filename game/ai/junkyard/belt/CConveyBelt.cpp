/*
 * Runs a conveyor belt that throws pooled pieces of junk at an interval derived from its speed and
 * slice height. The plain Init makes the piece template and the scene node; Init with a record
 * loads and places them, so it has to come second. It also measures the box by which the pieces'
 * state steers. Each update may throw one piece, updates those in play and only then takes out the
 * ones that asked to leave.
 */
#include "ai/junkyard/belt/CConveyBelt.h"

#include "ai/framework/CAttachActor.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/Physics.h"
#include "ai/junkyard/belt/CConveyStuffInitState.h"
#include "common/draw2d/ASprite.h"
#include "common/runtime/LuaScript.h"
#include "common/runtime/Root.h"
#include "common/runtime/UniqueTimer.h"
#include "core/os.h"
#include "scene/ISceneManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

// With y pointing down a negative speed throws upwards: -800 px/s against the pieces' 2200 px/s^2
// peaks after about 0.36 s, some 145 px above the start.
float CConveyBelt::STUFF_INIT_VELOCITY_Y = -800.0f;
float CConveyBelt::STUFF_BROKEN_VELOCITY_X = 500.0f;
float CConveyBelt::STUFF_BROKEN_VELOCITY_Y = -200.0f;
float CConveyBelt::STUFF_INTERVAL_SLICE_NUM = 10.0f;
float CConveyBelt::STUFF_INACTIVE_POS_Y = 1800.0f;

const char* const CConveyBelt::SPRITE = "data/2d/lv_scrapvale/conveybelt.bsprite";

namespace {

const char* const CONVEY_BELT_TUNING_TABLE = "conveybelt_property";

// The shape until the script gives one.
const BeltProperty_t DEFAULT_SHAPE = {36, 10, 0.2f, 0.2f, 20.0f, 870.0f, 32.0f};
const float DEFAULT_ROLL_SPEED = 100.0f;
// ms: the first update throws a piece unless the interval is longer.
const vuz::u32 FIRST_SPAWN_TIMER = 10000;

// The belt is placed by its script, not by these.
const float PARKED_SPAWN_X = 7000.0f;
const float PARKED_SPAWN_Y = 2000.0f;
const float PARKED_Y = 1000.0f;

// A piece shows one of the sprite's frames but its last.
const int MIN_FRAMES = 2;

template <typename T>
T Read(const char* key)
{
    return getConfigValue<T>(key, CONVEY_BELT_TUNING_TABLE);
}

void ReadConveyBeltTuning()
{
    CConveyBelt::STUFF_INIT_VELOCITY_Y = Read<float>("STUFF_INIT_VELOCITY_Y");
    CConveyBelt::STUFF_BROKEN_VELOCITY_X = Read<float>("STUFF_BROKEN_VELOCITY_X");
    CConveyBelt::STUFF_BROKEN_VELOCITY_Y = Read<float>("STUFF_BROKEN_VELOCITY_Y");
    CConveyBelt::STUFF_INTERVAL_SLICE_NUM = Read<float>("STUFF_INTERVAL_SLICE_NUM");
    CConveyBelt::STUFF_INACTIVE_POS_Y = Read<float>("STUFF_INACTIVE_POS_Y");
}

} // namespace

CConveyBelt::CConveyBelt()
    : m_pTimer(nullptr), m_pStuffTemplate(nullptr), m_spawnTimer(FIRST_SPAWN_TIMER),
      m_rollSpeed(DEFAULT_ROLL_SPEED), m_aabb(0.0f, 0.0f, 0.0f, 0.0f), m_position(0.0f, 0.0f, 0.0f),
      m_sliceHeight(DEFAULT_SHAPE.sliceHeight)
{
    m_classId = CLASS_ID;
    CConveyBelt::Init();
}

CConveyBelt::~CConveyBelt()
{
    CConveyBelt::Release();
}

bool CConveyBelt::Init()
{
    BeltProperty_t property = DEFAULT_SHAPE;
    RefreshLua(property);
    m_playing = true;
    m_pTimer = Root::GetSingleton()->m_timer;
    // Kept over a repeated Init, since a second template would overwrite the only pointer through
    // which Release gives the first one back.
    if (!m_pStuffTemplate)
        m_pStuffTemplate = CAttachActorManager::GetSingleton()->CreateAttachActor();
    m_pStuffTemplate->m_owner = this;

    // A second Init builds the belt anew rather than a second belt.
    RemoveNodes();
    vuz::scene::ISceneManager* scene = Root::GetSingleton()->m_sceneManager;
    vuz::scene::ISceneNode* parent = scene ? scene->getRootSceneNode() : nullptr;
    CConveyBeltSceneNode* node = new CConveyBeltSceneNode(parent, scene, -1, m_pTimer, &property,
                                                          vuz::core::position2d<vuz::s32>(0, 0), 0);
    node->SetSpeed(m_rollSpeed);
    m_beltNodes.push_back(node);
    // The scene graph keeps it; without a scene the belt keeps the only
    // reference.
    if (parent)
        node->drop();
    return true;
}

void CConveyBelt::RefreshLua(BeltProperty_t& property)
{
    // Without the scripts the compiled-in values stay.
    if (!L)
        return;
    property.sliceNum = Read<int>("SLICE_NUM");
    property.cylinderSlice = Read<int>("CYLINDER_SLICE");
    const float incline = Read<float>("INCLINE_RATE");
    property.leftIncline = incline;
    property.rightIncline = -incline;
    property.cylinderRadius = Read<float>("CYLINDER_RADIO");
    property.sliceHeight = Read<float>("SLICE_HEIGHT");
    property.beltWidth = Read<float>("BELT_WIDTH");
    m_position.X = Read<float>("POSITION_X");
    m_position.Y = Read<float>("POSITION_Y");
    m_position.Z = 0.0f;
    m_rollSpeed = Read<float>("ROLL_SPEED");
    // The property belongs to the caller and is gone after Init, while GetThrowInterval goes on
    // needing the height.
    m_sliceHeight = property.sliceHeight;
    static bool loaded = false;
    ReadClassTuning(loaded, ReadConveyBeltTuning);
}

bool CConveyBelt::Init(const short* record)
{
    if (!CActor::Init(record))
        return false;
    if (!m_pStuffTemplate || !m_pStuffTemplate->Init(record))
        return false;
    m_spawnPos = vuz::core::vector2df(PARKED_SPAWN_X, PARKED_SPAWN_Y);
    SetPosition(PARKED_SPAWN_X, PARKED_Y, 0.0f);
    if (m_beltNodes.empty())
        return false;
    CConveyBeltSceneNode* node = m_beltNodes.front();
    node->setPosition(m_position, true);
    vuz::video::ITexture* texture = m_pSprite ? m_pSprite->GetTex(BELT_IMAGE) : nullptr;
    if (!texture) {
        vuz::os::Printer::log("Conveyor belt refused: its sprite has no belt picture.", SPRITE, vuz::ELL_ERROR);
        return false;
    }
    node->SetTexture(texture);
    // The node's y points up, the world's down.
    const vuz::video::S3DVertex* corner = node->GetShapeVertices();
    // Corners 0 and 1 end the far edge, 2 and 3 the near one. The box takes its sides from the
    // near edge and its top from the far one; a node y of -300 becomes 300 in the world. The
    // pieces' state carries a piece only between this top and bottom.
    m_aabb = vuz::core::rectf(corner[2].Pos.X, -corner[0].Pos.Y, corner[3].Pos.X, -corner[3].Pos.Y);
    return true;
}

void CConveyBelt::RemoveNodes()
{
    // For a node in the scene remove() gives up the parent's reference; a drop() there would leave
    // the scene a dead pointer. A node built without a scene still has its creation reference,
    // which drop() releases.
    for (CConveyBeltSceneNode* node : m_beltNodes) {
        if (node->getParent())
            node->remove();
        else
            node->drop();
    }
    m_beltNodes.clear();
}

bool CConveyBelt::Release()
{
    RemoveNodes();
    CAttachActorManager* pool = CAttachActorManager::Instance();
    Physics* physics = Physics::Instance();
    // The body leaves the physics before the piece goes back to the manager, so that physics keeps
    // no recycled actor. A missing physics or manager skips its step, and the lists are emptied
    // all the same.
    for (CAttachActor* piece : m_activeStuff) {
        if (physics)
            physics->RemoveActor(piece);
        if (pool)
            pool->ReleaseAttachActor(piece);
    }
    if (pool) {
        for (CAttachActor* piece : m_stuffPool)
            pool->ReleaseAttachActor(piece);
        pool->ReleaseAttachActor(m_pStuffTemplate);
    }
    m_activeStuff.clear();
    m_stuffPool.clear();
    m_removeList.clear();
    m_pStuffTemplate = nullptr;
    return true;
}

unsigned CConveyBelt::FrameTime() const
{
    return m_pTimer ? m_pTimer->GetIntervalTime() : FrameIntervalTime();
}

bool CConveyBelt::GetThrowInterval(unsigned& interval) const
{
    // A belt standing or running backwards would divide by zero or bring
    // nothing down; a sprite of one frame has no junk frame to choose.
    if (!(m_rollSpeed > 0.0f) || !std::isfinite(m_rollSpeed))
        return false;
    if (!m_pStuffTemplate || !m_pStuffTemplate->m_pSprite
        || m_pStuffTemplate->m_pSprite->GetNumberOfFrames() < MIN_FRAMES)
        return false;
    // The slice height loses its fraction first: 32.7 px counts as 32, so 10 slices at 100 px/s
    // are 320 px at 0.1 px/ms, 3200 ms.
    const double travel =
        static_cast<double>(static_cast<int>(m_sliceHeight)) * static_cast<double>(STUFF_INTERVAL_SLICE_NUM);
    const double ms = travel / (static_cast<double>(m_rollSpeed) / 1000.0);
    // NaN has to go before the clamp, which would not reliably catch it, and the clamp before the
    // cast, since converting a double outside the unsigned range is undefined. A negative slice
    // count therefore ends as 0 ms, which is due in each update.
    if (std::isnan(ms))
        return false;
    const double most = static_cast<double>(std::numeric_limits<unsigned>::max());
    interval = static_cast<unsigned>(std::min(std::max(ms, 0.0), most));
    return true;
}

void CConveyBelt::Update()
{
    unsigned interval = 0;
    if (GetThrowInterval(interval)) {
        bool due = interval <= m_spawnTimer;
        if (!due) {
            m_spawnTimer += FrameTime();
            due = interval <= m_spawnTimer;
        }
        if (due)
            ThrowStuff();
    }
    // A piece's state may call PutAttachActorToPool from inside this loop, so removal from the
    // list waits for the call below; erasing here would invalidate the iterator in use.
    for (CAttachActor* piece : m_activeStuff)
        piece->Update();
    UpdateActiveActorList();
    CActor::Update();
}

void CConveyBelt::ThrowStuff()
{
    CAttachActor* piece = GetAttachActor();
    // The timer is left alone, so the next update tries again.
    if (!piece)
        return;
    m_activeStuff.push_back(piece);
    piece->Activate();
    if (Physics* physics = Physics::Instance())
        physics->AddActor(piece);
    piece->ChangeState(CConveyStuffInitState::GetSingletonPtr());
    // The time past the interval is not kept.
    m_spawnTimer = 0;
}

void CConveyBelt::Draw()
{
    for (CConveyBeltSceneNode* node : m_beltNodes)
        node->render(nullptr);
    for (CAttachActor* piece : m_activeStuff)
        piece->Draw();
}

CAttachActor* CConveyBelt::GetAttachActor()
{
    if (!m_stuffPool.empty()) {
        CAttachActor* piece = m_stuffPool.back();
        m_stuffPool.pop_back();
        return piece;
    }
    return m_pStuffTemplate ? m_pStuffTemplate->Clone() : nullptr;
}

// Until UpdateActiveActorList runs, the piece is in the pool, the remove list and the list in play
// at once. Throwing comes before the pieces' updates, so it is not handed out again while still
// listed.
void CConveyBelt::PutAttachActorToPool(CAttachActor* piece)
{
    if (!piece)
        return;
    piece->InActivate();
    m_removeList.push_back(piece);
    m_stuffPool.push_back(piece);
}

void CConveyBelt::UpdateActiveActorList()
{
    Physics* physics = Physics::Instance();
    for (CAttachActor* piece : m_removeList) {
        if (physics)
            physics->RemoveActor(piece);
        m_activeStuff.remove(piece);
    }
    m_removeList.clear();
}

// Both stay 0 without a node. The pieces' state draws a whole-pixel offset with both ends
// included: 100 to 500 gives 401 places.
void CConveyBelt::GetRange(float& left, float& right) const
{
    left = right = 0.0f;
    if (m_beltNodes.empty())
        return;
    const vuz::video::S3DVertex* corner = m_beltNodes.front()->GetShapeVertices();
    left = corner[0].Pos.X;
    right = corner[1].Pos.X;
}

float CConveyBelt::GetBeltCylinderRadio() const
{
    return m_beltNodes.empty() ? 0.0f : m_beltNodes.front()->GetCylinderRadius();
}

// Casting cuts towards zero, so 12.9 becomes 12 and -12.9 becomes -12. Without a node the box is
// empty at the origin.
vuz::core::rect<int> CConveyBelt::OutlineBox() const
{
    if (m_beltNodes.empty())
        return vuz::core::rect<int>(0, 0, 0, 0);
    const vuz::video::S3DVertex* corner = m_beltNodes.front()->GetShapeVertices();
    return vuz::core::rect<int>(static_cast<int>(corner[2].Pos.X), static_cast<int>(-corner[0].Pos.Y),
                                static_cast<int>(corner[3].Pos.X), static_cast<int>(-corner[2].Pos.Y));
}

bool CConveyBelt::CheckInActivate(float cx, float cy)
{
    return !CheckIsInArea(OutlineBox(), cx, cy, ActorActivateMargins());
}

bool CConveyBelt::CheckActivate(float cx, float cy)
{
    return !CheckInActivate(cx, cy);
}
