/*
 * Runs the queen's death from one shared state object. Enter kills her swarms, then, if there is a
 * level, points its camera at her and hides the platforms and the heroes. While the death
 * animation is up, Update matches the shown sprite frame to a sound, starts the spray at its step
 * and takes her out of play once animation and spray are both done, saving the achievement at that
 * moment. The class registers no check function, so it names no state to follow.
 */
#include "ai/thorn/queen/CQueenStateDead.h"

#include "ai/framework/IActorLevel.h"
#include "ai/framework/IMainPlayer.h"
#include "ai/thorn/queen/CQueen.h"
#include "common/draw2d/ASprite.h"
#include "common/sound/CSoundManager.h"

namespace {

void PlayShared(const char* name)
{
    if (CSoundManager* sounds = CSoundManager::GetSingleton())
        sounds->PlaySound(name, 0, false);
}

} // namespace

void CQueenStateDead::Enter(CStateMachine* machine)
{
    CQueen* queen = CQueen::CastPointer(machine);
    m_bLastSound = false;
    queen->SetAnimation(CQueen::ANIM_DEATH, 1, true);
    // Done before the level is looked up, so the swarms die even without one.
    queen->KillSwarm();
    IActorLevel* level = IActorLevel::Current();
    if (!level)
        return;
    level->SetCameraFollowActor(queen);
    level->SetCameraMode(CAMERA_MODE_FOLLOW_ACTOR);
    vuz::core::array<CActor*>& active = level->GetActiveActorList();
    for (unsigned i = 0; i < active.size(); ++i)
        if (active[i] && active[i]->GetType() == TQ_MESSAGE_TAG_QUEEN_PLATFORM)
            active[i]->m_visible = false;
    for (int i = 0; i < level->GetMainPlayerCount(); ++i) {
        CActor* hero = level->GetMainPlayer(i);
        if (!hero)
            continue;
        // Out of play by his own flag, not by leaving the level's play: one
        // the level counted lost would restart it. So her spray cannot kill
        // him, nor he move, while she dies.
        if (IMainPlayer* player = dynamic_cast<IMainPlayer*>(hero))
            player->SetOutOfPlay(true);
        hero->m_visible = false;
        hero->m_playing = false;
    }
}

void CQueenStateDead::PlayFrameSounds(CStateMachine* machine)
{
    CQueen* queen = CQueen::CastPointer(machine);
    if (!queen->m_pSprite)
        return;
    // The sounds go by sprite frame, while SPRAY_STEP is a position in the animation, so the
    // position is turned into a frame here.
    switch (queen->m_pSprite->GetFrameFromAFrame(queen->m_curAnim, queen->m_curAFrame)) {
    case FRAME_HEART:
        PlayShared("SFX/HEART");
        break;
    case FRAME_CRASH:
        PlayShared("SFX/CRASH2");
        PlayShared("SFX/BUBBLES2");
        PlayShared("SFX/BUBBLES4");
        break;
    case FRAME_SPLOCH:
        PlayShared("SFX/SPLOCH");
        break;
    case FRAME_FART:
        // The frame can stay up for several updates; the flag, cleared in Enter, keeps them from
        // starting this sound again.
        if (!m_bLastSound) {
            queen->playSound("SFX/FART4", true, false, false, 0);
            m_bLastSound = true;
        }
        break;
    default:
        break;
    }
}

void CQueenStateDead::Update(CStateMachine* machine)
{
    CQueen* queen = CQueen::CastPointer(machine);
    if (queen->m_curAnim == CQueen::ANIM_DEATH) {
        PlayFrameSounds(machine);
        // Kept: the spray starts again for every frame the step lasts.
        if (queen->m_curAFrame == SPRAY_STEP)
            queen->ShowLastBlood();
        // Animation and spray may finish in either order, so both are awaited. Setting m_bRemoved
        // keeps later updates from saving the achievement again.
        if (queen->HasEnded() && queen->m_bBloodFinished && !queen->m_bRemoved) {
            queen->m_bRemoved = true;
            if (IActorLevel* level = IActorLevel::Current())
                level->SaveGameAchievement(0, CQueen::ACHIEVEMENT_ID, level->GetCurLevelId() + 1, -1, true, false);
        }
    }
    CActorState::Update(machine);
}

void CQueenStateDead::Exit(CStateMachine* machine)
{
    CQueen::CastPointer(machine)->CleanAttackerInfo();
}
