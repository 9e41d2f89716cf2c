#include "scene/CBspShaderSceneNode.h"

#include "scene/IMeshBuffer.h"

namespace vuz {
namespace scene {

CBspShaderSceneNode::CBspShaderSceneNode(ISceneNode* parent, ISceneManager* manager, s32 id, io::IFileSystem*,
                                               IMeshBuffer* buffer, const bspshader::SShader* shader)
    : ISceneNode(parent, manager, id), Box(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f), MeshBuffer(buffer), Shader(shader)
{
    if (MeshBuffer) {
        MeshBuffer->grab();
        Box = MeshBuffer->getBoundingBox();
    }
}

CBspShaderSceneNode::~CBspShaderSceneNode()
{
    if (MeshBuffer)
        MeshBuffer->drop();
}

// Draws nothing yet: the shader stages come with the level reader.
void CBspShaderSceneNode::render(void*)
{}

} // namespace scene
} // namespace vuz
