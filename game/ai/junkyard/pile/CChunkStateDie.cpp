#include "ai/junkyard/pile/CChunkStateDie.h"

#include "ai/framework/IActorLevel.h"
#include "ai/junkyard/pile/CChunkManager.h"

namespace {

// The legs of the run: how far left of its start the pile turns, px.
const float FIRST_TURN = 720.0f;
const float SECOND_TURN = 280.0f;
// The run ends this far right of the arena's reference x, px.
const float RUN_END = 450.0f;
// Where the explosions go, relative to the pile, px.
const float EFFECT_DX = 60.0f;
const float EFFECT_DY = 170.0f;
// The heroes' end animation as the level ends.
const int END_ANIMATION = 1;

enum Leg
{
    LEG_LEFT = 0,
    LEG_BACK = 1,
    LEG_LEFT_AGAIN = 2,
    LEG_AWAY = 3,
};

void Run(CChunkManager* pile, bool faceLeft, int nextLeg)
{
    const float speed = static_cast<float>(CHUNK_DEAD_MOVE_SPEED_X);
    // The pile's facing flag is set while it looks towards smaller x.
    pile->SetFace2(faceLeft);
    pile->SetV(faceLeft ? -speed : speed, 0.0f);
    pile->m_diePhase = nextLeg;
}

} // namespace

void CChunkStateDie::Enter(CStateMachine* machine)
{
    CChunkManager* pile = CChunkManager::CastPointer(machine);
    pile->ClearHittedState();
    pile->SetAnimation(CChunkManager::ANIM_PUSH_ON, -1, true);
    pile->SetDeadEffectTime();
    pile->m_deadEffectIndex = 0;
    pile->ShowDeadEffect(0, pile->m_pos.X + EFFECT_DX, pile->m_pos.Y - EFFECT_DY);
    Run(pile, true, LEG_LEFT);
    pile->m_dieStartX = pile->m_pos.X;
}

void CChunkStateDie::Update(CStateMachine* machine)
{
    CChunkManager* pile = CChunkManager::CastPointer(machine);
    if (pile->IfCanShowEffect()) {
        pile->m_deadEffectIndex = (pile->m_deadEffectIndex + 1) % CChunkManager::DEAD_EFFECT_COUNT;
        const float x = pile->IsFace2Right() ? pile->m_pos.X + EFFECT_DX : pile->m_pos.X - EFFECT_DX;
        pile->ShowDeadEffect(pile->m_deadEffectIndex, x, pile->m_pos.Y - EFFECT_DY);
        pile->SetDeadEffectTime();
    }
    const float x = pile->m_pos.X;
    const float start = pile->m_dieStartX;
    switch (pile->m_diePhase) {
    case LEG_LEFT:
        if (x <= start - FIRST_TURN)
            Run(pile, false, LEG_BACK);
        break;
    case LEG_BACK:
        if (x >= start)
            Run(pile, true, LEG_LEFT_AGAIN);
        break;
    case LEG_LEFT_AGAIN:
        if (x <= start - SECOND_TURN)
            Run(pile, false, LEG_AWAY);
        break;
    case LEG_AWAY:
        // Once: the pile is out of play until the level lets it go.
        if (x >= static_cast<float>(CHUNK_INIT_POS_X) + RUN_END && !pile->m_bRemoved) {
            pile->m_bRemoved = true;
            pile->SetHP(0);
            if (IActorLevel* level = IActorLevel::Current())
                level->EndLevel(level->GetCurLevelId() + 1, END_ANIMATION, true);
        }
        break;
    default:
        break;
    }
    CActorState::Update(machine);
}
