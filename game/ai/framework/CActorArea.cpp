// The actor's boxes and its tests against the camera's view.

#include "ai/framework/CActor.h"

#include "ai/framework/IActorLevel.h"
#include "ai/framework/SpriteFrameBox.h"
#include "common/draw2d/ASprite.h"
#include "core/vuzMath.h"

#include <algorithm>

// These margins are added to the camera's edges, so left and top are negative to push those edges
// outwards. The inactivate margins reach 100 further than the activate ones on each side. This gap
// keeps an actor near the border from being switched on and off in turn.
float ACTOR_DEFAULT_ACTIVATE_BOX_MOD_LEFT = -100.0f;
float ACTOR_DEFAULT_ACTIVATE_BOX_MOD_TOP = -100.0f;
float ACTOR_DEFAULT_ACTIVATE_BOX_MOD_RIGHT = 100.0f;
float ACTOR_DEFAULT_ACTIVATE_BOX_MOD_BOTTOM = 100.0f;
float ACTOR_DEFAULT_INACTIVATE_BOX_MOD_LEFT = -200.0f;
float ACTOR_DEFAULT_INACTIVATE_BOX_MOD_TOP = -200.0f;
float ACTOR_DEFAULT_INACTIVATE_BOX_MOD_RIGHT = 200.0f;
float ACTOR_DEFAULT_INACTIVATE_BOX_MOD_BOTTOM = 200.0f;
float ACTOR_DEFAULT_ACTIVATE_BOX_LEFT = -740.0f;
float ACTOR_DEFAULT_ACTIVATE_BOX_RIGHT = 740.0f;
float ACTOR_DEFAULT_ACTIVATE_BOX_TOP = -460.0f;
float ACTOR_DEFAULT_ACTIVATE_BOX_BOTTOM = 460.0f;
float ACTOR_DEFAULT_INACTIVATE_BOX_LEFT = -820.0f;
float ACTOR_DEFAULT_INACTIVATE_BOX_RIGHT = 820.0f;
float ACTOR_DEFAULT_INACTIVATE_BOX_TOP = -540.0f;
float ACTOR_DEFAULT_INACTIVATE_BOX_BOTTOM = 540.0f;

namespace {

const int COLLISION_RECT = 0;
const int ATTACK_RECT = 1;

using vuz::core::rect;

// The box moved by a position, each edge truncated after the move.
rect<int> Placed(const rect<int>& box, float x, float y)
{
    // Adding before truncating matters for negative results, because truncation goes towards zero:
    // an edge of -20 at x 10.6 gives -9.4 and so -9, whereas truncating the position first would
    // give -10.
    return rect<int>(vuz::core::truncateSaturated<int>(box.UpperLeftCorner.X + x),
                     vuz::core::truncateSaturated<int>(box.UpperLeftCorner.Y + y),
                     vuz::core::truncateSaturated<int>(box.LowerRightCorner.X + x),
                     vuz::core::truncateSaturated<int>(box.LowerRightCorner.Y + y));
}

rect<float> InActivateMargins()
{
    return rect<float>(ACTOR_DEFAULT_INACTIVATE_BOX_MOD_LEFT, ACTOR_DEFAULT_INACTIVATE_BOX_MOD_TOP,
                       ACTOR_DEFAULT_INACTIVATE_BOX_MOD_RIGHT, ACTOR_DEFAULT_INACTIVATE_BOX_MOD_BOTTOM);
}

} // namespace

rect<float> ActorActivateMargins()
{
    return rect<float>(ACTOR_DEFAULT_ACTIVATE_BOX_MOD_LEFT, ACTOR_DEFAULT_ACTIVATE_BOX_MOD_TOP,
                       ACTOR_DEFAULT_ACTIVATE_BOX_MOD_RIGHT, ACTOR_DEFAULT_ACTIVATE_BOX_MOD_BOTTOM);
}

// The step of the animation being shown; -1 when the sprite lacks the
// animation or it has no steps.
int CActor::ShownAnimStep()
{
    // Callers must have checked that there is a sprite and that m_curAnim is not negative. The
    // step is clamped to the animation: with 5 steps, a m_curAFrame of 7 gives 4 and one of -1
    // gives 0.
    const int steps = m_curAnim < m_pSprite->GetNumberOfAnims() ? m_pSprite->GetNumberOfAFrames(m_curAnim) : 0;
    return steps > 0 ? std::max(0, std::min(m_curAFrame, steps - 1)) : -1;
}

// A missing animation or fixed frame (a record's FRAME_ID out of range)
// shows nothing and so has no box.
rect<int> CActor::FrameBox(int r)
{
    return SpriteFrameBox(*this, r);
}

rect<int> CActor::GetFrameBoundingBox()
{
    rect<int> box(0, 0, 0, 0);
    if (!m_pSprite)
        return box;
    // A running animation takes precedence; m_frameId counts only while m_curAnim is negative. The
    // box stays all zero if neither can be shown.
    if (m_curAnim >= 0) {
        const int step = ShownAnimStep();
        if (step >= 0)
            m_pSprite->GetAnimFrameBoundingRect(box, m_curAnim, step, m_drawFlags);
    } else if (m_frameId >= 0 && m_frameId < m_pSprite->GetNumberOfFrames()) {
        m_pSprite->GetFrameBoundingRect(box, m_frameId, m_drawFlags);
    }
    return box;
}

int CActor::FrameRectCount()
{
    if (!m_pSprite)
        return 0;
    if (m_curAnim < 0)
        return m_pSprite->GetFrameRectCount(m_frameId);
    const int step = ShownAnimStep();
    return step >= 0 ? m_pSprite->GetAnimFrameRectCount(m_curAnim, step) : 0;
}

rect<int> CActor::GetActorColBox()
{
    return FrameBox(COLLISION_RECT);
}

rect<int> CActor::GetAttackBox()
{
    return FrameBox(ATTACK_RECT);
}

bool CActor::HasAttackBox()
{
    // Rectangle 0 is the collision box and 1 the attack box, so an attack box exists only from two
    // rectangles on.
    return FrameRectCount() > 1;
}

rect<int> CActor::GetActorColBoxInWorld()
{
    return Placed(GetActorColBox(), m_pos.X, m_pos.Y);
}

rect<int> CActor::GetAttackBoxInWorld()
{
    return Placed(GetAttackBox(), m_pos.X, m_pos.Y);
}

// The box of the frame shown now, but placed at the spawn point, wherever the actor has moved
// since. The position is truncated before it is added, unlike in Placed, so the two can differ by
// one pixel.
rect<int> CActor::SpawnBox()
{
    const rect<int> box = GetActorColBox();
    const vuz::core::position2d<int> spawn(vuz::core::truncateSaturated<int>(m_spawnPos.X),
                                           vuz::core::truncateSaturated<int>(m_spawnPos.Y));
    return box + spawn;
}

// Without a level there is no camera, and nothing is in its view.
bool CActor::CheckIsInArea(const rect<int>& box, float cx, float cy, const rect<float>& margins)
{
    const IActorLevel* level = IActorLevel::Current();
    if (!level)
        return false;
    // The halving is done on integers, so an odd width of 801 gives 400.
    const float halfWidth = static_cast<float>(level->GetCameraWidth() / 2);
    const float halfHeight = static_cast<float>(level->GetCameraHeight() / 2);
    // The comparisons are strict, so a box that only touches the widened view is outside. With cx
    // 1000, a camera width of 960 and margins of -100 and 100, the x range is 420 to 1580. A box
    // of no size still counts as a point when it lies inside.
    return box.UpperLeftCorner.Y < cy + halfHeight + margins.LowerRightCorner.Y
        && box.LowerRightCorner.Y > cy - halfHeight + margins.UpperLeftCorner.Y
        && box.UpperLeftCorner.X < cx + halfWidth + margins.LowerRightCorner.X
        && box.LowerRightCorner.X > cx - halfWidth + margins.UpperLeftCorner.X;
}

// This test also changes state. While m_bActivateArmed is false, a box in the area does not
// activate the actor; a call that finds the box outside arms it, and the next call that finds it
// inside returns true. An actor thus cannot reappear in plain view, but must first have been out
// of the area.
bool CActor::CheckActivateArea(const rect<int>& box, float cx, float cy, const rect<float>& margins)
{
    if (CheckIsInArea(box, cx, cy, margins))
        return m_bActivateArmed;
    m_bActivateArmed = true;
    return false;
}

bool CActor::CheckActivateArea(float cx, float cy, const rect<float>& margins)
{
    return CheckActivateArea(SpawnBox(), cx, cy, margins);
}

bool CActor::CheckInActivateArea(const rect<int>& box, float cx, float cy, const rect<float>& margins)
{
    return !CheckIsInArea(box, cx, cy, margins);
}

// Uses where the actor is now, while activation uses where it spawned. One that wandered off can
// therefore be inactivated although its spawn point is still in view.
bool CActor::CheckInActivateArea(float cx, float cy, const rect<float>& margins)
{
    return CheckInActivateArea(GetActorColBoxInWorld(), cx, cy, margins);
}

bool CActor::CheckActivate(float cx, float cy)
{
    // Returning early also leaves the arming flag alone, so it changes only while the actor is
    // inactive and not removed.
    if (m_bActive || m_bRemoved)
        return false;
    return CheckActivateArea(cx, cy, ActorActivateMargins());
}

bool CActor::CheckInActivate(float cx, float cy)
{
    // A removed actor is due for inactivation wherever the camera is. Without a level the area
    // test fails, so the answer is true then as well.
    if (m_bRemoved)
        return true;
    return CheckInActivateArea(cx, cy, InActivateMargins());
}
