/*
 * Wakes a level's boss once heroes walk into the rectangle or whip it, after a delay and, if set,
 * a caption. Each frame Update rearms a spent trigger where allowed and scans the heroes; once
 * m_bTriggered is set it counts down, waits for the caption and then wakes the actor whose id is
 * m_bossId. The latch holds even if the heroes step out again, and it is cleared together with
 * m_bActive only when that actor was found. Update checks that a level exists, and Rearm,
 * ScanHeroes, Announce and FindBoss rely on it.
 */
#include "ai/framework/triggers/CTriggerBoss.h"

#include "ai/framework/CActor.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IMainPlayer.h"
#include "common/runtime/Root.h"
#include "common/sound/CSoundManager.h"
#include "common/text/TextForms.h"
#include "core/vuzArray.h"
#include "io/IXMLWriter.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cwchar>
#include <vector>

namespace {

// Values of the file's "type" attribute. A trigger with another number never fires, as ScanHeroes
// tests for these two alone.
enum BossTriggerType {
    BOSS_TRIGGER_WALK_IN = 0,
    BOSS_TRIGGER_WHIP = 2,
};

// The camera must be this far beyond one screen from the centre, px, before
// a spent trigger arms again.
const float REARM_DISTANCE = 800.0f;
// Captions come in one animation per language after the id.
const int CAPTIONS_PER_TEXT = 6;
const int ORIGINAL_DIFFICULTY = 3;
const char* const WARNING_SOUND = "SFX/WARNING";

const wchar_t* Flag(bool on)
{
    return on ? L"1" : L"0";
}

} // namespace

CTriggerBoss::CTriggerBoss()
    : m_bossId(-1), m_bWarning(false), m_textId(0), m_type(BOSS_TRIGGER_WALK_IN), m_bReactivate(false),
      m_bMultiPlayer(false), m_delayTime(0), m_bTriggered(false)
{
    m_tag = TQ_MESSAGE_TAG_BOSS;
}

void CTriggerBoss::Update()
{
    IActorLevel* level = IActorLevel::Current();
    if (!level)
        return;
    // Rearm is asked only while the trigger is spent, and a trigger it arms goes on to scan in
    // this same frame.
    if (!m_bActive && !Rearm())
        return;
    ScanHeroes();
    if (!m_bTriggered)
        return;
    // Saturates: a trigger whose actor never comes keeps counting.
    const long long left = static_cast<long long>(m_delayTime) - FrameIntervalTime();
    m_delayTime = static_cast<int>(std::max<long long>(left, INT_MIN));
    // The delay must fall below zero: 100 with frames of 33 runs 67, 34, 1, -32 and ends on the
    // fourth frame. It runs alongside the caption, so the longer of the two decides.
    if ((m_bWarning && !level->HasTextEffectEnded()) || m_delayTime >= 0)
        return;
    // With no such actor in the list the trigger stays latched and tries again next frame.
    if (!ActivateBoss())
        return;
    m_bActive = false;
    m_bTriggered = false;
}

bool CTriggerBoss::Rearm()
{
    if (!m_bReactivate)
        return false;
    IActorLevel* level = IActorLevel::Current();
    const vuz::core::vector2df camera = level->GetCameraCentre();
    const float dx = camera.X - static_cast<float>(GetCenterX());
    const float dy = camera.Y - static_cast<float>(GetCenterY());
    const float reachX = static_cast<float>(level->GetCameraWidth()) + REARM_DISTANCE;
    const float reachY = static_cast<float>(level->GetCameraHeight()) + REARM_DISTANCE;
    // Leaving on one axis is enough. With a camera 480 wide, the trigger arms once the camera's
    // centre is 1280 or more to either side.
    if (dx < reachX && dx > -reachX && dy < reachY && dy > -reachY)
        return false;
    m_bActive = true;
    return true;
}

void CTriggerBoss::ScanHeroes()
{
    IActorLevel* level = IActorLevel::Current();
    const int count = level->GetMainPlayerCount();
    // Heroes who are out of the game are not waited for: three players with one game over need two
    // inside.
    const int needed = count - level->GetMainPlayerGameOverCount();
    // The heroes found inside in this frame; complete when every hero
    // still in the game is among them.
    std::vector<CActor*> inside;
    auto addInside = [&](CActor* hero) {
        // A hero counts once, even if two player slots give the same actor.
        if (std::find(inside.begin(), inside.end(), hero) == inside.end())
            inside.push_back(hero);
        return static_cast<int>(inside.size()) == needed;
    };

    for (int i = 0; i < count; ++i) {
        CActor* hero = level->GetMainPlayer(i);
        if (!hero || !level->IsMainPlayerAlive(i) || !hero->m_visible)
            continue;
        if (m_type == BOSS_TRIGGER_WALK_IN && IsColWithTrigger(BoxAtPosition(hero))) {
            // Kept from before this hero is handled, so the caption and hint come only on the
            // change to triggered, not in each frame of the countdown.
            const bool was = m_bTriggered;
            const IMainPlayer* player = dynamic_cast<IMainPlayer*>(hero);
            // In a multiplayer trigger a bare hero still joins the count, so a later hero who is
            // not bare can complete the group and fire it.
            if (player && player->IsBare()) {
                // A bare hero is told about the boss but does not bring it.
                if (!m_bMultiPlayer || addInside(hero))
                    ActivateBossHint();
            } else {
                bool fired = true;
                if (m_bMultiPlayer) {
                    if (addInside(hero))
                        m_bTriggered = true;
                    else
                        fired = m_bTriggered;
                } else {
                    m_bTriggered = true;
                }
                if (fired && !was)
                    Announce();
            }
        }
        // A whip fires without Announce, so neither caption nor hint is shown.
        if (m_type == BOSS_TRIGGER_WHIP && hero->HasAttackBox() && IsColWithTrigger(hero->GetAttackBoxInWorld())) {
            if (!m_bMultiPlayer || addInside(hero))
                m_bTriggered = true;
        }
        if (m_bTriggered)
            break;
    }
}

void CTriggerBoss::Announce()
{
    IActorLevel* level = IActorLevel::Current();
    if (m_bWarning) {
        // Text 2 starts at animation 12. The product is taken in 64 bits because the id comes
        // straight from the file.
        level->SetTextEffect(static_cast<int>(static_cast<long long>(m_textId) * CAPTIONS_PER_TEXT));
        if (m_textId == 0)
            CSoundManager::GetSingleton()->PlaySound(WARNING_SOUND, 0, false);
    }
    ActivateBossHint();
}

// Searched afresh on each call rather than kept, so no pointer outlives its actor. The first match
// wins if ids repeat.
CActor* CTriggerBoss::FindBoss()
{
    vuz::core::array<CActor*>& actors = IActorLevel::Current()->GetActorList();
    for (unsigned i = 0; i < actors.size(); ++i)
        if (actors[i] && actors[i]->m_id == m_bossId)
            return actors[i];
    return nullptr;
}

bool CTriggerBoss::ActivateBoss()
{
    CActor* boss = FindBoss();
    if (!boss)
        return false;
    // A walk-in boss is put into play before it is told of the trigger; a whipped one gets only
    // the second call.
    if (m_type == BOSS_TRIGGER_WALK_IN)
        IActorLevel::Current()->ActivateActor(boss, false);
    boss->ActivateByTrigger();
    return true;
}

void CTriggerBoss::ActivateBossHint()
{
    IActorLevel* level = IActorLevel::Current();
    if (!level || level->GetDifficulty() == ORIGINAL_DIFFICULTY)
        return;
    CActor* boss = FindBoss();
    // An actor without a class id has no hint to look up.
    if (boss && boss->m_classId != -1)
        level->StartHintDialog(boss->m_classId, m_bossId);
}

void CTriggerBoss::Load(vuz::io::IXMLReader* reader)
{
    if (IsElement(reader, L"bossid")) {
        // Text that is no number leaves the id as it was.
        simple_wscanf(reader->getAttributeValueSafe(L"data"), 0, L"%d", &m_bossId);
        m_bWarning = reader->getAttributeValueAsInt(L"warning") != 0;
        m_textId = reader->getAttributeValueAsInt(L"textid");
        m_type = reader->getAttributeValueAsInt(L"type");
        m_bReactivate = reader->getAttributeValueAsInt(L"reactivate") != 0;
    } else if (IsElement(reader, L"delaytime")) {
        m_delayTime = reader->getAttributeValueAsInt(L"data");
        m_bMultiPlayer = reader->getAttributeValueAsInt(L"multiPlayerTrigger") != 0;
    } else {
        CTrigger::Load(reader);
    }
}

void CTriggerBoss::Save(vuz::io::IXMLWriter* writer)
{
    if (!writer)
        return;
    CTrigger::Save(writer);
    using vuz::core::stringw;
    // The names here must match those Load asks for, and flags are written as 1 or 0 because Load
    // reads them as numbers.
    writer->writeElement(L"bossid", true, L"data", stringw(m_bossId).c_str(), L"warning", Flag(m_bWarning), L"textid",
                         stringw(m_textId).c_str(), L"type", stringw(m_type).c_str(), L"reactivate",
                         Flag(m_bReactivate));
    writer->writeElement(L"delaytime", true, L"data", stringw(m_delayTime).c_str(), L"multiPlayerTrigger",
                         Flag(m_bMultiPlayer));
    writer->writeLineBreak();
}
