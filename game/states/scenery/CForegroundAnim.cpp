/*
 * Runs a fixed pool of sprite objects that are reused instead of being created during play. Update
 * first shifts what Play placed, then moves and retires objects, lets the kind bring in new ones,
 * and last advances the animations. Subclasses supply the start position, the refill rule and the
 * retire test, while ActiveAnim hands out free objects and calls back into the subclass to place
 * them. Load has to succeed before Play or Update, because both take frames and animations from
 * the loaded sprite.
 */
#include "states/scenery/CForegroundAnim.h"

#include "common/base/GameAssert.h"
#include "common/draw2d/ASprite.h"
#include "common/draw2d/AnimObject2D.h"
#include "common/runtime/Root.h"
#include "core/vuzMath.h"
#include "states/Camera.h"
#include "utility/Math.h"

#include <algorithm>

namespace {
// Whole per cent: a roll of 0 ... 99 picks the animation.
const int ROLL_MAX = 99;
const float ALL_PERCENT = 100.0f;
// The view widened on both sides when Play spreads objects, px.
const float PLAY_MARGIN = 400.0f;
} // namespace

CForegroundAnim::CForegroundAnim(const Camera* camera)
    : m_intervalTimeMin(0), m_intervalTimeMax(0), m_posMin(0.0f), m_posMax(0.0f), m_posV0(0.0f),
      m_layer(CForegroundAnimManager::LAYER_FRONT), m_camera(camera)
{
    GAME_ASSERT(camera != nullptr);
    // The pool is filled completely here, since IsActive and the loops below dereference each slot
    // without a null test. The flag is cleared so that all objects start out free.
    for (AnimObject2D*& anim : m_anims) {
        anim = new AnimObject2D();
        anim->m_playing = false;
    }
}

CForegroundAnim::~CForegroundAnim()
{
    for (AnimObject2D*& anim : m_anims) {
        delete anim;
        anim = nullptr;
    }
}

bool CForegroundAnim::Load(const char* file, CForegroundAnimManager::FOREGROUND_LAYER layer)
{
    for (AnimObject2D* anim : m_anims)
        if (!anim->TryLoad(file, true))
            return false;
    // Without a frame and an animation nothing could be placed or shown.
    const std::shared_ptr<ASprite> sprite = m_anims[0]->GetASpritePtr();
    const int n = sprite->GetNumberOfAnims();
    if (n < 1 || sprite->GetNumberOfFrames() < 1)
        return false;
    m_layer = layer;
    // Cleared first so that loading again does not append to the old chances.
    m_animProbability.clear();
    for (int k = 0; k < n; ++k)
        m_animProbability.push_back(static_cast<float>(static_cast<int>(ALL_PERCENT) / n));
    return true;
}

// Each call rewrites all the chances, so an earlier setting for another index is lost. With three
// animations, giving index 1 a chance of 30 leaves 35 for each of the others.
void CForegroundAnim::SetAnimProbability(int index, float percent)
{
    const int n = static_cast<int>(m_animProbability.size());
    if (index < 0 || index >= n)
        return;
    // A sprite of one animation has no others to share the rest.
    if (n > 1)
        for (int k = 0; k < n; ++k)
            m_animProbability[k] = (ALL_PERCENT - percent) / static_cast<float>(n - 1);
    // Written after the loop, which has also put the shared rest into this entry.
    m_animProbability[index] = percent;
}

void CForegroundAnim::SetV(float vx, float vy)
{
    m_v = vuz::core::vector2df(vx, vy);
}

bool CForegroundAnim::IsActive(int i) const
{
    // The range test comes first, so an index of -1 is simply not active and does not reach the
    // array.
    return i >= 0 && i < ANIM_COUNT && m_anims[i]->m_playing;
}

int CForegroundAnim::GetActiveCount() const
{
    int count = 0;
    for (int i = 0; i < ANIM_COUNT; ++i)
        count += IsActive(i) ? 1 : 0;
    return count;
}

void CForegroundAnim::Update()
{
    const float ms = static_cast<float>(FrameIntervalTime());
    // Done once per placement: the list is emptied afterwards, or the objects would be shifted
    // again on the next update.
    if (!m_placedAnims.empty()) {
        const float dx = static_cast<float>(m_camera->GetCameraPosX());
        const float dy = static_cast<float>(m_camera->GetCameraPosY());
        for (unsigned k = 0; k < m_placedAnims.size(); ++k) {
            AnimObject2D* anim = m_anims[m_placedAnims[k]];
            anim->m_pos.X += dx;
            anim->m_pos.Y += dy;
        }
        m_placedAnims.clear();
    }
    for (int i = 0; i < ANIM_COUNT; ++i) {
        if (!IsActive(i))
            continue;
        // Moving comes before the retire test, so an object that leaves the view in this step is
        // freed at once and can be reused by UpdateAnimBuffer below.
        UpdateAnimPosition(i, m_animV[i], ms);
        if (CheckInactive(i))
            m_anims[i]->m_playing = false;
    }
    UpdateAnimBuffer();
    // Objects brought in just now are animated here too, but they first move in the next update.
    for (int i = 0; i < ANIM_COUNT; ++i)
        if (IsActive(i))
            m_anims[i]->Update(ms);
}

void CForegroundAnim::Draw()
{
    const vuz::core::rect<float> view = View();
    for (int i = 0; i < ANIM_COUNT; ++i) {
        if (!IsActive(i))
            continue;
        AnimObject2D* anim = m_anims[i];
        if (m_layer != CForegroundAnimManager::LAYER_FAR) {
            anim->Draw();
            continue;
        }
        // With the far background the view's centre is the origin.
        const vuz::core::vector3df kept = anim->m_pos;
        // In an 800 by 600 view a relative position of (100, 150) is drawn at (-300, 150).
        anim->m_pos.X = m_animRelPos[i].X - view.getWidth() / 2.0f;
        anim->m_pos.Y = view.getHeight() / 2.0f - m_animRelPos[i].Y;
        anim->Draw();
        // The world position has to come back, because movement and the retire test work from it.
        anim->m_pos = kept;
    }
}

void CForegroundAnim::Play(int count)
{
    const vuz::core::rect<float> view = View();
    const float left = view.UpperLeftCorner.X - PLAY_MARGIN;
    const float right = view.LowerRightCorner.X + PLAY_MARGIN;
    const float width = right - left;
    // One object per distance travelled in a spacing; a kind standing still
    // gets the count.
    const float travel = RandomInterval() * std::abs(m_v.X) / 1000.0f;
    // At -100 px/s and a spacing of 2000 ms the travel is 200, so a widened view of 1600 px fits 8
    // objects.
    const int fit = vuz::core::truncateSaturated<int>(width / travel);
    const int g = std::min(fit, count);
    // The 64-bit product keeps 2 * g from overflowing for a very large count. With g at 0 or below
    // the loop does not run, so the division by g is not reached.
    for (long long i = 0; i < 2LL * g && i < ANIM_COUNT; ++i) {
        const int index = ActiveAnim();
        if (index < 0)
            continue;
        const float slot = width / static_cast<float>(g);
        // The random part stays within one slot, which keeps the objects in order from left to
        // right. Only x is replaced; y remains as SetAnimInitPosition left it.
        const float relX = static_cast<float>(i) * slot
                           + static_cast<float>(Math::Rand(vuz::core::truncateSaturated<int>(slot)));
        m_animRelPos[index].X = relX;
        m_anims[index]->m_pos.X = relX + left;
        m_placedAnims.push_back(index);
    }
}

void CForegroundAnim::UpdateAnimPosition(int i, const vuz::core::vector2df& v, float ms)
{
    m_anims[i]->m_pos.X += ms * v.X / 1000.0f;
    m_anims[i]->m_pos.Y += ms * v.Y / 1000.0f;
}

// Takes the lowest free index. The object counts as in play from here on, so a caller that changes
// its position must do so through the returned index.
int CForegroundAnim::ActiveAnim()
{
    int index = -1;
    for (int i = 0; i < ANIM_COUNT && index < 0; ++i)
        if (!IsActive(i))
            index = i;
    if (index < 0)
        return -1;
    AnimObject2D* anim = m_anims[index];
    anim->SetAnimation(ChooseAnimation(Math::Rand(ROLL_MAX)), -1, true);
    anim->m_playing = true;
    // Called after the animation is chosen and started, so the kind's placement may rely on both.
    SetAnimInitPosition(index, m_posMin, m_posMax);
    return index;
}

// Walks the chances by subtracting each one passed from the roll. With chances of 30 and 70, a
// roll of 45 fails the first test, becomes 15, and 15 < 70 picks animation 1.
int CForegroundAnim::ChooseAnimation(int roll) const
{
    const int n = static_cast<int>(m_animProbability.size());
    if (n == 0 || static_cast<float>(roll) < m_animProbability[0])
        return 0;
    int r = roll;
    for (int k = 1; k < n; ++k) {
        r = vuz::core::truncateSaturated<int>(static_cast<float>(r) - m_animProbability[k - 1]);
        if (static_cast<float>(r) < m_animProbability[k])
            return k;
    }
    // Reached when the chances add up to less than the roll needs: with three times 33, a roll of
    // 99 ends at 33 and falls back to animation 0.
    return 0;
}

bool CForegroundAnim::IsOutsideRelative(int i, float margin) const
{
    const float width = View().getWidth();
    // The limits themselves still count as inside: for a width of 800 and a margin of 100, both
    // -100 and 900 are kept.
    return m_animRelPos[i].X < -margin || m_animRelPos[i].X > width + margin;
}

int CForegroundAnim::FrameWidth(int frame) const
{
    return m_anims[0]->GetFrameWidth(frame);
}

int CForegroundAnim::FrameHeight(int frame) const
{
    return m_anims[0]->GetFrameHeight(frame);
}

int CForegroundAnim::CurrentFrameWidth(int i) const
{
    const AnimObject2D* anim = m_anims[i];
    const std::shared_ptr<ASprite> sprite = anim->GetASpritePtr();
    if (!sprite)
        return 0;
    int frame = anim->m_frameId;
    if (anim->m_curAnim >= 0) {
        const int steps = sprite->GetNumberOfAFrames(anim->m_curAnim);
        // The step is clamped to the animation's range, so a counter that has run past the last
        // step still yields a valid frame.
        frame = steps > 0 ? sprite->GetFrameFromAFrame(anim->m_curAnim, std::max(0, std::min(anim->m_curAFrame, steps - 1)))
                          : 0;
    }
    return anim->GetFrameWidth(frame);
}

float CForegroundAnim::RandomInterval() const
{
    // Going through double holds an unsigned value above the int range exactly until it is
    // truncated.
    const int lo = vuz::core::truncateSaturated<int>(static_cast<double>(m_intervalTimeMin));
    const int hi = vuz::core::truncateSaturated<int>(static_cast<double>(m_intervalTimeMax));
    return static_cast<float>(Math::Rand(lo, hi, 0));
}

vuz::core::rect<float> CForegroundAnim::View() const
{
    return m_camera->GetCameraRect();
}

float CForegroundAnim::PosX(int i) const
{
    return m_anims[i]->m_pos.X;
}

float CForegroundAnim::PosY(int i) const
{
    return m_anims[i]->m_pos.Y;
}

void CForegroundAnim::SetPos(int i, float x, float y)
{
    m_anims[i]->m_pos.X = x;
    m_anims[i]->m_pos.Y = y;
}
