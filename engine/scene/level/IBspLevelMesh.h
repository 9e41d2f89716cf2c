#pragma once

#include "scene/level/IBspShader.h"
#include "scene/meshes/IAnimatedMesh.h"

namespace vuz {
namespace scene {

// A level read from a ".bsp" file: three meshes (lightmapped geometry,
// shader surfaces, an empty third), its shader library and its entities.
class IBspLevelMesh : public IAnimatedMesh
{
public:
    // Drops mesh index (0 to 2) and forgets it.
    virtual void releaseMesh(s32 index) = 0;
    // A shader of the library by name, loading its script file on first need;
    // with fileNameIsValid the name is the script file itself. Borrowed.
    virtual const bspshader::SShader* getShader(const c8* name, bool fileNameIsValid = true) = 0;
    // A shader by id (the low 16 bits count), or null. Borrowed.
    virtual const bspshader::SShader* getShader(u32 index) const = 0;
    // The level's entities, sorted by class name.
    virtual const core::array<bspshader::SShader>& getEntityList() = 0;
};

} // namespace scene
} // namespace vuz
