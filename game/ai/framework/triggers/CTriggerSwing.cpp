/*
 * Hands the trigger to each main player whose attack box touches it, anew on every update while
 * that lasts. The single parameter is all that is loaded and saved here.
 */
#include "ai/framework/triggers/CTriggerSwing.h"

#include "ai/framework/CActor.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IMainPlayer.h"
#include "core/vuzMath.h"
#include "io/IXMLWriter.h"

CTriggerSwing::CTriggerSwing() : m_param(0)
{
    m_tag = TQ_MESSAGE_TAG_SWING;
}

void CTriggerSwing::Update()
{
    IActorLevel* level = IActorLevel::Current();
    if (!level)
        return;
    const int cx = GetCenterX();
    for (int i = 0; i < level->GetMainPlayerCount(); ++i) {
        CActor* hero = level->GetMainPlayer(i);
        IMainPlayer* player = dynamic_cast<IMainPlayer*>(hero);
        // The cast of a null hero gives null as well, so this test also guards the hero pointer
        // before its box is asked for.
        if (!player || !hero->HasAttackBox())
            continue;
        // Right under the hook the swing has no side to start from.
        if (vuz::core::truncateSaturated<int>(hero->m_pos.X) != cx && IsColWithTrigger(hero->GetAttackBoxInWorld()))
            player->AddTrigger(this);
    }
}

void CTriggerSwing::Load(vuz::io::IXMLReader* reader)
{
    LoadOwnValue(reader, L"Param", L"param", m_param);
}

void CTriggerSwing::Save(vuz::io::IXMLWriter* writer)
{
    SaveOwnValue(writer, L"Param", L"param", vuz::core::stringw(m_param).c_str());
}
