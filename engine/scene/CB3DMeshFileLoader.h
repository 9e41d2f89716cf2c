#pragma once

#include "scene/CExtensionMeshLoader.h"

namespace vuz {

namespace scene {

class ISceneManager;

// Reads skinned binary model files (".b3d"). The manager owns the loader and
// outlives it, so the loader holds neither the manager nor its file system.
class CB3DMeshFileLoader : public CExtensionMeshLoader
{
public:
    explicit CB3DMeshFileLoader(ISceneManager* manager) : CExtensionMeshLoader(".b3d"), Manager(manager) {}

private:
    ISceneManager* Manager;
};

} // namespace scene
} // namespace vuz
