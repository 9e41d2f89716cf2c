#pragma once

#include "common/draw2d/RenderFX.h"
#include "core/vector3d.h"
#include "core/vuzArray.h"
#include "core/vuzList.h"
#include "core/vuzString.h"

#include <memory>

class ASprite;
class BCTextSceneNode;

namespace vuz {
namespace video {
class ITexture;
} // namespace video
} // namespace vuz

// A drawable, animated instance of a shared sprite, and the first base of
// every game object. The sprite, with its texture choice, is shared through
// the sprite manager by everyone drawing the same file; the animation
// clock, position, flags and effects are this object's own.
//
// The owner sets m_pos, m_playing, m_visible and m_drawFlags directly, and
// starts and stops the clock with m_playing. Copies share the sprite.
class AnimObject2D
{
public:
    // Ticks per second of the animation clock when none is set.
    static constexpr float DEFAULT_FPS = 21.333334f;
    // How many past drawing states the trail keeps.
    static constexpr int TRAIL_LENGTH = 3;

    // One past drawing state of the trail.
    struct TrailEntry
    {
        vuz::core::vector3df pos;
        RenderFX fx;
        int aframe;
        int anim;
        int flags;
    };

    AnimObject2D();
    virtual ~AnimObject2D();

    // Takes the sprite registered under the name, or loads the file of that
    // name (with its textures when asked) and registers it; true. A sprite
    // that cannot be had sets the resource error, naming the file at fault,
    // and gives false: the object then draws nothing.
    virtual bool Load(const char* name, bool loadTextures);
    virtual bool LoadSpr(const char* name);
    // As Load, but a sprite file that is missing or whose picture does not
    // load gives false and leaves the game running: for sprites a level or
    // an effect can do without. A malformed sprite file is still the
    // resource error (ASprite::Load).
    bool TryLoad(const char* name, bool loadTextures);
    // Paints every module with this texture; false for none.
    virtual bool SetImage(vuz::video::ITexture* texture);
    // Paints every module with the texture of this image slot.
    virtual bool SetImage(int id);
    virtual bool SetImage(const vuz::core::stringc& name);
    // Gives up the registry entry, so the next Load of the file anywhere
    // loads it anew; this object keeps drawing the sprite it holds.
    virtual void Unload();
    // Advances the clock while playing and not ended.
    virtual void Update(float ms);
    virtual void Draw();

    // fps <= 0 takes the default.
    void SetFps(float fps);
    // Starts the animation after `loops` passes (< 0 forever). Unless forced,
    // the running animation goes on and only gains passes.
    void SetAnimation(int anim, int loops, bool force);
    void AddTime(float ms);
    // Moves the running animation to that time since its start.
    void SetAnimationTime(float ms);
    bool HasEnded() const;
    // Shows one fixed frame instead of an animation.
    void SetCurrentFrameID(int frame);
    // In ms; 0 without an animation.
    float GetCurrentAnimationTotalTime() const;
    int GetNumAnimations() const;
    RenderFX* GetRenderFX() { return &m_renderFX; }
    vuz::video::ITexture* GetTexture() const;

    // Paint with this object's effects; nothing without a sprite.
    void PaintModule(int module, float x, float y, int flags);
    void PaintFrame(int frame, float x, float y, int flags);

    // Sizes and offsets in sprite units times this object's own scale
    // (not the sprite's design scale), truncated; 0 without a sprite.
    int GetModuleWidth(int module) const;
    int GetModuleHeight(int module) const;
    int GetFrameWidth(int frame) const;
    int GetFrameHeight(int frame) const;
    int GetFrameOffsetX(int frame) const;
    int GetFrameOffsetY(int frame) const;

    std::shared_ptr<ASprite> GetASpritePtr() const { return m_pSprite; }
    // Only by a name pointer this object was loaded with (compared by
    // address); the sprite the manager now registers under it.
    std::shared_ptr<ASprite> GetASpritePtrByName(const char* name) const;

    // Routes the quads painted next into a batched text node until EndOnNode.
    void BeginOnNode(BCTextSceneNode* pTextNode);
    void EndOnNode();
    void setEffect();
    // Records the drawing state for the trail while it is on.
    void CacheCurrentFrame();

    // Each pointer once, compared by address: names are looked up by pointer.
    vuz::core::array<const char*> m_loadedNames;
    std::shared_ptr<ASprite> m_pSprite;
    // -1: the fixed frame m_frameId is shown.
    int m_curAnim;
    // 0-based within the animation.
    int m_curAFrame;
    int m_nextAFrame;
    // ms.
    float m_curAFrameDuration;
    int m_frameId;
    // ms.
    float m_timeInAFrame;
    // ms since the animation started.
    float m_animTime;
    // Ticks per second, and ms per tick.
    float m_fps;
    float m_msPerTick;
    // Passes left: a count above 0, forever below 0, ended at 0.
    int m_loops;
    // x and y are the paint position.
    vuz::core::vector3df m_pos;
    RenderFX m_renderFX;
    bool m_playing;
    bool m_visible;
    int m_drawFlags;
    bool m_trail;
    // Oldest first.
    vuz::core::list<TrailEntry> m_trailCache;

private:
    // Step count of the current animation.
    int CurrentStepCount() const;
    // The current step's length in ms.
    float StepDuration() const;
    // Passes from the current step back to it that the time holds, skipped
    // at once: whole passes change nothing but the pass count.
    void SkipWholePasses();
    void DrawTrail(int steps);
};
