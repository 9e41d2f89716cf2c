/*
 * Simulates and draws a fixed pool of bubbles with one shared sprite. Play claims a free entry and
 * begins its first sway cycle, Update carries each living bubble through its cycles and clears it
 * once it is far enough outside the camera's view, and Draw poses the sprite anew for each one.
 * LoadEffect has to succeed before Draw shows a bubble.
 */
#include "ai/framework/CBubblesEffect.h"

#include "ai/framework/ActorSprites.h"
#include "ai/framework/CEffectManager.h"
#include "ai/framework/IActorLevel.h"
#include "common/draw2d/AnimObject2D.h"
#include "utility/Math.h"

#include <algorithm>
#include <cmath>

namespace {
const float PI = 3.14159265358979f;

// A random value between a and b (scaled by 100 to keep two decimals).
float RandHundredths(float a, float b)
{
    return static_cast<float>(Math::Rand(static_cast<int>(a * 100.0f), static_cast<int>(b * 100.0f), 0)) / 100.0f;
}
} // namespace

CBubblesEffect::CBubblesEffect() : CEffect(TQ_EFFECT_BUBBLES), m_sprite(nullptr), m_bubbles() {}

CBubblesEffect::~CBubblesEffect()
{
    UnloadEffect();
}

bool CBubblesEffect::LoadEffect()
{
    UnloadEffect();
    m_sprite = LoadSprite(GetSpriteName(SPRITE_BUBBLE));
    if (!m_sprite)
        return false;
    m_sprite->SetAnimation(0, -1, true);
    m_sprite->m_playing = true;
    m_sprite->m_visible = true;
    return true;
}

void CBubblesEffect::UnloadEffect()
{
    delete m_sprite;
    m_sprite = nullptr;
    // A value-initialised bubble is all zeros and not alive; Play relies on this, since it does
    // not reset age, cycleStart or cycleTime itself.
    for (SBubble& b : m_bubbles)
        b = SBubble();
    m_bActive = false;
}

void CBubblesEffect::Play(float x, float y, float, int)
{
    m_bActive = true;
    for (int i = 0; i < MAX_BUBBLES; ++i) {
        SBubble& b = m_bubbles[i];
        if (b.alive)
            continue;
        b.alive = true;
        b.x = b.swayCentreX = x;
        b.y = y;
        StartNextCycle(i);
        return;
    }
}

void CBubblesEffect::PlayInLevel(float x, float y)
{
    IActorLevel* level = IActorLevel::Current();
    CEffectManager* effects = level ? level->GetEffectManager() : nullptr;
    if (CEffect* bubbles = effects ? effects->GetEffect(TQ_EFFECT_BUBBLES) : nullptr)
        bubbles->Play(x, y, 0.0f, 0);
}

void CBubblesEffect::StartNextCycle(int i)
{
    SBubble& b = m_bubbles[i];
    // The new cycle begins where the old one ended; a fresh bubble has zeros in both fields and so
    // begins at age 0.
    b.cycleStart += b.cycleTime;
    b.cycleTime = static_cast<float>(Math::Rand(300, 500, 0));
    // Growth by age at the cycle's start: at 2000 ms g is 1.6, so the sway reaches 35.2 to 41.6 px
    // and the rise is 240 to 320 px per second.
    const float g = 1.0f + 0.3f * b.cycleStart / 1000.0f;
    const float amplitude = RandHundredths(22.0f * g, 26.0f * g);
    // The sign flips on every cycle, so successive half waves sway to opposite sides.
    b.amplitude = b.amplitude > 0.0f ? -amplitude : amplitude;
    b.vx = RandHundredths(-40.0f * g, 40.0f * g);
    b.vy = RandHundredths(-200.0f * g, -150.0f * g);
}

void CBubblesEffect::UpdateBubbleCurCycle(int i, float dt)
{
    SBubble& b = m_bubbles[i];
    b.age += dt;
    b.swayCentreX += dt * b.vx / 1000.0f;
    // The sine runs from 0 through 1 back to 0 over one cycle, so x meets swayCentreX at both ends
    // and a new amplitude causes no jump.
    b.x = b.swayCentreX + std::sin((b.age - b.cycleStart) * PI / b.cycleTime) * b.amplitude;
    b.y += dt * b.vy / 1000.0f;
    // Starts at 0.05, is 0.18 after one second and stops growing at 1 after about 7.3 seconds.
    b.scale = std::min(0.13f * b.age / 1000.0f + 0.05f, 1.0f);
}

void CBubblesEffect::UpdateBubble(int i, float ms)
{
    SBubble& b = m_bubbles[i];
    // A long step is split at cycle ends: with 100 ms left in the cycle and ms at 250, the bubble
    // moves 100 ms, takes new values and goes on with the remaining 150.
    while (b.cycleStart + b.cycleTime <= b.age + ms) {
        const float step = b.cycleStart + b.cycleTime - b.age;
        UpdateBubbleCurCycle(i, step);
        StartNextCycle(i);
        ms -= step;
    }
    UpdateBubbleCurCycle(i, ms);
    IActorLevel* level = IActorLevel::Current();
    if (!level)
        return;
    const vuz::core::rectf view = level->GetCameraRect();
    if (b.x < view.UpperLeftCorner.X - VIEW_MARGIN || b.x > view.LowerRightCorner.X + VIEW_MARGIN ||
        b.y < view.UpperLeftCorner.Y - VIEW_MARGIN || b.y > view.LowerRightCorner.Y + VIEW_MARGIN)
        b = SBubble();
}

void CBubblesEffect::Update(float ms)
{
    if (!m_bActive)
        return;
    bool alive = false;
    for (int i = 0; i < MAX_BUBBLES; ++i) {
        if (!m_bubbles[i].alive)
            continue;
        UpdateBubble(i, ms);
        // Read after UpdateBubble, which may just have cleared this bubble.
        alive = alive || m_bubbles[i].alive;
    }
    m_bActive = alive;
}

void CBubblesEffect::Draw()
{
    if (!m_bActive || !m_sprite)
        return;
    RenderFX* fx = m_sprite->GetRenderFX();
    // The sprite is shared, so its render settings are put back after the per-bubble scales.
    const RenderFX previous = *fx;
    for (const SBubble& b : m_bubbles) {
        if (!b.alive)
            continue;
        m_sprite->m_pos = vuz::core::vector3df(b.x, b.y, 0.0f);
        fx->SetScale(b.scale, b.scale);
        m_sprite->Draw();
    }
    *fx = previous;
}
