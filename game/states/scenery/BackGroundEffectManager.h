#pragma once

#include "states/scenery/BackGroundMeteor.h"

class AnimObject2D;
class Camera;

namespace vuz {
namespace video {
class ITexture;
} // namespace video
} // namespace vuz

// Effects between the far background and the level. The one that shows is
// the water surface behind the bungee levels; the meteor slots stay idle.
class BackGroundEffectManager
{
public:
    static constexpr int METEOR_COUNT = 5;
    static constexpr int SPRITE_COUNT = 8;
    // The water's texture and where it lies in the level, world pixels.
    static constexpr const char* WATER_TEXTURE = "data/2d/lv_bungee/bungee_bg_water.tga";
    static constexpr int WATER_LEFT = -5;
    static constexpr int WATER_TOP = 9334;
    static constexpr int WATER_RIGHT = 2015;
    static constexpr int WATER_BOTTOM = 10060;

    // The camera is the level's and outlives the manager.
    explicit BackGroundEffectManager(const Camera* camera);
    virtual ~BackGroundEffectManager();
    BackGroundEffectManager(const BackGroundEffectManager&) = delete;
    BackGroundEffectManager& operator=(const BackGroundEffectManager&) = delete;

    // Not owned.
    void SetBackGround(AnimObject2D* background) { m_background = background; }
    bool Init(int) { return true; }
    // Nothing in this system moves, draws or switches these effects.
    void Update(float) {}
    void Draw() {}
    void Enable(int, bool) {}
    // The water quad, in a world pass at the origin.
    void DrawShaderEffect();

    const Camera* m_camera;
    AnimObject2D* m_background;
    BackGroundMeteor m_meteors[METEOR_COUNT];
    // Fetched on every draw; null when the texture cannot be had.
    vuz::video::ITexture* m_waterTexture;
    // Owned when present; nothing makes them here.
    AnimObject2D* m_sprites[SPRITE_COUNT];
};
