/*
 * Implements the wheel as an actor whose behaviour lives in its states, while this class keeps the
 * mailbox, the offers to heroes and the link to the line physics. Messages gather in the mailbox
 * through ReceiveMsg, the state machine reads them during Update, and the mailbox is then emptied.
 * An offer goes out while a hero's hand is in the grab box and that hero's mask bit is set. Taking
 * or leaving the wheel clears the bit, and only a hand seen outside the box sets it again. The
 * states rely on Activate to register the wheel with the line physics before they run.
 */
#include "ai/junkyard/wheel/CWheel.h"

#include "ai/framework/CLinePhysics.h"
#include "ai/framework/CMessagePool.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/LuaTuning.h"
#include "ai/junkyard/wheel/CWheelStateInit.h"
#include "common/base/SafeDelete.h"
#include "common/runtime/LuaScript.h"

#include <algorithm>
#include <cmath>

// Fallback tuning, shared by all wheels and overwritten by ReadWheelTuning.
float CWheel::WHEEL_CHECK_HAND_X1 = -20.0f;
float CWheel::WHEEL_CHECK_HAND_X2 = 20.0f;
float CWheel::WHEEL_CHECK_HAND_Y1 = -20.0f;
float CWheel::WHEEL_CHECK_HAND_Y2 = 20.0f;
float CWheel::WHEEL_CHECK_HAND_COEFFICIENT_V = 0.02f;
float CWheel::WHEEL_AUTO_ACCELERATE = 200.0f;
float CWheel::WHEEL_AUTO_DECELERATE = -300.0f;
float CWheel::WHEEL_AUTO_SPEED_MIN = 60.0f;
float CWheel::WHEEL_AUTO_SPEED_MAX = 300.0f;
float CWheel::WHEEL_SPEED_X = 250.0f;
float CWheel::WHEEL_SLOW_SPEED_X = 100.0f;
float CWheel::WHEEL_ACCELERATE = 300.0f;
float CWheel::WHEEL_G = 1500.0f;
float CWheel::WHEEL_KEY_POINT_Y_OFFSET_SLOPE = 24.0f;

namespace {

const char* const TABLE = "wheel_params";

// Camera margins: the wheel activates a little inside the view and leaves
// play well outside it.
const vuz::core::rect<float> ACTIVATE_MARGINS(-10.0f, -10.0f, 10.0f, 10.0f);
const vuz::core::rect<float> INACTIVATE_MARGINS(-60.0f, -60.0f, 60.0f, 60.0f);

// The hero's hand point.
const LINE_TYPE HAND_POINT = LINE_TYPE_4;

// Each key must match a name in the script table; the values go straight into the class statics,
// so wheels already in play change too.
void ReadWheelTuning()
{
    CWheel::WHEEL_CHECK_HAND_X1 = getConfigValue<float>("WHEEL_CHECK_HAND_X1", TABLE);
    CWheel::WHEEL_CHECK_HAND_X2 = getConfigValue<float>("WHEEL_CHECK_HAND_X2", TABLE);
    CWheel::WHEEL_CHECK_HAND_Y1 = getConfigValue<float>("WHEEL_CHECK_HAND_Y1", TABLE);
    CWheel::WHEEL_CHECK_HAND_Y2 = getConfigValue<float>("WHEEL_CHECK_HAND_Y2", TABLE);
    CWheel::WHEEL_CHECK_HAND_COEFFICIENT_V = getConfigValue<float>("WHEEL_CHECK_HAND_COEFFICIENT_V", TABLE);
    CWheel::WHEEL_AUTO_ACCELERATE = getConfigValue<float>("WHEEL_AUTO_ACCELERATE", TABLE);
    CWheel::WHEEL_AUTO_DECELERATE = getConfigValue<float>("WHEEL_AUTO_DECELERATE", TABLE);
    CWheel::WHEEL_AUTO_SPEED_MIN = getConfigValue<float>("WHEEL_AUTO_SPEED_MIN", TABLE);
    CWheel::WHEEL_AUTO_SPEED_MAX = getConfigValue<float>("WHEEL_AUTO_SPEED_MAX", TABLE);
    CWheel::WHEEL_SPEED_X = getConfigValue<float>("WHEEL_SPEED_X", TABLE);
    CWheel::WHEEL_SLOW_SPEED_X = getConfigValue<float>("WHEEL_SLOW_SPEED_X", TABLE);
    CWheel::WHEEL_ACCELERATE = getConfigValue<float>("WHEEL_ACCELERATE", TABLE);
    CWheel::WHEEL_G = getConfigValue<float>("WHEEL_G", TABLE);
    CWheel::WHEEL_KEY_POINT_Y_OFFSET_SLOPE = getConfigValue<float>("WHEEL_KEY_POINT_Y_OFFSET_SLOPE", TABLE);
}

CActor* GetHero(int i)
{
    const IActorLevel* level = IActorLevel::Current();
    return level ? level->GetMainPlayer(i) : nullptr;
}

// Zero without a level, so loops over the heroes do not run at all.
int GetHeroCount()
{
    const IActorLevel* level = IActorLevel::Current();
    return level ? level->GetMainPlayerCount() : 0;
}

} // namespace

CWheel::CWheel() : m_pMsgPool(nullptr), m_bIsHanded(false), m_handNotifyMask(-1), m_speed(0.0f)
{
    m_type = TQ_MESSAGE_TAG_WHEEL;
    m_classId = CLASS_ID;
    CWheel::Init();
}

CWheel::~CWheel()
{
    CWheel::Release();
}

void CWheel::Draw()
{
    CActor::Draw();
}

void CWheel::Update()
{
    CActor::Update();
    // Emptying must follow the state machine; done first, it would discard messages before any
    // state read them.
    if (m_pMsgPool)
        m_pMsgPool->CleanMsgPool();
}

void CWheel::Activate()
{
    CActor::Activate();
    // A reused wheel starts free, with every mask bit set (-1) and no speed left from its last
    // run.
    m_bIsHanded = false;
    m_handNotifyMask = -1;
    m_speed = 0.0f;
    SetA(0.0f, 0.0f);
    if (CLinePhysics* lines = GetLines()) {
        lines->AddActor(this, true, true);
        m_bOnLinePhysics = true;
        lines->LockActorToLine(this, nullptr);
    }
    m_playing = false;
    m_visible = true;
    ChangeState(CWheelStateInit::GetSingletonPtr());
}

void CWheel::InActivate()
{
    // Undoes the registration made in Activate.
    if (CLinePhysics* lines = GetLines())
        lines->RemoveActor(this);
    CActor::InActivate();
}

bool CWheel::CheckActivate(float cx, float cy)
{
    if (m_bActive || m_bRemoved)
        return false;
    return CheckActivateArea(cx, cy, ACTIVATE_MARGINS);
}

bool CWheel::CheckInActivate(float cx, float cy)
{
    // A removed wheel leaves play wherever it is, without the area test.
    if (m_bRemoved)
        return true;
    return CheckInActivateArea(cx, cy, INACTIVATE_MARGINS);
}

// The exact inverse of ConvertKeyPoint2ActorPoint, and both must use the same offset: with 24, a
// wheel at y 300 has its key point at 276, which converts back to 300. The line type makes no
// difference.
vuz::core::position2df CWheel::GetKeyPoint(LINE_TYPE)
{
    return vuz::core::position2df(m_pos.X, m_pos.Y - WHEEL_KEY_POINT_Y_OFFSET_SLOPE);
}

vuz::core::position2df CWheel::ConvertKeyPoint2ActorPoint(LINE_TYPE, vuz::core::position2df point)
{
    return vuz::core::position2df(point.X, point.Y + WHEEL_KEY_POINT_Y_OFFSET_SLOPE);
}

void CWheel::ReceiveMsg(TQ_MESSAGE_PACK& pack)
{
    if (m_pMsgPool)
        m_pMsgPool->ReceiveMsg(pack);
}

void CWheel::RefreshLua()
{
    // Without the scripts the compiled-in values stay until they run.
    if (!L)
        return;
    // A function static, so one flag serves all wheels.
    static bool loaded = false;
    ReadClassTuning(loaded, ReadWheelTuning);
}

bool CWheel::Init()
{
    RefreshLua();
    // No mask bit set: weapons do not aim at the wheel by themselves.
    m_autoAimMask = 0;
    // Init may run again: the mailbox is made once.
    if (!m_pMsgPool)
        m_pMsgPool = new CMessagePool();
    return true;
}

bool CWheel::Release()
{
    // The wheel owns its mailbox. The methods that use it test for null, so they do nothing once
    // it is gone.
    SAFE_DELETE(m_pMsgPool);
    return true;
}

bool CWheel::IsCanHang()
{
    return !m_bIsHanded && !GetMsg(TQ_MESSAGE_TAG_WORM, SUB_HANG_START);
}

void CWheel::CheckAndSendHandNotify()
{
    // While the wheel is held the mask is not updated either, so a hand leaving the box then does
    // not earn a new offer until a later check.
    if (m_bIsHanded)
        return;
    // The mask has 32 bits, and shifting by 32 or more would be undefined.
    for (int i = 0; i < GetHeroCount() && i < 32; ++i) {
        CActor* hero = GetHero(i);
        if (!hero)
            continue;
        // The box widens with the hero's speed so that a fast hand is still caught. With 0.02 and
        // limits of 20, a speed of 1500 reaches 30 px to each side, while anything up to 1000
        // keeps the 20.
        const float a = std::fabs(hero->GetV().X) * WHEEL_CHECK_HAND_COEFFICIENT_V;
        const float b = std::fabs(hero->GetV().Y) * WHEEL_CHECK_HAND_COEFFICIENT_V;
        const float left = std::min(-a, WHEEL_CHECK_HAND_X1);
        const float right = std::max(a, WHEEL_CHECK_HAND_X2);
        const float top = std::min(-b, WHEEL_CHECK_HAND_Y1);
        const float bottom = std::max(b, WHEEL_CHECK_HAND_Y2);
        const vuz::core::position2df hand = hero->GetKeyPoint(HAND_POINT);
        const unsigned bit = 1u << i;
        const bool inside = hand.X >= m_pos.X + left && hand.X <= m_pos.X + right && hand.Y >= m_pos.Y + top
                            && hand.Y <= m_pos.Y + bottom;
        // The offer itself leaves the bit set, so it is repeated on every check until the hero
        // takes the wheel or moves away.
        if (!inside)
            m_handNotifyMask = static_cast<int>(static_cast<unsigned>(m_handNotifyMask) | bit);
        else if (static_cast<unsigned>(m_handNotifyMask) & bit)
            PostTo(hero, SUB_OFFER);
    }
}

void CWheel::SetIsHanded(bool handed, const CActor* hero)
{
    m_bIsHanded = handed;
    // For main player 1 the bit is 2, turning a mask of -1 into -3. A null hero changes only the
    // held flag.
    for (int i = 0; i < GetHeroCount() && i < 32; ++i)
        if (hero && GetHero(i) == hero)
            m_handNotifyMask = static_cast<int>(static_cast<unsigned>(m_handNotifyMask) & ~(1u << i));
}

void CWheel::SendDropNotify()
{
    // Kept in a local because the hero is needed for the message and the mask before the binding
    // is cleared.
    CActor* hero = m_boundActor;
    if (hero)
        PostTo(hero, SUB_DROP);
    SetIsHanded(false, hero);
    m_boundActor = nullptr;
}

// Use the result within the current update, since the mailbox is emptied at its end.
TQ_MESSAGE_PACK* CWheel::GetMsg(TQ_MESSAGE_TAG tag, int mask)
{
    return m_pMsgPool ? m_pMsgPool->GetMsg(0, tag, mask) : nullptr;
}

CLinePhysics* CWheel::GetLines()
{
    IActorLevel* level = IActorLevel::Current();
    return level ? level->GetLinePhysics() : nullptr;
}

void CWheel::PostTo(CActor* hero, int sub)
{
    TQ_MESSAGE_PACK pack;
    pack.tag = GetType();
    pack.sub = sub;
    pack.param1 = 0;
    pack.param2 = 0;
    // Stored as a CActor pointer, the same type the wheel's own states read a sender back as.
    pack.sender = static_cast<CActor*>(this);
    hero->ReceiveMsg(pack);
}
