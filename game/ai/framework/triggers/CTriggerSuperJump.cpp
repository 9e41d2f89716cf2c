/*
 * Announces itself on each update to whatever stands in the rectangle, by two routes: heroes get
 * the trigger added to their own list, while armour actors are sent a message at once. The launch
 * itself is left to the receiver.
 */
#include "ai/framework/triggers/CTriggerSuperJump.h"

#include "ai/framework/CActor.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IMainPlayer.h"
#include "core/vuzArray.h"
#include "io/IXMLWriter.h"

CTriggerSuperJump::CTriggerSuperJump() : m_speed(0)
{
    m_tag = TQ_MESSAGE_TAG_SUPER_JUMP;
}

void CTriggerSuperJump::Update()
{
    IActorLevel* level = IActorLevel::Current();
    if (!level || !m_bActive)
        return;
    for (int i = 0; i < level->GetMainPlayerCount(); ++i) {
        CActor* hero = level->GetMainPlayer(i);
        IMainPlayer* player = dynamic_cast<IMainPlayer*>(hero);
        if (player && IsColWithTrigger(hero->GetActorColBoxInWorld()))
            player->AddTrigger(this);
    }
    // The armour keeps its own mailbox and is told directly.
    vuz::core::array<CActor*>& actors = level->GetActiveActorList();
    // Armour is found by its type tag among the active actors, so one that is not in that list
    // hears nothing.
    for (unsigned i = 0; i < actors.size(); ++i) {
        CActor* actor = actors[i];
        if (!actor || actor->GetType() != TQ_MESSAGE_TAG_ARMOR || !IsColWithTrigger(actor->GetActorColBoxInWorld()))
            continue;
        // Built anew for each receiver, so changes one of them makes to its pack do not reach the
        // next.
        TQ_MESSAGE_PACK pack = MakeMessage();
        actor->ReceiveMsg(pack);
    }
}

void CTriggerSuperJump::Load(vuz::io::IXMLReader* reader)
{
    LoadOwnValue(reader, L"JumpParam", L"speed", m_speed);
}

void CTriggerSuperJump::Save(vuz::io::IXMLWriter* writer)
{
    SaveOwnValue(writer, L"JumpParam", L"speed", vuz::core::stringw(m_speed).c_str());
}
