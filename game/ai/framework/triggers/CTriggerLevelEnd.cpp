#include "ai/framework/triggers/CTriggerLevelEnd.h"

#include "ai/framework/CActor.h"
#include "ai/framework/IActorLevel.h"

namespace {

// The heroes fly off the screen as the level ends.
const int END_ANIMATION = 1;

} // namespace

void CTriggerLevelEnd::Update()
{
    IActorLevel* level = IActorLevel::Current();
    if (!level)
        return;
    bool anyone = false;
    for (int i = 0; i < level->GetMainPlayerCount(); ++i) {
        if (level->IsMainPlayerGameOver(i))
            continue;
        CActor* hero = level->GetMainPlayer(i);
        if (!hero)
            continue;
        if (!IsColWithTrigger(hero->GetActorColBoxInWorld()))
            return;
        anyone = true;
    }
    // Asked again every frame; the level's end takes it from the first.
    if (anyone)
        level->EndLevel(level->GetCurLevelId() + 1, END_ANIMATION, true);
}
