#include "scene/level/CBSPMeshFileLoader.h"

#include "io/IReadFile.h"
#include "scene/level/CBspLevelMesh.h"


namespace vuz {
namespace scene {

bool CBSPMeshFileLoader::isALoadableFileExtension(const c8* fileName) const
{
    return namesFileExtension(fileName, ".bsp") || namesFileExtension(fileName, ".shader");
}

IAnimatedMesh* CBSPMeshFileLoader::createMesh(io::IReadFile* file)
{
    const c8* name = file ? file->getFileName() : nullptr;
    if (!name)
        return nullptr;

    // The opened file's own name, in the case it was asked for.
    if (namesFileExtension(name, ".bsp")) {
        CBspLevelMesh* level = new CBspLevelMesh(FileSystem, Manager);
        // The scripts of models and liquids serve every level.
        level->getShader("scripts/models.shader", true);
        level->getShader("scripts/liquid.shader", true);
        if (level->loadFile(file))
            return level;
        level->drop();
    }

    // A script alone gives a level mesh that holds only its shaders.
    if (namesFileExtension(name, ".shader")) {
        CBspLevelMesh* scripts = new CBspLevelMesh(FileSystem, Manager);
        scripts->getShader(name, true);
        return scripts;
    }
    return nullptr;
}

} // namespace scene
} // namespace vuz
