#pragma once

#include "ai/framework/CActor.h"
#include "ai/framework/IMainPlayer.h"
#include "ai/framework/MainPlayerRebirthPoint.h"
#include "ai/hero/CWeaponInfo.h"

class Keyboard;

// What every hero kind has: its place among the level's main players, its
// lives, its weapons and the keyboard; and how the level reborns and drags it.
class CWormBase : public CActor, public IMainPlayer
{
public:
    static constexpr int START_LIVES = 9;
    // The rebirth point is taken a pixel above the hero, so that it starts in the air.
    static constexpr float REBIRTH_LIFT = 1.0f;

    CWormBase();
    ~CWormBase() override;

    // A hero is never an aim target and never (de)activated by the camera.
    bool IsAutoAimingTarget(int weaponKind) override;
    bool CheckActivate(float cx, float cy) override;
    bool CheckInActivate(float cx, float cy) override;
    bool Init() override;
    bool Release() override;
    using CActor::Init;

    virtual void Rebirth();
    // Null unless forced, on an active hero, with a point to fill.
    virtual MAINPLAYER_REBIRTH_POINT* CreateRebirthPointData(MAINPLAYER_REBIRTH_POINT* point, bool force);
    // Moves the hero unless its state refuses; false while inactive or stateless.
    virtual bool Drag(float x, float y);
    virtual bool IsDieAnimNeeded();
    // The hero has left the level at its end; a kind without an exit
    // animation leaves at once.
    virtual bool IsFlyAway() { return true; }

    // Counts a 1-up for the player, then adds n lives, never below 0.
    void AddLife(int n);
    static Keyboard* GetKeyboard();
    // The game keys this frame; without a keyboard no key is held.
    static bool IsKeyHeld(int keys);
    static bool IsKeyUp(int keys);
    static bool WasKeyPressed(int keys);
    static bool WasKeyReleased(int keys);
    static bool IsAnyKeyDown();
    void SetLocalPlayer(bool local);

    int GetPlayerIndex() const override { return m_playerIndex; }
    int GetStatPlayer() const override { return m_statPlayer; }
    int GetDamageFrom(int attackKind) override;
    void SetOutOfPlay(bool out) override { m_bOutOfPlay = out; }
    bool IsOutOfPlay() const override { return m_bOutOfPlay; }

    int m_playerIndex;
    bool m_bLocalPlayer;
    int m_lives;
    CWeaponInfo m_weaponInfo;
    // The player that scores and achievements count for.
    int m_statPlayer;
    bool m_bOutOfPlay = false;
};
