/*
 * Moves, animates and draws a hero's rocket, and keeps the hits posted to it until its frame is
 * over. UpdatePosAndSpeed turns the track angle into a screen position and integrates speed into
 * distance; Update runs the timers, the base actor and the attached sprites, then empties the
 * mailbox. Draw may run for another player's view, where it borrows the position and scale and
 * puts them back afterwards. The queries at the end compare the main players' finish flags through
 * the current level.
 */
#include "ai/space/rocket/CFlyWorm.h"

#include "ai/framework/CMessagePool.h"
#include "ai/framework/CSpaceHUDObject.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/TQMessagePack.h"
#include "ai/hero/CWorm.h"
#include "ai/space/rocket/RaceFinish.h"
#include "ai/space/rocket/states/CWormStateFlyInit.h"
#include "ai/space/rocket/states/CWormStateFlyWin.h"
#include "ai/space/track/SpaceTrack.h"
#include "ai/space/track/SpaceTuning.h"
#include "common/base/SafeDelete.h"
#include "common/draw2d/AnimObject2D.h"
#include "common/runtime/LuaScript.h"
#include "common/runtime/Root.h"
#include "core/vuzMath.h"

#include <cmath>
#include <cstdio>

// Both tables are in degrees and serve as defaults until the scripts replace them. The angles must
// ascend, because the band search stops at the first match.
float WORM_FLY_ANGLE[7] = {37.7f, 48.6f, 56.0f, 66.5f, 73.0f, 82.0f, 90.0f};
float WORM_ROCKET_ROTATION[7] = {100.0f, 82.0f, 70.0f, 65.0f, 40.0f, 25.0f, 15.0f};

namespace {
const char* const FLY_WORM_TUNING_TABLE = "wormcfg01";
const int BANDS = 6;
// The invulnerable sprite shows in tenths of a second whose count is odd.
const float BLINK_RATE = 10.0f;

// Returns a playing sprite that the caller owns, or null when loading fails, with nothing left
// allocated.
AnimObject2D* LoadPart(const char* file)
{
    AnimObject2D* part = new AnimObject2D();
    if (!part->TryLoad(file, true)) {
        delete part;
        return nullptr;
    }
    part->m_playing = true;
    return part;
}

void ReadFlyTuning()
{
    WORM_INVINCIBLE_TIME = getConfigValue<int>("WORM_INVINCIBLE_TIME", FLY_WORM_TUNING_TABLE);
    WORM_MAX_HP = getConfigValue<int>("WORM_MAX_HP", FLY_WORM_TUNING_TABLE);
    WORM_MAX_HP_MULTIPLE = getConfigValue<int>("WORM_MAX_HP_MULTIPLE", FLY_WORM_TUNING_TABLE);
    // The base value is read again just before this, so repeated reads don't compound the
    // multiplier.
    WORM_MAX_HP *= WORM_MAX_HP_MULTIPLE;
    char key[32];
    for (int i = 0; i < 7; ++i) {
        std::snprintf(key, sizeof key, "WORM_FLY_ANGLE_%d", i);
        WORM_FLY_ANGLE[i] = getConfigValue<float>(key, FLY_WORM_TUNING_TABLE);
        std::snprintf(key, sizeof key, "WORM_ROCKET_ROTATION_%d", i);
        WORM_ROCKET_ROTATION[i] = getConfigValue<float>(key, FLY_WORM_TUNING_TABLE);
    }
}
} // namespace

CFlyWorm::CFlyWorm()
    : m_pMsgPool(nullptr), m_invincibleTime(0.0f), m_trackAngle(0.0f), m_rocketRotation(0.0f),
      m_trackDistance(0.0f), m_acceleration(0.0f), m_speed(0.0f), m_insaneTime(0.0f), m_bInsaneSpeed(false),
      m_bCollideEffect(false), m_bSteerLocked(false), m_pShield(nullptr), m_pRocketEmitter(nullptr),
      m_pCollideEffect(nullptr), m_bWon(false), m_bArrived(false), m_finishStep(0), m_finishDelay(0.0f)
{
    // The tag is set before Init because Init enters a state, and CastPointer identifies a rocket
    // by this tag. The qualified call makes plain that no override in a derived class runs from
    // here.
    m_type = TQ_MESSAGE_TAG_FLY_WORM;
    m_classId = CLASS_ID;
    CFlyWorm::Init();
}

CFlyWorm::~CFlyWorm()
{
    SAFE_DELETE(m_pMsgPool);
    SAFE_DELETE(m_pShield);
    SAFE_DELETE(m_pRocketEmitter);
    SAFE_DELETE(m_pCollideEffect);
}

CFlyWorm* CFlyWorm::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<CFlyWorm>(machine, TQ_MESSAGE_TAG_FLY_WORM, __FILE__, __LINE__, __PRETTY_FUNCTION__);
}

bool CFlyWorm::Init()
{
    ChangeState(CWormStateFlyInit::GetSingletonPtr());
    m_invincibleTime = static_cast<float>(WORM_INVINCIBLE_TIME);
    SAFE_DELETE(m_pMsgPool);
    m_pMsgPool = new CMessagePool();
    SetFace2(true);
    m_playing = true;
    // The tuning has to be refreshed before the hit points are set, so that they start from the
    // script's maximum.
    RefreshLua();
    m_maxHP = WORM_MAX_HP;
    SetHP(WORM_MAX_HP);
    return true;
}

void CFlyWorm::RefreshLua()
{
    // Without the scripts the values stay as they are.
    if (!L)
        return;
    // One flag serves all rockets, since the tuning values are globals and not per object.
    static bool loaded = false;
    ReadClassTuning(loaded, ReadFlyTuning);
}

bool CFlyWorm::Init(const short* record)
{
    if (!CActor::Init(record))
        return false;
    // A record without a player id (-1) belongs to player 0.
    m_playerIndex = m_params[RECORD_PLAYER_ID] == -1 ? 0 : m_params[RECORD_PLAYER_ID];
    // A second Init on the same rocket would leak the old sprites without these deletes.
    SAFE_DELETE(m_pShield);
    SAFE_DELETE(m_pRocketEmitter);
    SAFE_DELETE(m_pCollideEffect);
    m_pShield = LoadPart(SHIELD_SPRITE);
    m_pRocketEmitter = LoadPart(FLAME_SPRITE);
    m_pCollideEffect = LoadPart(FLASH_SPRITE);
    // Sprites that did load stay owned by the rocket and are freed by Release, the destructor or
    // the next Init.
    if (!m_pShield || !m_pRocketEmitter || !m_pCollideEffect)
        return false;
    m_pShield->m_visible = false;
    m_pRocketEmitter->SetAnimation(FLAME_IDLE, -1, true);
    m_pRocketEmitter->m_visible = true;
    m_pCollideEffect->m_visible = false;
    return true;
}

void CFlyWorm::Activate()
{
    CActor::Activate();
    ChangeState(CWormStateFlyInit::GetSingletonPtr());
}

void CFlyWorm::Reset()
{
    m_trackDistance = 0.0f;
    m_acceleration = 0.0f;
    m_speed = 0.0f;
    CActor::Reset();
    IActorLevel* level = IActorLevel::Current();
    if (CSpaceHUDObject* hud = level ? level->GetSpaceHUDObject(0) : nullptr)
        hud->m_bonusCount[0] = 0;
}

bool CFlyWorm::Release()
{
    // The state's Exit runs first, while the mailbox and sprites still exist.
    if (CState* state = GetCurrentState())
        state->Exit(this);
    SAFE_DELETE(m_pMsgPool);
    SAFE_DELETE(m_pShield);
    SAFE_DELETE(m_pRocketEmitter);
    SAFE_DELETE(m_pCollideEffect);
    return CWormBase::Release();
}

bool CFlyWorm::IsInRaceWinState() const { return GetCurrentState() == CWormStateFlyWin::GetSingletonPtr(); }

void CFlyWorm::Update()
{
    if (!m_bActive)
        return;
    const float ms = static_cast<float>(FrameIntervalTime());
    if (m_invincibleTime > 0.0f)
        m_invincibleTime -= ms / 1000.0f;
    // A hit starts a new invulnerable, blinking period.
    if (m_invincibleTime <= 0.0f && HasAttacker())
        m_invincibleTime = static_cast<float>(WORM_INVINCIBLE_TIME);
    CActor::Update();
    // Messages last until the base update is done; anything posted later waits for the next frame.
    if (m_pMsgPool)
        m_pMsgPool->CleanMsgPool();
    for (AnimObject2D* part : {m_pRocketEmitter, m_pShield, m_pCollideEffect})
        if (part)
            part->Update(ms);
    // Movement leaves z at 0, so the track distance is written back into it here.
    SetPosition(m_pos.X, m_pos.Y, m_trackDistance);
}

vuz::core::vector2df CFlyWorm::CameraCentre()
{
    IActorLevel* level = IActorLevel::Current();
    return level ? level->GetCameraCentre() : vuz::core::vector2df(0.0f, 0.0f);
}

vuz::core::vector2df CFlyWorm::ColBoxCentre()
{
    // The corners are added before halving: 3 and 8 give 5, and -3 and 0 give -1.
    const vuz::core::rect<int> box = GetActorColBox();
    return vuz::core::vector2df(static_cast<float>((box.UpperLeftCorner.X + box.LowerRightCorner.X) / 2),
                                static_cast<float>((box.UpperLeftCorner.Y + box.LowerRightCorner.Y) / 2));
}

bool CFlyWorm::UpdatePosAndSpeed()
{
    if (!GetKeyboard())
        return false;
    const vuz::core::vector2df centre = CameraCentre();
    SetPosition(centre.X + SpaceTrack::HERO_RADIUS * std::cos(m_trackAngle),
                centre.Y + SpaceTrack::HERO_RADIUS * std::sin(m_trackAngle), 0.0f);
    SetAnimationByDegree();
    const float dt = static_cast<float>(FrameIntervalTime()) / 1000.0f;

    // Stays true when a boost runs out, so the slowdown rules below already apply in that same
    // frame.
    bool cruise = true;
    if (m_bInsaneSpeed) {
        m_insaneTime += dt;
        if (m_insaneTime >= static_cast<float>(WORM_INSANE_SPEED_DURATION)) {
            // The boost ends at half its speed with an acceleration that points backward. That
            // acceleration value also marks the slowdown phase until top speed is reached.
            m_speed = SPACE_WORM_INSANE_SPEED * 0.5f;
            m_acceleration = -SPACE_WORM_ACCEBALL_DECELERATE;
            m_bInsaneSpeed = false;
            m_insaneTime = 0.0f;
        } else {
            cruise = false;
        }
    }
    if (cruise) {
        if (m_acceleration == -SPACE_WORM_ACCEBALL_DECELERATE) {
            // Slowing down after a boost, down to top speed.
            if (m_speed >= SPACE_WORM_MAX_SPEED) {
                m_speed = SPACE_WORM_MAX_SPEED;
                m_acceleration = 0.0f;
            }
        } else if (m_speed <= SPACE_WORM_MAX_SPEED) {
            m_speed = SPACE_WORM_MAX_SPEED;
            m_acceleration = 0.0f;
        } else {
            // The cap is tested before the speed is integrated, so a step may overshoot it for one
            // frame and is pulled back in the next.
            m_acceleration = SPACE_WORM_NORMAL_ACCELERATE;
        }
    }
    const float v = m_speed;
    m_speed = v + dt * m_acceleration;
    // Averages both speeds: going from -100 to -110 in 0.1 s changes the distance by -10.5.
    m_trackDistance += (v + m_speed) / 2.0f * dt;

    if (m_pRocketEmitter) {
        const vuz::core::vector2df box = ColBoxCentre();
        m_pRocketEmitter->m_pos = vuz::core::vector3df(m_pos.X + box.X, m_pos.Y + box.Y, 0.0f);
    }
    SetRocketEmitterAnim(IsKeyHeld(SHOOT_KEY));
    return true;
}

void CFlyWorm::SetAnimationByDegree()
{
    const float side = m_trackAngle > SpaceTrack::PI / 2.0f ? -1.0f : 1.0f;
    SetFace2(m_trackAngle <= SpaceTrack::PI / 2.0f);
    int anim = ANIM_STRAIGHT;
    float rotation = WORM_ROCKET_ROTATION[BANDS];
    for (int k = 0; k < BANDS; ++k) {
        // Bands are mirrored about 90 degrees and searched from the sides inward. With the default
        // tables, 50 degrees fails 37.7 and 48.6 but is under 56, so k = 2 gives animation 5 and
        // rotation 70. At 130 degrees the same band matches, because 130 is above 180 - 56, and
        // the rotation is -70. At 85 degrees no band matches, leaving the straight pose and
        // rotation 15.
        const float band = WORM_FLY_ANGLE[k] * vuz::core::DEGTORAD;
        if (m_trackAngle < band || m_trackAngle > SpaceTrack::PI - band) {
            anim = 2 * k + 1;
            rotation = WORM_ROCKET_ROTATION[k];
            break;
        }
    }
    m_rocketRotation = side * rotation;
    // Set only on a change, so a looping animation isn't requested again every frame.
    if (m_curAnim != anim)
        SetAnimation(anim, -1, true);
}

void CFlyWorm::SetRocketEmitterAnim(bool thrust)
{
    AnimObject2D* flame = m_pRocketEmitter;
    if (!flame)
        return;
    const int current = flame->m_curAnim;
    // The order is the priority: boost, then top speed, then the thrust key. Ignition plays once
    // and leads to the thrust loop when it has ended; releasing the key returns to idle.
    if (m_bInsaneSpeed) {
        if (current != FLAME_THRUST)
            flame->SetAnimation(FLAME_THRUST, -1, true);
    } else if (m_speed <= SPACE_WORM_MAX_SPEED) {
        if (current != FLAME_TOP_SPEED)
            flame->SetAnimation(FLAME_TOP_SPEED, -1, true);
    } else if (thrust) {
        if (current == FLAME_IDLE)
            flame->SetAnimation(FLAME_IGNITE, 1, true);
        else if (current == FLAME_IGNITE && flame->HasEnded())
            flame->SetAnimation(FLAME_THRUST, -1, true);
    } else if (current != FLAME_IDLE) {
        flame->SetAnimation(FLAME_IDLE, -1, true);
    }
}

void CFlyWorm::ResetEffectAndSpeed()
{
    // Acceleration and the boost flag and timer are left untouched.
    m_speed = SPACE_WORM_NORMAL_SPEED;
    if (m_pRocketEmitter)
        m_pRocketEmitter->SetAnimation(FLAME_IDLE, -1, true);
}

void CFlyWorm::AppendRocketEmitter()
{
    AnimObject2D* flame = m_pRocketEmitter;
    if (!flame)
        return;
    RenderFX* fx = flame->GetRenderFX();
    fx->m_pivotX = flame->m_pos.X;
    fx->m_pivotY = flame->m_pos.Y;
    // A quaternion takes half the angle: 90 degrees about z gives z = -0.707 and w = 0.707. The
    // pivot is the flame's own position, so that must be final before this call.
    const float half = m_rocketRotation * vuz::core::DEGTORAD / 2.0f;
    fx->SetRotate(vuz::core::quaternion(0.0f, 0.0f, -std::sin(half), std::cos(half)));
    flame->Draw();
}

bool CFlyWorm::ProjectInView(int view, SpacePoint& point) const
{
    IActorLevel* level = IActorLevel::Current();
    const CFlyWorm* viewer = level ? dynamic_cast<CFlyWorm*>(level->GetMainPlayer(view)) : nullptr;
    if (!viewer || viewer == this || (m_bArrived && viewer->m_bArrived))
        return false;
    // Distances fall along the track, so a viewer at -1000 and a rocket at -1500 give 500 ahead. A
    // rocket behind the viewer gives a negative value and is rejected.
    const float ahead = viewer->m_trackDistance - m_trackDistance;
    if (ahead < SpaceTrack::NEAR_LIMIT || ahead > SpaceTrack::OTHER_HERO_MAX_AHEAD)
        return false;
    point = SpaceTrack::ProjectOffset(m_trackAngle, ahead);
    return true;
}

bool CFlyWorm::DrawInOtherView(int view)
{
    SpacePoint point;
    if (!ProjectInView(view, point))
        return false;
    // Overwrites the real position and scale, which Draw restores. When false is returned, neither
    // has been changed.
    m_pos.X = point.x;
    m_pos.Y = point.y;
    GetRenderFX()->SetScale(point.scale, point.scale);
    return true;
}

bool CFlyWorm::IsBlinkShown() const
{
    // With 1.55 s left the count is 15 and the sprite shows; with 1.45 s it is 14 and the sprite
    // is hidden. The last tenth counts as 0 and is hidden too.
    return m_invincibleTime <= 0.0f || static_cast<int>(m_invincibleTime * BLINK_RATE) % 2 == 1;
}

void CFlyWorm::Draw()
{
    IActorLevel* level = IActorLevel::Current();
    const int view = level ? level->GetCurrentViewIndex() : m_playerIndex;
    // Saved because drawing in another player's view moves m_pos to the projected point.
    const vuz::core::vector3df own = m_pos;
    float scale = 1.0f;
    if (view == m_playerIndex) {
        GetRenderFX()->SetScale(1.0f, 1.0f);
    } else {
        if (!DrawInOtherView(view))
            return;
        scale = GetRenderFX()->GetScaleX();
    }
    if (IsBlinkShown())
        CActor::Draw();
    // The blink hides just the body; the flame and other parts are still drawn.
    DrawOwnParts(scale);
    if (view != m_playerIndex) {
        m_pos = own;
        GetRenderFX()->SetScale(1.0f, 1.0f);
    }
}

void CFlyWorm::DrawOwnParts(float scale)
{
    IActorLevel* level = IActorLevel::Current();
    // With several players the rocket is drawn at different places and sizes, so its parts are
    // placed again for each draw, with the box offset scaled to match.
    if (level && level->GetMainPlayerCount() > 1) {
        const vuz::core::vector2df box = ColBoxCentre();
        const vuz::core::vector3df at(m_pos.X + box.X * scale, m_pos.Y + box.Y * scale, 0.0f);
        for (AnimObject2D* part : {m_pCollideEffect, m_pRocketEmitter, m_pShield}) {
            if (!part || (part == m_pCollideEffect && !m_bCollideEffect))
                continue;
            part->m_pos = at;
            part->GetRenderFX()->SetScale(scale, scale);
        }
    }
    // The flame goes first, so the shield and the flash lie over it.
    AppendRocketEmitter();
    for (AnimObject2D* part : {m_pShield, m_pCollideEffect})
        if (part && part->m_visible)
            part->Draw();
    // Scales return to 1 so that one view's size doesn't carry over into the next draw.
    for (AnimObject2D* part : {m_pRocketEmitter, m_pShield, m_pCollideEffect})
        if (part)
            part->GetRenderFX()->SetScale(1.0f, 1.0f);
}

void CFlyWorm::AddAttacker(CActor* attacker, int damage, int kind)
{
    TQ_MESSAGE_PACK pack;
    pack.tag = attacker ? attacker->GetType() : TQ_MESSAGE_TAG_NO_ATTACKER;
    // Sub 1 is what HasAttacker and GetAttackerInfo search for, and the latter reads kind and
    // damage back from these same parameters.
    pack.sub = 1;
    pack.param1 = kind;
    pack.param2 = damage;
    pack.sender = attacker;
    ReceiveMsg(pack);
}

void CFlyWorm::AddAttacker(const AttackerInfo& info) { AddAttacker(info.attacker, info.damage, info.kind); }

void CFlyWorm::ReceiveMsg(TQ_MESSAGE_PACK& pack)
{
    if (m_pMsgPool)
        m_pMsgPool->ReceiveMsg(pack);
}

bool CFlyWorm::HasAttacker()
{
    return m_pMsgPool && m_pMsgPool->GetMsg(0, TQ_MESSAGE_TAG_ANY_ENEMY, 1) != nullptr;
}

const AttackerInfo& CFlyWorm::GetAttackerInfo(int index)
{
    const TQ_MESSAGE_PACK* pack = m_pMsgPool ? m_pMsgPool->GetMsg(index, TQ_MESSAGE_TAG_ANY_ENEMY, 1) : nullptr;
    // The result lives in a member, so the next call overwrites what an earlier reference shows.
    // With no such message it holds a default AttackerInfo.
    m_attacker = AttackerInfo();
    if (pack) {
        m_attacker.attacker = static_cast<CActor*>(pack->sender);
        m_attacker.damage = pack->param2;
        m_attacker.kind = pack->param1;
    }
    return m_attacker;
}

bool CFlyWorm::GetAnotherArrived()
{
    IActorLevel* level = IActorLevel::Current();
    for (int i = 0; level && i < level->GetMainPlayerCount(); ++i) {
        if (i == m_playerIndex)
            continue;
        const CFlyWorm* other = dynamic_cast<CFlyWorm*>(level->GetMainPlayer(i));
        // A player who is game over never holds the others up. With no level or no other player
        // the loop finds no objection and the answer is true.
        if (!(other && other->m_bArrived) && !level->IsMainPlayerGameOver(i))
            return false;
    }
    return true;
}

bool CFlyWorm::GetAnotherFinished()
{
    IActorLevel* level = IActorLevel::Current();
    for (int i = 0; level && i < level->GetMainPlayerCount(); ++i) {
        if (i == m_playerIndex)
            continue;
        const CFlyWorm* other = dynamic_cast<CFlyWorm*>(level->GetMainPlayer(i));
        // Same rule as for arrival, but a player counts once its finish sequence has reached the
        // waiting step.
        if (!(other && other->m_finishStep == FINISH_STEP_WAIT_OTHERS) && !level->IsMainPlayerGameOver(i))
            return false;
    }
    return true;
}

bool CFlyWorm::GetAnotherResult()
{
    IActorLevel* level = IActorLevel::Current();
    for (int i = 0; level && i < level->GetMainPlayerCount(); ++i) {
        if (i == m_playerIndex)
            continue;
        const CFlyWorm* other = dynamic_cast<CFlyWorm*>(level->GetMainPlayer(i));
        // One winner is enough, so here the answer without other players is false.
        if (other && other->m_bWon)
            return true;
    }
    return false;
}
