/*
 * Holds the bungee hero's body: sprites, rope damage, throw-backs from the walls, the bite and the
 * two-player marker. The movement through the rope's phases belongs to CWormStateBungee, which
 * Activate enters and which shares m_nPhase, m_bControl and the timers with this class. Each
 * Update reads the queued messages, handles the walls and the bitten halves, calls the base update
 * and empties the queue last. Y grows downwards, so a negative vertical speed means rising.
 */
#include "ai/bungee/worm/CBungeeWorm.h"

#include "ai/bungee/worm/CWormStateBungee.h"
#include "ai/framework/CMessagePool.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/TQMessagePack.h"
#include "common/base/SafeDelete.h"
#include "common/runtime/Root.h"
#include "common/runtime/UniqueTimer.h"
#include "common/sound/CSoundManager.h"
#include "utility/Math.h"

#include <cmath>

namespace {

const char* const HERO_SPRITE = "data/2d/lv_bungee/qel_fly.bsprite";
const char* const INDICATOR_SPRITE = "data/2d/indicator.bsprite";
const char* const WALL_CRIES[] = {"SFX/AAOW", "SFX/OUCH1", "SFX/OW1", "SFX/OW5"};
const int WALL_CRY_COUNT = 4;
const char* const BITE_SCREAM = "SFX/SCREAM4X";

// The bungee view of the level's camera.
const int CAMERA_MODE_BUNGEE = 4;

// The bite: the front half and the cut-off half fly apart, then, once the
// front half has slowed down, both fall into the water together.
const float BITE_FRONT_SPEED = 800.0f;
const float BITE_FRONT_ACCEL = 2000.0f;
const float BITE_HALF_SPEED = 700.0f;
const float BITE_HALF_ACCEL = 2500.0f;
const float BITE_STOP_SPEED = 20.0f;
const float BITE_SINK_SPEED = 600.0f;
const float BITE_SINK_ACCEL = 300.0f;

const float PI = 3.1415927f;

void PlayLevelSound(const char* name, bool force)
{
    if (CSoundManager* sounds = CSoundManager::GetSingleton())
        sounds->PlaySound(name, 0, force);
}

} // namespace

// Indexed by player: player 0 has its own arrow and ring, the other three share one pair.
const int CBungeeWorm::WORM_INDICATOR_ARROW_ANIM_ID[4] = {0, 2, 2, 2};
const int CBungeeWorm::WORM_INDICATOR_RING_ANIM_ID[4] = {1, 3, 3, 3};

CBungeeWorm::CBungeeWorm()
    : m_bDashRight(false), m_bDashing(false), m_bRestartedByDash(false), m_bBouncing(false), m_bUpBoost(false),
      m_bDownBoost(false), m_bLeftHeld(false), m_bRightHeld(false), m_bControl(true), m_nBounceTimer(0),
      m_nFinishTimer(0), m_nPhaseTimer(0), m_vBounceDir(0.0f, 0.0f), m_fCameraOffset(BOOST_BUDGET_START),
      m_fPushSpeed(0.0f), m_nPhase(BUNGEE_PHASE_FALL), m_vHalfVelocity(0.0f, 0.0f), m_vHalfAccel(0.0f, 0.0f),
      m_pTimer(nullptr), m_bHalfCut(false), m_halfBody(), m_nPendingHits(0), m_nRopeDamage(0), m_nHitCooldown(-1),
      m_pIndicator(nullptr), m_pMsgPool(nullptr), m_bOpponentBeaten(false)
{
    m_type = TQ_MESSAGE_TAG_BUNGEE_WORM;
    m_classId = CLASS_ID;
    CBungeeWorm::Init();
}

CBungeeWorm::~CBungeeWorm()
{
    CBungeeWorm::Release();
}

CBungeeWorm* CBungeeWorm::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<CBungeeWorm>(machine, TQ_MESSAGE_TAG_BUNGEE_WORM, __FILE__, __LINE__,
                                            __PRETTY_FUNCTION__);
}

bool CBungeeWorm::Init()
{
    // Runs from the constructor and may run again, so an earlier pool is deleted before the new
    // one is made.
    SAFE_DELETE(m_pMsgPool);
    m_pMsgPool = new CMessagePool();
    m_playing = true;
    m_pTimer = Root::GetSingleton()->m_timer;
    ResetToInitPos();
    return true;
}

bool CBungeeWorm::Release()
{
    SAFE_DELETE(m_pMsgPool);
    SAFE_DELETE(m_pIndicator);
    return CWormBase::Release();
}

bool CBungeeWorm::Init(const short* record)
{
    if (!record)
        return false;
    ReadParams(record);
    // A sprite that cannot be had refuses the hero instead of stopping the game.
    if (!TryLoad(HERO_SPRITE, true))
        return false;
    const int player = record[RECORD_PLAYER_ID];
    // This index is provisional: Activate replaces it with the hero's slot in the level's player
    // list if it finds the hero there.
    m_playerIndex = player == -1 ? 0 : player;
    SAFE_DELETE(m_pIndicator);
    m_pIndicator = new AnimObject2D();
    if (!m_pIndicator->TryLoad(INDICATOR_SPRITE, true))
        return false;
    m_pIndicator->m_playing = true;
    m_pIndicator->m_visible = true;
    if (!m_halfBody.TryLoad(HERO_SPRITE, true))
        return false;
    m_halfBody.SetAnimation(ANIM_CUT_HALF, -1, true);
    return true;
}

void CBungeeWorm::ResetToInitPos()
{
    m_bHalfCut = false;
    m_bControl = true;
    m_halfBody.m_visible = false;
    m_halfBody.m_playing = false;
    m_nPendingHits = 0;
    m_nRopeDamage = 0;
    m_nPhaseTimer = 0;
    // With -1 the next wall contact counts at once instead of waiting for the cooldown.
    m_nHitCooldown = -1;
    if (IActorLevel* level = IActorLevel::Current())
        level->SetCameraMode(CAMERA_MODE_BUNGEE);
    SetPosition(START_X, TOP_Y, 0.0f);
}

void CBungeeWorm::Reset()
{
    // ResetToInitPos leaves this flag alone, so it has to be cleared here or the rope would take
    // no damage in the next round.
    m_bOpponentBeaten = false;
    CWormBase::Reset();
    ResetToInitPos();
}

void CBungeeWorm::Activate()
{
    // Messages left from before the activation must go first: an old one from the opponent would
    // mark it as beaten in the first Update.
    if (m_pMsgPool)
        m_pMsgPool->CleanMsgPool();
    CWormBase::Activate();
    const int count = GetMainPlayerCount();
    for (int i = 0; i < count; ++i)
        if (IActorLevel::Current()->GetMainPlayer(i) == this)
            m_playerIndex = i;
    ChangeState(CWormStateBungee::GetSingletonPtr());
}

void CBungeeWorm::ReceiveMsg(TQ_MESSAGE_PACK& pack)
{
    if (m_bActive && m_pMsgPool)
        m_pMsgPool->ReceiveMsg(pack);
}

bool CBungeeWorm::CheckInActivate(float, float)
{
    return m_bRemoved;
}

unsigned CBungeeWorm::GetFrameInterval() const
{
    return m_pTimer ? m_pTimer->GetIntervalTime() : FrameIntervalTime();
}

int CBungeeWorm::GetMainPlayerCount()
{
    IActorLevel* level = IActorLevel::Current();
    // Without a level the count is 0, so the callers' tests for one or two players simply fail.
    return level ? level->GetMainPlayerCount() : 0;
}

CBungeeWorm* CBungeeWorm::GetMainPlayerHero(int i)
{
    IActorLevel* level = IActorLevel::Current();
    CActor* player = level ? level->GetMainPlayer(i) : nullptr;
    // The static_cast checks nothing itself; the type tag, tested first, is what makes it valid.
    return player && player->GetType() == TQ_MESSAGE_TAG_BUNGEE_WORM ? static_cast<CBungeeWorm*>(player) : nullptr;
}

CBungeeWorm* CBungeeWorm::GetOtherHero() const
{
    return GetMainPlayerHero(m_playerIndex == 0 ? 1 : 0);
}

void CBungeeWorm::SetFlyAnimation()
{
    SetAnimation(m_v.Y >= 0.0f ? ANIM_FALL : ANIM_RISE, -1, true);
}

void CBungeeWorm::Draw()
{
    m_halfBody.Draw();
    if (GetMainPlayerCount() == 2)
        DrawIndicator();
    CWormBase::Draw();
}

void CBungeeWorm::Update()
{
    if (!m_bActive)
        return;
    // One message with the opponent's tag is enough, whatever it says. It is read before the wall
    // test, so a hit in the same frame no longer harms the rope.
    if (m_pMsgPool && m_pMsgPool->GetMsgCount(TQ_MESSAGE_TAG_SNOT) > 0)
        m_bOpponentBeaten = true;
    const unsigned dt = GetFrameInterval();
    if (m_nHitCooldown != -1)
        m_nHitCooldown += static_cast<int>(dt);

    if (IsHitWall()) {
        if (m_nPhase != BUNGEE_PHASE_DONE) {
            const bool away = m_vBounceDir.X > 0.0f;
            // Read before m_bDashing is cleared below. From 1300 px/s a brake of 6500 stops the
            // hero after 0.2 s and 130 px; the weaker 2600 of a dashing hero takes 0.5 s and 325
            // px.
            const float brake = m_bDashing ? THROW_BACK_BRAKE_DASHING : THROW_BACK_BRAKE;
            m_a.X = away ? -brake : brake;
            m_v.X = away ? THROW_BACK_SPEED : -THROW_BACK_SPEED;
            if (m_nPhase != BUNGEE_PHASE_SNAPPED)
                SetAnimation(ANIM_HIT_WALL, 1, true);
        }
        m_bDashing = false;
        m_bBouncing = true;
        m_bControl = false;
        m_fPushSpeed = 0.0f;
        // Counting up from -300, control comes back once the timer passes 200, about 500 ms after
        // the hit, and the throw-back ends once it passes 300, about 600 ms after it.
        m_nBounceTimer = BOUNCE_START_TIME;
    }

    if (m_bHalfCut) {
        const float t = static_cast<float>(dt) / 1000.0f;
        // Position comes before velocity, because the formula needs the speed at the start of the
        // frame. With speed 700, acceleration -2500 and t = 0.1 the half moves 70 - 12.5 = 57.5
        // px, and its speed then drops to 450.
        m_halfBody.m_pos.X += m_vHalfVelocity.X * t + m_vHalfAccel.X * t * t / 2.0f;
        m_halfBody.m_pos.Y += m_vHalfVelocity.Y * t + m_vHalfAccel.Y * t * t / 2.0f;
        m_halfBody.m_pos.Z = 0.0f;
        m_vHalfVelocity += m_vHalfAccel * t;
        // m_v belongs to the front half, which loses its 800 px/s on each axis in 0.4 s. Its speed
        // alone decides when both halves start to sink at the same rate.
        if (m_v.getLength() < BITE_STOP_SPEED) {
            SetV(0.0f, BITE_SINK_SPEED);
            SetA(0.0f, BITE_SINK_ACCEL);
            m_vHalfVelocity = vuz::core::vector2df(0.0f, BITE_SINK_SPEED);
            m_vHalfAccel = vuz::core::vector2df(0.0f, BITE_SINK_ACCEL);
        }
        // The front half's height decides for both. Once m_bHalfCut is off, the cut half is no
        // longer moved, so its leftover velocity has no effect.
        if (m_pos.Y > WATER_Y) {
            SetV(0.0f, 0.0f);
            SetA(0.0f, 0.0f);
            SetAnimation(ANIM_IN_WATER, 1, true);
            m_halfBody.SetAnimation(ANIM_IN_WATER, 1, true);
            m_bHalfCut = false;
        }
    }

    m_halfBody.Update(static_cast<float>(dt));
    if (GetMainPlayerCount() == 2)
        UpdateIndicator(static_cast<float>(dt));
    CWormBase::Update();
    // Emptied only after the base update, so a message lasts for one update and isn't counted
    // again in the next.
    if (m_pMsgPool)
        m_pMsgPool->CleanMsgPool();
}

bool CBungeeWorm::IsAtWall(float x, vuz::core::vector2df& away)
{
    // The walls themselves count as contact: x = 400 gives (1, 0) and x = 1620 gives (-1, 0).
    // Between them the output is left untouched, so m_vBounceDir keeps the direction of the last
    // throw-back.
    if (x > WALL_LEFT_X && x < WALL_RIGHT_X)
        return false;
    away = vuz::core::vector2df(x <= WALL_LEFT_X ? 1.0f : -1.0f, 0.0f);
    return true;
}

bool CBungeeWorm::IsHitWall()
{
    if (!IsAtWall(m_pos.X, m_vBounceDir))
        return false;

    if (m_nPhase != BUNGEE_PHASE_SNAPPED && m_nPhase != BUNGEE_PHASE_DONE)
        PlayLevelSound(WALL_CRIES[Math::Rand() % WALL_CRY_COUNT], true);
    // The hero is thrown back at each contact, but a contact 1500 ms after the last counted one
    // does no damage. One after 2001 ms counts and restarts the cooldown.
    if (m_nHitCooldown == -1 || m_nHitCooldown > WALL_HIT_COOLDOWN) {
        ++m_nPendingHits;
        m_nHitCooldown = 0;
    }
    // A rope that has snapped already (or a hero bitten in two) is not
    // snapped again: that would pull a bitten hero back out of the round's end.
    const bool onRope = m_nPhase != BUNGEE_PHASE_SNAPPED && m_nPhase != BUNGEE_PHASE_DONE;
    // IsRopeDamaged has to stay first in this condition: it uses up the pending hit and raises the
    // damage, which must happen whatever the other tests say. The hit that raises the damage from
    // 8 to 9 snaps the rope.
    if (IsRopeDamaged() && m_nRopeDamage == ROPE_SNAPPED && onRope) {
        const bool away = m_vBounceDir.X > 0.0f;
        m_nPhase = BUNGEE_PHASE_SNAPPED;
        m_v.X = away ? THROW_BACK_SPEED : -THROW_BACK_SPEED;
        SetA(away ? -THROW_BACK_BRAKE : THROW_BACK_BRAKE, SNAP_FALL_ACCEL);
        m_bDashing = false;
        SetAnimation(ANIM_SNAPPED, -1, true);
    }
    return true;
}

bool CBungeeWorm::IsRopeDamaged()
{
    if (m_bOpponentBeaten || m_nPendingHits < 1)
        return false;
    // Waiting hits collapse into one stage of damage, however many there are, and the stage stops
    // at ROPE_SNAPPED.
    m_nPendingHits = 0;
    if (m_nRopeDamage < ROPE_SNAPPED)
        ++m_nRopeDamage;
    return true;
}

void CBungeeWorm::SetHalfCut()
{
    PlayLevelSound(BITE_SCREAM, false);
    m_bHalfCut = true;
    m_halfBody.SetAnimation(ANIM_CUT_HALF, -1, true);
    m_halfBody.m_pos = vuz::core::vector3df(m_pos.X, m_pos.Y, 0.0f);
    m_halfBody.m_playing = true;
    m_halfBody.m_visible = true;
    // The end of the round is counted from zero here, so the bitten hero stays for the full
    // FINISH_REMOVE_TIME of 3000 ms.
    m_nFinishTimer = 0;
    SetAnimation(ANIM_FRONT_HALF, 1, true);
    // The halves part upwards, the front one to the left and the cut one to the right, each with
    // an acceleration against its motion.
    SetV(-BITE_FRONT_SPEED, -BITE_FRONT_SPEED);
    SetA(BITE_FRONT_ACCEL, BITE_FRONT_ACCEL);
    m_vHalfVelocity = vuz::core::vector2df(BITE_HALF_SPEED, -BITE_HALF_SPEED);
    m_vHalfAccel = vuz::core::vector2df(-BITE_HALF_ACCEL, BITE_HALF_ACCEL);
    // This phase takes the hero out of the rope's cycle: CWormStateBungee stops reading the keys
    // and runs its finish countdown instead.
    m_nPhase = BUNGEE_PHASE_DONE;
}

void CBungeeWorm::UpdateIndicator(float dt)
{
    if (!m_pIndicator)
        return;
    IActorLevel* level = IActorLevel::Current();
    // An index outside 0 to 3 falls back to 0 and so keeps the table lookups in range.
    const int player = m_playerIndex >= 0 && m_playerIndex < 4 ? m_playerIndex : 0;
    if (!level || level->IsInCamera(this)) {
        m_pIndicator->m_pos = vuz::core::vector3df(m_pos.X, m_pos.Y, 0.0f);
        // The same object serves as arrow and ring, so a rotation left by the arrow has to be
        // undone.
        m_pIndicator->GetRenderFX()->SetRotate(vuz::core::quaternion());
        m_pIndicator->SetAnimation(WORM_INDICATOR_RING_ANIM_ID[player], -1, false);
    } else {
        const vuz::core::rectf view = level->GetCameraRect();
        const float left = view.UpperLeftCorner.X;
        const float top = view.UpperLeftCorner.Y;
        const float right = view.LowerRightCorner.X;
        const float bottom = view.LowerRightCorner.Y;
        const float cx = (left + right) / 2.0f;
        const float cy = (top + bottom) / 2.0f;
        const float w = (right - left) / 2.0f;
        const float h = (bottom - top) / 2.0f;
        const float dx = m_pos.X - cx;
        const float dy = m_pos.Y - cy;
        // The tests below compare the hero's direction with those of the view's corners and rely
        // on the angle growing from the right border over the top and left to the bottom. The
        // right border contains the zero angle and is therefore the remaining case.
        const double a = vuz::core::vector2df(dx, dy).getAngle();
        const double topRight = vuz::core::vector2df(w, -h).getAngle();
        const double topLeft = vuz::core::vector2df(-w, -h).getAngle();
        const double bottomLeft = vuz::core::vector2df(-w, h).getAngle();
        const double bottomRight = vuz::core::vector2df(w, h).getAngle();
        float x = right;
        float y = cy;
        // Each division is by the side of the offset that points at that
        // border, never zero there.
        if (a > topRight && a <= topLeft) {
            // Similar triangles: with h = 300, dx = 200 and dy = -600 the line to the hero crosses
            // the top border at cx + 100.
            x = cx + dx * h / -dy;
            y = top;
        } else if (a > topLeft && a <= bottomLeft) {
            x = left;
            y = cy + dy * w / -dx;
        } else if (a > bottomLeft && a <= bottomRight) {
            x = cx + dx * h / dy;
            y = bottom;
        } else if (dx != 0.0f) {
            y = cy + dy * w / dx;
        }
        m_pIndicator->m_pos = vuz::core::vector3df(x, y, 0.0f);
        // A quaternion takes half the angle of rotation, hence 360 and not 180. At a = 90 theta is
        // 0 and the arrow stays unrotated; at a = 180 theta is a quarter of PI, which makes a
        // quarter turn.
        const float theta = static_cast<float>(a - 90.0) * PI / 360.0f;
        RenderFX* fx = m_pIndicator->GetRenderFX();
        fx->SetRotate(vuz::core::quaternion(0.0f, 0.0f, -std::sin(theta), std::cos(theta)));
        // The pivot follows the arrow's position, so that it turns on the spot.
        fx->m_pivotX = x;
        fx->m_pivotY = y;
        m_pIndicator->SetAnimation(WORM_INDICATOR_ARROW_ANIM_ID[player], -1, false);
    }
    m_pIndicator->Update(dt);
}

void CBungeeWorm::DrawIndicator()
{
    if (m_pIndicator)
        m_pIndicator->Draw();
}
