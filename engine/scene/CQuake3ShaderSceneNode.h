#pragma once

#include "scene/IQ3Shader.h"
#include "scene/ISceneNode.h"

namespace vuz {

namespace io {
class IFileSystem;
} // namespace io

namespace scene {

class IMeshBuffer;

// One mesh buffer of a level drawn with its level shader. Unlike most nodes
// it joins its parent from the constructor.
class CQuake3ShaderSceneNode : public ISceneNode
{
public:
    CQuake3ShaderSceneNode(ISceneNode* parent, ISceneManager* manager, s32 id, io::IFileSystem* fileSystem,
                           IMeshBuffer* buffer, const quake3::SShader* shader);
    ~CQuake3ShaderSceneNode() override;

    void render(void* userData) override;
    const core::aabbox3df& getBoundingBox() const override { return Box; }
    ESCENE_NODE_TYPE getType() const override { return ESNT_Q3SHADER; }

    const quake3::SShader* getShader() const { return Shader; }
    IMeshBuffer* getMeshBuffer() const { return MeshBuffer; }

protected:
    core::aabbox3df Box;
    IMeshBuffer* MeshBuffer;
    const quake3::SShader* Shader;
};

} // namespace scene
} // namespace vuz
