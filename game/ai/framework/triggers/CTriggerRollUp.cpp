/*
 * Hands itself to each airborne hero touching the rectangle, again on every update while the
 * contact lasts. It applies no force itself; the speed is only stored here for whoever handles the
 * trigger.
 */
#include "ai/framework/triggers/CTriggerRollUp.h"

#include "ai/framework/CActor.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IMainPlayer.h"
#include "io/IXMLWriter.h"

CTriggerRollUp::CTriggerRollUp() : m_speed(0)
{
    m_tag = TQ_MESSAGE_TAG_ROLL_UP;
}

void CTriggerRollUp::Update()
{
    IActorLevel* level = IActorLevel::Current();
    if (!level || !m_bActive)
        return;
    for (int i = 0; i < level->GetMainPlayerCount(); ++i) {
        CActor* hero = level->GetMainPlayer(i);
        // The cast gives null for a missing hero as well, so the test below covers both cases.
        IMainPlayer* player = dynamic_cast<IMainPlayer*>(hero);
        // A hero walking on the ground passes under the fan.
        if (player && !player->IsStandingOnGround() && IsColWithTrigger(hero->GetActorColBoxInWorld()))
            player->AddTrigger(this);
    }
}

void CTriggerRollUp::Load(vuz::io::IXMLReader* reader)
{
    LoadOwnValue(reader, L"JumpParam", L"speed", m_speed);
}

void CTriggerRollUp::Save(vuz::io::IXMLWriter* writer)
{
    SaveOwnValue(writer, L"JumpParam", L"speed", vuz::core::stringw(m_speed).c_str());
}
