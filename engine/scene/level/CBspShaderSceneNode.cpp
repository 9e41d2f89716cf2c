/*
 * Draws one level buffer stage by stage from two parallel vertex arrays: Source keeps the geometry
 * as it was read, and Working is what the modifier lines rewrite and the driver draws. build()
 * fills both arrays and loads the textures, with one Stages entry for each group of the shader
 * under the same index. OnAnimate just records the time; render() then animates a group and draws
 * it before going on to the next. Groups share Working, so what one writes there stays until a
 * later line overwrites it. Saving turns the origin buffer into a level name and two indices, and
 * loading resolves them and builds again.
 */
#include "scene/level/CBspShaderSceneNode.h"

#include "core/os.h"
#include "io/IAttributes.h"
#include "scene/ISceneManager.h"
#include "scene/NodeAttributeReader.h"
#include "scene/level/IBspLevelMesh.h"
#include "scene/meshes/IMeshCache.h"
#include "scene/cameras/ICameraSceneNode.h"
#include "scene/cameras/SViewFrustum.h"
#include "video/ITexture.h"
#include "video/IVideoDriver.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace vuz {
namespace scene {

namespace {

using bspshader::SModifierFunction;

// animate() compares the index of the match with EModifier and passes the count 5, so the order
// and the count must change together. "map" is in the list so that a "map $lightmap" line reaches
// applyModifier and selects the second coordinates.
const c8* ModifierNames[] = {"tcmod", "deformvertexes", "rgbgen", "tcgen", "map"};
enum EModifier : s32 { MOD_TCMOD = 0, MOD_DEFORMVERTEXES = 1 };

// The position here is the EFunction value, for example "$lightmap" at 11 is FUNC_DOLLAR_LIGHTMAP.
// A new name needs its enumerator at the same place and a larger count in applyModifier, which
// passes 15.
const c8* FunctionNames[] = {"scroll",   "scale",    "rotate",      "stretch",   "turb",
                             "wave",     "identity", "vertex",      "texture",   "lightmap",
                             "environment", "$lightmap", "bulge", "autosprite", "autosprite2"};
enum EFunction : s32 {
    FUNC_SCROLL = 0,
    FUNC_SCALE,
    FUNC_ROTATE,
    FUNC_STRETCH,
    FUNC_TURB,
    FUNC_WAVE,
    FUNC_IDENTITY,
    FUNC_VERTEX,
    FUNC_TEXTURE,
    FUNC_LIGHTMAP,
    FUNC_ENVIRONMENT,
    FUNC_DOLLAR_LIGHTMAP,
    FUNC_BULGE,
    FUNC_AUTOSPRITE,
    FUNC_AUTOSPRITE2
};

// These equal FUNC_TEXTURE, FUNC_LIGHTMAP and FUNC_ENVIRONMENT. applyModifier just records one in
// function.tcgen; the coordinates are written after the group's last line, so the last choice in a
// group wins.
const u32 TCGEN_TEXTURE = 8;
const u32 TCGEN_LIGHTMAP = 9;
const u32 TCGEN_ENVIRONMENT = 10;

// Degrees to radians as the rotation is specified.
const f32 RotateDegToRad = 0.017453292f;
// The smallest frequency of an animated map, in frames per second.
const f32 MinAnimationFrequency = 0.0001f;

// body() returns a reference, so the empty group has to outlive the call.
const bspshader::SVarGroup EmptyGroup;

// A level holds its geometry, its shader surfaces and an empty third mesh.
const s32 LEVEL_MESH_COUNT = 3;

// The whole record of any vertex type, with second coordinates where it has them.
video::S3DVertex2TCoords widen(const video::S3DVertex& v)
{
    // Vertices without second coordinates get (0, 0), which is what a lightmap stage then reads
    // for them.
    return video::S3DVertex2TCoords(v.Pos, v.Normal, v.Color, v.TCoords, core::vector2df(0.0f, 0.0f));
}
video::S3DVertex2TCoords widen(const video::S3DVertex2TCoords& v) { return v; }
video::S3DVertex2TCoords widen(const video::S3DVertexTangents& v)
{
    // The cast selects the plain vertex overload; without it this function would call itself
    // without end.
    return widen(static_cast<const video::S3DVertex&>(v));
}

// Copies into a buffer that already exists, so both nodes keep their own buffer objects and their
// destructors drop separate ones.
template <class Vertex>
void copyBuffer(CMeshBuffer<Vertex>& to, const CMeshBuffer<Vertex>& from)
{
    to.Material = from.Material;
    to.Vertices = from.Vertices;
    to.Indices = from.Indices;
    to.BoundingBox = from.BoundingBox;
}

const ICameraSceneNode* activeCamera(ISceneManager* manager)
{
    // A node may be made without a manager, as clone() does. Callers treat null as a reason to
    // leave the vertices as they are.
    return manager ? manager->getActiveCamera() : nullptr;
}

} // namespace

// The two buffers are created before build() runs, as it writes into them. A null buffer and
// shader are allowed and give an empty node with no stages, which clone() relies on.
CBspShaderSceneNode::CBspShaderSceneNode(ISceneNode* parent, ISceneManager* manager, s32 id,
                                         io::IFileSystem* fileSystem, IMeshBuffer* buffer,
                                         const bspshader::SShader* shader)
    : ISceneNode(parent, manager, id), Working(new CMeshBuffer<video::S3DVertex>()),
      Source(new CMeshBuffer<video::S3DVertex2TCoords>())
{
    Stages.set_granularity(1);
    build(buffer, shader, fileSystem);
    setAutomaticCulling(EAC_BOX);
}

CBspShaderSceneNode::~CBspShaderSceneNode()
{
    // Working and Source are created once and refilled in place, so this releases the reference
    // that came from new. Origin's reference was taken in build() or clone().
    Working->drop();
    Source->drop();
    if (Origin)
        Origin->drop();
}

// The order matters: loadTextures goes by the groups of Shader, and for "$lightmap" it reads the
// material that cloneBuffer put into Source. It can run again on a node in use, so everything from
// the earlier build is cleared first.
void CBspShaderSceneNode::build(IMeshBuffer* buffer, const bspshader::SShader* shader, io::IFileSystem* fileSystem)
{
    // A copy: the library's array moves its records when another script loads.
    Shader = shader ? *shader : bspshader::SShader();
    setName(Shader.name);
    // Grabbed before the old one is dropped: when both are the same buffer, dropping first could
    // free it.
    if (buffer)
        buffer->grab();
    if (Origin)
        Origin->drop();
    Origin = buffer;
    // Names kept from a load that failed no longer apply once the node is built.
    Kept.clear();
    Working->Vertices.clear();
    Working->Indices.clear();
    Source->Vertices.clear();
    Source->Indices.clear();
    // With a null buffer cloneBuffer sets no material, so the old one would otherwise remain.
    Working->Material = video::SMaterial();
    Source->Material = video::SMaterial();
    cloneBuffer(buffer);
    loadTextures(fileSystem);
}

ISceneNode* CBspShaderSceneNode::clone()
{
    // Made empty, so the constructor loads no textures; the fields are then filled from this node.
    // Working is copied as it stands, with the deformation of the last frame, and Stages brings
    // the texture pointers along.
    CBspShaderSceneNode* copy = new CBspShaderSceneNode(nullptr, nullptr, ID, nullptr, nullptr, nullptr);
    copy->cloneMembers(this);
    copy->Shader = Shader;
    copyBuffer(*copy->Working, *Working);
    copyBuffer(*copy->Source, *Source);
    // The copy's destructor drops Origin too, so it needs a reference of its own.
    if (Origin)
        Origin->grab();
    copy->Origin = Origin;
    copy->Stages = Stages;
    copy->TimeSeconds = TimeSeconds;
    return copy;
}

namespace {
// A buffer place a file named, kept as its text; -1 when none was.
s32 keptIndex(const io::CKeptNames& kept, const c8* attribute)
{
    const core::stringc* text = kept.find(attribute);
    // deserializeAttributes stores these with std::to_string, so a -1 comes back as -1. atoi gives
    // 0 for text that does not start with a number.
    return text ? std::atoi(text->c_str()) : -1;
}

// Where a level of the cache holds the buffer: the level's name, its mesh and
// the buffer's number there.
struct SBufferPlace
{
    core::stringc Level;
    // Both indices stay -1, with an empty Level, when the search finds nothing.
    s32 Mesh = -1;
    s32 Buffer = -1;
};

// Searches by address, not by content: a buffer with equal vertices does not match. The first
// level that holds the buffer gives the name.
SBufferPlace findInCachedLevels(ISceneManager* manager, const IMeshBuffer* buffer)
{
    SBufferPlace place;
    IMeshCache* cache = manager ? manager->getMeshCache() : nullptr;
    if (!cache || !buffer)
        return place;
    for (u32 i = 0; i < cache->getMeshCount(); ++i) {
        // Null for a cached mesh that is no level; the loop condition below then skips it.
        auto* level = dynamic_cast<IBspLevelMesh*>(cache->getMeshByIndex(i));
        for (s32 m = 0; level && m < LEVEL_MESH_COUNT; ++m) {
            const IMesh* mesh = level->getMesh(m);
            for (u32 b = 0; mesh && b < mesh->getMeshBufferCount(); ++b) {
                if (mesh->getMeshBuffer(b) != buffer)
                    continue;
                place.Level = cache->getMeshSourceName(i);
                place.Mesh = m;
                place.Buffer = static_cast<s32>(b);
                return place;
            }
        }
    }
    return place;
}
} // namespace

void CBspShaderSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    ISceneNode::serializeAttributes(out, options);
    if (!out)
        return;
    // A node that never got its buffer writes back the names it was given, so loading and saving a
    // scene while its level cannot be had does not lose them.
    if (!Origin && Kept.find("Mesh")) {
        out->addString("Mesh", Kept.find("Mesh")->c_str(), false);
        out->addInt("MeshIndex", keptIndex(Kept, "MeshIndex"), false);
        out->addInt("MeshBuffer", keptIndex(Kept, "MeshBuffer"), false);
        out->addString("Shader", Kept.valueOr("Shader", "").c_str(), false);
        return;
    }
    // Without an origin this gives an empty level name and -1 twice. Reading that back builds
    // nothing and logs no warning.
    const SBufferPlace place = findInCachedLevels(SceneManager, Origin);
    out->addString("Mesh", place.Level.c_str(), false);
    out->addInt("MeshIndex", place.Mesh, false);
    out->addInt("MeshBuffer", place.Buffer, false);
    out->addString("Shader", Shader.name.c_str(), false);
}

void CBspShaderSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    if (!in)
        return;
    const NodeAttributeReader read(in);
    core::stringc levelName, shaderName;
    // The range tests below refuse -1, so an index the reader leaves untouched selects no buffer.
    s32 meshIndex = -1, bufferIndex = -1;
    read.readString("Mesh", levelName);
    read.readInt("MeshIndex", meshIndex);
    read.readInt("MeshBuffer", bufferIndex);
    read.readString("Shader", shaderName);

    IAnimatedMesh* loaded = levelName.size() && SceneManager ? SceneManager->getMesh(levelName.c_str()) : nullptr;
    // A failure at one step passes on as null: another kind of mesh, a MeshIndex of 3, or a
    // MeshBuffer equal to the buffer count all end with a null buffer, and one test below covers
    // them.
    auto* level = dynamic_cast<IBspLevelMesh*>(loaded);
    const IMesh* mesh = level && meshIndex >= 0 && meshIndex < LEVEL_MESH_COUNT ? level->getMesh(meshIndex) : nullptr;
    IMeshBuffer* buffer = mesh && bufferIndex >= 0 && static_cast<u32>(bufferIndex) < mesh->getMeshBufferCount()
                              ? mesh->getMeshBuffer(static_cast<u32>(bufferIndex))
                              : nullptr;
    const bspshader::SShader* shader = level && shaderName.size() ? level->getShader(shaderName.c_str(), false) : nullptr;
    // An empty level name is no failure and leaves the geometry alone. When everything is found,
    // the node is rebuilt just for a different buffer or shader name, since a rebuild reloads
    // textures and resets the animated vertices.
    if (levelName.size() && (!buffer || !shader)) {
        os::Printer::log("Level shader node left as it was: its level, buffer or shader cannot be had",
                         levelName.c_str(), ELL_WARNING);
        // A node that has a buffer saves that buffer's own place, so it has no use for the names
        // that failed.
        if (!Origin) {
            Kept.keep("Mesh", levelName);
            Kept.keep("MeshIndex", std::to_string(meshIndex).c_str());
            Kept.keep("MeshBuffer", std::to_string(bufferIndex).c_str());
            Kept.keep("Shader", shaderName);
        }
    } else if (buffer && shader && (buffer != Origin || shader->name != Shader.name))
        build(buffer, shader, SceneManager->getFileSystem());

    // After the build, which puts the node at the centre of the geometry.
    ISceneNode::deserializeAttributes(in, options);
}

// group() follows Shader.Block without a test, so loops bounded by this count are what keep it
// from a null block.
u32 CBspShaderSceneNode::groupCount() const
{
    return Shader.Block ? Shader.Block->Groups.size() : 0;
}

const bspshader::SVarGroup& CBspShaderSceneNode::body() const
{
    return groupCount() > 1 ? group(1) : EmptyGroup;
}

// Fills Source and Working with the same number of vertices in the same order; the vertextransform
// methods index both with one counter.
void CBspShaderSceneNode::cloneBuffer(IMeshBuffer* buffer)
{
    if (buffer) {
        // Source's copy stays as the level had it, while getMaterial() replaces layer 0 of
        // Working's.
        Source->Material = buffer->getMaterial();
        Working->Material = buffer->getMaterial();
        if (buffer->getIndexType() == video::EIT_16BIT) {
            const u16* indices = buffer->getIndices();
            for (u32 i = 0; i < buffer->getIndexCount(); ++i) {
                Source->Indices.push_back(indices[i]);
                Working->Indices.push_back(indices[i]);
            }
        }
        const u32 count = buffer->getVertexCount();
        // The visitor passes a tag whose type is the buffer's real vertex record. The cast must
        // use that type, or the stride would be wrong from the second vertex on.
        visitVertexRecord(buffer->getVertexType(), [&](auto record) {
            using Vertex = typename decltype(record)::type;
            const Vertex* vertices = static_cast<const Vertex*>(buffer->getVertices());
            Source->Vertices.reallocate(count);
            Working->Vertices.reallocate(count);
            for (u32 i = 0; i < count; ++i) {
                const video::S3DVertex2TCoords whole = widen(vertices[i]);
                Source->Vertices.push_back(whole);
                // Working starts white; the level's own colours wait in Source until a "vertex"
                // modifier copies them over.
                Working->Vertices.push_back(video::S3DVertex(whole.Pos, whole.Normal,
                                                             video::SColor(0xFFFFFFFF), whole.TCoords));
            }
        });
    }

    // The node sits at the centre of the geometry, which is moved around it.
    Working->recalculateBoundingBox();
    // Taken before the vertices move. For example, X from 100 to 300 gives a centre of 200, and
    // the vertices then run from -100 to 100 around the node.
    const core::vector3df centre = Working->getBoundingBox().getCenter();
    setPosition(centre);
    for (u32 i = 0; i < Source->Vertices.size(); ++i) {
        Source->Vertices[i].Pos -= centre;
        Working->Vertices[i].Pos -= centre;
    }
    Source->recalculateBoundingBox();
    // This box is that of the geometry at rest; the deforming modifiers do not recompute it.
    Working->recalculateBoundingBox();
}

// The three texture loops set a priority: "map", then "animmap", then "clampmap". The later two
// skip a group that already has textures.
void CBspShaderSceneNode::loadTextures(io::IFileSystem* fileSystem)
{
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
    Stages.clear();
    // Groups without textures get an entry too, otherwise Stages[g] and group(g) would drift
    // apart.
    for (u32 g = 0; g < groupCount(); ++g)
        Stages.push_back(SStage());

    for (u32 g = 0; g < groupCount(); ++g) {
        const core::stringc& map = group(g).get("map");
        u32 pos = 0;
        // The lightmap is the second layer of the level's material, not a file. Even when that
        // layer is null the stage counts as textured and is drawn, which is why render() tests the
        // pointer.
        if (map == "$lightmap")
            Stages[g].Textures.push_back(Source->Material.getTexture(1));
        else if (!map.empty())
            bspshader::getTextures(Stages[g].Textures, map, pos, fileSystem, driver);
    }
    for (u32 g = 0; g < groupCount(); ++g) {
        const core::stringc& animation = group(g).get("animmap");
        if (!Stages[g].Textures.empty() || animation.empty())
            continue;
        u32 pos = 0;
        // The number comes before the names and the parser moves pos past it: "4 a b" gives a
        // frequency of 4 and then the textures a and b.
        const f32 frequency = bspshader::getAsFloat(animation, pos);
        // A frequency of 0 marks a stage that is not animated, so a map listed as animated is
        // raised to the minimum.
        Stages[g].Frequency = frequency < MinAnimationFrequency ? MinAnimationFrequency : frequency;
        bspshader::getTextures(Stages[g].Textures, animation, pos, fileSystem, driver);
    }
    for (u32 g = 0; g < groupCount(); ++g) {
        const core::stringc& clamped = group(g).get("clampmap");
        if (!Stages[g].Textures.empty() || clamped.empty())
            continue;
        u32 pos = 0;
        Stages[g].Clamp = 1;
        bspshader::getTextures(Stages[g].Textures, clamped, pos, fileSystem, driver);
    }
}

void CBspShaderSceneNode::OnAnimate(u32 timeMs)
{
    // No vertex moves here; the time is kept for render(), so a node that is not rendered does no
    // vertex work.
    TimeSeconds = static_cast<f32>(timeMs) * 0.001f;
    ISceneNode::OnAnimate(timeMs);
}

void CBspShaderSceneNode::OnRegisterSceneNode()
{
    if (!isVisible())
        return;
    // The pass is chosen anew at each registration, and render() asks the manager for it again to
    // decide on depth writes.
    if (SceneManager)
        SceneManager->registerNodeForRendering(this, nullptr, nullptr,
                                               isTransparent() ? RENDER_PASS_TRANSPARENT : RENDER_PASS_SOLID,
                                               nullptr, SCENE_NODE_OWN_LAYER);
    ISceneNode::OnRegisterSceneNode();
}

// The same material object is returned for each index, so a later call changes what an earlier
// reference shows. Layer 0 is null for an index out of range or a stage without textures. render()
// sets up a material of its own.
video::SMaterial& CBspShaderSceneNode::getMaterial(u32 i)
{
    video::SMaterial& material = Working->Material;
    material.setTexture(0, nullptr);
    if (i < Stages.size() && !Stages[i].Textures.empty())
        material.setTexture(0, Stages[i].Textures[Stages[i].Current]);
    return material;
}

bool CBspShaderSceneNode::isTransparent() const
{
    const core::array<bspshader::SVariable>& lines = body().Variables;
    for (u32 i = 0; i < lines.size(); ++i)
        if (lines[i].name == "surfaceparm" && lines[i].content == "trans")
            return true;

    // The first textured stage decides alone, as the loop returns there. An opaque first stage
    // keeps the node in the solid pass even when later stages blend over it.
    for (u32 g = 0; g < Stages.size(); ++g) {
        if (Stages[g].Textures.empty())
            continue;
        bspshader::SBlendFunc blend;
        bspshader::getBlendFunc(group(g).get("blendfunc"), blend);
        bspshader::getBlendFunc(group(g).get("alphafunc"), blend);
        return blend.isTransparent;
    }
    return false;
}

void CBspShaderSceneNode::render(void*)
{
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
    if (!driver)
        return;
    const E_SCENE_NODE_RENDER_PASS pass = SceneManager->getSceneNodeRenderPass();

    video::SMaterial material;
    material.setFlag(video::EMF_LIGHTING, false);
    material.setTexture(0, nullptr);
    material.setFlag(video::EMF_NORMALIZE_NORMALS, false);
    material.setFlag(video::EMF_BACK_FACE_CULLING, bspshader::isDisabled(body().get("cull")));

    driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);

    // Counts stages drawn, not group numbers: when group 2 is the first with textures, it still
    // finds 0 here and counts as the first stage.
    u32 drawn = 0;
    for (u32 g = 0; g < groupCount(); ++g) {
        core::matrix4 textureMatrix;
        // Runs before the texture test because a group without textures, such as the body, can
        // still deform the vertices that later groups draw. It also picks the stage's current
        // frame, so it must come before the texture is read. The matrix is new for each group, so
        // texture movement does not carry over.
        animate(g, textureMatrix);
        const SStage& stage = Stages[g];
        if (stage.Textures.empty())
            continue;
        const bspshader::SVarGroup& stageGroup = group(g);
        video::ITexture* texture = stage.Textures[stage.Current];
        material.setTexture(0, texture);
        material.setZBufferFunc(static_cast<u32>(bspshader::getDepthFunction(stageGroup.get("depthfunc"))));
        // Only the first stage of the solid pass writes depth unless a stage asks.
        material.setFlag(video::EMF_ZWRITE_ENABLE, stageGroup.getIndex("depthwrite") >= 0
                                                       || (drawn == 0 && pass != RENDER_PASS_TRANSPARENT));
        bspshader::SBlendFunc blend;
        // isTransparent() reads the same two keys in the same order into one record; keep both
        // places alike, so that the pass fits the material.
        bspshader::getBlendFunc(stageGroup.get("blendfunc"), blend);
        bspshader::getBlendFunc(stageGroup.get("alphafunc"), blend);
        material.setMaterialType(static_cast<video::E_MATERIAL_TYPE>(blend.type));
        material.setParam1(blend.param0);
        material.setTextureMatrix(0, textureMatrix);
        if (texture) {
            // Wrapping is set on the texture itself, which other stages may share, so it is set
            // again before each draw.
            texture->setWrapU(stage.Clamp);
            texture->setWrapV(stage.Clamp);
        }
        driver->setMaterial(material);
        driver->drawMeshBuffer(Working);
        ++drawn;
    }

    // The box is in the node's own space and relies on the world transform set above.
    if (DebugDataVisible & 1) {
        video::SMaterial debug;
        debug.setFlag(video::EMF_LIGHTING, false);
        driver->setMaterial(debug);
        driver->draw3DBox(Working->getBoundingBox(), video::SColor(0, 255, 255, 255));
    }
}

// Picks the frame, applies the group's modifier lines in file order, then writes the coordinates.
// Deformations and colours go straight into Working, while "tcmod" lines collect in textureMatrix.
void CBspShaderSceneNode::animate(u32 g, core::matrix4& textureMatrix)
{
    SStage& stage = Stages[g];
    if (stage.Frequency != 0.0f && !stage.Textures.empty()) {
        // With 3 textures at 4 frames per second, 2.6 seconds give floor(10.4) = 10, and 10 mod 3
        // shows texture 1. The remainder is taken before the conversion to u32, so a long running
        // time cannot overflow it.
        const f64 frame = std::floor(static_cast<f64>(stage.Frequency) * TimeSeconds);
        // A frequency read as infinite shows the first frame.
        stage.Current = std::isfinite(frame) ? static_cast<u32>(std::fmod(frame, stage.Textures.size())) : 0;
    }

    core::matrix4 M;
    // One record serves all lines of the group, so a tcgen choice made by one line is still there
    // after the loop.
    SModifierFunction function;
    const core::array<bspshader::SVariable>& lines = group(g).Variables;
    for (u32 i = 0; i < lines.size(); ++i) {
        u32 pos = 0;
        function.masterfunc0 = bspshader::isEqual(lines[i].name, pos, ModifierNames, 5);
        if (function.masterfunc0 < 0) {
            function.masterfunc0 = -2;
            continue;
        }
        // Each "tcmod" line starts from identity and is multiplied in on its own; otherwise the
        // cells of one line would mix with those of the line before.
        if (function.masterfunc0 == MOD_TCMOD)
            M.makeIdentity();
        applyModifier(lines[i], function, M);
        if (function.masterfunc0 == MOD_TCMOD && !M.getDefinitelyIdentityMatrix())
            textureMatrix *= M;
    }
    vertextransform_tcgen(TimeSeconds, function);
}

void CBspShaderSceneNode::applyModifier(const bspshader::SVariable& line, SModifierFunction& function,
                                        core::matrix4& M)
{
    const core::stringc& text = line.content;
    u32 pos = 0;
    // The effect follows from this word alone, whatever the modifier name was, except for "wave".
    // pos then stands behind the word, where the arguments begin.
    function.masterfunc1 = bspshader::isEqual(text, pos, FunctionNames, 15);
    const f32 t = TimeSeconds;
    // M stays flagged identity only while every value written is neutral.
    const bool wasIdentity = M.getDefinitelyIdentityMatrix();
    switch (function.masterfunc1) {
    case FUNC_SCROLL: {
        const f32 a = bspshader::getAsFloat(text, pos);
        const f32 b = bspshader::getAsFloat(text, pos);
        // Cells 8 and 9 shift the texture coordinates. A speed of 0.5 at 3 seconds gives a shift
        // of 1.5.
        M[8] = a * t;
        M[9] = b * t;
        M.setDefinitelyIdentityMatrix(wasIdentity && a * t == 0.0f && b * t == 0.0f);
        break;
    }
    case FUNC_SCALE: {
        const f32 a = bspshader::getAsFloat(text, pos);
        const f32 b = bspshader::getAsFloat(text, pos);
        M[0] = a;
        M[5] = b;
        M.setDefinitelyIdentityMatrix(wasIdentity && a == 1.0f && b == 1.0f);
        break;
    }
    case FUNC_ROTATE: {
        const f32 r = bspshader::getAsFloat(text, pos) * RotateDegToRad * t;
        const f32 s = std::sin(r);
        const f32 c = std::cos(r);
        M[0] = c;
        M[1] = s;
        M[4] = -s;
        M[5] = c;
        // The shift keeps the middle of the texture in place. At 90 degrees s is 1 and c is 0, so
        // the shifts are 1 and 0, and the point (0.5, 0.5) maps to (0 - 0.5 + 1, 0.5 + 0 + 0),
        // which is itself.
        M[8] = 0.5f + (s - c) * 0.5f;
        M[9] = 0.5f - (c + s) * 0.5f;
        M.setDefinitelyIdentityMatrix(wasIdentity && r == 0.0f);
        break;
    }
    case FUNC_STRETCH: {
        // The record may still hold the func of an earlier line, so it goes back to 0 before this
        // line is read.
        function.func = 0;
        bspshader::getModifierFunc(function, text, pos);
        // The inverse is used because it scales coordinates, not the picture: a wave value of 2
        // gives s = 0.5 and a shift of 0.25, so coordinates 0 to 1 become 0.25 to 0.75 and the
        // picture looks twice as large.
        const f32 s = 1.0f / function.evaluate(t);
        M[0] = M[5] = s;
        M[8] = M[9] = 0.5f - 0.5f * s;
        M.setDefinitelyIdentityMatrix(wasIdentity && s == 1.0f);
        break;
    }
    case FUNC_TURB:
        function.func = 0;
        bspshader::getModifierFunc(function, text, pos);
        break;
    case FUNC_WAVE:
        function.func = 0;
        // A deforming wave has one more number in front, the spread over the surface. It must be
        // read first, or the arguments after it would be taken one place off.
        if (function.masterfunc0 == MOD_DEFORMVERTEXES) {
            function.wave = bspshader::getAsFloat(text, pos);
            bspshader::getModifierFunc(function, text, pos);
            vertextransform_wave(t, function);
        } else {
            bspshader::getModifierFunc(function, text, pos);
            vertextransform_rgbgen(t, function);
        }
        break;
    case FUNC_IDENTITY:
    case FUNC_VERTEX:
        vertextransform_rgbgen(t, function);
        break;
    case FUNC_TEXTURE:
        function.tcgen = TCGEN_TEXTURE;
        break;
    case FUNC_LIGHTMAP:
    case FUNC_DOLLAR_LIGHTMAP:
        function.tcgen = TCGEN_LIGHTMAP;
        break;
    case FUNC_ENVIRONMENT:
        function.tcgen = TCGEN_ENVIRONMENT;
        break;
    case FUNC_BULGE:
        function.base = bspshader::getAsFloat(text, pos);
        function.amp = bspshader::getAsFloat(text, pos);
        function.freq = bspshader::getAsFloat(text, pos);
        vertextransform_bulge(t, function);
        break;
    case FUNC_AUTOSPRITE:
    case FUNC_AUTOSPRITE2:
        vertextransform_autosprite(t, function);
        break;
    default:
        break;
    }
}

void CBspShaderSceneNode::vertextransform_wave(f32 time, SModifierFunction& function)
{
    // The spread is given as a divisor and inverted in place, so function.wave must be read afresh
    // before each call. With 100, a vertex at (50, 0, 25) gets a phase offset of 0.75.
    function.wave = 1.0f / function.wave;
    // A copy takes the phase of each vertex, so the offsets do not add up in the caller's record.
    SModifierFunction atVertex = function;
    for (u32 i = 0; i < Source->Vertices.size(); ++i) {
        const video::S3DVertex2TCoords& src = Source->Vertices[i];
        atVertex.phase = function.phase + (src.Pos.X + src.Pos.Y + src.Pos.Z) * function.wave;
        // Starts from Source, so movement does not build up from frame to frame; a second
        // deforming line replaces the first instead of adding to it.
        Working->Vertices[i].Pos = src.Pos + src.Normal * atVertex.evaluate(time);
    }
}

void CBspShaderSceneNode::vertextransform_bulge(f32 time, SModifierFunction& function)
{
    function.func = 0;
    // The phase runs along the first texture coordinate: with a base of 4, going from X = 0 to X =
    // 1 shifts it by 0.25.
    function.wave = 1.0f / function.base;
    const f32 k = 0.1f * function.freq * time;
    SModifierFunction atVertex = function;
    for (u32 i = 0; i < Source->Vertices.size(); ++i) {
        const video::S3DVertex2TCoords& src = Source->Vertices[i];
        atVertex.phase = function.phase + src.TCoords.X * function.wave;
        Working->Vertices[i].Pos = src.Pos + src.Normal * atVertex.evaluate(k);
    }
}

void CBspShaderSceneNode::vertextransform_autosprite(f32, SModifierFunction&)
{
    const ICameraSceneNode* camera = activeCamera(SceneManager);
    if (!camera || !camera->getViewFrustum())
        return;
    const core::matrix4& V = camera->getViewFrustum()->Matrices[video::ETS_VIEW];
    // The view matrix holds the camera's forward axis in cells 2, 6 and 10; negated, it points
    // back at the viewer.
    const core::vector3df normal(-V[2], -V[6], -V[10]);
    // An incomplete last quad is left alone.
    for (u32 first = 0; first + 4 <= Source->Vertices.size(); first += 4) {
        // The quad is measured in Source, so its size does not change as the camera turns.
        core::aabbox3df box(Source->Vertices[first].Pos);
        for (u32 k = 1; k < 4; ++k)
            box.addInternalPoint(Source->Vertices[first + k].Pos);
        const core::vector3df c = box.getCenter();
        const f32 a = (box.MaxEdge.Z - box.MinEdge.Z) * 0.5f;
        // Negative on purpose of the corner order below: a Y range of 0 to 64 gives -32, so U
        // points down the screen. The width comes from the Z extent alone.
        const f32 b = (box.MinEdge.Y - box.MaxEdge.Y) * 0.5f;
        const core::vector3df R = core::vector3df(V[0], V[4], V[8]) * a;
        const core::vector3df U = core::vector3df(V[1], V[5], V[9]) * b;
        // The first two corners are diagonal opposites. The index buffer is not touched, so this
        // order decides how the triangles join them.
        const core::vector3df corners[4] = {c + R + U, c - R - U, c + R - U, c - R + U};
        for (u32 k = 0; k < 4; ++k) {
            Working->Vertices[first + k].Pos = corners[k];
            Working->Vertices[first + k].Normal = normal;
        }
    }
}

void CBspShaderSceneNode::vertextransform_rgbgen(f32 time, SModifierFunction& function)
{
    video::SColor colour;
    switch (function.masterfunc1) {
    case FUNC_IDENTITY:
        colour = video::SColor(0xFFFFFFFF);
        break;
    case FUNC_VERTEX:
        // Colours differ from vertex to vertex here, so this case returns before the single-colour
        // loop at the end.
        for (u32 i = 0; i < Source->Vertices.size(); ++i)
            Working->Vertices[i].Color = Source->Vertices[i].Color;
        return;
    case FUNC_WAVE: {
        // A value of 0.5 gives floor(127.5) = 127, used for alpha as well as for the three
        // colours.
        const f32 value = std::floor(function.evaluate(time) * 255.0f);
        // NaN and infinities clamp too, without an undefined conversion.
        const u32 byte = value >= 255.0f ? 255u : (value > 0.0f ? static_cast<u32>(value) : 0u);
        colour = video::SColor(byte, byte, byte, byte);
        break;
    }
    default:
        return;
    }
    for (u32 i = 0; i < Working->Vertices.size(); ++i)
        Working->Vertices[i].Color = colour;
}

void CBspShaderSceneNode::vertextransform_tcgen(f32, SModifierFunction& function)
{
    switch (function.tcgen) {
    case TCGEN_TEXTURE:
        for (u32 i = 0; i < Source->Vertices.size(); ++i)
            Working->Vertices[i].TCoords = Source->Vertices[i].TCoords;
        break;
    case TCGEN_LIGHTMAP:
        for (u32 i = 0; i < Source->Vertices.size(); ++i)
            Working->Vertices[i].TCoords = Source->Vertices[i].TCoords2;
        break;
    case TCGEN_ENVIRONMENT: {
        const ICameraSceneNode* camera = activeCamera(SceneManager);
        if (!camera || !camera->getViewFrustum())
            break;
        const SViewFrustum* frustum = camera->getViewFrustum();
        const core::matrix4& view = frustum->Matrices[video::ETS_VIEW];
        const core::matrix4& inverse = frustum->Matrices[SViewFrustum::ETS_VIEW_INVERSE];
        core::vector3df right(1.0f, 0.0f, 0.0f);
        core::vector3df up(0.0f, 1.0f, 0.0f);
        inverse.transformVect(right);
        inverse.transformVect(up);
        right.normalize();
        up.normalize();
        for (u32 i = 0; i < Source->Vertices.size(); ++i) {
            core::vector3df n;
            view.transformVect(n, Source->Vertices[i].Pos);
            n.normalize();
            // Both vectors have unit length, so the product lies in -1 to 1 and maps to 0 to 1,
            // with 0 giving 0.5. Y is turned over as well: a direction straight along up gives 0.
            Working->Vertices[i].TCoords.X = (n.dotProduct(right) + 1.0f) * 0.5f;
            Working->Vertices[i].TCoords.Y = 1.0f - (n.dotProduct(up) + 1.0f) * 0.5f;
        }
        break;
    }
    // Working then keeps the coordinates that an earlier group or frame left in it.
    default:
        break;
    }
}

} // namespace scene
} // namespace vuz
