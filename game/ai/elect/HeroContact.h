#pragma once

class CActor;

// The first of the level's main players, in index order, whose collision box
// overlaps the actor's strictly; -1 for none (or without a level).
int FirstTouchedHero(CActor& actor);

// Hurts the first touched hero with an enemy attack of that kind, for what
// the game's damage rules make it cost; true when there was one.
bool HurtFirstTouchedHero(CActor& actor, int attackKind);
