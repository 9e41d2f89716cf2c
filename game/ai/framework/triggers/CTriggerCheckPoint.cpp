/*
 * Polls the heroes in player order and lets the first living one inside the rectangle set the
 * restart point in the level's store. No earlier visit is remembered, so the point is stored again
 * on each update while a hero stays there. The index value only passes between the file and its
 * field.
 */
#include "ai/framework/triggers/CTriggerCheckPoint.h"

#include "ai/framework/CActor.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IMainPlayer.h"
#include "ai/framework/MainPlayerCheckPoint.h"
#include "io/IXMLWriter.h"

CTriggerCheckPoint::CTriggerCheckPoint() : m_index(0)
{
    m_tag = TQ_MESSAGE_TAG_CHECK_POINT_TRIGGER;
}

void CTriggerCheckPoint::Update()
{
    IActorLevel* level = IActorLevel::Current();
    // A negative id would be an empty entry in the store, which refuses it.
    if (!level || m_id < 0)
        return;
    const int count = level->GetMainPlayerCount();
    for (int i = 0; i < count; ++i) {
        CActor* hero = level->GetMainPlayer(i);
        if (!hero || !level->IsMainPlayerAlive(i) || hero->GetType() != TQ_MESSAGE_TAG_WORM ||
            !IsColWithTrigger(hero->GetActorColBoxInWorld()))
            continue;
        const IMainPlayer* player = dynamic_cast<IMainPlayer*>(hero);
        // The hero found here decides the bare flag for all players. One without the player
        // interface counts as not bare.
        MAINPLAYER_CHECK_POINT point;
        point.checkPointID = m_id;
        point.x = static_cast<float>(GetCenterX());
        point.y = static_cast<float>(GetCenterY());
        point.bare = player && player->IsBare();
        // Every player comes back here, whoever reached it.
        for (int p = 0; p < count; ++p)
            level->SaveCheckPoint(p, point);
        // With two heroes inside, the lower player number decides.
        return;
    }
}

void CTriggerCheckPoint::Load(vuz::io::IXMLReader* reader)
{
    LoadOwnValue(reader, L"index", L"data", m_index);
}

void CTriggerCheckPoint::Save(vuz::io::IXMLWriter* writer)
{
    SaveOwnValue(writer, L"index", L"data", vuz::core::stringw(m_index).c_str());
}
