/*
 * Holds what the kinds of fire share: reading the record, waking and sleeping, contact with
 * ground, heroes and pillar, and the lighting of child fires. Line and rolling fires get their
 * children in Init, a ball gets them through InitBallFire; each child is a copy of its emitter,
 * which owns it. Activate picks the first state. PlayLineFire steps the emitter along its ground
 * line and puts a free child into the rolling state at the new place.
 */
#include "ai/fire/fire/CFireActor.h"

#include "ai/fire/fire/CFireStateBall.h"
#include "ai/fire/fire/CFireStateInit.h"
#include "ai/fire/fire/CFireStateRoll.h"
#include "ai/framework/CLinePhysics.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IFireBallOwner.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/Physics.h"
#include "ai/framework/ShapeProperties.h"
#include "ai/framework/TQMessageTag.h"
#include "ai/hero/CWeaponInfo.h"
#include "common/base/SafeDelete.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/LuaScript.h"

#include <cmath>

float CFireActor::ROLL_FIRE_ACTIVATE_RANGE = 50.0f;
int CFireActor::LINE_FIRE_INTERVAL_TIME = 450;
int CFireActor::SPOUT_FIRE_INTERVAL_TIME = 1000;
int CFireActor::RANDOM_FIRE_INTERVAL_TIME_RANGE = 10000;

namespace {

const char* const FIRE_TUNING_TABLE = "fire_params";
// A fire smaller than this, px², burns nobody.
const int MIN_BURNING_AREA = 4;
// A ball burns out once its box's centre is past the pillar's centre less this.
const int PILLAR_REACH = 20;
// ...and is put this far before the pillar's centre.
const int PILLAR_STOP = 10;
const int ACTIVATE_MARGIN = 100;

void ReadFireTuning()
{
    CFireActor::ROLL_FIRE_ACTIVATE_RANGE = getConfigValue<float>("ROLL_FIRE_ACTIVATE_RANGE", FIRE_TUNING_TABLE);
    CFireActor::LINE_FIRE_INTERVAL_TIME =
        static_cast<int>(getConfigValue<float>("LINE_FIRE_INTERVAL_TIME", FIRE_TUNING_TABLE));
    CFireActor::SPOUT_FIRE_INTERVAL_TIME =
        static_cast<int>(getConfigValue<float>("SPOUT_FIRE_INTERVAL_TIME", FIRE_TUNING_TABLE));
    CFireActor::RANDOM_FIRE_INTERVAL_TIME_RANGE =
        static_cast<int>(getConfigValue<float>("RANDOM_FIRE_INTERVAL_TIME_RANGE", FIRE_TUNING_TABLE));
}

int CentreX(const vuz::core::rect<int>& box)
{
    return (box.UpperLeftCorner.X + box.LowerRightCorner.X) / 2;
}

} // namespace

CFireActor::CFireActor()
    : m_time(0), m_fireType(FIRE_BALL), m_owner(nullptr), m_waitTime(0), m_lineRange(0), m_lineOffset(0),
      m_bLanded(false), m_bHitPillar(false), m_rollSpeed(DEFAULT_ROLL_SPEED), m_ballV(FIRE_BALL_VX, FIRE_BALL_VY)
{
    m_classId = CLASS_ID;
    CFireActor::Init();
}

// A child is FIRE_ROLL whatever kind its emitter is, and its own m_fires starts empty. The Init
// called here is the one without a record, which makes no children, so the copying does not
// recurse.
CFireActor::CFireActor(CFireActor* emitter)
    : CActor(*emitter), m_time(emitter->m_time), m_fireType(FIRE_ROLL), m_owner(emitter),
      m_waitTime(emitter->m_waitTime), m_lineRange(emitter->m_lineRange), m_lineOffset(emitter->m_lineOffset),
      m_bLanded(emitter->m_bLanded), m_bHitPillar(emitter->m_bHitPillar), m_rollSpeed(emitter->m_rollSpeed),
      m_ballV(emitter->m_ballV)
{
    // The tag lives in a virtual base, which the actor copy does not copy.
    CFireActor::Init();
}

CFireActor::~CFireActor()
{
    CFireActor::Release();
}

CFireActor* CFireActor::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<CFireActor>(machine, TQ_MESSAGE_TAG_ANY_ENEMY, __FILE__, __LINE__, __func__);
}

bool CFireActor::Init()
{
    m_playing = true;
    m_autoAimMask = 0;
    m_type = TQ_MESSAGE_TAG_ANY_ENEMY;
    return true;
}

bool CFireActor::Init(const short* record)
{
    RefreshLua();
    const bool loaded = CActor::Init(record);
    if (record) {
        m_fireType = m_params[RECORD_FIRE_TYPE];
        // Bit 0 is inverted: flags 2 face right, flags 3 do not.
        m_spawnFaceRight = (m_params[RECORD_FLAGS] & 1) == 0;
        if (m_fireType == FIRE_LINE || m_fireType == FIRE_ROLL) {
            m_lineRange = m_params[RECORD_FIRELINE_RANGE];
            m_lineOffset = m_params[RECORD_FIRELINE_OFFSET];
            m_rollSpeed = static_cast<float>(m_params[RECORD_FIREROLL_SPEED]);
            // The children copy range, offset and speed from this fire, so those fields have to be
            // filled first.
            MakeChildFires(false);
        }
    }
    return loaded;
}

void CFireActor::InitBallFire()
{
    if (m_fireType != FIRE_BALL)
        return;
    m_lineOffset = BALL_LINE_OFFSET;
    m_rollSpeed = DEFAULT_ROLL_SPEED;
    MakeChildFires(true);
}

void CFireActor::MakeChildFires(bool ball)
{
    // Made once: a second Init must not leak the first ten.
    if (m_fires.size() > 0)
        return;
    for (int i = 0; i < CHILD_FIRE_COUNT; ++i) {
        CFireActor* child = new CFireActor(this);
        if (ball)
            child->SetFps(BALL_FPS);
        m_fires.push_back(child);
    }
}

bool CFireActor::Release()
{
    for (int i = static_cast<int>(m_fires.size()) - 1; i >= 0; --i)
        SAFE_DELETE(m_fires[i]);
    m_fires.clear();
    return true;
}

void CFireActor::RefreshLua()
{
    // Without the scripts the compiled-in values stay until they run.
    if (!L)
        return;
    static bool loaded = false;
    ReadClassTuning(loaded, ReadFireTuning);
}

void CFireActor::Draw()
{
    // Children are drawn first, so the emitter's own flame comes last. Inactive ones are skipped
    // here, though Update still reaches them.
    for (int i = static_cast<int>(m_fires.size()) - 1; i >= 0; --i)
        if (m_fires[i]->m_bActive)
            m_fires[i]->Draw();
    CActor::Draw();
}

void CFireActor::Update()
{
    for (int i = static_cast<int>(m_fires.size()) - 1; i >= 0; --i)
        m_fires[i]->Update();
    CActor::Update();
}

void CFireActor::Activate()
{
    CActor::Activate();
    if (m_fireType == FIRE_BALL)
        ChangeState(CFireStateBall::GetSingletonPtr());
    else
        ChangeState(CFireStateInit::GetSingletonPtr());
}

void CFireActor::InActivate()
{
    for (int i = static_cast<int>(m_fires.size()) - 1; i >= 0; --i)
        m_fires[i]->InActivate();
    // The flag pairs with LockToLine: a registered fire is taken off the line physics once, and
    // the flag is cleared even when the level has no line physics to ask.
    if (m_bOnLinePhysics) {
        if (CLinePhysics* lines = IActorLevel::CurrentLinePhysics())
            lines->RemoveActor(this);
        m_bOnLinePhysics = false;
    }
    CActor::InActivate();
    // A ball woken again must be able to land anew, and CheckCollision ignores one that has
    // landed.
    if (m_fireType == FIRE_BALL)
        m_bLanded = false;
}

bool CFireActor::CheckActivate(float cx, float cy)
{
    if (!CActor::CheckActivate(cx, cy))
        return false;
    if (m_fireType != FIRE_ROLL)
        return true;
    const IActorLevel* level = IActorLevel::Current();
    const CActor* hero = level ? level->GetNearestMainPlayer(this, NEAR_ORIENTATION_XY) : nullptr;
    // Without a hero there is nobody to wake it.
    if (!hero)
        return false;
    // Measured from the spawn point, since PlayLineFire moves the emitter. At a range of 50, a
    // hero 30 across and 40 down is exactly at the limit and wakes the fire.
    const float dx = hero->m_pos.X - m_spawnPos.X;
    const float dy = hero->m_pos.Y - m_spawnPos.Y;
    return std::sqrt(dx * dx + dy * dy) <= ROLL_FIRE_ACTIVATE_RANGE;
}

bool CFireActor::CheckInActivate(float cx, float cy)
{
    if (m_fireType != FIRE_LINE && m_fireType != FIRE_ROLL)
        return CActor::CheckInActivate(cx, cy);
    if (m_bRemoved)
        return true;
    vuz::core::rect<float> margins;
    if (m_fireType == FIRE_LINE) {
        margins = vuz::core::rect<float>(static_cast<float>(static_cast<int>(ACTOR_DEFAULT_ACTIVATE_BOX_MOD_LEFT)),
                                         static_cast<float>(static_cast<int>(ACTOR_DEFAULT_ACTIVATE_BOX_MOD_TOP)),
                                         static_cast<float>(static_cast<int>(ACTOR_DEFAULT_ACTIVATE_BOX_MOD_RIGHT)),
                                         static_cast<float>(static_cast<int>(ACTOR_DEFAULT_ACTIVATE_BOX_MOD_BOTTOM)));
        // The range stretches the margin on the side the fire runs to: 600 adds 600 on the right,
        // -600 moves the left margin 600 further left.
        if (m_lineRange > 0)
            margins.LowerRightCorner.X += static_cast<float>(m_lineRange);
        else
            margins.UpperLeftCorner.X += static_cast<float>(m_lineRange);
    } else {
        const int halfW = CAMERA_WIDTH / 2;
        const int halfH = CAMERA_HEIGHT / 2;
        margins = vuz::core::rect<float>(static_cast<float>(-ACTIVATE_MARGIN - halfW),
                                         static_cast<float>(-ACTIVATE_MARGIN - halfH),
                                         static_cast<float>(halfW + ACTIVATE_MARGIN),
                                         static_cast<float>(halfH + ACTIVATE_MARGIN));
    }
    vuz::core::rect<int> box = GetActorColBox();
    const int x = static_cast<int>(m_pos.X);
    const int y = static_cast<int>(m_pos.Y);
    box = vuz::core::rect<int>(box.UpperLeftCorner.X + x, box.UpperLeftCorner.Y + y, box.LowerRightCorner.X + x,
                               box.LowerRightCorner.Y + y);
    return !CheckIsInArea(box, cx, cy, margins);
}

void CFireActor::CheckCollision(b2Shape* other, const b2ContactPoint* point)
{
    if (m_fireType != FIRE_BALL || m_bLanded || !other || !point)
        return;
    // The current state has the first say: when its CheckCollision returns true, the contact is
    // not handled here.
    CActorState* state = dynamic_cast<CActorState*>(GetCurrentState());
    if (state && state->CheckCollision(this, other, point))
        return;
    // Shapes with an owner are passed over, so the ball lands just on ground that belongs to
    // nobody.
    const ShapeProperties* properties = static_cast<const ShapeProperties*>(other->GetUserData());
    if ((properties && properties->m_owner) || point->separation == 0.0f
        || !(other->GetFilterData().categoryBits & PHY_BOX_TYPE_GROUND))
        return;
    // The normal from the ground to the fire.
    const float sign = point->shape1 == other ? 1.0f : -1.0f;
    const float nx = sign * point->normal.x;
    const float ny = sign * point->normal.y;
    // Y grows downwards, so a normal with a negative Y points up and the ball has come down on the
    // ground. A sheer wall or a ceiling pushes it away without landing it.
    m_bLanded = ny < 0.0f;
    if (m_bLanded) {
        ResetVX();
        ResetVY();
        playSound("SFX/FIRE", true, false, false, 0);
    }
    // The separation is negative while the shapes overlap: -3 with the normal (0, -1) lowers Y by
    // 3, which lifts the ball out.
    SetPosition(m_pos.X - point->separation * nx, m_pos.Y - point->separation * ny, 0.0f);
}

unsigned CFireActor::EmissionInterval() const
{
    if (m_fireType == FIRE_LINE)
        return static_cast<unsigned>(LINE_FIRE_INTERVAL_TIME);
    // The time to cover the offset at the roll speed: 60 px at 800 px a second gives 75 ms. The
    // absolute value keeps it positive for a fire that rolls left.
    return static_cast<unsigned>(static_cast<double>(m_lineOffset) * 1000.0 / std::fabs(static_cast<double>(m_rollSpeed)));
}

void CFireActor::PlayLineFire()
{
    if (m_fires.size() == 0)
        return;
    // No speed, no running fire.
    if (m_fireType != FIRE_LINE && m_rollSpeed == 0.0f)
        return;
    if (m_time <= EmissionInterval())
        return;
    CLinePhysics* lines = IActorLevel::CurrentLinePhysics();
    vuz::core::position2df pos(m_pos.X, m_pos.Y);
    vuz::core::vector2df dir(0.0f, 0.0f);
    // The sign of the speed picks the way along the line. Zero counts as left, which just a line
    // fire can reach after the test above.
    const float distance = m_rollSpeed > 0.0f ? static_cast<float>(m_lineOffset) : -static_cast<float>(m_lineOffset);
    bool moved = false;
    if (lines) {
        dir = lines->GetCurLineDirection(this);
        moved = lines->GetPosition(pos, dir, this, distance, true, nullptr);
    }
    if (m_fireType == FIRE_LINE) {
        const float d = pos.X - m_spawnPos.X;
        // The product is positive when d lies outside the stretch from 0 to the range, whichever
        // sign the range has. With a range of 300, d 360 gives 21600 and the fire starts over at
        // its spawn point; d 300 gives 0 and it stays.
        if (!moved || d * (d - static_cast<float>(m_lineRange)) > 0.0f)
            pos = vuz::core::position2df(m_spawnPos.X, m_spawnPos.Y);
    } else if (!moved) {
        return;
    }
    // With no child free the emitter does not move and m_time is kept, so the next call tries
    // again.
    CFireActor* child = GetNextFire();
    if (!child)
        return;
    // Activate comes first because it sets a state of its own; the switch to rolling has to follow
    // it, once the child is in place.
    child->Activate();
    SetPosition(pos.X, pos.Y, 0.0f);
    SetAnimation(m_fireType == FIRE_LINE ? ANIM_BURST : ANIM_ROLL_FLAME, 1, true);
    child->SetPosition(pos.X, pos.Y, 0.0f);
    child->ChangeState(CFireStateRoll::GetSingletonPtr());
    m_time = 0;
}

CFireActor* CFireActor::GetNextFire()
{
    for (unsigned i = 0; i < m_fires.size(); ++i)
        if (!m_fires[i]->m_bActive)
            return m_fires[i];
    return nullptr;
}

bool CFireActor::IsCollisionWithHero(CActor* hero)
{
    if (!hero)
        return false;
    const vuz::core::rect<int> own = GetActorColBoxInWorld();
    if (own.getArea() <= MIN_BURNING_AREA)
        return false;
    return own.isRectCollided(hero->GetActorColBoxInWorld());
}

void CFireActor::TryToAttack()
{
    const IActorLevel* level = IActorLevel::Current();
    for (int i = 0; level && i < level->GetMainPlayerCount(); ++i) {
        CActor* hero = level->GetMainPlayer(i);
        if (!IsCollisionWithHero(hero))
            continue;
        const int damage = CWeaponInfo::GetDamage(ATTACK_KIND, hero);
        // A hero is hit on each call while it touches the fire; this method keeps no pause between
        // hits.
        hero->AddAttacker(this, damage, ATTACK_KIND);
    }
}

void CFireActor::ResetRotate()
{
    m_renderFX.SetRotate(vuz::core::quaternion());
    m_renderFX.m_flags |= RenderFX::FLAG_ROTATE;
    m_renderFX.m_pivotX = m_pos.X;
    m_renderFX.m_pivotY = m_pos.Y;
}

void CFireActor::CheckHitPillar()
{
    IFireBallOwner* owner = dynamic_cast<IFireBallOwner*>(m_owner);
    CActor* pillar = owner ? owner->GetPillar() : nullptr;
    if (!pillar || pillar->IsDead())
        return;
    const vuz::core::rect<int> own = GetActorColBoxInWorld();
    const vuz::core::rect<int> target = pillar->GetActorColBoxInWorld();
    // Suits a ball coming from the left. With the pillar's centre at 500, touching is not enough:
    // the ball's centre must be past 480, and the ball is then set to 490.
    if (!own.isRectCollided(target) || CentreX(own) <= CentreX(target) - PILLAR_REACH)
        return;
    pillar->AddAttacker(this, static_cast<int>(ENEMY_MULTIPLE * PILLAR_DAMAGE), PILLAR_ATTACK_KIND);
    m_bHitPillar = true;
    SetPosition(static_cast<float>(CentreX(target) - PILLAR_STOP), m_pos.Y, 0.0f);
}

void CFireActor::LockToLine()
{
    CLinePhysics* lines = IActorLevel::CurrentLinePhysics();
    if (!lines)
        return;
    lines->AddActor(this, true, true);
    // InActivate looks at this flag to take the fire off the line physics again, so it is set just
    // after a real registration.
    m_bOnLinePhysics = true;
    lines->LockActorToLine(this, nullptr);
}
