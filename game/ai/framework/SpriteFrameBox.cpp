/*
 * Finds the rectangle for what an animated object currently shows, asking the sprite for the
 * numbered rectangle first and for the bounding box only when that lookup returns false. A running
 * animation takes precedence over the fixed frame.
 */
#include "ai/framework/SpriteFrameBox.h"

#include "common/draw2d/ASprite.h"
#include "common/draw2d/AnimObject2D.h"

#include <algorithm>

vuz::core::rect<int> SpriteFrameBox(const AnimObject2D& object, int r)
{
    vuz::core::rect<int> box(0, 0, 0, 0);
    const ASprite* sprite = object.m_pSprite.get();
    if (!sprite)
        return box;
    if (object.m_curAnim >= 0) {
        const int steps =
            object.m_curAnim < sprite->GetNumberOfAnims() ? sprite->GetNumberOfAFrames(object.m_curAnim) : 0;
        if (steps <= 0)
            return box;
        // The step is clamped to the animation's range: with 4 steps, 6 becomes 3 and -1 becomes
        // 0.
        const int step = std::max(0, std::min(object.m_curAFrame, steps - 1));
        if (!sprite->GetAnimFrameRect(box, object.m_curAnim, step, r, object.m_drawFlags))
            sprite->GetAnimFrameBoundingRect(box, object.m_curAnim, step, object.m_drawFlags);
    } else if (object.m_frameId >= 0 && object.m_frameId < sprite->GetNumberOfFrames()) {
        if (!sprite->GetFrameRect(box, object.m_frameId, r, object.m_drawFlags))
            sprite->GetFrameBoundingRect(box, object.m_frameId, object.m_drawFlags);
    }
    return box;
}
