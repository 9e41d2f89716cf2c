#pragma once

#include "core/rect.h"
#include "core/vector2d.h"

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

    // The running level, or null between levels.
    static IActorLevel* Current() { return s_current; }
    static void SetCurrent(IActorLevel* level) { s_current = level; }

private:
    static IActorLevel* s_current;
};
