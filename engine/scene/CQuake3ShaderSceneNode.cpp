#include "scene/CQuake3ShaderSceneNode.h"

#include "scene/IMeshBuffer.h"

namespace vuz {
namespace scene {

CQuake3ShaderSceneNode::CQuake3ShaderSceneNode(ISceneNode* parent, ISceneManager* manager, s32 id, io::IFileSystem*,
                                               IMeshBuffer* buffer, const quake3::SShader* shader)
    : ISceneNode(parent, manager, id), Box(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f), MeshBuffer(buffer), Shader(shader)
{
    if (MeshBuffer) {
        MeshBuffer->grab();
        Box = MeshBuffer->getBoundingBox();
    }
}

CQuake3ShaderSceneNode::~CQuake3ShaderSceneNode()
{
    if (MeshBuffer)
        MeshBuffer->drop();
}

// Draws nothing yet: the shader stages come with the level reader.
void CQuake3ShaderSceneNode::render(void*)
{}

} // namespace scene
} // namespace vuz
