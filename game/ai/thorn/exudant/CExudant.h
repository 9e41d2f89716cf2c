#pragma once

#include "ai/framework/CActor.h"

class CVulnus;
class UniqueTimer;

// The blobs' tuning, from "exudant_params", read by the first blob
// refreshed; the throwers use the values. Speeds in px/s, accelerations in
// px/s^2; the keys keep their given spellings. 0 until read.
extern float EXUDANT_VENOM_SPEED_X;
extern float EXUDANT_VENOM_SPEED_X1;
extern float EXUDANT_VENOM_SPEED_X2;
extern float EXUDANT_EGG_SPEED_X;
extern float EXUDANT_EGG_SPEED_X1;
extern float EXUDANT_EGG_SPEED_X2;
extern float EXUDANT_ACCELERATE_Y;
extern float EXUDANT_ACCELERATE_Y_QUEEN;
extern float EXUDANT_VENOM_SPPED_X_QUEEN;
extern float EXUDANT_VENOM_SPPED_Y1_QUEEN;
extern float EXUDANT_VENOM_SPPED_Y2_QUEEN;

// A blob thrown by the maggot, the wound or the queen, never placed in a
// level and never in the level's list: its thrower (see ExudantThrower.h)
// owns, throws, activates, updates, draws and deletes it. It falls in an
// arc; venom hurts the first hero it overlaps on every falling frame and
// bursts on landing; an egg is harmless and, landing for a wound, lets the
// wound hatch a swarm. Then it leaves play until thrown again.
class CExudant : public CActor
{
public:
    static constexpr int CLASS_ID = 71;

    enum Kind
    {
        KIND_VENOM = 0,
        KIND_EGG = 1,
    };

    enum Anim
    {
        ANIM_VENOM = 0,
        ANIM_EGG = 1,
        ANIM_BURST = 2,
    };

    CExudant();
    ~CExudant() override;

    // The blob of a state machine; a null or foreign machine stops with "false".
    static CExudant* CastPointer(CStateMachine* machine);

    // The record's fields and sprite, facing by FLAGS bit 0, then Init();
    // false without its sprite.
    bool Init(const short* record) override;
    // False when its sheet is missing or broken, rather than stopping the game.
    bool LoadRes() override;
    // The framework's reset, but HP, flags and the removed flag kept.
    void Reset() override;
    // Lands only on plain ground below it.
    void CheckCollision(b2Shape* other, const b2ContactPoint* point) override;
    // Not in flight.
    bool IsDead() override { return m_bRemoved; }
    bool HasCollision() override { return true; }
    // At its spawn point with the velocity the thrower gave, state Init.
    void Activate() override;
    // Thrown: no area test, the thrower decides when.
    bool CheckActivate(float cx, float cy) override;
    // The framework's test; when true it is also hidden and out of play.
    bool CheckInActivate(float cx, float cy) override;
    void RefreshLua() override;
    bool Init() override;
    bool Release() override { return true; }
    virtual void ResetActorState();

    // Venom's world box and main player i's overlap strictly; never for eggs.
    bool IsCollisionWithHero(int i);
    // Venom hurts the first main player it overlaps; true then.
    bool Attack();

    UniqueTimer* m_pTimer;
    bool m_bLanded;
    int m_kind;
    // The owning wound, or null.
    CVulnus* m_vulnus;
    // ms after a throw before the maggot or the queen activates it.
    int m_launchDelay;
};
