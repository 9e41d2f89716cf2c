#pragma once

#include "ai/framework/CActor.h"
#include "core/vuzArray.h"

#include <memory>

class CAttachActor;

// The mouse's tuning from "computer_mouse_params", read once per process:
// the rise above the spawn point (px), the wait before it looks at a hero
// again (ms), and the ranges a set-up call without its own takes (px).
extern float computer_mouse_jump_height;
extern float computer_mouse_land_wait_time;
extern float computer_mouse_default_warning_range;
extern float computer_mouse_default_attacking_range;

// The electric world's computer mouse. It waits at its spawn point facing
// the nearest hero, rises when one comes within its attack range, fires its
// weapon at a set moment of the attack, drops back and waits again. The
// weapon is a laser camera it owns and sweeps itself (mode 0), or pooled
// shots fired one at a time (any other mode).
//
// The level builds no mouse from a record: whoever makes one loads its
// sheet (LoadRes) and arms it with SetUp before it plays.
class CComputerMouse : public CActor
{
public:
    enum WeaponMode
    {
        WEAPON_CAMERA = 0,
        WEAPON_SHOTS = 1,
    };
    enum Anim
    {
        ANIM_WAIT = 0,
        ANIM_LAND = 4,
        // Shown by its shots, which share the sheet.
        ANIM_SHOT = 5,
    };
    static constexpr const char* SPRITE = "data/2d/lv_elect/computer_mouse.bsprite";
    static constexpr int MAX_HP = 15;
    // Heroes 0 and 2 may aim at it.
    static constexpr int AUTO_AIM_MASK = 5;
    // The rise and the drop, px/s^2.
    static constexpr float FALL_G = 4400.0f;
    // The rise ends this near its top, px.
    static constexpr float RISE_REACH = 10.0f;
    // The landing shows from this high above the spawn point, px.
    static constexpr float LAND_SHOW_HEIGHT = 140.0f;

    CComputerMouse();
    ~CComputerMouse() override;

    static CComputerMouse* CastPointer(CStateMachine* machine);

    // Arms the mouse, replacing what it held. Mode 0 takes the camera, which
    // it owns from now on; other modes take `shots` actors from the pool,
    // showing the mouse's sheet. Times in ms, ranges in px. False when the
    // sheet is missing or a shot cannot show it.
    bool SetUp(int mode, std::unique_ptr<CActor> camera, int shots, int fireTime, int attackTime,
               float warningRange, float attackRange);

    // Reads nothing and loads nothing.
    bool Init(const short* record) override;
    // The mouse's sheet, with every animation it and its shots play.
    bool LoadRes() override;
    void Draw() override;
    void Update() override;
    void Activate() override;
    bool CheckActivate(float cx, float cy) override;
    bool CheckInActivate(float cx, float cy) override;
    // Fixed hit points; the class tuning once.
    void RefreshLua() override;
    using CActor::Init;
    bool Init() override;
    bool Release() override;

    // Mode 0: the camera. Others: the first shot not in play, its landed
    // flag cleared; null when all are out.
    CActor* GetWeapon();
    void Fire();
    void EndFire();
    // A shot removed or out of the widened area around (cx, cy).
    bool CheckInactiveForRock(CActor* weapon, float cx, float cy);
    void UpdateStateTime();
    // |x - nearest hero's x|; false without a hero.
    bool HeroDistance(float& dx);
    void FaceHero();

    int m_weaponMode;
    std::unique_ptr<CActor> m_weapon;
    vuz::core::array<CAttachActor*> m_weapons;
    // Never given a sheet, so never drawn.
    std::unique_ptr<AnimObject2D> m_glow;
    int m_stateTime;
    int m_fireTime;
    int m_attackTime;
    float m_warningRange;
    float m_attackRange;

private:
    // The activation margins widened on both sides by the warning range.
    vuz::core::rect<float> WatchMargins() const;
    // Out of play, out of the physics world, then given up.
    void DropWeapons();
};
