/*
 * Runs a ring of particle sprites that drift out from a point and are steered towards one actor
 * until they touch a main player. Play starts the slot at m_next and records the actor; Update
 * turns that actor's box into an aim point and has AdvanceParticles move the particles and test
 * them against each main player. A touch hides the particle and hands out health. A sprite's
 * visible flag decides whether it is moved and drawn, while its playing flag keeps the effect
 * active.
 */
#include "ai/framework/CDogHPBonusEffect.h"

#include "ai/framework/ActorSprites.h"
#include "ai/framework/CActor.h"
#include "ai/framework/IActorLevel.h"
#include "common/draw2d/ASprite.h"
#include "common/draw2d/AnimObject2D.h"
#include "utility/Math.h"

#include <algorithm>
#include <cmath>

namespace {
float Clamp(float value, float limit)
{
    return std::min(std::max(value, -limit), limit);
}

vuz::core::rect<int> Shrunk(vuz::core::rect<int> box)
{
    // Each side gives up a fifth, so a box 100 px wide becomes 60 and a particle has to get well
    // into the player to count. Sides under 5 px stay as they are, through integer division.
    const int w = box.getWidth() / 5;
    const int h = box.getHeight() / 5;
    box.UpperLeftCorner.X += w;
    box.LowerRightCorner.X -= w;
    box.UpperLeftCorner.Y += h;
    box.LowerRightCorner.Y -= h;
    return box;
}

bool OverlapsWithArea(const vuz::core::rect<int>& a, const vuz::core::rect<int>& b)
{
    // Strict comparisons: boxes that merely share an edge do not overlap.
    return std::min(a.LowerRightCorner.X, b.LowerRightCorner.X) > std::max(a.UpperLeftCorner.X, b.UpperLeftCorner.X) &&
           std::min(a.LowerRightCorner.Y, b.LowerRightCorner.Y) > std::max(a.UpperLeftCorner.Y, b.UpperLeftCorner.Y);
}
} // namespace

CDogHPBonusEffect::CDogHPBonusEffect() : CEffect(TQ_EFFECT_DOG_HP_BONUS), m_particles(), m_next(0), m_target(nullptr) {}

CDogHPBonusEffect::~CDogHPBonusEffect()
{
    UnloadEffect();
}

bool CDogHPBonusEffect::LoadEffect()
{
    UnloadEffect();
    for (SParticle& p : m_particles) {
        p.sprite = LoadSprite(GetSpriteName(SPRITE_BONUS));
        if (!p.sprite) {
            // Deletes the sprites loaded so far; the remaining slots are null, which delete
            // accepts.
            UnloadEffect();
            return false;
        }
        p.sprite->SetAnimation(PARTICLE_ANIM, -1, true);
    }
    return true;
}

void CDogHPBonusEffect::UnloadEffect()
{
    for (SParticle& p : m_particles) {
        delete p.sprite;
        // Also nulls the sprite pointer, so unloading again, as LoadEffect and the destructor do,
        // deletes nothing twice.
        p = SParticle();
    }
    m_next = 0;
    m_target = nullptr;
    m_bActive = false;
}

void CDogHPBonusEffect::Play(float x, float y, float z, CActor* target)
{
    SParticle& p = m_particles[m_next];
    if (!p.sprite)
        return;
    p.sprite->SetAnimation(PARTICLE_ANIM, 1, false);
    // When the slot in turn is still playing, the request is dropped and m_next stays put; idle
    // slots further round are not tried.
    if (p.sprite->m_playing)
        return;
    m_bActive = true;
    // The particle sets off to the right and upwards while ax pulls it left, so its path bends
    // even before the steering has built up.
    p.vx = static_cast<float>(Math::Rand(30) + 30);
    p.vy = static_cast<float>(-10 - Math::Rand(30));
    p.ax = static_cast<float>(-30 - Math::Rand(30));
    const float px = x + 20.0f - Math::Rand(40);
    const float py = y + 20.0f - Math::Rand(40);
    const float pz = z + 20.0f - Math::Rand(40);
    StartSlot(p.sprite, px, py, pz);
    m_next = (m_next + 1) % POOL_SIZE;
    // One target serves the whole pool, so a new request also redirects particles already in
    // flight. The actor is not owned, yet Update dereferences it, so it has to stay valid while
    // the effect is updated.
    m_target = target;
}

void CDogHPBonusEffect::Update(float ms)
{
    IActorLevel* level = IActorLevel::Current();
    if (level) {
        // Without a hero to fly to, the particles are not steered.
        const bool aimed = m_target != nullptr;
        int aimX = 0, aimY = 0;
        if (aimed) {
            const vuz::core::rect<int> box = m_target->GetActorColBoxInWorld();
            aimX = (box.UpperLeftCorner.X + box.LowerRightCorner.X) / 2;
            aimY = (box.UpperLeftCorner.Y + box.LowerRightCorner.Y) / 2;
        }
        for (int i = 0; i < level->GetMainPlayerCount(); ++i)
            if (CActor* player = level->GetMainPlayer(i))
                AdvanceParticles(ms, *level, player, aimed, aimX, aimY);
    }
    bool busy = false;
    for (const SParticle& p : m_particles)
        if (p.sprite && p.sprite->m_playing)
            busy = true;
    // Once no particle is playing, the manager stops updating and drawing this effect until the
    // next Play.
    m_bActive = busy;
}

void CDogHPBonusEffect::AdvanceParticles(float ms, IActorLevel& level, CActor* player, bool aimed, int aimX,
                                         int aimY)
{
    const vuz::core::rect<int> target = Shrunk(player->GetActorColBoxInWorld());
    AnimObject2D* first = m_particles[0].sprite;
    if (!first || !first->m_pSprite)
        return;
    // The first frame's box, relative to the sprite's position, stands for every particle and
    // every frame.
    const vuz::core::rect<int> bounds = first->m_pSprite->GetAnimFrameBoundingRect(first->m_curAnim, 0, 0);
    for (SParticle& p : m_particles) {
        AnimObject2D* sprite = p.sprite;
        if (!sprite || !sprite->m_visible)
            continue;
        sprite->Update(ms);
        sprite->m_pos.X += ms * p.vx / 100.0f;
        // Vertical travel is a third of horizontal for the same speed value: 20 ms at speed 30
        // moves 6 px in X but 2 px in Y.
        sprite->m_pos.Y += ms * p.vy / 300.0f;
        sprite->m_pos.Z = 0.0f;
        const int px = static_cast<int>(sprite->m_pos.X);
        const int py = static_cast<int>(sprite->m_pos.Y);
        vuz::core::vector2df d;
        if (aimed) {
            // Centre of the particle's box in the world: bounds from -8 to 12 at px = 100 give (-8
            // + 12 + 200) / 2 = 102.
            const int cx = (bounds.UpperLeftCorner.X + bounds.LowerRightCorner.X + 2 * px) / 2;
            const int cy = (bounds.UpperLeftCorner.Y + bounds.LowerRightCorner.Y + 2 * py) / 2;
            d = vuz::core::vector2df(static_cast<float>(aimX - cx), static_cast<float>(aimY - cy));
            const float length = std::sqrt(d.X * d.X + d.Y * d.Y);
            // A particle exactly on the aim point has no direction to normalise.
            if (length > 0.0f)
                d = vuz::core::vector2df(d.X / length, d.Y / length);
        }
        // The pull adds up to 4 in X and 2 in Y per call, whatever ms is, and is then limited: 28
        // plus 4 becomes 30.
        p.ax = Clamp(p.ax + 4.0f * d.X, MAX_ACCELERATION);
        p.ay = Clamp(p.ay + 2.0f * d.Y, MAX_ACCELERATION);
        p.vx = Clamp(p.vx + ms * p.ax / 100.0f, MAX_SPEED);
        p.vy = Clamp(p.vy + ms * p.ay / 100.0f, MAX_SPEED);
        const vuz::core::rect<int> moved(bounds.UpperLeftCorner.X + px, bounds.UpperLeftCorner.Y + py,
                                         bounds.LowerRightCorner.X + px, bounds.LowerRightCorner.Y + py);
        if (OverlapsWithArea(moved, target)) {
            // Hiding the particle makes later passes skip it, so one flight gives health to one
            // player only.
            sprite->m_playing = false;
            sprite->m_visible = false;
            level.GiveSmallHealth(player, px, py);
        }
    }
}

void CDogHPBonusEffect::ClearAll()
{
    // The sprites stay loaded, so the effect can be played again without LoadEffect.
    m_next = 0;
    for (SParticle& p : m_particles) {
        if (p.sprite) {
            p.sprite->m_playing = false;
            p.sprite->m_visible = false;
        }
    }
    m_bActive = false;
}

void CDogHPBonusEffect::Draw()
{
    for (SParticle& p : m_particles)
        if (p.sprite && p.sprite->m_visible)
            p.sprite->Draw();
}
