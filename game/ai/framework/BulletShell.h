#pragma once

class CAttachActor;

// The spent cartridges the hero's gun throws out now and then: seven pooled
// actors, taken once and reused for every shot. The pool's actors do not
// exist yet, so the slots stay empty and the set shows nothing.
class BulletShell
{
public:
    static const int SHELL_COUNT = 7;

    BulletShell();
    ~BulletShell();

    // Takes and loads the shells; false when a sprite fails.
    bool Init();
    // Hides every shell.
    void Reset();
    // The shells read the frame interval themselves.
    void Update(float dt);
    void Draw();
    bool Release();

    CAttachActor* m_shells[SHELL_COUNT];
    // Radians.
    float m_angles[SHELL_COUNT];
};
