/*
 * Plays a single beam sprite, turned about the point it is fired from. LoadEffect must succeed
 * before Play does anything; Update then advances the animation and hides the sprite once it has
 * ended, which frees the effect for the next Play. GetBeamModules gives two points of the frame
 * being shown, so that others can follow the turning beam's sprite.
 */
#include "ai/framework/CBigShootEffect.h"

#include "common/draw2d/ASprite.h"
#include "common/draw2d/AnimObject2D.h"
#include "core/quaternion.h"

#include <cmath>

namespace {
const char* const BIG_SHOT_SPRITE = "data/2d/lv_common/big_shot.bsprite";
const float HALF_PI = 1.57079632679f;
} // namespace

CBigShootEffect::CBigShootEffect() : CEffect(TQ_EFFECT_BIG_SHOOT), m_sprite(nullptr), m_dirA(0.0f), m_dirB(0.0f) {}

CBigShootEffect::~CBigShootEffect()
{
    UnloadEffect();
}

bool CBigShootEffect::LoadEffect()
{
    // Drops the sprite of an earlier load, which would otherwise leak.
    UnloadEffect();
    m_sprite = LoadSprite(BIG_SHOT_SPRITE);
    return m_sprite != nullptr;
}

void CBigShootEffect::UnloadEffect()
{
    delete m_sprite;
    m_sprite = nullptr;
    m_bActive = false;
}

void CBigShootEffect::Update(float ms)
{
    if (!m_sprite)
        return;
    m_sprite->Update(ms);
    if (m_sprite->HasEnded()) {
        m_bActive = false;
        m_sprite->m_playing = false;
        m_sprite->m_visible = false;
        // An animation of -1 makes GetBeamModules answer false until the next Play.
        m_sprite->m_curAnim = -1;
    }
}

void CBigShootEffect::Draw()
{
    if (m_sprite && m_sprite->m_visible)
        m_sprite->Draw();
}

void CBigShootEffect::Play(float x, float y, float z, float a, float b)
{
    if (!m_sprite || (m_sprite->m_playing && !m_sprite->HasEnded()))
        return;
    m_bActive = true;
    m_sprite->SetAnimation(0, 1, true);
    StartSlot(m_sprite, x, y, z);
    m_dirA = a;
    m_dirB = b;
    // A quaternion takes half the angle of the turn. Direction (1, 0) gives atan2 = 90 degrees and
    // h = 0, so the sprite is not turned; (0, 1) gives h = -45 degrees, hence z and w of about
    // 0.707, a quarter turn. The length of (a, b) does not matter.
    const float h = (std::atan2(a, b) - HALF_PI) / 2.0f;
    RenderFX* fx = m_sprite->GetRenderFX();
    fx->SetRotate(vuz::core::quaternion(0.0f, 0.0f, -std::sin(h), std::cos(h)));
    // The pivot is the firing point, so the beam swings around its origin.
    fx->m_pivotX = x;
    fx->m_pivotY = y;
}

bool CBigShootEffect::HasEnded() const
{
    return !m_bActive || !m_sprite || m_sprite->HasEnded();
}

vuz::core::vector2df CBigShootEffect::GetPosition() const
{
    return m_sprite ? vuz::core::vector2df(m_sprite->m_pos.X, m_sprite->m_pos.Y) : vuz::core::vector2df();
}

bool CBigShootEffect::GetBeamModules(vuz::core::vector2df& m0, vuz::core::vector2df& m1) const
{
    // On false, m0 and m1 keep what the caller put in them.
    if (!m_bActive || !m_sprite || !m_sprite->m_pSprite || m_sprite->m_curAnim < 0)
        return false;
    const int x = static_cast<int>(m_sprite->m_pos.X);
    const int y = static_cast<int>(m_sprite->m_pos.Y);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    m_sprite->m_pSprite->GetModulePosInAFrame(x0, y0, m_sprite->m_curAnim, m_sprite->m_curAFrame, 0, x, y,
                                              m_sprite->m_drawFlags, nullptr);
    m_sprite->m_pSprite->GetModulePosInAFrame(x1, y1, m_sprite->m_curAnim, m_sprite->m_curAFrame, 1, x, y,
                                              m_sprite->m_drawFlags, nullptr);
    m0 = vuz::core::vector2df(static_cast<float>(x0), static_cast<float>(y0));
    m1 = vuz::core::vector2df(static_cast<float>(x1), static_cast<float>(y1));
    return true;
}
