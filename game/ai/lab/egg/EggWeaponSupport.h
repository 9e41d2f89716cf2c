#pragma once

class CActor;
class CAttachActor;
class CStateMachine;

// What the egg weapons' states share.

// The child whose state machine runs the state.
CAttachActor& Child(CStateMachine* machine);
// The hero the child's owner aims at; null without an owner or target.
CActor* OwnerTarget(const CAttachActor& child);
// The owner's type tag; 0 without an owner.
int OwnerTag(const CAttachActor& child);
// The level's effect of that kind played at (x, y), when the level has it.
void PlayLevelEffect(int kind, float x, float y);
// A sound of the game's shared bank, restarted when it plays already.
void PlayGameSound(const char* name);
// Every alive hero whose box overlaps the child's takes the attack of
// `kind`, reported to him as `reportedKind`; true when one was hit.
bool HurtTouchingAliveHeroes(CAttachActor& child, int kind, int reportedKind);
// Bursts the child: out of play and removed, the effect at its position.
void Burst(CAttachActor& child, int effect);
