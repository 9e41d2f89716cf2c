/*
 * Owns a meteor sprite and its trail, and loads, places, advances and draws them as a pair. Update
 * and Draw do nothing while the state is idle, and a successful Init ends in Reset, which sets
 * that state, so loading alone shows nothing.
 */
#include "states/scenery/BackGroundMeteor.h"

#include "common/base/SafeDelete.h"
#include "common/draw2d/AnimObject2D.h"

#include <initializer_list>

namespace {
const char* const METEOR_SPRITE = "data/2d/lv02/space.bsprite";
const char* const TRAIL_SPRITE = "data/2d/lv_common/effect_acceleration.bsprite";
// The meteors follow the space sprite's other animations.
const int FIRST_METEOR_ANIMATION = 17;
const float INITIAL_SPEED = 500.0f;
} // namespace

BackGroundMeteor::BackGroundMeteor()
    : m_meteor(nullptr), m_trail(nullptr), m_state(STATE_IDLE), m_speed(INITIAL_SPEED), m_waitTime(0)
{
}

BackGroundMeteor::~BackGroundMeteor()
{
    SAFE_DELETE(m_meteor);
    SAFE_DELETE(m_trail);
}

bool BackGroundMeteor::Init(int type, float x, float y)
{
    // Dropping the old pair first lets Init be called again without leaking it.
    SAFE_DELETE(m_meteor);
    SAFE_DELETE(m_trail);
    m_meteor = new AnimObject2D();
    m_trail = new AnimObject2D();
    if (!m_meteor->TryLoad(METEOR_SPRITE, true) || !m_trail->TryLoad(TRAIL_SPRITE, true))
        return false;
    // Type 2, for example, plays animation 19.
    m_meteor->SetAnimation(FIRST_METEOR_ANIMATION + type, -1, true);
    Reset(x, y);
    return true;
}

void BackGroundMeteor::Reset(float x, float y)
{
    // Null sprites are skipped, so Reset also works before Init.
    for (AnimObject2D* sprite : {m_meteor, m_trail})
        if (sprite) {
            sprite->m_pos.X = x;
            sprite->m_pos.Y = y;
        }
    m_state = STATE_IDLE;
}

void BackGroundMeteor::Update(float ms)
{
    if (IsIdle() || !m_meteor || !m_trail)
        return;
    m_meteor->Update(ms);
    m_trail->Update(ms);
}

void BackGroundMeteor::Draw()
{
    if (IsIdle() || !m_meteor || !m_trail)
        return;
    // The trail goes first, so the meteor is drawn over it.
    m_trail->Draw();
    m_meteor->Draw();
}
