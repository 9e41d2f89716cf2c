#pragma once

#include "ai/framework/LevelType.h"
#include "core/position2d.h"
#include "core/rect.h"
#include "core/vector2d.h"
#include "core/vuzArray.h"
#include "core/vuzString.h"

class CActor;
class CEffectManager;
class CLinePhysics;

// What the actors ask of the level they play in and of the game around it.
// The level state implements it and is registered while it runs; the actors
// lie below the game states and never see them directly.
class IActorLevel
{
public:
    virtual ~IActorLevel() {}

    // The world point at the centre of the picture, in pixels (y down).
    virtual vuz::core::vector2df GetCameraCentre() const = 0;
    // The visible world size in whole pixels; zooming changes it.
    virtual int GetCameraWidth() const = 0;
    virtual int GetCameraHeight() const = 0;
    // The visible world rectangle (left, top, right, bottom); by default
    // the camera's size around its centre.
    virtual vuz::core::rectf GetCameraRect() const;

    // The saved difficulty: 0 easy, 1 normal, 2 hard, 3 original.
    virtual int GetDifficulty() const = 0;
    // The level's own hit-point factor for that difficulty; 0 when it has none.
    virtual float GetLevelDifficultyFactor() const = 0;

    // A hero's kill: the score for its player, and one more kill of a class.
    virtual void AddScore(int score, int player) = 0;
    virtual void CountKill(int player, int classId, int count) = 0;

    // The level's lines, which its physics map fills; null for a level
    // without them, whose map's lines are then passed over.
    virtual CLinePhysics* GetLinePhysics() { return nullptr; }

    // What the heroes ask. The defaults answer for a level without them.
    // The level table's type: 4 a falling level, 5 the ending.
    virtual LEVEL_TYPE GetLevelType() const { return LEVEL_TYPE_NONE; }
    virtual int GetMainPlayerCount() const { return 0; }
    // i from 0 to the count - 1.
    virtual CActor* GetMainPlayer(int) const { return nullptr; }
    // Left, top, right and bottom edges of the level in world pixels.
    virtual void GetLevelArea(float& left, float& top, float& right, float& bottom) const;
    // The camera is zooming, or free (not following the heroes).
    virtual bool IsCameraZooming() const { return false; }
    virtual bool IsCameraFree() const { return false; }
    virtual bool IsInCamera(CActor*) const { return false; }
    // The level's actors in list order, and the active ones among them
    // (rebuilt on each call); empty lists for a level without actors.
    virtual vuz::core::array<CActor*>& GetActorList();
    virtual vuz::core::array<CActor*>& GetActiveActorList();
    // The level's own effects (dust, hits, bounces); null without them.
    virtual CEffectManager* GetEffectManager() { return nullptr; }
    // Which buttons the on-screen pad shows (its BUTTON_MODE).
    virtual void SetPadButtonMode(int) {}
    // The image names the hero's sprite takes its textures from.
    virtual const vuz::core::array<vuz::core::stringc>* GetQelTexturesNames() const { return nullptr; }
    // The stored start position of the level, when there is one.
    virtual bool GetStartPosition(vuz::core::position2df&) const { return false; }
    // A player's last rebirth point and when it was taken (0: none).
    virtual unsigned GetRebirthPointTime(int) const { return 0; }
    virtual vuz::core::vector2df GetRebirthPoint(int) const { return vuz::core::vector2df(); }
    // One more 1-up collected by the player, for its achievement.
    virtual void Count1UP(int, int) {}
    // The level's name in the level table; empty outside a level.
    virtual vuz::core::stringc GetLevelName() const { return vuz::core::stringc(); }
    // The level's share of a Hurt box's damage, percent.
    virtual int GetHurtBoxDamagePercent() const { return 100; }
    // A health particle reached a main player there: the player takes a
    // small health pickup at that point.
    virtual void GiveSmallHealth(CActor*, int, int) {}
    // Added to the hero's steering speed in a jump, px/s.
    virtual float GetWormJumpSpeedModifier() const { return 0.0f; }

    // The running level, or null between levels.
    static IActorLevel* Current() { return s_current; }
    static void SetCurrent(IActorLevel* level) { s_current = level; }

private:
    static IActorLevel* s_current;
};
