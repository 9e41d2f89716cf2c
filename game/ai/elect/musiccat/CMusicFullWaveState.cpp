/*
 * Grows a ring around the cat and attacks heroes near its rim. The speed from StartWave serves
 * only as a growth rate here, since Update does not call the base update. The scale belongs to the
 * actor's render object, so Exit puts it back to 1.
 */
#include "ai/elect/musiccat/CMusicFullWaveState.h"

#include "ai/elect/musiccat/CMusicWaveNoteState.h"
#include "ai/elect/musiccat/NoteMotion.h"
#include "ai/framework/AnimationLoops.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/IActorLevel.h"
#include "ai/hero/CWeaponInfo.h"
#include "common/runtime/Root.h"

#include <cmath>

void CMusicFullWaveState::Enter(CStateMachine* machine)
{
    CAttachActor* ring = static_cast<CAttachActor*>(static_cast<CActor*>(machine));
    ring->SetAnimation(ANIM_RING, LOOP_FOREVER, true);
    RenderFX* fx = ring->GetRenderFX();
    // Written raw in 16.16: 6553 / 65536 is about 0.1.
    fx->m_scaleX = START_SCALE;
    fx->m_scaleY = START_SCALE;
    StartWave(*ring, CMusicWaveNoteState::SPEED);
    ring->m_time = 0;
}

void CMusicFullWaveState::Exit(CStateMachine* machine)
{
    static_cast<CActor*>(machine)->GetRenderFX()->SetScale(1.0f, 1.0f);
}

void CMusicFullWaveState::Update(CStateMachine* machine)
{
    CAttachActor* ring = static_cast<CAttachActor*>(static_cast<CActor*>(machine));
    const vuz::core::rect<int> box = ring->GetActorColBoxInWorld();
    const float w = static_cast<float>(box.getWidth());
    const float h = static_cast<float>(box.getHeight());
    RenderFX* fx = ring->GetRenderFX();
    // A ring without a box to measure by does not grow.
    if (w > 0.0f && h > 0.0f) {
        // The pixels the radius gains this frame: 16 ms * 1200 / 500 = 38.4. The absolute value
        // lets a leftward speed grow the ring too.
        const float g = std::fabs(static_cast<float>(FrameIntervalTime()) * ring->m_v.X / GROWTH_DIVISOR);
        // Twice the gain over the width turns pixels into scale: at a width of 200, 38.4 adds
        // 0.384, and 200 * 0.384 / 2 is 38.4 again.
        fx->SetScale(fx->GetScaleX() + 2.0f * g / w, fx->GetScaleY() + 2.0f * g / h);
    }
    const float radius = w * fx->GetScaleX() / 2.0f;
    const vuz::core::vector2df centre = BoxCentre(box);
    const IActorLevel* level = IActorLevel::Current();
    const int players = level ? level->GetMainPlayerCount() : 0;
    for (int i = 0; i < players; ++i) {
        CActor* hero = level->GetMainPlayer(i);
        if (!hero || !level->IsMainPlayerAlive(i))
            continue;
        const vuz::core::vector2df d = BoxCentre(hero->GetActorColBoxInWorld()) - centre;
        const float distance = std::sqrt(d.X * d.X + d.Y * d.Y);
        // Only heroes more beside than above or below are hit. At radius 300 an offset of (280,
        // 100) is about 297 away and counts; (100, 280) is as far but does not.
        if (std::fabs(distance - radius) < RIM_BAND && std::fabs(d.X) > std::fabs(d.Y))
            hero->AddAttacker(ring, 0, ACTOR_ATTACK_MUSIC_WAVE);
    }
}
