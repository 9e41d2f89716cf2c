#pragma once

#include "scene/IBspShader.h"
#include "scene/ISceneNode.h"

namespace vuz {

namespace io {
class IFileSystem;
} // namespace io

namespace scene {

class IMeshBuffer;

// One mesh buffer of a level drawn with its level shader. Unlike most nodes
// it joins its parent from the constructor.
class CBspShaderSceneNode : public ISceneNode
{
public:
    CBspShaderSceneNode(ISceneNode* parent, ISceneManager* manager, s32 id, io::IFileSystem* fileSystem,
                           IMeshBuffer* buffer, const bspshader::SShader* shader);
    ~CBspShaderSceneNode() override;

    void render(void* userData) override;
    const core::aabbox3df& getBoundingBox() const override { return Box; }
    ESCENE_NODE_TYPE getType() const override { return ESNT_BSP_SHADER; }

    const bspshader::SShader* getShader() const { return Shader; }
    IMeshBuffer* getMeshBuffer() const { return MeshBuffer; }

protected:
    core::aabbox3df Box;
    IMeshBuffer* MeshBuffer;
    const bspshader::SShader* Shader;
};

} // namespace scene
} // namespace vuz
