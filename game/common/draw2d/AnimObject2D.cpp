/*
 * Plays and paints one object's view of a sprite that it shares through ASpriteManager. Load puts
 * the sprite in m_pSprite, SetAnimation picks an animation and its passes, Update feeds time to
 * AddTime, and Draw paints the step that the clock has reached. m_curAnim chooses between two
 * modes: below 0 the fixed frame m_frameId is painted and the clock stands still, otherwise
 * m_curAFrame is the step shown. m_loops counts the passes left, and at 0 the last step stays on
 * screen. With the trail on, AddTime also records past states, from which Draw paints a faded
 * earlier step.
 */
#include "common/draw2d/AnimObject2D.h"

#include "common/base/GameAssert.h"
#include "common/base/LoadFault.h"
#include "common/draw2d/ASprite.h"
#include "common/draw2d/ASpriteManager.h"
#include "common/draw2d/Graphics.h"
#include "common/files/CFileStream.h"
#include "common/files/GameFileSystem.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"
#include "core/vuzMath.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// The trail fades over steps of this many ms.
const int TRAIL_FADE_STEP_MS = 16;

const char* const NO_ANIMATION_FILE = "missing";
const char* const UNLOADABLE_SPRITE = "could not be loaded";

// The fraction is cut off, not rounded: 15 units at scale 0.5 give 7.5 and so 7.
int ScaledSize(int units, float scale)
{
    return vuz::core::truncateSaturated<int>(static_cast<float>(units) * scale);
}

} // namespace

// Starts on fixed frame 0, as m_curAnim is -1. At the default rate a tick lasts 1000 / 21.333334,
// about 46.875 ms.
AnimObject2D::AnimObject2D()
    : m_curAnim(-1), m_curAFrame(0), m_nextAFrame(0), m_curAFrameDuration(0.0f), m_frameId(0),
      m_timeInAFrame(0.0f), m_animTime(0.0f), m_fps(DEFAULT_FPS), m_msPerTick(1000.0f / DEFAULT_FPS), m_loops(1),
      m_pos(0.0f, 0.0f, 0.0f), m_playing(false), m_visible(true), m_drawFlags(0), m_trail(false)
{
    m_renderFX.SetScale(1.0f, 1.0f);
}

AnimObject2D::~AnimObject2D()
{
    // Must come before the sprite is released, because it hands m_pSprite to the manager. Called
    // from a destructor, it runs this class's Unload and not an override.
    Unload();
    m_trailCache.clear();
    m_pSprite.reset();
}

// A sprite that is already registered is taken as it is, so loadTextures matters only when the
// file has to be loaded here.
bool AnimObject2D::Load(const char* name, bool loadTextures)
{
    ASpriteManager* manager = ASpriteManager::GetSingleton();
    std::shared_ptr<ASprite> sprite = manager->GetASprite(name);
    if (!sprite) {
        // A sprite the game cannot do without: without it the game ends on
        // the resource error, which names the file at fault (the sprite's
        // own or a picture of it), and this object draws nothing meanwhile.
        const unsigned faultMark = LoadFault::Mark();
        // A null name gets a fixed fault text, since there is no file to try.
        const std::string fault = name ? CFileStream::OpenFault(name) : NO_ANIMATION_FILE;
        if (!fault.empty()) {
            LoadFault::Record(name, fault);
            SetResourceErrorOfLoad(faultMark, name);
            return false;
        }
        sprite = manager->CreateASprite(name, name, loadTextures);
        if (!sprite) {
            SetResourceError(LoadFault::Since(faultMark, std::string(name) + ": " + UNLOADABLE_SPRITE));
            return false;
        }
    }
    m_pSprite = sprite;
    // A pooled object takes over another user's sheet: an animation this
    // sheet lacks would be read past its records on the next update.
    if (m_pSprite && m_curAnim >= m_pSprite->GetNumberOfAnims()) {
        // Falls back to fixed frame 0. For example, an object that was on animation 5 and takes
        // over a sheet with 3 animations lands here, while one on animation 2 keeps it.
        m_curAnim = -1;
        m_curAFrame = 0;
        m_frameId = 0;
    }
    if (m_loadedNames.linear_search(name) < 0)
        m_loadedNames.push_back(name);
    return true;
}

// Does the steps that can fail before calling Load, so that a missing file or a failed creation
// returns false without reaching the resource error that Load sets.
bool AnimObject2D::TryLoad(const char* name, bool loadTextures)
{
    ASpriteManager* manager = ASpriteManager::GetSingleton();
    if (!name)
        return false;
    if (!manager->GetASprite(name)) {
        const std::string fault = CFileStream::OpenFault(name);
        if (!fault.empty()) {
            LoadFault::Record(name, fault);
            return false;
        }
        // A picture of the sprite that fails records its own fault.
        if (!manager->CreateASprite(name, name, loadTextures))
            return false;
    }
    // By now the manager has the sprite, so Load normally just picks it up and does its own
    // bookkeeping. Load is virtual, so a derived class's version runs.
    return Load(name, loadTextures) && m_pSprite;
}

bool AnimObject2D::LoadSpr(const char* name)
{
    return Load(name, false);
}

// The choice is made on the shared sprite, so it shows in every object that draws it. A null
// texture returns false before the sprite is touched and leaves the earlier choice in place.
bool AnimObject2D::SetImage(vuz::video::ITexture* texture)
{
    return texture && m_pSprite && m_pSprite->SetCurTexForce(texture);
}

bool AnimObject2D::SetImage(int id)
{
    return m_pSprite && m_pSprite->SetCurTexIdById(id);
}

bool AnimObject2D::SetImage(const vuz::core::stringc& name)
{
    return m_pSprite && m_pSprite->SetCurTexIdByName(name);
}

void AnimObject2D::Unload()
{
    // Instance may give null, and then there is no registry entry to give up. m_pSprite itself is
    // not reset.
    if (m_pSprite)
        if (ASpriteManager* manager = ASpriteManager::Instance())
            manager->RemoveASprite(m_pSprite);
    m_loadedNames.clear();
}

void AnimObject2D::Update(float ms)
{
    // AddTime does not look at m_playing, so a paused object can still be moved by
    // SetAnimationTime.
    if (m_playing && m_loops != 0)
        AddTime(ms);
}

// At 20 fps a tick lasts 50 ms. NaN also takes the default, as it fails the comparison. The time
// already spent in the current step is kept in ms and not rescaled.
void AnimObject2D::SetFps(float fps)
{
    m_fps = fps > 0.0f ? fps : DEFAULT_FPS;
    m_msPerTick = 1000.0f / m_fps;
}

// An index out of range leaves the current animation running. m_playing is not changed, so the
// owner still has to start the clock.
void AnimObject2D::SetAnimation(int anim, int loops, bool force)
{
    if (!m_pSprite || anim < 0 || anim >= m_pSprite->GetNumberOfAnims())
        return;
    // With 2 passes left, a request for 5 raises the count to 5, a request for 1 leaves it at 2,
    // and a negative one makes it endless. An animation that has ended starts again even when not
    // forced.
    if (!force && anim == m_curAnim && !HasEnded()) {
        // Running on: it may only gain passes.
        if (m_loops >= 0 && (m_loops < loops || loops < 0))
            m_loops = loops;
        return;
    }
    m_curAFrame = 0;
    m_nextAFrame = 0;
    m_timeInAFrame = 0.0f;
    m_animTime = 0.0f;
    m_curAnim = anim;
    m_loops = loops;
    m_frameId = -1;
}

// Needs a sprite and a valid m_curAnim; callers check both first.
int AnimObject2D::CurrentStepCount() const
{
    return m_pSprite->GetNumberOfAFrames(m_curAnim);
}

float AnimObject2D::StepDuration() const
{
    // The clamp keeps the lookup inside the animation when m_curAFrame is past its end. A step of
    // 3 ticks at 46.875 ms lasts 140.625 ms.
    const int step = std::max(0, std::min(m_curAFrame, CurrentStepCount() - 1));
    return static_cast<float>(m_pSprite->GetAFrameTime(m_curAnim, step)) * m_msPerTick;
}

// With passes of 100 ms and 1050 ms waiting in an endless animation, floor(10.5) - 1 = 9 passes
// are dropped and 150 ms remain. With 5 passes left the limit is 4, so 650 ms and one pass remain,
// and the step loop ends the animation at its next wrap. Doubles keep the large products accurate.
void AnimObject2D::SkipWholePasses()
{
    const double pass = static_cast<double>(m_pSprite->GetAnimDuration(m_curAnim)) * m_msPerTick;
    // One pass or two are left to the step loop, which also ends the animation.
    double passes = pass > 0.0 ? std::floor(m_timeInAFrame / pass) - 1.0 : 0.0;
    if (m_loops > 0)
        passes = std::min(passes, static_cast<double>(m_loops - 1));
    if (passes < 1.0)
        return;
    m_timeInAFrame = static_cast<float>(m_timeInAFrame - passes * pass);
    if (m_loops > 0)
        m_loops -= static_cast<int>(passes);
}

void AnimObject2D::AddTime(float ms)
{
    if (!m_pSprite || m_curAnim < 0 || m_loops == 0)
        return;
    // Recorded before the clock moves, so that the trail holds the step being left. An interval
    // that adds no time still makes an entry.
    CacheCurrentFrame();
    const int steps = CurrentStepCount();
    if (steps <= 0)
        return;
    // Negative, infinite and NaN intervals add nothing.
    const float dt = std::isfinite(ms) && ms > 0.0f ? ms : 0.0f;
    float duration = StepDuration();
    // A step of no time holds the animation where it is.
    if (duration <= 0.0f)
        return;
    m_timeInAFrame += dt;
    m_animTime += dt;
    // A float of many passes no longer changes by one step's length, so
    // stepping through them would never end.
    if (m_timeInAFrame >= 2.0f * duration)
        SkipWholePasses();

    // With steps of 100 and 50 ms, adding 130 ms at the start of the first takes off 100, moves to
    // the second and leaves 30 ms there. A pass is used up only when the step count wraps.
    while (m_timeInAFrame >= duration) {
        m_timeInAFrame -= duration;
        if (++m_curAFrame >= steps) {
            if (m_loops > 0)
                --m_loops;
            if (m_loops == 0) {
                // The last step stays on show, and with m_loops at 0 later calls return at the
                // top.
                m_curAFrame = steps - 1;
                m_animTime = m_timeInAFrame;
                m_timeInAFrame = 0.0f;
                break;
            }
            m_curAFrame = 0;
        }
        // Steps differ in length, so it is read again after each move. A step of zero length
        // reached here is passed at once; only one that is current on entry holds the animation.
        duration = StepDuration();
    }
    // Kept for DrawTrail, which divides by it.
    m_curAFrameDuration = duration;
    m_nextAFrame = m_curAFrame + 1;
    // After the last step comes the first again while m_loops is not 0: with 4 steps, step 3 is
    // followed by 0. Once ended, the last step follows itself.
    if (m_nextAFrame >= steps)
        m_nextAFrame = m_loops == 0 ? steps - 1 : 0;
}

// Going forward adds only the difference: from 300 to 450 ms adds 150. Going back restarts the
// clock and plays up to the time, but passes already used up are not given back.
void AnimObject2D::SetAnimationTime(float ms)
{
    if (m_animTime < ms) {
        AddTime(ms - m_animTime);
    } else if (m_animTime > ms) {
        // Replayed from the first step; an ended animation stays ended.
        m_curAFrame = 0;
        m_timeInAFrame = 0.0f;
        m_animTime = 0.0f;
        if (ms > 0.0f)
            AddTime(ms);
    }
}

bool AnimObject2D::HasEnded() const
{
    // A fixed frame does not count as ended, whatever m_loops holds.
    return m_curAnim != -1 && m_loops == 0;
}

void AnimObject2D::SetCurrentFrameID(int frame)
{
    m_frameId = frame;
    // This switches Draw to the fixed frame and makes AddTime return at once, until SetAnimation
    // picks an animation again.
    m_curAnim = -1;
}

float AnimObject2D::GetCurrentAnimationTotalTime() const
{
    if (!m_pSprite || m_curAnim < 0)
        return 0.0f;
    // The length of one pass, whatever the number of passes left.
    return static_cast<float>(m_pSprite->GetAnimDuration(m_curAnim)) * m_msPerTick;
}

int AnimObject2D::GetNumAnimations() const
{
    return m_pSprite ? m_pSprite->GetNumberOfAnims() : 0;
}

vuz::video::ITexture* AnimObject2D::GetTexture() const
{
    return m_pSprite ? m_pSprite->GetCurTexPrt() : nullptr;
}

void AnimObject2D::Draw()
{
    if (!m_visible)
        return;
    if (m_pSprite) {
        if (m_curAnim < 0) {
            m_pSprite->PaintFrame(m_frameId, m_pos.X, m_pos.Y, m_drawFlags, nullptr, nullptr, &m_renderFX);
        } else if (const int steps = CurrentStepCount()) {
            // Painted first, so that the current step lies over its trail.
            if (m_trail)
                DrawTrail(steps);
            // Load keeps m_curAFrame when the new sheet also has this animation, though it may
            // have fewer steps there: step 7 of an animation with 4 steps is painted as step 3.
            const int step = std::max(0, std::min(m_curAFrame, steps - 1));
            m_pSprite->PaintAFrame(m_curAnim, step, m_pos.X, m_pos.Y, m_drawFlags, nullptr, nullptr, &m_renderFX);
        }
    }
    // Also reached without a sprite, but not when the object is hidden.
    if (Graphics* graphics = CurrentGraphics())
        graphics->mMaterialMode = Graphics::MATERIAL_MODE_REBUILD;
}

// The oldest cached step, faded by how far the clock is into a 16 ms slice
// of the current step.
void AnimObject2D::DrawTrail(int steps)
{
    // A copy, so that the fading does not change the effects used for the current step.
    RenderFX faded(m_renderFX);
    const float slice = static_cast<float>(vuz::core::truncateSaturated<int>(m_animTime) / TRAIL_FADE_STEP_MS
                                           * TRAIL_FADE_STEP_MS);
    // The subtraction gives the time at which the current step began. With a step of 100 ms begun
    // at 100 and the clock at 130, the slice is 128 and the fade (128 - 100) / 100 = 0.28.
    const float fade = (slice - (m_animTime - m_timeInAFrame)) / m_curAFrameDuration;
    for (vuz::u32& colour : faded.m_colors) {
        const vuz::u32 alpha = vuz::core::truncateSaturated<vuz::u32>(static_cast<float>(colour >> 24) * fade);
        // Only the alpha in the top byte changes: 255 at a fade of 0.28 becomes 71. The lower
        // three bytes are kept.
        colour = (colour & 0x00FFFFFFu) | ((alpha & 0xFFu) << 24);
    }
    // Only the step number is taken from the entry; position, flags and effects are the current
    // ones. With nothing cached yet, the current step is used.
    const int cached = m_trailCache.size() ? m_trailCache.begin()->aframe : m_curAFrame;
    // SetAnimation does not clear the cache, so the entry may come from an animation with more
    // steps than this one.
    const int step = std::max(0, std::min(cached, steps - 1));
    m_pSprite->PaintAFrame(m_curAnim, step, m_pos.X, m_pos.Y, m_drawFlags, nullptr, nullptr, &faded);
}

void AnimObject2D::CacheCurrentFrame()
{
    if (!m_trail)
        return;
    m_trailCache.push_back(TrailEntry{m_pos, m_renderFX, m_curAFrame, m_curAnim, m_drawFlags});
    // Each call adds one entry, so dropping one is enough: with a length of 3, the fourth entry
    // pushes out the first.
    if (m_trailCache.size() > static_cast<vuz::u32>(TRAIL_LENGTH))
        m_trailCache.erase(m_trailCache.begin());
}

void AnimObject2D::PaintModule(int module, float x, float y, int flags)
{
    if (m_pSprite)
        m_pSprite->PaintModule(module, x, y, flags, nullptr, nullptr, &m_renderFX);
}

void AnimObject2D::PaintFrame(int frame, float x, float y, int flags)
{
    if (m_pSprite)
        m_pSprite->PaintFrame(frame, x, y, flags, nullptr, nullptr, &m_renderFX);
}

int AnimObject2D::GetModuleWidth(int module) const
{
    return m_pSprite ? ScaledSize(m_pSprite->GetModuleWidth(module), m_renderFX.GetScaleX()) : 0;
}

int AnimObject2D::GetModuleHeight(int module) const
{
    return m_pSprite ? ScaledSize(m_pSprite->GetModuleHeight(module), m_renderFX.GetScaleY()) : 0;
}

int AnimObject2D::GetFrameWidth(int frame) const
{
    if (!m_pSprite)
        return 0;
    const ASprite::Frame f = m_pSprite->GetFrame(frame);
    // The width comes from the frame's stored extents: from -10 to 30 is 40 units, which at scale
    // 1.5 gives 60.
    return ScaledSize(f.maxX - f.minX, m_renderFX.GetScaleX());
}

int AnimObject2D::GetFrameHeight(int frame) const
{
    if (!m_pSprite)
        return 0;
    const ASprite::Frame f = m_pSprite->GetFrame(frame);
    return ScaledSize(f.maxY - f.minY, m_renderFX.GetScaleY());
}

int AnimObject2D::GetFrameOffsetX(int frame) const
{
    if (!m_pSprite)
        return 0;
    // Unlike the width and height, the offset is taken with the object's current m_drawFlags, so
    // it has to be asked for again when they change.
    return ScaledSize(m_pSprite->GetFrameBoundingRect(frame, m_drawFlags).UpperLeftCorner.X, m_renderFX.GetScaleX());
}

int AnimObject2D::GetFrameOffsetY(int frame) const
{
    if (!m_pSprite)
        return 0;
    return ScaledSize(m_pSprite->GetFrameBoundingRect(frame, m_drawFlags).UpperLeftCorner.Y, m_renderFX.GetScaleY());
}

std::shared_ptr<ASprite> AnimObject2D::GetASpritePtrByName(const char* name) const
{
    if (m_loadedNames.linear_search(name) < 0)
        return {};
    // Names from earlier loads stay in the list until Unload, so this can be another sprite than
    // m_pSprite.
    return ASpriteManager::GetSingleton()->GetASprite(name);
}

void AnimObject2D::BeginOnNode(BCTextSceneNode* pTextNode)
{
    GAME_ASSERT(pTextNode != __null);
    Graphics* graphics = CurrentGraphics();
    // Without a sprite nothing is routed, and Graphics keeps the state it had.
    if (!m_pSprite || !graphics)
        return;
    graphics->mMaterialMode = Graphics::MATERIAL_MODE_REBUILD;
    graphics->mCacheEnabled = true;
    graphics->mCacheNode = pTextNode;
}

// Sets fixed values instead of restoring those found by BeginOnNode, so pairs cannot be nested:
// the inner end also stops the routing of the outer one. It does this even without a sprite.
void AnimObject2D::EndOnNode()
{
    Graphics* graphics = CurrentGraphics();
    if (!graphics)
        return;
    graphics->mMaterialMode = Graphics::MATERIAL_MODE_KEEP;
    graphics->mCacheEnabled = false;
    graphics->mCacheNode = nullptr;
}

void AnimObject2D::setEffect()
{
}
