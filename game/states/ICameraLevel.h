#pragma once

#include "core/rect.h"

class CActor;

// A main player's rope as the bungee camera reads it. Heroes without a rope
// answer with the defaults.
struct CameraRope
{
    // -1: not on a rope.
    int ropeIndex = -1;
    // Added to the hero's y while on a rope.
    float ropeOffset = 0.0f;
    // The hero's state number; 9 is the rope-holding state.
    int stateNumber = 0;
    bool ropeFlag = false;
    int ropeCounter = 0;
};

// What the camera asks of the level it shows.
class ICameraLevel
{
public:
    virtual ~ICameraLevel() {}

    virtual int GetMainPlayerCount() const = 0;
    // i from 0 to the count - 1.
    virtual CActor* GetMainPlayer(int i) const = 0;
    virtual bool IsMainPlayerAlive(int i) const = 0;
    virtual bool IsMainPlayerGameOver(int i) const = 0;
    virtual CameraRope GetMainPlayerRope(int i) const = 0;
    // Left, top, right and bottom edges of the level in world pixels.
    virtual vuz::core::rect<float> GetLevelArea() const = 0;
};
