/*
 * Offers the ledge to heroes that stand on the climbing side of the centre line, touch the
 * rectangle and face its centre. The trigger moves nobody: it adds itself to the hero's triggers
 * on each update while the conditions hold, and the hero's own code acts on it.
 */
#include "ai/framework/triggers/CTriggerClimbUp.h"

#include "ai/framework/CActor.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IMainPlayer.h"
#include "core/vuzMath.h"
#include "io/IXMLWriter.h"

#include <cwchar>

CTriggerClimbUp::CTriggerClimbUp() : m_bClimbDir(true)
{
    m_tag = TQ_MESSAGE_TAG_CLIMB_UP;
}

void CTriggerClimbUp::Update()
{
    IActorLevel* level = IActorLevel::Current();
    if (!level || !m_bActive)
        return;
    const int cx = GetCenterX();
    const int cy = GetCenterY();
    // The sign of the climbing side. Climbing from the left with the centre at 500, a hero at 480
    // gives -1 * -1 = 1 and passes, while one at 520 gives -1 and fails.
    const int side = m_bClimbDir ? -1 : 1;
    for (int i = 0; i < level->GetMainPlayerCount(); ++i) {
        CActor* hero = level->GetMainPlayer(i);
        IMainPlayer* player = dynamic_cast<IMainPlayer*>(hero);
        if (!player)
            continue;
        const int x = vuz::core::truncateSaturated<int>(hero->m_pos.X);
        // A hero on the centre line is on neither side.
        const int at = x < cx ? -1 : (x > cx ? 1 : 0);
        if (side * at > 0 && IsColWithTrigger(BoxAtPosition(hero)) &&
            player->IsFaceToThis(static_cast<float>(cx), static_cast<float>(cy)))
            player->AddTrigger(this);
    }
}

void CTriggerClimbUp::Load(vuz::io::IXMLReader* reader)
{
    // Any text other than exactly "true" means climbing from the right.
    if (IsElement(reader, L"climbdir"))
        m_bClimbDir = std::wcscmp(reader->getAttributeValueSafe(L"data"), L"true") == 0;
    else
        CTrigger::Load(reader);
}

void CTriggerClimbUp::Save(vuz::io::IXMLWriter* writer)
{
    SaveOwnValue(writer, L"climbdir", L"data", m_bClimbDir ? L"true" : L"false");
}
