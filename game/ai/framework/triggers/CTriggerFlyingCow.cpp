/*
 * Fires once, when the first hero found touches the rectangle, and then stays spent. The flag that
 * blocks later updates is also loaded and saved, so a trigger written out after firing comes back
 * spent.
 */
#include "ai/framework/triggers/CTriggerFlyingCow.h"

#include "ai/framework/CActor.h"
#include "ai/framework/IActorLevel.h"
#include "io/IXMLWriter.h"

CTriggerFlyingCow::CTriggerFlyingCow() : m_bTriggered(false)
{
    m_tag = TQ_MESSAGE_TAG_FLYING_COW;
}

void CTriggerFlyingCow::Update()
{
    IActorLevel* level = IActorLevel::Current();
    if (!level || !m_bActive || m_bTriggered)
        return;
    for (int i = 0; i < level->GetMainPlayerCount(); ++i) {
        CActor* hero = level->GetMainPlayer(i);
        if (hero && IsColWithTrigger(hero->GetActorColBoxInWorld())) {
            m_bTriggered = true;
            level->StartFlyingCow();
            return;
        }
    }
}

void CTriggerFlyingCow::Load(vuz::io::IXMLReader* reader)
{
    // Any number other than 0 marks the trigger as spent.
    if (IsElement(reader, L"triggered"))
        m_bTriggered = reader->getAttributeValueAsInt(L"data") != 0;
    else
        CTrigger::Load(reader);
}

void CTriggerFlyingCow::Save(vuz::io::IXMLWriter* writer)
{
    SaveOwnValue(writer, L"triggered", L"data", m_bTriggered ? L"1" : L"0");
}
