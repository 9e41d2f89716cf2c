#pragma once

#include "core/rect.h"
#include "core/vector2d.h"
#include "core/vuzArray.h"
#include "states/scenery/CForegroundAnimManager.h"

class AnimObject2D;
class Camera;

// One kind of foreground decoration: a pool of sprite objects of one sprite
// file that are brought in, moved, retired and reused around the camera.
// An object is in play exactly while its playing flag is set. Positions are
// world pixels, speeds px/s; each Update takes the game timer's interval.
class CForegroundAnim
{
public:
    static constexpr int ANIM_COUNT = 10;

    explicit CForegroundAnim(const Camera* camera);
    virtual ~CForegroundAnim();
    CForegroundAnim(const CForegroundAnim&) = delete;
    CForegroundAnim& operator=(const CForegroundAnim&) = delete;

    // Every object loads the sprite, which must have a frame and an
    // animation; the animations start with equal chances.
    bool Load(const char* file, CForegroundAnimManager::FOREGROUND_LAYER layer);
    // The animation gets that chance in per cent, the others share the rest;
    // an index the sprite does not have changes nothing.
    void SetAnimProbability(int index, float percent);
    void SetV(float vx, float vy);

    virtual void Update();
    virtual void Draw();
    // Places up to `count` objects across the view as it is now; the next
    // Update moves them by the camera's position.
    virtual void Play(int count);

    bool IsActive(int i) const;
    int GetActiveCount() const;
    CForegroundAnimManager::FOREGROUND_LAYER GetLayer() const { return m_layer; }

    vuz::core::vector2df m_v;
    vuz::core::vector2df m_animV[ANIM_COUNT];
    vuz::core::array<float> m_animProbability;
    AnimObject2D* m_anims[ANIM_COUNT];
    vuz::core::vector2df m_animRelPos[ANIM_COUNT];
    // ms between new objects.
    unsigned m_intervalTimeMin;
    unsigned m_intervalTimeMax;
    // Fractions of the view where objects appear.
    float m_posMin;
    float m_posMax;
    // How far up the view parallax reaches: 1 stops clouds at the top edge.
    float m_posV0;
    // Placed by Play, still to be moved by the camera's position.
    vuz::core::array<int> m_placedAnims;
    CForegroundAnimManager::FOREGROUND_LAYER m_layer;

protected:
    virtual void SetAnimInitPosition(int i, float posMin, float posMax) = 0;
    // Brings new objects into play where the kind needs them.
    virtual void UpdateAnimBuffer() = 0;
    virtual bool CheckInactive(int i) = 0;
    virtual void UpdateAnimPosition(int i, const vuz::core::vector2df& v, float ms);

    // The first free object, playing a looping animation chosen by the
    // chances and placed by the kind; -1 when all are in play.
    int ActiveAnim();
    int ChooseAnimation(int roll) const;
    // Outside the view by more than the margin, by the position relative to
    // the view's left edge.
    bool IsOutsideRelative(int i, float margin) const;
    int FrameWidth(int frame) const;
    int FrameHeight(int frame) const;
    int CurrentFrameWidth(int i) const;
    // A random spacing between the interval times, ms.
    float RandomInterval() const;
    vuz::core::rect<float> View() const;
    float PosX(int i) const;
    float PosY(int i) const;
    void SetPos(int i, float x, float y);

    const Camera* m_camera;
};
