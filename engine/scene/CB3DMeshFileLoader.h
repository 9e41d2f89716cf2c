#pragma once

#include "scene/IMeshLoader.h"

namespace vuz {

namespace scene {

class ISceneManager;

// Reads skinned binary model files (".b3d"). The manager owns the loader and
// outlives it, so the loader holds neither the manager nor its file system.
class CB3DMeshFileLoader : public IMeshLoader
{
public:
    explicit CB3DMeshFileLoader(ISceneManager* manager);

    bool isALoadableFileExtension(const c8* fileName) const override;
    IAnimatedMesh* createMesh(io::IReadFile* file) override;

private:
    ISceneManager* Manager;
};

} // namespace scene
} // namespace vuz
