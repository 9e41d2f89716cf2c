#pragma once

#include "ai/framework/CEffect.h"

// Rising bubbles that sway from side to side, one sprite drawing them all;
// each grows and sways wider as it ages, and is gone 80 px outside the view.
class CBubblesEffect : public CEffect
{
public:
    static constexpr int MAX_BUBBLES = 30;
    // Beyond the view by this much, a bubble is cleared.
    static constexpr float VIEW_MARGIN = 80.0f;

    struct SBubble
    {
        float x;
        float y;
        float scale;
        float swayCentreX;
        float vx;
        float vy;
        float cycleTime;
        float amplitude;
        float cycleStart;
        float age;
        bool alive;
    };

    CBubblesEffect();
    ~CBubblesEffect() override;

    bool LoadEffect() override;
    void UnloadEffect() override;
    void Update(float ms) override;
    void Draw() override;
    // One more bubble at (x, y) while fewer than MAX_BUBBLES are alive.
    void Play(float x, float y, float z, int flags) override;

    // How often the emitters let out a bubble, ms.
    static float GetBubbleIntervalTime() { return 700.0f; }
    // One bubble of the running level's effect at (x, y); nothing in a level
    // without bubbles.
    static void PlayInLevel(float x, float y);

    AnimObject2D* m_sprite;
    SBubble m_bubbles[MAX_BUBBLES];

private:
    void StartNextCycle(int i);
    void UpdateBubbleCurCycle(int i, float dt);
    void UpdateBubble(int i, float ms);
};
