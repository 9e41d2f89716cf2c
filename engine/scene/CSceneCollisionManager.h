#pragma once

#include "scene/ISceneCollisionManager.h"

namespace vuz {

namespace video {
class IVideoDriver;
} // namespace video

namespace scene {

class ISceneManager;

// The scene's collision queries. The manager owns this object and holds the
// driver for as long, so neither is held here.
class CSceneCollisionManager : public ISceneCollisionManager
{
public:
    CSceneCollisionManager(ISceneManager* manager, video::IVideoDriver* driver);

    core::line3df getRayFromScreenCoordinates(core::position2d<s32> pos, ICameraSceneNode* camera) override;
    core::position2d<s32> getScreenCoordinatesFrom3DPosition(core::vector3df pos, ICameraSceneNode* camera) override;

private:
    ISceneManager* Manager;
    video::IVideoDriver* Driver;
};

} // namespace scene
} // namespace vuz
