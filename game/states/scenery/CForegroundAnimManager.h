#pragma once

#include "core/vuzArray.h"

class CForegroundAnim;
class Camera;

// The level's decoration in front of and behind the play field: one
// CForegroundAnim per entry of the level's foreground list, in load order,
// each moving around the level's camera.
class CForegroundAnimManager
{
public:
    enum FOREGROUND_TYPE : int {
        FOREGROUND_CLOUD = 0,
        FOREGROUND_LAVA = 1,
        FOREGROUND_LAB_FRAME = 2,
        FOREGROUND_LAB_BALL = 3,
        FOREGROUND_STATIC = 4,
        FOREGROUND_FLOAT_CLOUD = 5,
    };
    // Where a kind is drawn: with the far background, behind the level, in
    // front of it, or over everything in screen space. A level table may
    // name any other layer: such a kind is never drawn.
    enum FOREGROUND_LAYER : int {
        LAYER_SCREEN = -1,
        LAYER_FRONT = 0,
        LAYER_BEHIND = 1,
        LAYER_FAR = 2,
    };

    // The camera is the level's; it outlives the manager.
    explicit CForegroundAnimManager(const Camera* camera);
    ~CForegroundAnimManager();
    CForegroundAnimManager(const CForegroundAnimManager&) = delete;
    CForegroundAnimManager& operator=(const CForegroundAnimManager&) = delete;

    bool Init() { return true; }
    // The new kind's index, or -1 for an unknown type or a sprite that does
    // not load.
    int Load(FOREGROUND_TYPE type, const char* file, FOREGROUND_LAYER layer);
    CForegroundAnim* GetForegroundAnim(int index);
    int GetForegroundAnimCount() const { return static_cast<int>(m_arrayForegrounds.size()); }
    // Some kind is drawn in this layer.
    bool HasLayer(FOREGROUND_LAYER layer) const;
    void Update();
    void Draw(FOREGROUND_LAYER layer);
    void UnLoad();
    void Release() { UnLoad(); }

    static CForegroundAnim* CreateForeground(FOREGROUND_TYPE type, const Camera* camera);

    vuz::core::array<CForegroundAnim*> m_arrayForegrounds;

private:
    const Camera* m_camera;
};
