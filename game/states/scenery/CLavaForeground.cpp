/*
 * Keeps bubbles waiting on both sides of the view, working in X measured from the view's left
 * edge. UpdateAnimBuffer finds the outermost active bubbles and fills a side that has run short,
 * while CheckInactive tells when one has gone too far out.
 */
#include "states/scenery/CLavaForeground.h"

#include "common/draw2d/AnimObject2D.h"

#include <algorithm>

namespace {
// A side with no bubble this close to the view gets a new one; bubbles
// farther out than the retire margin go, px.
const float BUBBLE_SPAWN_MARGIN = 50.0f;
const float BUBBLE_RETIRE_MARGIN = 100.0f;
} // namespace

void CLavaForeground::UpdateAnimBuffer()
{
    const vuz::core::rect<float> view = View();
    const float left = view.UpperLeftCorner.X;
    const float width = view.getWidth();
    // Starting from the view's own edges makes both tests below pass when no bubble is active.
    float minRel = 0.0f;
    float maxRel = width;
    for (int i = 0; i < ANIM_COUNT; ++i) {
        if (!IsActive(i))
            continue;
        minRel = std::min(minRel, m_animRelPos[i].X);
        maxRel = std::max(maxRel, m_animRelPos[i].X);
    }
    // An interval of 1000 and a speed of 20 give 20, so the bubbles start at -30 and width + 30.
    const float travel = RandomInterval() * m_v.X / 1000.0f;
    if (minRel > -BUBBLE_SPAWN_MARGIN) {
        const int i = ActiveAnim();
        if (i >= 0) {
            m_animRelPos[i].X = travel - BUBBLE_SPAWN_MARGIN;
            m_anims[i]->m_pos.X = m_animRelPos[i].X + left;
        }
    }
    if (maxRel - width < BUBBLE_SPAWN_MARGIN) {
        const int i = ActiveAnim();
        if (i >= 0) {
            m_animRelPos[i].X = width + BUBBLE_SPAWN_MARGIN - travel;
            m_anims[i]->m_pos.X = m_animRelPos[i].X + left;
        }
    }
}

bool CLavaForeground::CheckInactive(int i)
{
    return IsOutsideRelative(i, BUBBLE_RETIRE_MARGIN);
}
