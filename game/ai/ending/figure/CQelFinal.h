#pragma once

#include "ai/framework/CActor.h"

// The hero as a figure of the ending level, built for CLASS_ID 144: not
// steered by a player. Hidden for 2 s, it runs in, courts the princess
// (103, 104, five times 105, 106), waits while her crown bounces to rest,
// turns away (107, 108) and walks off left until the credits start; once the
// rock has splashed into the water it comes back near its spawn point, takes
// the crown (109), jumps (110), vanishes and ends the level.
//
// It wears the hero's full sprite with the level's hero textures, has no
// body, answers no message and is never deactivated once in play.
class CQelFinal : public CActor
{
public:
    static constexpr int CLASS_ID = 144;
    static constexpr const char* QEL_SPRITE = "data/2d/qel_all.bsprite";

    static constexpr int ANIM_RUN = 1;
    static constexpr int ANIM_WALK = 102;
    static constexpr int ANIM_GIGGLE = 103;
    static constexpr int ANIM_LASSIE = 104;
    static constexpr int ANIM_HEART = 105;
    static constexpr int ANIM_SHINE = 106;
    static constexpr int ANIM_TURN = 107;
    static constexpr int ANIM_LEAVE = 108;
    static constexpr int ANIM_TAKE_CROWN = 109;
    static constexpr int ANIM_JUMP = 110;
    // Heart beats in the courtship.
    static constexpr int HEART_BEATS = 5;
    // The third heart beat giggles.
    static constexpr int GIGGLE_BEAT = 3;

    // ms: the wait at the start of Run and of Steal.
    static const int QEL_FINAL_WAIT_TIME;
    // px from the camera's x: the walking figure is gone left of it.
    static const float QEL_FINAL_DISAPPEAR_OFFSET_X;

    // Tuning of "level_final_params", read once for the class.
    // px/s, to the right.
    static float QEL_FINAL_RUN_SPEED_X;
    // px/s, to the left.
    static float QEL_FINAL_WALK_SPEED_X;
    // px: it has reached the princess closer than this along x.
    static float QEL_FINAL_BEAUTY_DISTANCE;
    // px right of its spawn x where it takes the crown.
    static float QEL_FINAL_STAND_OFFSET_X;

    CQelFinal();
    ~CQelFinal() override;

    // The figure of a state machine; another machine stops the program with
    // "qel != __null".
    static CQelFinal* CastPointer(CStateMachine* machine);

    // The record only: its sprite is the hero's, loaded by LoadRes.
    bool Init(const short* record) override;
    // The hero's full sprite with the level's hero textures ("*" without a
    // list); false when either cannot be loaded.
    bool LoadRes() override;
    // In play at its spawn point, running (hidden at first).
    void Activate() override;
    // Once in play it stays.
    bool CheckInActivate(float cx, float cy) override;
    void RefreshLua() override;
    bool Init() override;
    bool Release() override;

    // The level's first princess is closer than the distance along x; she is
    // kept as the bound actor then. Later princesses are not looked at.
    bool IsBeautyNear();
    // Animation 109 has ended.
    bool HasGotCrown() const;
    // The fifth heart beat has ended: true once, the count starts again.
    bool HasActionEnded();
    // The level's first rock has splashed into the water.
    bool IsRockInWater();
    // Walking left past the camera's x - 800: it stops (so this is true in
    // one frame only).
    bool IsGone();
    void Show(bool shown);

    // ms in Run or Steal.
    int m_stateTime;
    // Steal has not yet put it in place.
    bool m_bStealPending;
    // Heart beats played in Meet.
    int m_actionIndex;
};
