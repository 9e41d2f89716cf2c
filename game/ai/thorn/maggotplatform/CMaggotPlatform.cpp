/*
 * Runs a conveyor of drifting platforms that come back at the tail as plain or thorny ones. The
 * platform with the lowest spawn x is the head, and its activity drives the clock that sets speed
 * and run lengths. The first Activate links a platform to its neighbours and uses its spawn place;
 * after it leaves the area, CheckInActivate marks it for recycling, CheckActivate lets it in again
 * and Activate puts it behind its predecessor. Clock, head and run counters are static, so what
 * Init, Reset or Release of one platform does to them holds for all.
 */
#include "ai/thorn/maggotplatform/CMaggotPlatform.h"

#include "ai/framework/IActorLevel.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/Physics.h"
#include "ai/framework/mechanisms/MechanismBody.h"
#include "ai/framework/triggers/CTrigger.h"
#include "ai/thorn/maggotplatform/CMaggotPlatformStateInit.h"
#include "ai/thorn/maggotplatform/CMaggotPlatformStateMove.h"
#include "common/base/GameAssert.h"
#include "common/runtime/LuaScript.h"
#include "common/runtime/Root.h"
#include "common/runtime/UniqueTimer.h"

int MAGGOT_PLATFORM_LOW_INTERVAL = 0;
float MAGGOT_PLATFORM_LOW_SPEED = 0.0f;
int MAGGOT_PLATFORM_LOW_NORMAL = 0;
int MAGGOT_PLATFORM_LOW_THORN = 0;
int MAGGOT_PLATFORM_MID_INTERVAL = 0;
float MAGGOT_PLATFORM_MID_SPEED = 0.0f;
int MAGGOT_PLATFORM_MID_NORMAL = 0;
int MAGGOT_PLATFORM_MID_THORN = 0;
int MAGGOT_PLATFORM_HIGH_INTERVAL = 0;
float MAGGOT_PLATFORM_HIGH_SPEED = 0.0f;
int MAGGOT_PLATFORM_HIGH_NORMAL = 0;
int MAGGOT_PLATFORM_HIGH_THORN = 0;
float MAGGOT_PLATFORM_DISTANCE_X = 0.0f;
float MAGGOT_PLATFORM_MAX_DISTANCE_Y = 0.0f;
float MAGGOT_PLATFORM_ACCELERATE_Y = 0.0f;
float MAGGOT_PLATFORM_DEAD_ACCELERATE_Y = 0.0f;

// Milliseconds the conveyor has run; RunCounts and DriftSpeed choose their bands by it.
unsigned int CMaggotPlatform::m_interval = 0;
// Lowest spawn x seen so far, which IsHead compares with.
float CMaggotPlatform::m_preActorX = 0.0f;
int CMaggotPlatform::m_headNodeId = 0;
// Platforms left in the current plain run and, below, in the thorny run after it.
int CMaggotPlatform::m_normalNum = 0;
int CMaggotPlatform::m_thornNum = 0;

namespace {

const char* const MAGGOT_PLATFORM_TUNING_TABLE = "maggot_platform_params";
const int PLATFORM_HP = 1;
// The thorns push a touching hero down and away: directions 1 and 3.
const std::int16_t THORN_DIRECTIONS = 10;

void ReadPlatformTuning()
{
    MAGGOT_PLATFORM_LOW_INTERVAL = getConfigValue<int>("MAGGOT_PLATFORM_LOW_INTERVAL", MAGGOT_PLATFORM_TUNING_TABLE);
    MAGGOT_PLATFORM_LOW_SPEED = getConfigValue<float>("MAGGOT_PLATFORM_LOW_SPEED", MAGGOT_PLATFORM_TUNING_TABLE);
    MAGGOT_PLATFORM_LOW_NORMAL = getConfigValue<int>("MAGGOT_PLATFORM_LOW_NORMAL", MAGGOT_PLATFORM_TUNING_TABLE);
    MAGGOT_PLATFORM_LOW_THORN = getConfigValue<int>("MAGGOT_PLATFORM_LOW_THORN", MAGGOT_PLATFORM_TUNING_TABLE);
    MAGGOT_PLATFORM_MID_INTERVAL = getConfigValue<int>("MAGGOT_PLATFORM_MID_INTERVAL", MAGGOT_PLATFORM_TUNING_TABLE);
    MAGGOT_PLATFORM_MID_SPEED = getConfigValue<float>("MAGGOT_PLATFORM_MID_SPEED", MAGGOT_PLATFORM_TUNING_TABLE);
    MAGGOT_PLATFORM_MID_NORMAL = getConfigValue<int>("MAGGOT_PLATFORM_MID_NORMAL", MAGGOT_PLATFORM_TUNING_TABLE);
    MAGGOT_PLATFORM_MID_THORN = getConfigValue<int>("MAGGOT_PLATFORM_MID_THORN", MAGGOT_PLATFORM_TUNING_TABLE);
    MAGGOT_PLATFORM_HIGH_INTERVAL = getConfigValue<int>("MAGGOT_PLATFORM_HIGH_INTERVAL", MAGGOT_PLATFORM_TUNING_TABLE);
    MAGGOT_PLATFORM_HIGH_SPEED = getConfigValue<float>("MAGGOT_PLATFORM_HIGH_SPEED", MAGGOT_PLATFORM_TUNING_TABLE);
    MAGGOT_PLATFORM_HIGH_NORMAL = getConfigValue<int>("MAGGOT_PLATFORM_HIGH_NORMAL", MAGGOT_PLATFORM_TUNING_TABLE);
    MAGGOT_PLATFORM_HIGH_THORN = getConfigValue<int>("MAGGOT_PLATFORM_HIGH_THORN", MAGGOT_PLATFORM_TUNING_TABLE);
    MAGGOT_PLATFORM_DISTANCE_X = getConfigValue<float>("MAGGOT_PLATFORM_DISTANCE_X", MAGGOT_PLATFORM_TUNING_TABLE);
    MAGGOT_PLATFORM_MAX_DISTANCE_Y =
        getConfigValue<float>("MAGGOT_PLATFORM_MAX_DISTANCE_Y", MAGGOT_PLATFORM_TUNING_TABLE);
    MAGGOT_PLATFORM_ACCELERATE_Y = getConfigValue<float>("MAGGOT_PLATFORM_ACCELERATE_Y", MAGGOT_PLATFORM_TUNING_TABLE);
    MAGGOT_PLATFORM_DEAD_ACCELERATE_Y =
        getConfigValue<float>("MAGGOT_PLATFORM_DEAD_ACCELERATE_Y", MAGGOT_PLATFORM_TUNING_TABLE);
}

// The run counts (normal, thorny) of the band the conveyor's clock is in.
void RunCounts(unsigned int interval, int& normal, int& thorn)
{
    // With limits 10000, 20000 and 30000, a clock of 9999 gives no runs, 10000 the low counts,
    // 20000 the middle ones and 30000 the high ones.
    if (interval < static_cast<unsigned int>(MAGGOT_PLATFORM_LOW_INTERVAL)) {
        normal = 0;
        thorn = 0;
    } else if (interval < static_cast<unsigned int>(MAGGOT_PLATFORM_MID_INTERVAL)) {
        normal = MAGGOT_PLATFORM_LOW_NORMAL;
        thorn = MAGGOT_PLATFORM_LOW_THORN;
    } else if (interval < static_cast<unsigned int>(MAGGOT_PLATFORM_HIGH_INTERVAL)) {
        normal = MAGGOT_PLATFORM_MID_NORMAL;
        thorn = MAGGOT_PLATFORM_MID_THORN;
    } else {
        normal = MAGGOT_PLATFORM_HIGH_NORMAL;
        thorn = MAGGOT_PLATFORM_HIGH_THORN;
    }
}

} // namespace

CMaggotPlatform::CMaggotPlatform()
    : m_pTimer(nullptr), m_bWasActive(false), m_bRecycle(false), m_bPlaced(false), m_bThorn(false),
      m_previousId(0), m_backId(0), m_prePlatform(nullptr), m_backPlatform(nullptr)
{
    m_type = TQ_MESSAGE_TAG_MAGGOT_PLATFORM;
    m_classId = CLASS_ID;
}

CMaggotPlatform::~CMaggotPlatform()
{
    CMaggotPlatform::Release();
}

CMaggotPlatform* CMaggotPlatform::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<CMaggotPlatform>(machine, TQ_MESSAGE_TAG_MAGGOT_PLATFORM, __FILE__, __LINE__,
                                                __PRETTY_FUNCTION__);
}

bool CMaggotPlatform::Init(const short* record)
{
    const bool loaded = CActor::Init(record);
    m_spawnFaceRight = (m_params[RECORD_FLAGS] & 1) != 0;
    m_previousId = m_params[RECORD_PREVIOUS];
    m_backId = m_params[RECORD_BACK];
    Init();
    // 0 means no head yet: a platform spawned at x 0 loses the head to the next.
    if (m_preActorX == 0.0f || m_preActorX > m_spawnPos.X) {
        // The lowest spawn x wins and a tie keeps the earlier platform: spawns at 900, 300 and 600
        // leave the head at 300.
        m_preActorX = m_spawnPos.X;
        m_headNodeId = m_id;
    }
    return loaded;
}

// Leaves the platform out of play, since CheckActivate refuses it while m_bRemoved is set. It also
// empties the shared run counters, but touches neither the clock nor the head.
bool CMaggotPlatform::Init()
{
    m_v = vuz::core::vector2df(0.0f, 0.0f);
    m_a = vuz::core::vector2df(0.0f, 0.0f);
    RefreshLua();
    SetHP(PLATFORM_HP);
    m_normalNum = 0;
    m_thornNum = 0;
    m_pTimer = Root::GetSingleton()->m_timer;
    m_bThorn = false;
    m_autoAimMask = 0;
    m_bRemoved = true;
    m_playing = true;
    return true;
}

void CMaggotPlatform::RefreshLua()
{
    static bool loaded = false;
    // Without a Lua state nothing is read and the tuning stays as it is.
    if (L)
        ReadClassTuning(loaded, ReadPlatformTuning);
}

// Forgets the clock and the head for all platforms, so the next Init with a record chooses a head
// afresh.
bool CMaggotPlatform::Release()
{
    m_interval = 0;
    m_preActorX = 0.0f;
    return true;
}

// Clearing m_bRecycle sends the next Activate down the first-time path, back to the spawn place
// and a fresh ring search. The head stays chosen, because the spawn places do not change.
void CMaggotPlatform::Reset()
{
    m_hurt = 0;
    m_bOnLinePhysics = false;
    m_bFaceRight = false;
    m_interval = 0;
    m_normalNum = 0;
    m_thornNum = 0;
    m_bActive = false;
    m_bActivateArmed = true;
    m_bWasActive = false;
    m_bRecycle = false;
    m_bPlaced = false;
    m_bThorn = false;
    m_v = vuz::core::vector2df(0.0f, 0.0f);
    m_a = vuz::core::vector2df(0.0f, 0.0f);
    m_bRemoved = true;
}

bool CMaggotPlatform::IsHead() const
{
    // Exact comparison works because m_preActorX is a plain copy of some platform's spawn x.
    return m_spawnPos.X == m_preActorX;
}

void CMaggotPlatform::Update()
{
    // Kept as given: every platform spawned at the head's x runs the clock.
    if (m_bActive && IsHead())
        m_interval += m_pTimer ? m_pTimer->GetIntervalTime() : 0;
    CActor::Update();
}

void CMaggotPlatform::ResetActorState()
{
    ChangeState(CMaggotPlatformStateInit::GetSingletonPtr());
}

void CMaggotPlatform::ActivateCameraLock()
{
    for (vuz::u32 i = 0; i < m_bandTriggers.size(); ++i)
        if (CTrigger* trigger = m_bandTriggers[i])
            trigger->SetActive(true);
}

void CMaggotPlatform::DestroyCameraLock()
{
    for (vuz::u32 i = 0; i < m_bandTriggers.size(); ++i)
        if (CTrigger* trigger = m_bandTriggers[i])
            trigger->SetActive(false);
}

// Two limits choose among three speeds, and MAGGOT_PLATFORM_HIGH_INTERVAL plays no part. The minus
// sign makes a positive tuning value drift to the left.
float CMaggotPlatform::DriftSpeed()
{
    const float clock = static_cast<float>(m_interval);
    if (clock < static_cast<float>(MAGGOT_PLATFORM_LOW_INTERVAL))
        return -MAGGOT_PLATFORM_LOW_SPEED;
    if (clock < static_cast<float>(MAGGOT_PLATFORM_MID_INTERVAL))
        return -MAGGOT_PLATFORM_MID_SPEED;
    return -MAGGOT_PLATFORM_HIGH_SPEED;
}

// Deals out plain and thorny runs in turn, one platform a call. From empty counters with counts 3
// and 2, the first call gives a plain one and loads the counts; then come three plain, two thorny,
// three plain and so on. New counts are taken only when a run pair is used up, so a change of band
// shows after the current runs.
void CMaggotPlatform::TakeNextKind()
{
    int normal = 0, thorn = 0;
    RunCounts(m_interval, normal, thorn);
    if (m_normalNum > 0) {
        m_bThorn = false;
        --m_normalNum;
        return;
    }
    // A negative count from the tuning ends its run like 0.
    m_bThorn = m_thornNum >= 1;
    // The last thorny platform falls through, so the next pair of runs is loaded in the same call.
    if (m_thornNum > 1) {
        --m_thornNum;
        return;
    }
    m_normalNum = normal;
    m_thornNum = thorn;
}

// Looks up both neighbours by ID among the level's actors and stops as soon as it has them. In a
// very short ring one platform can be both.
void CMaggotPlatform::FindRing()
{
    m_prePlatform = nullptr;
    m_backPlatform = nullptr;
    if (IActorLevel* level = IActorLevel::Current()) {
        vuz::core::array<CActor*>& actors = level->GetActorList();
        for (vuz::u32 i = 0; i < actors.size() && !(m_prePlatform && m_backPlatform); ++i) {
            CActor* actor = actors[i];
            // Class and type are both checked before the static_cast below, which checks nothing
            // itself.
            if (!actor || actor->m_classId != m_classId || actor->GetType() != TQ_MESSAGE_TAG_MAGGOT_PLATFORM)
                continue;
            CMaggotPlatform* platform = static_cast<CMaggotPlatform*>(actor);
            if (platform->m_id == m_previousId)
                m_prePlatform = platform;
            if (platform->m_id == m_backId)
                m_backPlatform = platform;
        }
    }
    // A ring ID that names no platform is a broken level: the content build
    // refuses one, and the game stops here.
    GAME_ASSERT(m_prePlatform && m_backPlatform);
}

void CMaggotPlatform::Activate()
{
    m_bActive = true;
    SetFace2(m_spawnFaceRight);
    SetCurrentFrameID(m_spawnFrame);
    SetAnimation(m_spawnAnim, -1, true);
    m_bRemoved = false;
    m_playing = true;
    m_visible = true;
    CleanAttackerInfo();
    ChangeState(CMaggotPlatformStateMove::GetSingletonPtr());
    // Set by CheckInActivate once the platform has been in play and left the area.
    if (m_bRecycle) {
        // While its new place is still out of the area it comes and goes every
        // frame: placed and typed only the first time.
        if (!m_bPlaced) {
            m_bPlaced = true;
            TakeNextKind();
            // Measured from where the predecessor is now, not from its spawn: at 700 with a
            // spacing of 150 the platform lands at 850. Its own height is kept.
            SetPosition(m_prePlatform->m_pos.X + MAGGOT_PLATFORM_DISTANCE_X, m_pos.Y, 0.0f);
        }
    } else {
        // The ring has to be found here, since the recycling branch uses m_prePlatform without a
        // test.
        FindRing();
        SetPosition(m_spawnPos.X, m_spawnPos.Y, 0.0f);
        SetV(-MAGGOT_PLATFORM_LOW_SPEED, 0.0f);
        // Only the platform chosen by ID gets an acceleration, upwards for a positive tuning
        // value, even if another shares its spawn x.
        SetA(0.0f, m_id == m_headNodeId ? -MAGGOT_PLATFORM_ACCELERATE_Y : 0.0f);
        ActivateCameraLock();
    }
    // Replaces the spawn animation set above, now that the kind is settled.
    SetAnimation(m_bThorn ? ANIM_THORN : ANIM_NORMAL, -1, true);
    m_drawFlags = m_bFaceRight ? 1 : 0;
}

// Stays visible and playing although inactive, unlike a platform taken out of play.
void CMaggotPlatform::InActivate()
{
    m_bActive = false;
    m_bActivateArmed = false;
    m_visible = true;
    m_playing = true;
}

bool CMaggotPlatform::CheckActivate(float cx, float cy)
{
    // Already in play: there is nothing to activate, but the visit is remembered for
    // CheckInActivate.
    if (m_bActive && !m_bRemoved) {
        m_bWasActive = true;
        return false;
    }
    // A removed platform keeps switching its triggers off, which releases the camera lock that
    // Activate set.
    if (m_bRemoved) {
        DestroyCameraLock();
        return false;
    }
    // Once set, m_bWasActive survives a refusal by the framework's test, so a platform that
    // drifted out sideways can still come back. Only the height test below clears it.
    if (CActor::CheckActivate(cx, cy))
        m_bWasActive = true;
    // Only while its spawn height lies in the camera's vertical range.
    const IActorLevel* level = IActorLevel::Current();
    const float halfHeight = level ? static_cast<float>(level->GetCameraHeight() / 2) : 0.0f;
    const vuz::core::rect<int> box = GetActorColBox();
    const float spawnY = static_cast<float>(static_cast<int>(m_spawnPos.Y));
    // A box that merely touches the limit counts as outside. With a centre of 400, a half height
    // of 160 and the margins left aside, its lower edge must lie below 240 and its upper edge
    // above 560 is too far down.
    if (!level || spawnY + box.LowerRightCorner.Y <= cy - halfHeight + ACTOR_DEFAULT_ACTIVATE_BOX_MOD_TOP
        || spawnY + box.UpperLeftCorner.Y >= cy + halfHeight + ACTOR_DEFAULT_ACTIVATE_BOX_MOD_BOTTOM)
        m_bWasActive = false;
    return m_bWasActive;
}

// Still inside the area, the platform gives up its placed mark, so its next departure earns a new
// place and kind. Outside, it is marked for recycling if it had been in play.
bool CMaggotPlatform::CheckInActivate(float cx, float cy)
{
    if (!CActor::CheckInActivate(cx, cy)) {
        m_bPlaced = false;
        return false;
    }
    m_bRecycle = m_bWasActive;
    return true;
}

bool CMaggotPlatform::IsOutOfView() const
{
    const IActorLevel* level = IActorLevel::Current();
    if (!level)
        return false;
    const vuz::core::vector2df camera = level->GetCameraCentre();
    // Positions are taken relative to the camera centre in whole pixels, because the inactivation
    // limits are too. The whole box has to lie past a limit to count as out.
    const int rx = static_cast<int>(m_pos.X - static_cast<float>(static_cast<int>(camera.X)));
    const int ry = static_cast<int>(m_pos.Y - static_cast<float>(static_cast<int>(camera.Y)));
    const vuz::core::rect<int> box = const_cast<CMaggotPlatform*>(this)->GetActorColBox();
    return rx + box.LowerRightCorner.X < static_cast<int>(ACTOR_DEFAULT_INACTIVATE_BOX_LEFT)
        || rx + box.UpperLeftCorner.X > static_cast<int>(ACTOR_DEFAULT_INACTIVATE_BOX_RIGHT)
        || ry + box.LowerRightCorner.Y < static_cast<int>(ACTOR_DEFAULT_INACTIVATE_BOX_TOP)
        || ry + box.UpperLeftCorner.Y > static_cast<int>(ACTOR_DEFAULT_INACTIVATE_BOX_BOTTOM);
}

// From the frame's collision box (L, T, R, B), integer halves and
// twentieths: three box widths wide, from a twentieth down the box to half
// its height below it, the upper left corner cut off. A frame without a box
// gets a body without a shape.
void CMaggotPlatform::CreatePhysics(b2World* world)
{
    const vuz::core::rect<int> box = GetActorColBox();
    const int l = box.UpperLeftCorner.X, t = box.UpperLeftCorner.Y;
    const int r = box.LowerRightCorner.X, b = box.LowerRightCorner.Y;
    if (r <= l || b <= t) {
        // Removes a definition left from an earlier frame, so the framework's call finds no old
        // shape to build from.
        delete m_shapeDef;
        m_shapeDef = nullptr;
        CActor::CreatePhysics(world);
        return;
    }
    const int w = r - l;
    // A box from 0, 0 to 100, 40 gives w 100, top 2 and h 19. The corners are then 50, 2; 200, 2;
    // 200, 59; -100, 59 and -100, 21, which is 300 wide.
    const int top = t + (b - t) / 20;
    const int h = (b - top) / 2;
    const b2Vec2 vertices[] = {Corner(l + w / 2, top), Corner(r + w, top), Corner(r + w, b + h),
                               Corner(l - w, b + h), Corner(l - w, top + h)};
    // The kind is read at this moment, so changing m_bThorn later does not alter a body already
    // built.
    MechanismBody::Create(*this, world, vertices, 5, m_bThorn ? PHY_BOX_TYPE_HURT : PHY_BOX_TYPE_MOVING, 0);
    m_shapeProperties.m_direction = m_bThorn ? THORN_DIRECTIONS : 0;
}

void CMaggotPlatform::DestroyPhysics(b2World* world)
{
    CActor::DestroyPhysics(world);
}
