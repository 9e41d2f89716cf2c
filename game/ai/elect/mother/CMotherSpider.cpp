/*
 * Runs a boss that hands each hit to one of six eye actors, picked by the attacker's direction,
 * and sends out babies on a timer. Activate builds two lists from the position triggers: the full
 * route, and the free points that babies take as their first targets. Update deals with hits,
 * ended animations, the next baby and removed babies in that order, then moves and updates the
 * eyes itself. A baby holds its free point from GetAvailableBabySpider until it has left play or
 * could not be sent.
 */
#include "ai/elect/mother/CMotherSpider.h"

#include "ai/elect/fan/CElectFan.h"
#include "ai/elect/mother/CBabySpider.h"
#include "ai/framework/AnimationLoops.h"
#include "ai/framework/CActorInitState.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/TQMessageTag.h"
#include "ai/framework/triggers/CTrigger.h"
#include "common/draw2d/ASprite.h"
#include "common/runtime/Root.h"
#include "common/runtime/UniqueTimer.h"
#include "utility/Math.h"

namespace {

// The eye each 60 degree sector hits, the first sector from -30 degrees.
const int SECTOR_EYES[CMotherSpider::EYE_COUNT] = {4, 3, 0, 1, 2, 5};

vuz::core::position2d<int> BoxCentre(const vuz::core::rect<int>& box)
{
    return vuz::core::position2d<int>((box.UpperLeftCorner.X + box.LowerRightCorner.X) / 2,
                                      (box.UpperLeftCorner.Y + box.LowerRightCorner.Y) / 2);
}

} // namespace

CMotherSpider::CMotherSpider()
    : m_eyes(), m_babies(), m_pElectFan(nullptr), m_stateTime(0), m_babyInterval(0), m_babiesLeft(0)
{
    Init();
}

CMotherSpider::~CMotherSpider() = default;

bool CMotherSpider::Init()
{
    m_playing = true;
    m_type = static_cast<TQ_MESSAGE_TAG>(0);
    RefreshLua();
    m_babyInterval = BABY_INTERVAL;
    m_babiesLeft = BABY_TOTAL;
    return true;
}

bool CMotherSpider::Init(const short*)
{
    return true;
}

void CMotherSpider::RefreshLua() {}

// Gives 0 without a root or timer, so the baby clock stands still instead of failing.
unsigned CMotherSpider::FrameInterval() const
{
    Root* root = Root::GetSingleton();
    return root && root->m_timer ? root->m_timer->GetIntervalTime() : 0;
}

void CMotherSpider::UpdateStateTime()
{
    m_stateTime += FrameInterval();
}

vuz::core::position2d<int> CMotherSpider::EyePosition(int i)
{
    int x = 0;
    int y = 0;
    // A sheet whose frame lacks the item leaves the eye on the mother's
    // position rather than reading past the frame.
    if (m_pSprite && m_curAnim >= 0 && m_curAnim < m_pSprite->GetNumberOfAnims()) {
        // The animation and its step are first mapped to a frame of the sheet, because the item
        // count that bounds i belongs to that frame.
        const int frame = m_pSprite->GetFrameFromAFrame(m_curAnim, m_curAFrame);
        if (frame >= 0 && frame < m_pSprite->GetNumberOfFrames() && i < m_pSprite->GetFrame(frame).numFModules)
            m_pSprite->GetModulePosInAFrame(x, y, m_curAnim, m_curAFrame, i, 0, 0, 0, nullptr);
    }
    return vuz::core::position2d<int>(static_cast<int>(m_pos.X) + x, static_cast<int>(m_pos.Y) + y);
}

void CMotherSpider::Activate()
{
    CActor::Activate();
    // Must come before the eyes are placed below, since EyePosition reads the mother's current
    // animation frame.
    SetAnimation(ANIM_IDLE, LOOP_FOREVER, true);
    ChangeState(CActorInitState::GetSingletonPtr());
    if (IActorLevel* level = IActorLevel::Current()) {
        level->SetCameraMode(CAMERA_FOLLOW_ACTOR);
        level->SetCameraFollowActor(this);
    }
    // Both lists are rebuilt on each activation; without the clearing, a second one would enter
    // the same points twice.
    m_freePositions.clear();
    m_routePositions.clear();
    for (vuz::u32 i = 0; i < m_bandTriggers.size(); ++i) {
        const CTrigger* trigger = m_bandTriggers[i];
        if (!trigger || trigger->m_tag != TQ_MESSAGE_TAG_POSITION)
            continue;
        const vuz::core::position2d<int> centre = BoxCentre(trigger->m_rect);
        m_freePositions.push_back(centre);
        m_routePositions.push_back(centre);
    }
    // Keeps the even route indices as free points. Erasing from the back leaves the lower indices
    // unshifted: of five points, 3 goes, then 1, and 0, 2 and 4 stay.
    for (int i = static_cast<int>(m_freePositions.size()) - 1; i >= 0; --i)
        if (i % 2 == 1)
            m_freePositions.erase(static_cast<vuz::u32>(i));
    m_stateTime = 0;
    for (int i = 0; i < EYE_COUNT; ++i) {
        CActor* eye = m_eyes[i];
        if (!eye)
            continue;
        // The spawn point is set before Activate and uses the same truncated position as
        // EyePosition. The eye moves to its own place in the frame afterwards.
        eye->m_spawnPos = vuz::core::vector2df(static_cast<float>(static_cast<int>(m_pos.X)),
                                               static_cast<float>(static_cast<int>(m_pos.Y)));
        eye->Activate();
        eye->SetAnimation(i < 3 ? ANIM_EYE_LOW : ANIM_EYE_HIGH, LOOP_FOREVER, true);
        const vuz::core::position2d<int> at = EyePosition(i);
        eye->SetPosition(static_cast<float>(at.X), static_cast<float>(at.Y), 0.0f);
    }
}

// Gives the camera back to the players, undoing the follow mode that Activate set.
void CMotherSpider::InActivate()
{
    CActor::InActivate();
    if (IActorLevel* level = IActorLevel::Current())
        level->SetCameraMode(CAMERA_FOLLOW_PLAYERS);
}

int CMotherSpider::EyeForAngle(int degrees)
{
    // Shifts by 30 so that sector 0 starts at -30, and wraps twice because % keeps the sign of a
    // negative. 350 gives 20, sector 0, eye 4; -100 gives -70, then 290, sector 4, eye 2.
    const int sector = (((degrees + 30) % 360 + 360) % 360) / 60;
    return SECTOR_EYES[sector];
}

// Uses the first attacker entry alone. The direction runs from the centre of the mother's box to
// the centre of the attacker's, and its angle picks the eye.
void CMotherSpider::UpdateEyeHurt()
{
    if (!HasAttacker())
        return;
    const AttackerInfo& info = GetAttackerInfo(0);
    if (!info.attacker)
        return;
    const vuz::core::position2d<int> a = BoxCentre(info.attacker->GetActorColBoxInWorld());
    const vuz::core::position2d<int> m = BoxCentre(GetActorColBoxInWorld());
    const vuz::core::vector2df d(static_cast<float>(a.X - m.X), static_cast<float>(a.Y - m.Y));
    CActor* eye = m_eyes[EyeForAngle(static_cast<int>(d.getAngle()))];
    // A hit on the side of a missing or dead eye is lost; it does not pass to a neighbour.
    if (!eye || eye->IsDead())
        return;
    eye->DecreaseHP(info.damage);
    if (!eye->IsDead())
        return;
    // Reached in the frame the eye dies, as dead eyes were turned away above. A zero mask leaves
    // no bit set for auto aim.
    eye->m_autoAimMask = 0;
    eye->SetAnimation(Math::Rand(ANIM_EYE_DEAD_FIRST, ANIM_EYE_DEAD_LAST, 0), LOOP_FOREVER, true);
    // An empty eye slot counts as not alive, so a mother with fewer eyes linked can still reach
    // ANIM_DIE.
    bool anyAlive = false;
    for (CActor* other : m_eyes)
        anyAlive = anyAlive || (other && !other->IsDead());
    SetAnimation(anyAlive ? ANIM_EYE_LOST : ANIM_DIE, 1, true);
}

vuz::core::position2d<int> CMotherSpider::GetNextPosition(CBabySpider* baby, bool)
{
    const vuz::core::position2d<int> target = baby ? baby->m_target : vuz::core::position2d<int>(0, 0);
    const int n = static_cast<int>(m_routePositions.size());
    for (int i = 0; i < n; ++i) {
        if (m_routePositions[static_cast<vuz::u32>(i)] != target)
            continue;
        // Odd indices step forward and even ones back, so a baby starting on a free (even) point
        // first moves to the index before it. With six points, 2 goes to 1 and 1 back to 2.
        const int d = i % 2 == 1 ? 1 : -1;
        // Adding n keeps the index from going negative: for i = 0 and n = 6 it is (0 + 6 - 1) % 6
        // = 5.
        return m_routePositions[static_cast<vuz::u32>((i + n + d) % n)];
    }
    return target;
}

// Not a plain lookup: it takes the chosen point off the free list and clears the baby's removed
// flag. A caller that then fails to send the baby must put both back, as Update does.
CBabySpider* CMotherSpider::GetAvailableBabySpider()
{
    const int n = static_cast<int>(m_freePositions.size());
    if (n == 0)
        return nullptr;
    for (int slot = 0; slot < BABY_COUNT; slot += 2) {
        CBabySpider* baby = m_babies[slot];
        if (!baby || baby->m_bActive)
            continue;
        const int i = Math::Rand(n - 1);
        baby->m_target = m_freePositions[static_cast<vuz::u32>(i)];
        // A flag left from the baby's last run would make the sweep in Update take it out again as
        // soon as it is active.
        baby->m_bRemoved = false;
        m_freePositions.erase(static_cast<vuz::u32>(i));
        return baby;
    }
    return nullptr;
}

void CMotherSpider::EnableElectFan()
{
    if (m_pElectFan)
        m_pElectFan->RunFan();
}

void CMotherSpider::Update()
{
    // Comes first, so the animation checks below already see an eye-loss or death animation
    // started by this frame's hit.
    UpdateEyeHurt();
    if (HasEnded()) {
        if (m_curAnim == ANIM_SEND || m_curAnim == ANIM_EYE_LOST) {
            SetAnimation(ANIM_IDLE, LOOP_FOREVER, true);
        } else if (m_curAnim == ANIM_DIE && !m_bRemoved) {
            // The m_bRemoved test keeps the fan from being started again on later frames while the
            // ended animation stays current.
            m_bRemoved = true;
            EnableElectFan();
        }
    }
    IActorLevel* level = IActorLevel::Current();
    // The clock stops once the interval is reached. If no baby or point is free then, it stays
    // due, and the next one goes as soon as both are available.
    if (m_stateTime < m_babyInterval)
        UpdateStateTime();
    if (m_stateTime >= m_babyInterval && m_babiesLeft > 0) {
        if (CBabySpider* baby = GetAvailableBabySpider()) {
            baby->m_spawnPos = vuz::core::vector2df(m_pos.X, m_pos.Y);
            baby->m_autoAimMask = -1;
            if (level && level->ActivateActor(baby, false)) {
                SetAnimation(ANIM_SEND, 1, true);
                // The clock and the count change only on a successful send, so a failed one is
                // tried again on the next frame.
                m_stateTime = 0;
                --m_babiesLeft;
            } else {
                // Not sent: its point stays free for the next one.
                baby->m_bRemoved = true;
                m_freePositions.push_back(baby->m_target);
            }
        }
    }
    for (CBabySpider* baby : m_babies) {
        if (!baby || !baby->m_bRemoved || !baby->m_bActive)
            continue;
        if (level)
            level->InActivateActor(baby);
        // The point is given back only if the baby really left play; otherwise it stays held and
        // the sweep tries again next frame.
        if (!baby->m_bActive)
            m_freePositions.push_back(baby->m_target);
    }
    for (int i = 0; i < EYE_COUNT; ++i) {
        CActor* eye = m_eyes[i];
        if (!eye || !eye->m_bActive)
            continue;
        const vuz::core::position2d<int> at = EyePosition(i);
        eye->SetPosition(static_cast<float>(at.X), static_cast<float>(at.Y), 0.0f);
        eye->Update();
    }
    // Runs after the eyes are placed, so whatever it changes in the mother reaches them in the
    // next Update.
    CActor::Update();
}

void CMotherSpider::Draw()
{
    CActor::Draw();
    for (CActor* eye : m_eyes)
        if (eye && eye->m_bActive)
            eye->Draw();
}
