/*
 * Holds the motion and contact helpers the note and wave states call. LaunchNote and StartWave
 * place a piece at its owner and give it a first speed, HomeIn then steers a note frame by frame,
 * and BreakNote ends it. They all work on the actor passed in and keep no state of their own.
 */
#include "ai/elect/musiccat/NoteMotion.h"

#include "ai/elect/musiccat/CMusicCat.h"
#include "ai/framework/CActorState.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/CEffect.h"
#include "ai/framework/CEffectManager.h"
#include "ai/framework/IActorLevel.h"
#include "utility/Math.h"

#include <algorithm>
#include <cmath>

namespace {

// A leaving note's speed and slowing: base plus up to LAUNCH_SPREAD, px/s.
const int LAUNCH_SPREAD = 30;
// With the spread a note leaves at 30 to 60 to the right and 10 to 40 upwards, slowed by 30 to 60.
const float LAUNCH_VX = 30.0f;
const float LAUNCH_VY = -10.0f;
const float LAUNCH_AX = -30.0f;
const float SPEED_LIMIT = 20.0f;

// The limit must not be negative: below 0 the result would be -limit whatever v is.
float Clamp(float v, float limit)
{
    return std::max(-limit, std::min(limit, v));
}

} // namespace

// Callers use the result without a null test, so the owner must be the cat before a note or wave
// state is entered.
CMusicCat* NoteOwner(CAttachActor& note)
{
    return CMusicCat::CastPointer(note.m_owner);
}

vuz::core::vector2df BoxCentre(const vuz::core::rect<int>& box)
{
    return vuz::core::vector2df(static_cast<float>((box.UpperLeftCorner.X + box.LowerRightCorner.X) / 2),
                                static_cast<float>((box.UpperLeftCorner.Y + box.LowerRightCorner.Y) / 2));
}

vuz::core::vector2df Direction(const vuz::core::vector2df& from, const vuz::core::vector2df& to)
{
    const vuz::core::vector2df d = to - from;
    const float length = std::sqrt(d.X * d.X + d.Y * d.Y);
    // Two equal points would divide 0 by 0, so the zero vector is returned as it is.
    return length > 0.0f ? vuz::core::vector2df(d.X / length, d.Y / length) : d;
}

void HurtTouchedHeroes(CAttachActor& piece, int damage, int kind)
{
    const IActorLevel* level = IActorLevel::Current();
    // Without a level the count is 0 and the loop never touches the null pointer.
    const int players = level ? level->GetMainPlayerCount() : 0;
    for (int i = 0; i < players; ++i) {
        CActor* hero = level->GetMainPlayer(i);
        if (hero && level->IsMainPlayerAlive(i) &&
            piece.GetActorColBoxInWorld().isRectCollided(hero->GetActorColBoxInWorld()))
            hero->AddAttacker(&piece, damage, kind);
    }
}

void BreakNote(CAttachActor& note)
{
    // This only marks the note, so its position can still be read for the puff below. Without a
    // level or a free effect it goes without one.
    note.m_bRemoved = true;
    note.m_autoAimMask = 0;
    IActorLevel* level = IActorLevel::Current();
    CEffectManager* effects = level ? level->GetEffectManager() : nullptr;
    if (CEffect* puff = effects ? effects->GetEffect(CEffect::TQ_EFFECT_DIE) : nullptr)
        puff->Play(note.m_pos.X, note.m_pos.Y, 0.0f, 0);
}

void LaunchNote(CAttachActor& note)
{
    const int r1 = Math::Rand(LAUNCH_SPREAD);
    const int r2 = Math::Rand(LAUNCH_SPREAD);
    const int r3 = Math::Rand(LAUNCH_SPREAD);
    note.SetV(LAUNCH_VX + static_cast<float>(r1), LAUNCH_VY - static_cast<float>(r2));
    note.SetA(LAUNCH_AX - static_cast<float>(r3), 0.0f);
    const CMusicCat* cat = NoteOwner(note);
    note.SetPosition(cat->m_pos.X, cat->m_pos.Y, 0.0f);
    note.m_time = 0;
    note.m_visible = true;
}

void StartWave(CAttachActor& wave, float speed)
{
    const CMusicCat* cat = NoteOwner(wave);
    const IActorLevel* level = IActorLevel::Current();
    const CActor* hero = level ? level->GetNearestMainPlayer(&wave, NEAR_ORIENTATION_XY) : nullptr;
    // A hero exactly level with the cat in x sends the wave right.
    wave.SetV(hero && hero->m_pos.X < cat->m_pos.X ? -speed : speed, 0.0f);
    wave.SetA(0.0f, 0.0f);
    wave.m_autoAimMask = 0;
    wave.SetPosition(cat->m_pos.X, cat->m_pos.Y, 0.0f);
}

vuz::core::vector2df DirectionToNearestHero(CAttachActor& note)
{
    const IActorLevel* level = IActorLevel::Current();
    CActor* hero = level ? level->GetNearestMainPlayer(&note, NEAR_ORIENTATION_XY) : nullptr;
    if (!hero)
        return vuz::core::vector2df(0.0f, 0.0f);
    return Direction(BoxCentre(note.GetActorColBoxInWorld()), BoxCentre(hero->GetActorColBoxInWorld()));
}

void HomeIn(CActorState& state, CStateMachine* machine, CAttachActor& note, const vuz::core::vector2df& dir,
            float accLimit, float accFactor, float u)
{
    // The acceleration builds up from call to call: with the hero straight to the right, x goes 2,
    // 4, 6 and stops at a limit of 12. A zero direction leaves it as it was, within the limit.
    const vuz::core::vector2df a(Clamp(note.m_a.X + 2.0f * dir.X, accLimit), Clamp(note.m_a.Y + dir.Y, accLimit));
    // Speed and acceleration are both scaled for this move, so dividing by 10 and 3 afterwards
    // returns the speed to its usual size while the distance stays enlarged.
    note.SetV(10.0f * note.m_v.X, 3.0f * note.m_v.Y);
    note.SetA(10.0f * accFactor * a.X, 3.0f * accFactor * a.Y);
    // The qualified name calls the base version; a virtual call would enter the note state's
    // Update, which calls HomeIn again without end.
    state.CActorState::Update(machine);
    note.SetV(Clamp(note.m_v.X / 10.0f, SPEED_LIMIT * u), Clamp(note.m_v.Y / 3.0f, SPEED_LIMIT * u));
    // The unscaled value goes back, as the next call builds on it.
    note.SetA(a);
    state.CActorState::Update(machine);
}
