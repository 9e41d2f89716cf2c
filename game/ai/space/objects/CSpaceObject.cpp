/*
 * Runs an object on the space race track: an obstacle, bubble, accelerator or shield, placed by
 * track angle and track distance. Objects are reused: m_bPassed marks a free one, ResetIfPassed
 * gives it a class and place, CheckActivate lets it in once near enough to the camera, and
 * InActivate frees it again. In between, CalculatePosAndScale projects it to the screen, the
 * collision tests compare it with hero and rival, and Response applies what the hero gets.
 * Distances shrink in the direction of travel, so what lies ahead has the smaller value.
 */
#include "ai/space/objects/CSpaceObject.h"

#include "ai/framework/CSpaceHUDObject.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/TQMessagePack.h"
#include "ai/space/objects/CSpaceObjectManager.h"
#include "ai/space/objects/CSpaceObjectStateCollide.h"
#include "ai/space/objects/CSpaceObjectStateInit.h"
#include "ai/space/rival/CSpaceMindRook.h"
#include "ai/space/rocket/CFlyWorm.h"
#include "ai/space/track/SpaceTrack.h"
#include "ai/space/track/SpaceTuning.h"
#include "common/base/SafeDelete.h"
#include "common/runtime/Root.h"
#include "common/sound/CSoundManager.h"
#include "core/vuzMath.h"
#include "utility/Math.h"

#include <cmath>
#include <cstdio>

namespace {
// The hero touches an object within this angle and 500 units ahead.
const float HERO_HIT_ANGLE = 0.3926991f;
// Measured as object minus hero: a hero at 1000 and an object at 700 give -300, inside -500 to 0.
// An object already behind gives a positive value and does not count.
const float HERO_HIT_AHEAD = -500.0f;
// The rival's window: it hits or takes what lies within 200 units ahead
// and this close in angle; it steers for what lies on its predicted path.
const float ROOK_HIT_ANGLE = 0.049087387f;
const float ROOK_PATH_ANGLE = 0.19634955f;
const float ROOK_HIT_AHEAD = -200.0f;
const float ROOK_DRIFT = 0.009817477f;
const float ROOK_DRIFT_TIME = 30.0f;
// Degrees per ms: 8 degrees per 1/60 s.
const float HALO_TURN = 8.0f * 60.0f / 1000.0f;
const float FULL_TURN = 360.0f;
const float DEBRIS_DRAW_SCALE = 0.2f;
const int SHIELD_PAD_MODE = 2;

bool InWindow(float value, float low, float high) { return value >= low && value <= high; }
} // namespace

CSpaceObject::CSpaceObject()
    : m_trackAngle(0.0f), m_trackDistance(0.0f), m_haloAngle(0.0f), m_scale(0.0f), m_bCollided(false),
      m_bPassed(true), m_playerIndex(0), m_debrisScale(0.0f), m_bCounted(false)
{
    CSpaceObject::Init();
}

CSpaceObject::~CSpaceObject() { ClearPieces(); }

// The machine must be a CActor, since the static_cast does not check it; the dynamic_cast then
// checks the class. __assert_fail is called directly, so both checks also stay in builds with
// NDEBUG.
CSpaceObject* CSpaceObject::CastPointer(CStateMachine* machine)
{
    if (!machine)
        __assert_fail("false", __FILE__, __LINE__, __PRETTY_FUNCTION__);
    CSpaceObject* object = dynamic_cast<CSpaceObject*>(static_cast<CActor*>(machine));
    if (!object)
        __assert_fail("false", __FILE__, __LINE__, __PRETTY_FUNCTION__);
    return object;
}

CFlyWorm* CSpaceObject::GetHero(int player)
{
    IActorLevel* level = IActorLevel::Current();
    return level ? dynamic_cast<CFlyWorm*>(level->GetMainPlayer(player)) : nullptr;
}

// Without a hero the camera stands at EYE_DISTANCE alone, as if the hero were at 0.
float CSpaceObject::GetCameraPos(int player)
{
    const CFlyWorm* hero = GetHero(player);
    return (hero ? hero->m_trackDistance : 0.0f) + SpaceTrack::EYE_DISTANCE;
}

// Leaves m_bPassed true, so the object is free afterwards and ResetIfPassed has to clear the flag
// after this call. Class, player and the pieces themselves are kept; the pieces are only hidden.
bool CSpaceObject::Init()
{
    m_v = vuz::core::vector2df(0.0f, 0.0f);
    m_a = vuz::core::vector2df(0.0f, 0.0f);
    m_playing = true;
    m_trackAngle = 0.0f;
    m_trackDistance = 0.0f;
    m_scale = 0.0f;
    m_bCollided = false;
    m_bCounted = false;
    m_bPassed = true;
    for (vuz::u32 i = 0; i < m_pieces.size(); ++i) {
        m_pieces[i]->m_playing = true;
        m_pieces[i]->m_visible = false;
    }
    return true;
}

bool CSpaceObject::Init(const short* record)
{
    if (!CActor::Init(record))
        return false;
    // Other classes skip this call, which would set their tag to 0, and keep the one they had.
    if (m_classId == CLASS_OBSTACLE || m_classId == CLASS_ACCELERATOR)
        SetTagByClassId(m_classId);
    ClearPieces();
    for (int i = 0; i < PIECE_COUNT; ++i) {
        AnimObject2D* piece = new AnimObject2D();
        // Stored before loading, so a piece whose sprite fails is still owned by the list and
        // freed by ClearPieces. The three lists grow together and share one index.
        m_pieces.push_back(piece);
        m_pieceVelocities.push_back(vuz::core::vector2df(0.0f, 0.0f));
        m_pieceAccelerations.push_back(vuz::core::vector2df(0.0f, 0.0f));
        if (!piece->TryLoad(SPACE_SPRITE, true))
            return false;
        piece->m_playing = true;
        piece->m_visible = false;
    }
    return true;
}

void CSpaceObject::Reset()
{
    CActor::Reset();
    m_bPassed = true;
}

bool CSpaceObject::Release()
{
    // The lists are left empty, so the ClearPieces in the destructor deletes nothing twice.
    ClearPieces();
    return CActor::Release();
}

void CSpaceObject::ClearPieces()
{
    for (vuz::u32 i = 0; i < m_pieces.size(); ++i)
        delete m_pieces[i];
    m_pieces.clear();
    m_pieceVelocities.clear();
    m_pieceAccelerations.clear();
}

void CSpaceObject::Activate()
{
    CActor::Activate();
    if (m_classId == CLASS_ACCELERATOR && m_pieces.size() > HALO_PIECE) {
        AnimObject2D* halo = m_pieces[HALO_PIECE];
        halo->SetAnimation(ANIM_HALO, 1, true);
        halo->m_visible = true;
        m_haloAngle = 0.0f;
    }
    ChangeState(CSpaceObjectStateInit::GetSingletonPtr());
}

// A bubble that leaves uncounted breaks its player's combo. Response sets m_bCounted for a taken
// one, and setting it here keeps a second call from breaking the combo again.
void CSpaceObject::InActivate()
{
    CActor::InActivate();
    m_bPassed = true;
    if (m_classId == CLASS_BUBBLE && !m_bCounted) {
        if (IActorLevel* level = IActorLevel::Current())
            if (CSpaceHUDObject* hud = level->GetSpaceHUDObject(0))
                hud->ComboBreak(m_playerIndex);
        m_bCounted = true;
    }
}

// The two arguments are ignored. The object enters once its depth, camera minus track distance, is
// below SPACE_CAMERA_MAX_DISTANCE.
bool CSpaceObject::CheckActivate(float, float)
{
    if (m_bPassed)
        return false;
    return m_trackDistance > GetCameraPos(m_playerIndex) - SPACE_CAMERA_MAX_DISTANCE;
}

bool CSpaceObject::AnyPieceVisible() const
{
    for (vuz::u32 i = 0; i < m_pieces.size(); ++i)
        if (m_pieces[i]->m_visible)
            return true;
    return false;
}

// Visible pieces hold the object in play, so debris can finish after the near limit is passed. The
// halo is a piece too, and UpdateHalo hides it at this same limit.
bool CSpaceObject::CheckInActivate(float, float)
{
    if (m_bPassed || AnyPieceVisible())
        return false;
    return m_trackDistance > GetCameraPos(m_playerIndex) - SpaceTrack::NEAR_LIMIT;
}

// A failed projection gives scale 0 and leaves the last position in place; otherwise z carries the
// track distance.
void CSpaceObject::CalculatePosAndScale()
{
    SpacePoint point;
    if (!SpaceTrack::Project(m_trackAngle, GetCameraPos(m_playerIndex) - m_trackDistance, point)) {
        m_scale = 0.0f;
        return;
    }
    m_scale = point.scale;
    SetPosition(point.x, point.y, m_trackDistance);
}

// Returns false and changes nothing while the object is still in use, so a caller can go on to
// another.
bool CSpaceObject::ResetIfPassed(int classId, float angle, float distance, int player)
{
    if (!m_bPassed)
        return false;
    Init();
    m_classId = classId;
    SetTagByClassId(classId);
    m_trackAngle = angle;
    m_trackDistance = distance;
    m_playerIndex = player;
    m_bPassed = false;
    m_bCounted = false;
    return true;
}

void CSpaceObject::StartAnimation()
{
    switch (m_classId) {
    case CLASS_OBSTACLE:
        SetAnimation(ANIM_OBSTACLE, -1, true);
        break;
    case CLASS_BUBBLE:
        SetAnimation(ANIM_BUBBLE, -1, true);
        break;
    case CLASS_ACCELERATOR:
        SetAnimation(ANIM_ACCELERATOR, -1, true);
        break;
    case CLASS_SHIELD:
        SetAnimation(ANIM_SHIELD_BALL, -1, true);
        break;
    default:
        break;
    }
}

bool CSpaceObject::SetTagByClassId(int classId)
{
    if (classId == CLASS_OBSTACLE)
        m_type = TQ_MESSAGE_TAG_SPACE_OBJECT;
    else if (classId == CLASS_ACCELERATOR)
        m_type = TQ_MESSAGE_TAG_SPACE_OBJECT_2;
    else
        m_type = static_cast<TQ_MESSAGE_TAG>(0);
    return true;
}

void CSpaceObject::SetCollidedInManager()
{
    IActorLevel* level = IActorLevel::Current();
    if (CSpaceObjectManager* manager = level ? level->GetSpaceObjectManager() : nullptr)
        manager->SetSpaceObjCollided(m_trackDistance, m_trackAngle);
}

bool CSpaceObject::IsNeedSetCollided(float distance, float angle)
{
    // The floats are compared exactly, which works for values copied from an object's fields but
    // not for recomputed ones. A free object at that place reports a match and is left as it is.
    if (m_bCollided || m_trackDistance != distance || m_trackAngle != angle)
        return false;
    if (m_bPassed)
        return true;
    m_bCollided = true;
    if (m_bActive && m_classId == CLASS_OBSTACLE) {
        SpacePoint point;
        SpaceTrack::Project(m_trackAngle, GetCameraPos(m_playerIndex) - m_trackDistance, point);
        m_debrisScale = point.scale;
        ChangeState(CSpaceObjectStateCollide::GetSingletonPtr());
    }
    return true;
}

bool CSpaceObject::IsCollideWithHero()
{
    const CFlyWorm* hero = GetHero(m_playerIndex);
    if (!hero || m_bCollided)
        return false;
    const float ahead = m_trackDistance - hero->m_trackDistance;
    return std::fabs(hero->m_trackAngle - m_trackAngle) < HERO_HIT_ANGLE && InWindow(ahead, HERO_HIT_AHEAD, 0.0f);
}

// Hits are judged by where the rival is now, steering by where its drift is predicted to take it.
// At 200 units ahead the time term is 0, so the predicted angle equals the present one. Hits are
// tested first, as both rock windows include -200.
int CSpaceObject::IsCollideWithRook()
{
    // A level without a rival has nothing to tell it.
    const CSpaceMindRook* rook = CSpaceMindRook::OfCurrentLevel();
    if (!rook || m_bCollided)
        return ROOK_NONE;
    const float ahead = m_trackDistance - rook->m_trackDistance;
    const float drift = rook->m_bAngleDown ? -ROOK_DRIFT : ROOK_DRIFT;
    // A rival standing still drifts nowhere (and is not divided by).
    const float predicted = rook->m_speed != 0.0f
                                ? rook->m_trackAngle + ((ahead + 200.0f) / rook->m_speed) * drift * ROOK_DRIFT_TIME
                                : rook->m_trackAngle;
    const float nowApart = std::fabs(rook->m_trackAngle - m_trackAngle);
    const float pathApart = std::fabs(predicted - m_trackAngle);
    const bool hits = nowApart < ROOK_HIT_ANGLE && InWindow(ahead, ROOK_HIT_AHEAD, 0.0f);
    switch (m_classId) {
    case CLASS_OBSTACLE:
        if (hits)
            return ROOK_HIT_ROCK;
        if (pathApart < ROOK_PATH_ANGLE && InWindow(ahead, -SPACE_ROCK_AVOID_DISTANCE, ROOK_HIT_AHEAD))
            return ROOK_AVOID_ROCK;
        return ROOK_NONE;
    case CLASS_BUBBLE:
    case CLASS_ACCELERATOR:
    case CLASS_SHIELD:
        if (hits)
            return ROOK_TAKE_BALL;
        if (pathApart < ROOK_PATH_ANGLE
            && InWindow(ahead, -SPACE_BALL_AVOID_DISTANCE, -SPACE_BALL_COLLIDE_DISTANCE))
            return ROOK_AVOID_BALL;
        return ROOK_NONE;
    default:
        return ROOK_NONE;
    }
}

// Does not test m_bCollided itself: the collision tests refuse an object once it is set, and a
// second call would count a bubble or shield twice.
void CSpaceObject::Response()
{
    IActorLevel* level = IActorLevel::Current();
    CSpaceHUDObject* hud = level ? level->GetSpaceHUDObject(0) : nullptr;
    const bool counted = m_playerIndex >= 0 && m_playerIndex < CSpaceHUDObject::PLAYER_COUNT;
    CSoundManager* sounds = CSoundManager::GetSingleton();
    switch (m_classId) {
    case CLASS_BUBBLE: {
        if (hud && counted)
            ++hud->m_bonusCount[m_playerIndex];
        // Four drips, picked at random; the names must outlive the call.
        static const char* const DRIPS[] = {"SFX/DRIP1", "SFX/DRIP2", "SFX/DRIP3", "SFX/DRIP4"};
        if (sounds)
            sounds->PlaySound(DRIPS[Math::Rand() % 4], 0, true);
        m_bCounted = true;
        break;
    }
    case CLASS_ACCELERATOR:
        if (CFlyWorm* hero = GetHero(m_playerIndex)) {
            hero->m_speed = SPACE_WORM_INSANE_SPEED;
            hero->m_acceleration = 0.0f;
            hero->m_insaneTime = 0.0f;
            hero->m_bInsaneSpeed = true;
            hero->SetInvincible(static_cast<float>(WORM_INSANE_SPEED_DURATION));
            hero->playSound("SFX/WOAHNELI", true, false, true, 0);
        }
        if (m_pieces.size() > HALO_PIECE)
            m_pieces[HALO_PIECE]->m_visible = false;
        break;
    case CLASS_SHIELD:
        if (hud && counted)
            ++hud->m_shieldCount[m_playerIndex];
        if (level)
            level->SetPadButtonMode(SHIELD_PAD_MODE);
        if (sounds)
            sounds->PlaySound("SFX/GROOVY1", 0, true);
        break;
    default:
        break;
    }
    // Set before the manager is told, so that IsNeedSetCollided turns this object down if it is
    // asked.
    m_bCollided = true;
    SetCollidedInManager();
}

void CSpaceObject::Update()
{
    CActor::Update();
    if (m_classId == CLASS_ACCELERATOR)
        UpdateHalo();
}

void CSpaceObject::UpdateHalo()
{
    if (m_pieces.size() <= HALO_PIECE || !m_pieces[HALO_PIECE]->m_visible)
        return;
    AnimObject2D* halo = m_pieces[HALO_PIECE];
    const float ms = static_cast<float>(FrameIntervalTime());
    // CheckInActivate waits until no piece is visible, so a halo left on past this limit would
    // hold the accelerator in play.
    if (m_trackDistance > GetCameraPos(m_playerIndex) - SpaceTrack::NEAR_LIMIT) {
        halo->m_visible = false;
        return;
    }
    // HALO_TURN is 0.48, so a 16 ms frame turns the halo 7.68 degrees and a full turn takes about
    // 750 ms. Reaching 360 restarts at 0 and drops any rest.
    m_haloAngle += ms * HALO_TURN;
    if (m_haloAngle >= FULL_TURN)
        m_haloAngle = 0.0f;
    halo->m_pos = vuz::core::vector3df(m_pos.X, m_pos.Y, 0.0f);
    RenderFX* fx = halo->GetRenderFX();
    fx->m_pivotX = m_pos.X;
    fx->m_pivotY = m_pos.Y;
    // A quaternion takes half the angle: 90 degrees gives 45 here, so z is about -0.707 and w
    // 0.707. The pivot is the object's own position, so the halo spins about it.
    const float half = m_haloAngle * vuz::core::DEGTORAD / 2.0f;
    fx->SetRotate(vuz::core::quaternion(0.0f, 0.0f, -std::sin(half), std::cos(half)));
    halo->Update(ms);
}

void CSpaceObject::Draw()
{
    IActorLevel* level = IActorLevel::Current();
    if (!m_bActive || !level || m_playerIndex != level->GetCurrentViewIndex()
        || level->GetLevelType() != LEVEL_TYPE_SPACE_RACE)
        return;
    const CFlyWorm* hero = GetHero(m_playerIndex);
    if (hero && hero->m_bArrived)
        return;
    if (!m_bCollided) {
        GetRenderFX()->SetScale(m_scale, m_scale);
        CActor::Draw();
        if (m_classId == CLASS_ACCELERATOR && m_pieces.size() > HALO_PIECE) {
            AnimObject2D* halo = m_pieces[HALO_PIECE];
            halo->GetRenderFX()->SetScale(m_scale, m_scale);
            halo->Draw();
        }
    } else if (m_classId == CLASS_OBSTACLE) {
        // With m_debrisScale at 0.5 the pieces are drawn at 0.1. A collided object of another
        // class draws nothing.
        const float scale = DEBRIS_DRAW_SCALE * m_debrisScale;
        for (vuz::u32 i = 0; i < m_pieces.size(); ++i) {
            m_pieces[i]->GetRenderFX()->SetScale(scale, scale);
            m_pieces[i]->Draw();
        }
    }
    GetRenderFX()->SetScale(1.0f, 1.0f);
}
