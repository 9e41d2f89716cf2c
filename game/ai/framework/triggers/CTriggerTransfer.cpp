/*
 * Measures how long the heroes have kept the wait going and, once that exceeds m_time, hands the
 * trigger to the main players through AddTrigger. Update puts the question to IsWaiting each time,
 * and a single no throws away the time gathered so far. Load and Save turn the level index into a
 * name and back through the current level.
 */
#include "ai/framework/triggers/CTriggerTransfer.h"

#include "ai/framework/CActor.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IMainPlayer.h"
#include "common/runtime/Root.h"
#include "core/vuzMath.h"
#include "io/IXMLWriter.h"

#include <cwchar>

namespace {

const int DEFAULT_TIME_MS = 1000;
// Where a level name missing from the table leads.
const int UNKNOWN_LEVEL_INDEX = 1;
// The file's level names are at most this long.
const unsigned LEVEL_NAME_MAX = 31;

} // namespace

CTriggerTransfer::CTriggerTransfer()
    : m_levelIdx(0), m_time(DEFAULT_TIME_MS), m_destX(-1), m_destY(-1), m_elapsed(0), m_bAnyone(false)
{
    m_tag = TQ_MESSAGE_TAG_TRANSFER;
}

void CTriggerTransfer::SetActive(bool active)
{
    if (active)
        m_elapsed = 0;
    CTrigger::SetActive(active);
}

bool CTriggerTransfer::IsWaiting()
{
    IActorLevel* level = IActorLevel::Current();
    int counted = 0;
    for (int i = 0; i < level->GetMainPlayerCount(); ++i) {
        CActor* hero = level->GetMainPlayer(i);
        // A hero who is out of the game neither holds the others up nor counts as present.
        if (!hero || level->IsMainPlayerGameOver(i))
            continue;
        const bool inside = IsColWithTrigger(hero->GetActorColBoxInWorld());
        if (m_bAnyone) {
            if (inside)
                return true;
            continue;
        }
        const IMainPlayer* player = dynamic_cast<IMainPlayer*>(hero);
        // One hero outside, or inside but busy, stops the wait for all of them.
        if (!inside || !player || !player->IsIdleOnGround())
            return false;
        ++counted;
    }
    // With no hero counted nobody was there to object, so an empty round must not pass as a wait.
    return !m_bAnyone && counted > 0;
}

void CTriggerTransfer::Update()
{
    IActorLevel* level = IActorLevel::Current();
    if (!level || !m_bActive)
        return;
    if (!IsWaiting()) {
        m_elapsed = 0;
        return;
    }
    // Unsigned, as the comparison: a wait that lasts for ever wraps instead
    // of overflowing.
    m_elapsed = static_cast<int>(static_cast<unsigned>(m_elapsed) + FrameIntervalTime());
    // The time must be exceeded: with 1000 ms and frames of 16 ms, frame 62 stands at 992 and
    // frame 63, at 1008, fires. The counter is not cleared here, so the heroes get the trigger
    // again each frame while they stay.
    if (static_cast<unsigned>(m_elapsed) <= static_cast<unsigned>(m_time))
        return;
    for (int i = 0; i < level->GetMainPlayerCount(); ++i)
        if (IMainPlayer* player = dynamic_cast<IMainPlayer*>(level->GetMainPlayer(i)))
            player->AddTrigger(this);
}

void CTriggerTransfer::Load(vuz::io::IXMLReader* reader)
{
    // Other elements belong to the base class.
    if (!IsElement(reader, L"transferparam")) {
        CTrigger::Load(reader);
        return;
    }
    IActorLevel* level = IActorLevel::Current();
    const int index = level ? level->GetLevelIdxByName(reader->getAttributeValueSafe(L"id")) : -1;
    m_levelIdx = index >= 0 ? index : UNKNOWN_LEVEL_INDEX;
    m_destX = vuz::core::truncateSaturated<int>(reader->getAttributeValueAsFloat(L"x"));
    m_destY = vuz::core::truncateSaturated<int>(reader->getAttributeValueAsFloat(L"y"));
    m_time = reader->getAttributeValueAsInt(L"time");
}

void CTriggerTransfer::Save(vuz::io::IXMLWriter* writer)
{
    if (!writer)
        return;
    CTrigger::Save(writer);
    IActorLevel* level = IActorLevel::Current();
    const wchar_t* name = level ? level->GetLevelNameByIndex(m_levelIdx) : nullptr;
    vuz::core::stringw id(name ? name : L"");
    if (id.size() > LEVEL_NAME_MAX)
        id = id.subString(0, static_cast<int>(LEVEL_NAME_MAX));
    using vuz::core::stringw;
    writer->writeElement(L"transferparam", true, L"id", id.c_str(), L"x", stringw(m_destX).c_str(), L"y",
                         stringw(m_destY).c_str(), L"time", stringw(m_time).c_str());
    writer->writeLineBreak();
}
