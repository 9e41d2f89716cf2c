/*
 * Runs a stack of towers through waiting, shooting and leaping. m_towers is ordered from the
 * bottom up, and m_nJumpIndex and m_nShootIndex point into it. After a leap the wait leads to
 * shooting; after shooting it leads to a leap if a hero is close and the stack has an offset, else
 * to more shooting. The states share one clock, m_nStateTime, which is set anew at each change.
 * Activate() has to gather the towers first, since Update() removes a manager whose stack is
 * empty.
 */
#include "ai/elect/disktower/CDvdTowerManager.h"

#include "ai/elect/disktower/CDvdTower.h"
#include "ai/framework/CActorInitState.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/LuaTuning.h"
#include "common/runtime/LuaScript.h"
#include "common/runtime/Root.h"

#include <cmath>

int JUMP_INTERVAL_TIME = 0;
int SHOOT_TIMES_BEFORE_JUMP = 1;
int JUMP_WAIT_STATE_TIME = 0;
int SHOOT_WAIT_STATE_TIME = 0;
float DVDTOWER_ACTIVE_RANGE_X = 600.0f;
float DVDTOWER_ACTIVE_RANGE_Y = 600.0f;

namespace {

const char* const MANAGER_TUNING_TABLE = "elect_elements_params";
// TARGET_POS_OFFSET smaller than this does not leap.
const float LEAST_OFFSET = 2.0f;

void ReadManagerTuning()
{
    JUMP_INTERVAL_TIME = getConfigValue<int>("JUMP_INTERVAL_TIME", MANAGER_TUNING_TABLE);
    SHOOT_TIMES_BEFORE_JUMP = getConfigValue<int>("SHOOT_TIMES_BEFORE_JUMP", MANAGER_TUNING_TABLE);
    JUMP_WAIT_STATE_TIME = getConfigValue<int>("JUMP_WAIT_STATE_TIME", MANAGER_TUNING_TABLE);
    SHOOT_WAIT_STATE_TIME = getConfigValue<int>("SHOOT_WAIT_STATE_TIME", MANAGER_TUNING_TABLE);
    DVDTOWER_ACTIVE_RANGE_X = getConfigValue<float>("DVDTOWER_ACTIVE_RANGE_X", MANAGER_TUNING_TABLE);
    DVDTOWER_ACTIVE_RANGE_Y = getConfigValue<float>("DVDTOWER_ACTIVE_RANGE_Y", MANAGER_TUNING_TABLE);
}

} // namespace

CDvdTowerManager::CDvdTowerManager()
    : m_nJumpIndex(-1), m_fShootInterval(0.0f), m_fJumpOffsetX(0.0f), m_nShootRounds(0), m_nStateTime(0),
      m_nShootIndex(0), m_nState(STATE_WAIT), m_bAfterJump(1), m_fTowerSpacing(0.0f)
{
    m_classId = CLASS_ID;
    CDvdTowerManager::Init();
}

bool CDvdTowerManager::Init()
{
    m_playing = true;
    m_type = TQ_MESSAGE_TAG_ELECTRIC;
    m_autoAimMask = 0;
    m_nStateTime = 0;
    m_nShootIndex = 0;
    m_nState = STATE_WAIT;
    m_bAfterJump = 1;
    m_nShootRounds = 0;
    RefreshLua();
    return true;
}

void CDvdTowerManager::RefreshLua()
{
    static bool loaded = false;
    if (L)
        ReadClassTuning(loaded, ReadManagerTuning);
}

bool CDvdTowerManager::Init(const short* record)
{
    if (record) {
        m_fShootInterval = static_cast<float>(record[RECORD_SHOOT_INTERVAL]);
        const float offset = static_cast<float>(record[RECORD_TARGET_OFFSET]);
        // An offset of 1 becomes 0, which UpdateWait() takes as a stack that does not leap; 2 is
        // kept.
        m_fJumpOffsetX = std::fabs(offset) < LEAST_OFFSET ? 0.0f : offset;
    }
    return CActor::Init(record);
}

void CDvdTowerManager::Activate()
{
    CActor::Activate();
    m_visible = false;
    ChangeState(CActorInitState::GetSingletonPtr());
    IActorLevel* level = IActorLevel::Current();
    m_towers.clear();
    if (level) {
        // The full list, not the active one: towers refuse to activate by themselves, so they may
        // still be inactive here.
        vuz::core::array<CActor*>& actors = level->GetActorList();
        for (vuz::u32 i = 0; i < actors.size(); ++i) {
            CActor* actor = actors[i];
            if (actor && actor->GetType() == TQ_MESSAGE_TAG_DVD_TOWER &&
                static_cast<CDvdTower*>(actor)->m_nManagerId == m_id)
                m_towers.push_back(static_cast<CDvdTower*>(actor));
        }
    }
    m_nJumpIndex = static_cast<int>(m_towers.size()) - 1;
    if (!m_towers.empty()) {
        const vuz::core::rect<int> box = m_towers[0]->GetActorColBox();
        // A box 108 px high gives 54 - 4 = 50, so three pieces stand 0, 50 and 100 px above the
        // manager's position.
        m_fTowerSpacing = static_cast<float>((box.LowerRightCorner.Y - box.UpperLeftCorner.Y) / 2 - 4);
        for (vuz::u32 i = 0; i < m_towers.size(); ++i) {
            CDvdTower* tower = m_towers[i];
            tower->m_pManager = this;
            if (level)
                level->ActivateActor(tower, false);
            tower->SetPosition(m_pos.X, m_pos.Y - static_cast<float>(i) * m_fTowerSpacing, 0.0f);
        }
    }
    UpdateFaceTo();
    // The shoot interval counts as time already spent, so the first wait is shorter by that much.
    m_nStateTime = static_cast<int>(m_fShootInterval);
}

void CDvdTowerManager::InActivate()
{
    // Towers do not go inactive by distance, so their manager sends them out, before it clears the
    // list.
    if (IActorLevel* level = IActorLevel::Current())
        for (vuz::u32 i = 0; i < m_towers.size(); ++i)
            level->InActivateActor(m_towers[i]);
    m_towers.clear();
    CActor::InActivate();
}

int CDvdTowerManager::GetWaitStateTime() const
{
    return m_bAfterJump ? JUMP_WAIT_STATE_TIME : SHOOT_WAIT_STATE_TIME;
}

void CDvdTowerManager::UpdateStateTime()
{
    m_nStateTime += static_cast<int>(FrameIntervalTime());
}

void CDvdTowerManager::UpdateFaceTo()
{
    IActorLevel* level = IActorLevel::Current();
    CActor* hero = level ? level->GetNearestMainPlayer(this, NEAR_ORIENTATION_X) : nullptr;
    if (!hero)
        return;
    const bool right = m_pos.X < hero->m_pos.X;
    for (vuz::u32 i = 0; i < m_towers.size(); ++i)
        m_towers[i]->SetFace2(right);
}

void CDvdTowerManager::SwapDvd()
{
    const int n = static_cast<int>(m_towers.size());
    const int k = m_nJumpIndex;
    if (k < 0 || k >= n)
        return;
    // The last tower in the array makes each jump of a leap, so places and HP are passed round
    // instead. With three towers, 2 first jumps to the new base. At k = 1 it trades places with 1,
    // which then stands on the new base while 2 starts from the old middle. At k = 0, towers 0 and
    // 1 take the new places and 2 starts from the old base, so after its jump the array runs
    // bottom to top again. HP of 10, 20, 30 turns into 20, 30, 10 at k = 0.
    const vuz::core::vector3df kept = m_towers[k]->m_pos;
    const int keptHP = m_towers[k]->GetHP();
    for (int i = k; i < n - 1; ++i) {
        const vuz::core::vector3df above = m_towers[i + 1]->m_pos;
        m_towers[i]->SetPosition(above.X, above.Y, above.Z);
        m_towers[i]->SetHP(m_towers[i + 1]->GetHP());
    }
    m_towers[n - 1]->SetPosition(kept.X, kept.Y, kept.Z);
    m_towers[n - 1]->SetHP(keptHP);
}

void CDvdTowerManager::UpdatePositionWhenDestory(CDvdTower* tower)
{
    int removed = -1;
    for (vuz::u32 i = 0; i < m_towers.size() && removed < 0; ++i)
        if (m_towers[i] == tower)
            removed = static_cast<int>(i);
    if (removed < 0)
        return;
    m_towers.erase(static_cast<vuz::u32>(removed));
    // Indexes past the gap slide down by one: with tower 0 gone, a turn at 2 becomes 1.
    if (m_nShootIndex > 0 && m_nShootIndex >= removed)
        --m_nShootIndex;
    for (vuz::u32 i = static_cast<vuz::u32>(removed); i < m_towers.size(); ++i) {
        const vuz::core::vector2df target = m_towers[i]->GetTargetPos();
        m_towers[i]->Jump(vuz::core::vector2df(target.X, target.Y + m_fTowerSpacing));
    }
    m_nJumpIndex = static_cast<int>(m_towers.size()) - 1;
}

bool CDvdTowerManager::StillBelow(int limit)
{
    // The limit is tested again after the step, so the wait ends in the very frame that reaches
    // it; a limit of 0 does not wait at all.
    if (m_nStateTime < limit)
        UpdateStateTime();
    return m_nStateTime < limit;
}

void CDvdTowerManager::UpdateJump()
{
    // The clock is not reset between pieces, so the interval delays only the first; the others
    // wait for the landing tested below.
    if (StillBelow(JUMP_INTERVAL_TIME) || m_towers.empty())
        return;
    const int n = static_cast<int>(m_towers.size());
    CDvdTower* top = m_towers[n - 1];
    if (top->m_bJumping)
        return;
    if (m_nJumpIndex != n - 1)
        SwapDvd();
    // Pieces land from the base up: with three towers and a spacing of 50, indexes 2, 1 and 0 go
    // to 0, 50 and 100 px above it.
    top->Jump(vuz::core::vector2df(m_pos.X + m_fJumpOffsetX,
                                   m_pos.Y - static_cast<float>(n - 1 - m_nJumpIndex) * m_fTowerSpacing));
    if (--m_nJumpIndex >= 0)
        return;
    m_nJumpIndex = n - 1;
    // The manager moves as the last piece takes off. The offset turns round, so a leap of 300 to
    // the right is followed by one of 300 to the left.
    SetPosition(m_pos.X + m_fJumpOffsetX, m_pos.Y, m_pos.Z);
    m_fJumpOffsetX = -m_fJumpOffsetX;
    m_nStateTime = 0;
    m_nState = STATE_WAIT;
    m_bAfterJump = 1;
}

void CDvdTowerManager::UpdateWait()
{
    if (StillBelow(GetWaitStateTime()))
        return;
    IActorLevel* level = IActorLevel::Current();
    CActor* hero = level ? level->GetNearestMainPlayer(this, NEAR_ORIENTATION_X) : nullptr;
    // It keeps waiting with its time already up, so it acts in the first frame that finds a hero
    // in range.
    if (!hero)
        return;
    const float dx = std::fabs(hero->m_pos.X - m_pos.X);
    const float dy = std::fabs(hero->m_pos.Y - m_pos.Y);
    if (dx > DVDTOWER_ACTIVE_RANGE_X || dy > DVDTOWER_ACTIVE_RANGE_Y)
        return;
    m_nState = STATE_SHOOT;
    m_nStateTime = 0;
    if (std::fabs(m_fJumpOffsetX) <= 0.001f)
        return;
    // Shooting is already set here. A hero beyond the warning range gets more of it, and as the
    // rounds are not cleared in that case, a single round brings the wait back.
    if (!m_bAfterJump) {
        if (dx <= DVDTOWER_WARNING_RANGE) {
            m_nShootRounds = 0;
            m_nState = STATE_JUMP;
        }
        return;
    }
    // After a leap the first shot is due at once.
    m_nStateTime = static_cast<int>(m_fShootInterval);
}

void CDvdTowerManager::UpdateShoot()
{
    if (m_nStateTime < m_fShootInterval)
        UpdateStateTime();
    if (static_cast<float>(m_nStateTime) < m_fShootInterval || m_towers.empty())
        return;
    // Activate() rebuilds the list but keeps this index, which can then lie past the end of a
    // shorter one.
    if (m_nShootIndex >= static_cast<int>(m_towers.size()))
        m_nShootIndex = 0;
    const int before = m_nShootIndex > 0 ? m_nShootIndex - 1 : 0;
    // A request stays set until that tower's Update() has fired it, so the towers shoot one after
    // another from the bottom up. For index 0 the test is on its own last request.
    if (m_towers[static_cast<vuz::u32>(before)]->m_bShoot)
        return;
    m_towers[static_cast<vuz::u32>(m_nShootIndex)]->m_bShoot = true;
    if (++m_nShootIndex < static_cast<int>(m_towers.size()))
        return;
    m_nShootIndex = 0;
    m_nStateTime = 0;
    if (++m_nShootRounds >= SHOOT_TIMES_BEFORE_JUMP) {
        m_nState = STATE_WAIT;
        m_bAfterJump = 0;
    }
}

void CDvdTowerManager::Update()
{
    if (m_towers.empty())
        m_bRemoved = true;
    // Separate tests in this order let a leap's end pass on to the wait, and the wait's end to
    // shooting, within one frame. A change from shooting to waiting, or from waiting to a leap,
    // takes effect in the next.
    if (m_nState == STATE_JUMP)
        UpdateJump();
    if (m_nState == STATE_WAIT)
        UpdateWait();
    if (m_nState == STATE_SHOOT)
        UpdateShoot();
    UpdateFaceTo();
    CActor::Update();
}
