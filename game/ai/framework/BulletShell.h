#pragma once

#include "core/vector2d.h"

class CAttachActor;

// The spent cartridges the hero's gun throws out now and then: seven pooled
// actors, taken once per hero and reused for every shot. A shell is in
// flight exactly while it is visible; it jumps out backwards, spins, bounces
// once on the ground and falls out of the picture.
class BulletShell
{
public:
    static constexpr int SHELL_COUNT = 7;

    BulletShell();
    ~BulletShell();

    // Takes and loads the shells; false as soon as a sprite fails.
    bool Init();
    // Hides every shell.
    void Reset();
    // Now and then a shell from the muzzle at (x, y, z), for a shot along
    // dir (dir.X is the facing: +1 right, -1 left); none while all fly.
    void Play(float x, float y, float z, vuz::core::vector2df dir);
    // The shells read the frame interval themselves.
    void Update(float dt);
    void Draw();
    // Gives the shells back to the pool.
    bool Release();

    CAttachActor* m_shells[SHELL_COUNT];
    // Radians.
    float m_angles[SHELL_COUNT];

private:
    void Retire(CAttachActor* shell);
};
