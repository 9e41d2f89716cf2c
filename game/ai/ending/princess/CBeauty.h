#pragma once

#include "ai/framework/CActor.h"

class CAttachActor;

// The princess of the ending level, built for CLASS_ID 143. She giggles
// until the hero's figure has courted her (its animation 106 has ended),
// kisses three times, is struck by a cow falling from the sky so that her
// crown flies off and bounces to rest, and once the rock gives way after the
// credits she falls with the cow into the water. The figure drives the
// crown's bounces (CheckCrownOnLand) and takes it at the end; she hides it.
//
// She owns two pooled children: the cow ("data/2d/cow.bsprite", animations
// 0 falling and 5 shaking) and the crown (her own sprite, animations 4
// flying and 5 resting). Her animations: 0 wait, 1 kiss start, 2 kiss, 3 hit.
// She has no body and answers no message.
class CBeauty : public CActor
{
public:
    static constexpr int CLASS_ID = 143;
    static constexpr const char* COW_SPRITE = "data/2d/cow.bsprite";
    static constexpr const char* CROWN_SPRITE = "data/2d/level_end/sister.bsprite";

    static constexpr int ANIM_WAIT = 0;
    static constexpr int ANIM_KISS_START = 1;
    static constexpr int ANIM_KISS = 2;
    static constexpr int ANIM_HIT = 3;
    static constexpr int ANIM_CROWN_FLY = 4;
    static constexpr int ANIM_CROWN_REST = 5;
    static constexpr int ANIM_COW_FALL = 0;
    static constexpr int ANIM_COW_SHAKE = 5;
    // The figure's animation that ends the courtship.
    static constexpr int QEL_ANIM_COURTED = 106;
    // px below her spawn y: she is in the water beyond it.
    static constexpr float BEAUTY_FALL_DISTANCE = 280.0f;
    // A crown bouncing less than this rests at its landing.
    static constexpr float CROWN_REST_BOUNCE = 0.1f;
    // px/s: the crown's drift along the ground between two bounces.
    static constexpr float CROWN_BOUNCE_SPEED_X = -50.0f;

    // Tuning of "level_final_params", read once for the class.
    // px: the cow's spawn point from hers.
    static float COW_INIT_OFFSET_X;
    static float COW_INIT_OFFSET_Y;
    // px: the cow is on top of her once its y is at least hers + this.
    static float COW_FALL_OFFSET_Y;
    // px/s^2.
    static float COW_FALL_ACC_Y;
    // ms between two moos while she is hurt.
    static float COW_MOO_INTERVAL_TIME;
    // px: the crown's spawn y from hers.
    static float CROWN_INIT_OFFSET_Y;
    // px/s and px/s^2 of the crown knocked off (up and to the left).
    static float CROWN_FALL_SPEED_X;
    static float CROWN_FALL_SPEED_Y;
    static float CROWN_FALL_ACC_Y;
    // px/s and px/s^2 of her fall into the water, and the cow's.
    static float BEAUTY_FALL_DOWN_SPEED_Y;
    static float BEAUTY_FALL_DOWN_ACC_Y;

    CBeauty();
    ~CBeauty() override;

    // The princess of a state machine; another machine stops the program
    // with "girl != __null".
    static CBeauty* CastPointer(CStateMachine* machine);

    // Her, then the crown, then the cow on top.
    void Draw() override;
    // The record and her sprite, then the cow and the crown from the pool
    // with their sprites at their spawn points; false when a sprite fails.
    bool Init(const short* record) override;
    // Her, then the cow, then the crown.
    void Update() override;
    // In play at her spawn point waiting; the cow and the crown hidden at
    // theirs, with bodies, flying by their own motion only.
    void Activate() override;
    void InActivate() override;
    void RefreshLua() override;
    bool Init() override;
    // The cow and the crown back to the pool.
    bool Release() override;

    // The figure's courtship has ended (its animation 106 has ended).
    bool IsQelReady();
    // The figure has taken the crown.
    bool IsCrownStolen();
    // The first rock of the level, kept as her bound actor, is shaking.
    bool IsRockShaking();
    // The kept rock has shaken to its end.
    bool IsRockFalling();
    bool IsCowOnTop();
    bool IsInWater();
    // The third kiss has ended.
    bool HasActionEnded();
    void LaunchCow();
    // The cow has landed: it stops and no longer meets the ground.
    bool CheckCowOnLand();
    void StartShaking();
    // Knocks the crown off, once: nothing while it is shown.
    void DropCrown();
    // Runs the crown's landings: a clank and a smaller bounce each, until a
    // bounce factor below 0.1 lets it rest (true, that frame only).
    bool CheckCrownOnLand();
    void HideCrown();
    // She and the cow stop and vanish.
    void StopFalling();
    // She and the cow fall into the water.
    void FallDown();

    CAttachActor* m_pCow;
    CAttachActor* m_pCrown;
    // Kisses given in Kiss.
    int m_actionIndex;
    // ms since the last moo while hurt.
    int m_mooTime;

private:
    // The child from the pool with its sprite, box and spawn point.
    CAttachActor* TakeChild(const char* sprite, float x, float y);
    static void PutInPlay(CAttachActor* child);
    static void TakeOutOfPlay(CAttachActor* child);
    static void Show(CActor* actor, bool shown);
};
