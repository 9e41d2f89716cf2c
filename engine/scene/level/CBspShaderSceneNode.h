#pragma once

#include "scene/ISceneNode.h"
#include "scene/level/IBspShader.h"
#include "scene/meshes/CMeshBuffer.h"
#include "video/S3DVertex.h"

namespace vuz {

namespace io {
class IFileSystem;
} // namespace io

namespace scene {

// One mesh buffer of a level drawn with the stages of its level shader: every
// frame each brace group's modifier lines move texture coordinates, vertices
// and colours, and each group with textures is drawn as one pass. Unlike most
// nodes it joins its parent from the constructor.
class CBspShaderSceneNode : public ISceneNode
{
public:
    // Copies the shader record (which holds its block) and the buffer.
    CBspShaderSceneNode(ISceneNode* parent, ISceneManager* manager, s32 id, io::IFileSystem* fileSystem,
                        IMeshBuffer* buffer, const bspshader::SShader* shader);
    ~CBspShaderSceneNode() override;

    void OnRegisterSceneNode() override;
    void OnAnimate(u32 timeMs) override;
    void render(void* userData) override;
    const core::aabbox3df& getBoundingBox() const override { return Working->getBoundingBox(); }
    // The working material with the stage's current texture in layer 0.
    video::SMaterial& getMaterial(u32 i) override;
    u32 getMaterialCount() const override { return Stages.size(); }
    ESCENE_NODE_TYPE getType() const override { return ESNT_BSP_SHADER; }
    // The same geometry, shader and stages; without a parent.
    ISceneNode* clone() override;

    // The node's keys, then what it was built from: "Mesh" (the cached level
    // holding the buffer), "MeshIndex" and "MeshBuffer" (where the buffer
    // lies in it) and "Shader" (the shader's name); the level is empty for a
    // buffer no cached level holds.
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    // Builds the node again from the level's buffer and the level's shader of
    // that name, loading the level by name as mesh nodes do; then the node's
    // keys. A level, buffer or shader that cannot be had keeps what the node
    // shows.
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

    // Drawn in the transparent pass: "surfaceparm trans", or a first textured
    // stage that blends.
    bool isTransparent() const;

    const bspshader::SShader* getShader() const { return &Shader; }

private:
    // The textures of one brace group.
    struct SStage
    {
        core::array<video::ITexture*> Textures;
        u32 Current = 0;
        // Frames per second of an animated map; 0 when not animated.
        f32 Frequency = 0.0f;
        u8 Clamp = 0;
    };

    // Copies the buffer and the shader record, and keeps the buffer to name it.
    void build(IMeshBuffer* buffer, const bspshader::SShader* shader, io::IFileSystem* fileSystem);
    void cloneBuffer(IMeshBuffer* buffer);
    void loadTextures(io::IFileSystem* fileSystem);
    void animate(u32 group, core::matrix4& textureMatrix);
    // One modifier line; writes the line's texture transform into M.
    void applyModifier(const bspshader::SVariable& line, bspshader::SModifierFunction& function,
                       core::matrix4& M);
    void vertextransform_wave(f32 time, bspshader::SModifierFunction& function);
    void vertextransform_bulge(f32 time, bspshader::SModifierFunction& function);
    void vertextransform_autosprite(f32 time, bspshader::SModifierFunction& function);
    void vertextransform_rgbgen(f32 time, bspshader::SModifierFunction& function);
    void vertextransform_tcgen(f32 time, bspshader::SModifierFunction& function);

    u32 groupCount() const;
    const bspshader::SVarGroup& group(u32 index) const { return Shader.Block->Groups[index]; }
    // The shader's body, group 1; a shader without one has an empty body.
    const bspshader::SVarGroup& body() const;

    CMeshBuffer<video::S3DVertex>* Working;
    CMeshBuffer<video::S3DVertex2TCoords>* Source;
    // The buffer the node was built from, held so that a scene file can name it.
    // A node built from nothing yet keeps what a file named when its level,
    // buffer or shader could not be had, until it is built.
    IMeshBuffer* Origin = nullptr;
    bspshader::SShader Shader;
    core::array<SStage> Stages;
    f32 TimeSeconds = 0.0f;
};

} // namespace scene
} // namespace vuz
