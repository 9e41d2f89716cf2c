#pragma once

#include "core/rect.h"
#include "core/vector2d.h"

class CActor;
class CActorState;
class CAttachActor;
class CMusicCat;
class CStateMachine;

// What the cat's notes and waves share: the cat they belong to, centres
// and directions, hurting heroes, breaking and homing in.

// The note's owner; the pools are filled with the cat as owner.
CMusicCat* NoteOwner(CAttachActor& note);
// A box's centre in whole numbers, halves cut towards zero.
vuz::core::vector2df BoxCentre(const vuz::core::rect<int>& box);
// From `from` towards `to`, of length 1; zero stays zero.
vuz::core::vector2df Direction(const vuz::core::vector2df& from, const vuz::core::vector2df& to);
// Every living main player the piece overlaps takes an attack of the kind.
void HurtTouchedHeroes(CAttachActor& piece, int damage, int kind);
// Removed, aimed at by nothing, a puff where it was.
void BreakNote(CAttachActor& note);
// Placed at the cat, with the speed and acceleration of a note leaving it:
// a little right and up, slowing to the left.
void LaunchNote(CAttachActor& note);
// Placed at the cat, still but for `speed` along x towards the nearest
// hero (right without one), aimed at by nothing.
void StartWave(CAttachActor& wave, float speed);
// The direction to the nearest hero's centre; zero without one.
vuz::core::vector2df DirectionToNearestHero(CAttachActor& note);
// Two moves towards the direction: the acceleration within +-accLimit, the
// first move at ten times (x) and three times (y) the speed with the
// acceleration times accFactor, the second at the speed within +-20 u.
void HomeIn(CActorState& state, CStateMachine* machine, CAttachActor& note, const vuz::core::vector2df& dir,
            float accLimit, float accFactor, float u);
