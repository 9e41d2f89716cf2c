/*
 * Keeps the level's shader and entity lists and looks shaders up by number or name. InitShader
 * empties the lists and puts a placeholder at index 0. Lookups return pointers into the list, so
 * they must not be kept across a reset.
 */
#include "scene/CBspLevelMesh.h"

namespace vuz {
namespace scene {

void CBspLevelMesh::InitShader()
{
    ReleaseShader();
    bspshader::SShader none;
    none.id = 0;
    none.name = "noshader";
    none.Block = new bspshader::SVarGroupList();
    none.Block->Groups.push_back(bspshader::SVarGroup());
    bspshader::SVariable variable;
    variable.name = "noshader";
    none.Block->Groups[0].Variables.push_back(variable);
    Shaders.push_back(none);
}

void CBspLevelMesh::ReleaseShader()
{
    Shaders.clear();
    ShaderFiles.clear();
}

void CBspLevelMesh::ReleaseEntity()
{
    Entities.clear();
}

const bspshader::SShader* CBspLevelMesh::getShader(u32 index) const
{
    // Only the low 16 bits select the shader: 0x10002 looks up entry 2.
    index &= 0xFFFF;
    return index < Shaders.size() ? &Shaders[index] : nullptr;
}

const bspshader::SShader* CBspLevelMesh::getShader(const c8* name, bool)
{
    if (!name)
        return nullptr;
    // With duplicate names the lowest index wins.
    for (u32 i = 0; i < Shaders.size(); ++i)
        if (Shaders[i].name == name)
            return &Shaders[i];
    return nullptr;
}

const core::array<bspshader::SShader>& CBspLevelMesh::getEntityList()
{
    return Entities;
}

} // namespace scene
} // namespace vuz
