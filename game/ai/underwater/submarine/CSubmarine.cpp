/*
 * Keeps the submarine's hull, its two jets, its seats for heroes and its mailbox, and offers the
 * states the operations to drive them. Update runs the machine, empties the mailbox and then moves
 * the jets, so they follow the hull's new position. Heroes sit in m_pTargetWorm, filled from seat
 * 0 up, and are told of events by messages. Engine angle and flame are plain state here:
 * SetEngineAngle and m_bEngineFlame only record them, and UpdateEngine turns them into rotation
 * and animation.
 */
#include "ai/underwater/submarine/CSubmarine.h"

#include "ai/framework/ActorSprites.h"
#include "ai/framework/CActorState.h"
#include "ai/framework/CBubblesEffect.h"
#include "ai/framework/CMessagePool.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/TQMessagePack.h"
#include "ai/hero/CWorm.h"
#include "ai/underwater/submarine/CSubmarineStateInit.h"
#include "common/base/SafeDelete.h"
#include "common/runtime/LuaScript.h"
#include "common/runtime/Root.h"

#include <cmath>

// These values are shared by all submarines and stay zero until ReadSubmarineTuning has run.
float SUBMARINE_ENGINE_LEFT_X_OFFSET = 0.0f;
float SUBMARINE_ENGINE_RIGHT_X_OFFSET = 0.0f;
float SUBMARINE_ENGINE_ACC = 0.0f;
float SUBMARINE_WATER_ACC = 0.0f;
float SUBMARINE_ENGINE_ANGLE_INC = 0.0f;
float SUBMARINE_SPEED_MAX = 0.0f;
float SUBMARINE_START_TICKER = 0.0f;
float SUBMARINE_MAX_TICKER = 0.0f;
float SUBMARINE_CHARGE_MULTIPLIER = 0.0f;
float SUBMARINE_CHARGE_END_SPEED_X = 0.0f;
float SUBMARINE_COLLISION_MIN_SPEED_DIFFERENCE = 0.0f;
int SUBMARINE_COLLISION_DAMAGE = 0;
float SUBMARINE_WORM_BUBBLE_OFFSET_X = 0.0f;
float SUBMARINE_WORM_BUBBLE_OFFSET_Y = 0.0f;

namespace {

const char* const SUBMARINE_TUNING_TABLE = "submarine_params";
const char* const JET_SPRITE = "data/2d/lv_underwater/submarine_jet.bsprite";
const float PI = 3.14159265358979f;
const float FULL_TURN = 360.0f;

void ReadSubmarineTuning()
{
    SUBMARINE_ENGINE_LEFT_X_OFFSET = getConfigValue<float>("SUBMARINE_ENGINE_LEFT_X_OFFSET", SUBMARINE_TUNING_TABLE);
    SUBMARINE_ENGINE_RIGHT_X_OFFSET = getConfigValue<float>("SUBMARINE_ENGINE_RIGHT_X_OFFSET", SUBMARINE_TUNING_TABLE);
    SUBMARINE_ENGINE_ACC = getConfigValue<float>("SUBMARINE_ENGINE_ACC", SUBMARINE_TUNING_TABLE);
    SUBMARINE_WATER_ACC = getConfigValue<float>("SUBMARINE_WATER_ACC", SUBMARINE_TUNING_TABLE);
    SUBMARINE_ENGINE_ANGLE_INC = getConfigValue<float>("SUBMARINE_ENGINE_ANGLE_INC", SUBMARINE_TUNING_TABLE);
    SUBMARINE_SPEED_MAX = getConfigValue<float>("SUBMARINE_SPEED_MAX", SUBMARINE_TUNING_TABLE);
    SUBMARINE_START_TICKER = getConfigValue<float>("SUBMARINE_START_TICKER", SUBMARINE_TUNING_TABLE);
    SUBMARINE_MAX_TICKER = getConfigValue<float>("SUBMARINE_MAX_TICKER", SUBMARINE_TUNING_TABLE);
    SUBMARINE_CHARGE_MULTIPLIER = getConfigValue<float>("SUBMARINE_CHARGE_MULTIPLIER", SUBMARINE_TUNING_TABLE);
    SUBMARINE_CHARGE_END_SPEED_X = getConfigValue<float>("SUBMARINE_CHARGE_END_SPEED_X", SUBMARINE_TUNING_TABLE);
    SUBMARINE_COLLISION_MIN_SPEED_DIFFERENCE =
        getConfigValue<float>("SUBMARINE_COLLISION_MIN_SPEED_DIFFERENCE", SUBMARINE_TUNING_TABLE);
    SUBMARINE_COLLISION_DAMAGE = getConfigValue<int>("SUBMARINE_COLLISION_DAMAGE", SUBMARINE_TUNING_TABLE);
    SUBMARINE_WORM_BUBBLE_OFFSET_X = getConfigValue<float>("SUBMARINE_WORM_BUBBLE_OFFSET_X", SUBMARINE_TUNING_TABLE);
    SUBMARINE_WORM_BUBBLE_OFFSET_Y = getConfigValue<float>("SUBMARINE_WORM_BUBBLE_OFFSET_Y", SUBMARINE_TUNING_TABLE);
}

// The jets' animation after `finished` has played out.
int NextJetAnim(int finished, bool flame)
{
    // A full cycle is idle, ignition, burning, dying, idle. The flame flag is looked at only when
    // an animation ends, apart from the idle case that UpdateEngine handles itself.
    switch (finished) {
    case CSubmarine::JET_IDLE:
        return flame ? CSubmarine::JET_IGNITION : CSubmarine::JET_IDLE;
    case CSubmarine::JET_IGNITION:
        // The flag is not asked here: a flame put out during ignition still burns for one pass
        // before it dies.
        return CSubmarine::JET_BURNING;
    case CSubmarine::JET_BURNING:
        return flame ? CSubmarine::JET_BURNING : CSubmarine::JET_DYING;
    default:
        // Reached from JET_DYING: a flame lit again by then goes through ignition, not straight
        // back to burning.
        return flame ? CSubmarine::JET_IGNITION : CSubmarine::JET_IDLE;
    }
}

void StartJetAnim(AnimObject2D* jet, int anim, float time)
{
    jet->SetAnimation(anim, 1, true);
    jet->SetAnimationTime(time);
}

} // namespace

CSubmarine::CSubmarine()
    : m_pLeftEngine(nullptr), m_pRightEngine(nullptr), m_bEngineFlame(false), m_engineAngle(0.0f),
      m_pMsgPool(nullptr), m_pValve(nullptr), m_pTargetWorm(), m_bUsed(false), m_bubbleTime(0.0f),
      m_sonarTime(0.0f), m_ticker(0.0f)
{
    m_type = TQ_MESSAGE_TAG_SUBMARINE;
    m_classId = CLASS_ID;
    // Init deletes the old mailbox, so the pointers must already be null when it is called.
    CSubmarine::Init();
}

CSubmarine::~CSubmarine()
{
    CSubmarine::Release();
}

bool CSubmarine::Init()
{
    m_maxHP = MAX_HP;
    SetHP(MAX_HP);
    m_bUsed = false;
    m_ticker = 0.0f;
    SetFace2(true);
    RefreshLua();
    // A second Init starts from an empty mailbox instead of leaking the first.
    SAFE_DELETE(m_pMsgPool);
    m_pMsgPool = new CMessagePool();
    // Taken after RefreshLua, which may only now have loaded the value.
    m_ticker = SUBMARINE_START_TICKER;
    return true;
}

bool CSubmarine::Release()
{
    SAFE_DELETE(m_pMsgPool);
    SAFE_DELETE(m_pLeftEngine);
    SAFE_DELETE(m_pRightEngine);
    return true;
}

void CSubmarine::RefreshLua()
{
    // Without the scripts the tuning stays as it is until they run.
    if (!L)
        return;
    static bool loaded = false;
    ReadClassTuning(loaded, ReadSubmarineTuning);
}

void CSubmarine::Draw()
{
    CActor::Draw();
    DrawEngine();
}

// A missing or broken sprite fails the load, and the level goes on without it.
bool CSubmarine::LoadRes()
{
    // Animations are indexed from 0, so the count must exceed ANIM_CRASH for that one to exist.
    const bool hull =
        TryLoad(GetSpriteName(GetClassSpriteID(m_classId)), true) && GetNumAnimations() > ANIM_CRASH;
    // Run even when the hull failed, so both jet objects exist after any LoadRes.
    const bool jets = LoadEngine();
    if (!hull || !jets)
        return false;
    for (AnimObject2D* jet : {m_pLeftEngine, m_pRightEngine}) {
        jet->m_playing = true;
        jet->m_visible = true;
    }
    ResetEngine(true);
    return true;
}

void CSubmarine::Reset()
{
    CActor::Reset();
    m_bUsed = false;
    // Unlike in LoadRes, the jets may not exist here: before a load, or after Release.
    for (AnimObject2D* jet : {m_pLeftEngine, m_pRightEngine}) {
        if (jet) {
            jet->m_playing = true;
            jet->m_visible = true;
        }
    }
    ResetEngine(true);
    SetFace2(true);
    if (m_pMsgPool)
        m_pMsgPool->CleanMsgPool();
    m_ticker = SUBMARINE_START_TICKER;
}

void CSubmarine::Update()
{
    // The machine reads the mailbox in this step, so it is emptied only afterwards. The engine
    // comes last; placed earlier, the jets would trail the hull by a frame.
    CActor::Update();
    if (m_pMsgPool)
        m_pMsgPool->CleanMsgPool();
    UpdateEngine();
}

void CSubmarine::CheckCollision(b2Shape* other, const b2ContactPoint* point)
{
    // What a contact means depends on the state. The cast gives null when there is no state or it
    // is not a CActorState, and the contact is then ignored.
    if (CActorState* state = dynamic_cast<CActorState*>(GetCurrentState()))
        state->CheckCollision(this, other, point);
}

void CSubmarine::Activate()
{
    CActor::Activate();
    SetV(0.0f, 0.0f);
    SetA(0.0f, 0.0f);
    // The seats are emptied without a message; ReleaseAllWorms is the way to let heroes know.
    ResetTargetWorm();
    // The angle survives an activation; only Reset and LoadRes turn the engine back to 0.
    ResetEngine(false);
    // Starts with a whole interval, so the first bubbles are not due at once.
    m_bubbleTime = CBubblesEffect::GetBubbleIntervalTime();
    SetAnimation(ANIM_HULL, 1, true);
    // Done last, so the first state starts with speed, seats, engine and animation already set.
    ChangeState(CSubmarineStateInit::GetSingletonPtr());
}

bool CSubmarine::CheckInActivate(float cx, float cy)
{
    // Seat 0 stands for all of them, since seats are filled from 0 up. A used submarine stays in
    // play even when empty.
    if (m_pTargetWorm[0] || m_bUsed)
        return false;
    return CActor::CheckInActivate(cx, cy);
}

void CSubmarine::InitActorColBox()
{
    // The shape is built once; later calls keep it.
    if (m_shapeDef)
        return;
    b2CircleDef* circle = new b2CircleDef();
    m_shapeDef = circle;
    // Set before the box is read, so the circle is measured on the hull.
    SetAnimation(ANIM_HULL, 1, true);
    const vuz::core::rect<int> box = GetActorColBox();
    const vuz::core::position2d<int> centre = box.getCenter();
    circle->localPosition.Set(static_cast<float>(centre.X), static_cast<float>(centre.Y));
    // Half the mean of width and height: a box of 120 by 80 gives 200 / 4 = 50, a circle 100
    // across.
    circle->radius = static_cast<float>(box.getWidth() + box.getHeight()) / 4.0f;
    // As a Box2D sensor it reports contacts without pushing anything, so friction and restitution
    // have no effect on them.
    circle->isSensor = true;
    circle->friction = 0.2f;
    circle->restitution = 0.5f;
    circle->density = 1.0f;
    // Category 1 with a full mask and group 0 leaves the filtering to the other shape's bits.
    circle->filter.categoryBits = 1;
    circle->filter.maskBits = 0xFFFF;
    circle->filter.groupIndex = 0;
}

void CSubmarine::ReceiveMsg(TQ_MESSAGE_PACK& pack)
{
    if (m_pMsgPool)
        m_pMsgPool->ReceiveMsg(pack);
}

TQ_MESSAGE_PACK* CSubmarine::GetMsg(int index, TQ_MESSAGE_TAG tag, int sub)
{
    return m_pMsgPool ? m_pMsgPool->GetMsg(index, tag, sub) : nullptr;
}

void CSubmarine::Post(CActor* to, int sub, int value)
{
    TQ_MESSAGE_PACK pack;
    pack.tag = TQ_MESSAGE_TAG_SUBMARINE;
    pack.sub = sub;
    pack.param1 = value;
    pack.param2 = 0;
    pack.sender = static_cast<CActor*>(this);
    to->ReceiveMsg(pack);
}

int CSubmarine::SetTargetWorm(CActor* hero, int index)
{
    // A valid index puts the hero there whoever sat in it, and a null hero empties it. An index of
    // -1 takes the first free seat: with seat 0 taken and seat 1 free it returns 1. A full
    // submarine or any other index gives -1 and changes nothing.
    if (index >= 0 && index < SEAT_COUNT) {
        m_pTargetWorm[index] = hero;
        return index;
    }
    if (index != -1)
        return -1;
    for (int seat = 0; seat < SEAT_COUNT; ++seat) {
        if (!m_pTargetWorm[seat]) {
            m_pTargetWorm[seat] = hero;
            return seat;
        }
    }
    return -1;
}

void CSubmarine::ResetTargetWorm()
{
    for (CActor*& seat : m_pTargetWorm)
        seat = nullptr;
}

int CSubmarine::GetTargetWormCount() const
{
    // Stops at the first empty seat: with seat 0 empty the result is 0 even if a later seat is
    // taken. Seats must therefore be filled without gaps; in return, every seat below the count is
    // non-null, which the loops over riders rely on.
    int count = 0;
    while (count < SEAT_COUNT && m_pTargetWorm[count])
        ++count;
    return count;
}

bool CSubmarine::IsWormGetIn(const CActor* hero) const
{
    // The null test matters because empty seats are null too and would match a null hero.
    for (const CActor* seat : m_pTargetWorm)
        if (hero && seat == hero)
            return true;
    return false;
}

bool CSubmarine::IsAllWormGetIn() const
{
    const IActorLevel* level = IActorLevel::Current();
    if (!level)
        return false;
    // Players who are out of the game are not waited for: with two players and one game over, 2 -
    // 1 = 1 rider is enough. With all of them out the test is 0 >= 0, which holds with nobody
    // aboard.
    return GetTargetWormCount() >= level->GetMainPlayerCount() - level->GetMainPlayerGameOverCount();
}

void CSubmarine::SendMessageToAllWorms(int sub, int value)
{
    const int count = GetTargetWormCount();
    for (int seat = 0; seat < count; ++seat)
        Post(m_pTargetWorm[seat], sub, value);
}

void CSubmarine::ReleaseAllWorms(int value)
{
    // The message goes out before the seats are cleared; afterwards the count would be 0 and
    // nobody would be told.
    SendMessageToAllWorms(SUB_RIDE_END, value);
    ResetTargetWorm();
}

void CSubmarine::AdjustWormPostion()
{
    const int count = GetTargetWormCount();
    for (int seat = 0; seat < count; ++seat)
        if (CWorm* hero = dynamic_cast<CWorm*>(m_pTargetWorm[seat]))
            hero->AdjustPositionByActor(this);
}

void CSubmarine::SetEngineAngle(float angle)
{
    // Corrects by one turn at most: -30 becomes 330 and 370 becomes 10, but -400 only becomes -40.
    // Callers must stay within one turn of the range. Exactly 360 is kept as 360.
    if (angle < 0.0f)
        m_engineAngle = angle + FULL_TURN;
    else if (angle > FULL_TURN)
        m_engineAngle = angle - FULL_TURN;
    else
        m_engineAngle = angle;
}

void CSubmarine::ResetEngine(bool resetAngle)
{
    if (resetAngle)
        m_engineAngle = 0.0f;
    m_bEngineFlame = false;
    for (AnimObject2D* jet : {m_pLeftEngine, m_pRightEngine})
        if (jet)
            jet->SetAnimation(JET_IDLE, -1, true);
}

bool CSubmarine::LoadEngine()
{
    // Created only when missing, so loading again reuses the same two objects.
    if (!m_pLeftEngine)
        m_pLeftEngine = new AnimObject2D();
    if (!m_pRightEngine)
        m_pRightEngine = new AnimObject2D();
    // The last jet animation used must exist, by the same count rule as for the hull.
    const bool left = m_pLeftEngine->TryLoad(JET_SPRITE, true) && m_pLeftEngine->GetNumAnimations() > JET_DYING;
    const bool right = m_pRightEngine->TryLoad(JET_SPRITE, true) && m_pRightEngine->GetNumAnimations() > JET_DYING;
    return left && right;
}

void CSubmarine::DrawEngine()
{
    for (AnimObject2D* jet : {m_pLeftEngine, m_pRightEngine})
        if (jet)
            jet->Draw();
}

void CSubmarine::UpdateEngine()
{
    // Both are needed, because the left jet's animation sets the pace for the right one.
    if (!m_pLeftEngine || !m_pRightEngine)
        return;
    // The offsets are applied along X only and do not turn with the engine angle; the angle only
    // spins each jet in place.
    m_pLeftEngine->m_pos = vuz::core::vector3df(m_pos.X + SUBMARINE_ENGINE_LEFT_X_OFFSET, m_pos.Y, 0.0f);
    m_pRightEngine->m_pos = vuz::core::vector3df(m_pos.X + SUBMARINE_ENGINE_RIGHT_X_OFFSET, m_pos.Y, 0.0f);
    // Each jet turns about its own position with the engine.
    const float h = (2.0f * PI - m_engineAngle * PI / 180.0f) / 2.0f;
    for (AnimObject2D* jet : {m_pLeftEngine, m_pRightEngine}) {
        RenderFX* fx = jet->GetRenderFX();
        // This is a turn about Z by -2h, which is the engine angle less a full turn and so the
        // same direction. For 90 degrees h is 135 degrees, giving z and w of about -0.707 each;
        // negating both gives the usual quaternion for 90 degrees and the same rotation.
        fx->SetRotate(vuz::core::quaternion(0.0f, 0.0f, -std::sin(h), std::cos(h)));
        // The pivot is the jet's position set above, so the positions must be updated before this
        // loop.
        fx->m_pivotX = jet->m_pos.X;
        fx->m_pivotY = jet->m_pos.Y;
    }

    // Only the left jet is asked; its next animation and time go to both, which keeps them in
    // step.
    if (m_pLeftEngine->HasEnded()) {
        const int next = NextJetAnim(m_pLeftEngine->m_curAnim, m_bEngineFlame);
        // Ignition from idle starts afresh; the others take up the time the
        // finished one overran.
        const float time =
            m_pLeftEngine->m_curAnim == JET_IDLE && next == JET_IGNITION ? 0.0f : m_pLeftEngine->m_animTime;
        StartJetAnim(m_pLeftEngine, next, time);
        StartJetAnim(m_pRightEngine, next, time);
    } else if (m_bEngineFlame && m_pLeftEngine->m_curAnim == JET_IDLE) {
        // An idle jet lights up at once instead of playing its idle to the end first.
        StartJetAnim(m_pLeftEngine, JET_IGNITION, 0.0f);
        StartJetAnim(m_pRightEngine, JET_IGNITION, 0.0f);
    }

    const float ms = static_cast<float>(FrameIntervalTime());
    // The jets are stepped here by the frame's interval, after any change of animation, so a new
    // one already advances in this frame.
    m_pLeftEngine->Update(ms);
    m_pRightEngine->Update(ms);
}

void CSubmarine::ShowDamage()
{
    const float total = GetCurrentAnimationTotalTime();
    // The damage picks the moment shown in the current animation: with m_maxHP 100 and m_hp 75 it
    // stands a quarter of the way in. Full HP shows the start, 0 HP the end.
    SetAnimationTime(total * static_cast<float>(m_maxHP - m_hp) / static_cast<float>(m_maxHP));
}

void CSubmarine::UpdateBubbleEffect()
{
    m_bubbleTime -= static_cast<float>(FrameIntervalTime());
    if (m_bubbleTime > 0.0f)
        return;
    const vuz::core::position2d<int> centre = GetAttackBoxInWorld().getCenter();
    const float x = static_cast<float>(centre.X);
    const float y = static_cast<float>(centre.Y);
    CBubblesEffect::PlayInLevel(x, y);
    // A rider in seat 0 adds a second burst, offset from the centre of the attack box.
    if (m_pTargetWorm[0])
        CBubblesEffect::PlayInLevel(x + SUBMARINE_WORM_BUBBLE_OFFSET_X, y + SUBMARINE_WORM_BUBBLE_OFFSET_Y);
    // Added rather than assigned, so an overrun carries over: with an interval of 500 and the
    // timer at -10, the next wait is 490. One call plays one round of bubbles, however long the
    // frame was.
    m_bubbleTime += CBubblesEffect::GetBubbleIntervalTime();
}
