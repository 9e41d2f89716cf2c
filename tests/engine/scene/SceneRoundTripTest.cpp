/*
 * Checks that a scene keeps what its nodes show when it is saved, loaded and cloned. Two fixtures
 * build a stage of many node kinds, one in memory with the null driver, the other from files on a
 * real device. TreeDescription turns a tree into one line of text per node, and expectSameTrees()
 * compares the original's lines with those of the loaded and the cloned tree. Text is compared
 * because pointers mean nothing across managers and devices. The time is set to 0 before building
 * and loading, so that animators start from the same instant.
 */
#include "DrivenClock.h"
#include "TempDir.h"
#include "engine/device/DeviceTestSupport.h"
#include "engine/io/AttributeTestSupport.h"
#include "engine/scene/LowerCaseFolder.h"
#include "engine/scene/SceneFileValues.h"
#include "engine/scene/level/BspLevelFixture.h"
#include "engine/scene/level/BspScripts.h"
#include "engine/video/QuadMeshBuffer.h"
#include "engine/video/TestTexture.h"

#include "core/os.h"
#include "device/VuzDevice.h"
#include "gui/BuiltInFont.h"
#include "gui/IGUIEnvironment.h"
#include "io/CAttributes.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "scene/CSceneManager.h"
#include "scene/ISceneNodeAnimator.h"
#include "scene/ISceneNodeAnimatorFactory.h"
#include "scene/ISceneNodeFactory.h"
#include "scene/cameras/ICameraSceneNode.h"
#include "scene/level/CBspShaderSceneNode.h"
#include "scene/level/IBspLevelMesh.h"
#include "scene/collision/ISceneNodeAnimatorCollisionResponse.h"
#include "scene/meshes/IMeshCache.h"
#include "scene/meshes/SAnimatedMesh.h"
#include "scene/meshes/SMesh.h"
#include "scene/nodes/CBillboardTextSceneNode.h"
#include "scene/nodes/CCubeSceneNode.h"
#include "scene/nodes/CTextSceneNode.h"
#include "scene/nodes/CWaterSurfaceSceneNode.h"
#include "scene/nodes/IAnimatedMeshSceneNode.h"
#include "scene/nodes/IMeshSceneNode.h"
#include "scene/nodes/IVolumeLightSceneNode.h"
#include "scene/particles/IParticleSystemSceneNode.h"
#include "scene/terrain/ITerrainSceneNode.h"
#include "video/CNullDriver.h"
#include "video/ITexture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace vuz;
using namespace vuz::scene;

namespace {

const core::vector3df ZERO(0.0f, 0.0f, 0.0f);
const core::vector3df ONE(1.0f, 1.0f, 1.0f);
const c8* const MESH_NAME = "roundtrip.mesh";
// Also the modulus by which personalise() deals out the textures. The sky box in makeOwn() uses
// indices 0 to 2, so fewer than three will not do.
const int TEXTURE_COUNT = 3;

// Formats up to four numbers. All four are passed whatever the format uses, which printf allows,
// but each conversion in it must be a floating-point one. Longer results are cut at 159
// characters.
std::string text(const c8* format, f64 a, f64 b = 0.0, f64 c = 0.0, f64 d = 0.0)
{
    char buffer[160];
    std::snprintf(buffer, sizeof(buffer), format, a, b, c, d);
    return buffer;
}

std::string vec(const core::vector3df& v)
{
    // Three decimals hide tiny differences from writing a number as text and reading it back:
    // 0.12341 and 0.12344 both give 0.123.
    return text("(%.3f %.3f %.3f)", v.X, v.Y, v.Z);
}

// The code holds four characters, the first in the lowest byte: 0x64636261 gives abcd.
std::string typeCode(u32 code)
{
    return std::string(1, static_cast<char>(code & 0xff)) + static_cast<char>((code >> 8) & 0xff)
           + static_cast<char>((code >> 16) & 0xff) + static_cast<char>(code >> 24);
}

// Every attribute of a list as "name:type=value;".
std::string listed(io::IAttributes* list)
{
    std::string out;
    // Entries keep the list's own order, so the same attributes in another order count as a
    // difference.
    for (u32 i = 0; i < list->getAttributeCount(); ++i) {
        const s32 index = static_cast<s32>(i);
        out += std::string(list->getAttributeName(index)) + ":" + core::stringc(list->getAttributeTypeString(index)).c_str()
               + "="
               + list->getAttributeAsString(index).c_str() + ";";
    }
    return out;
}

// The object writes itself into a list that lives just for this call; only the text is handed
// back.
std::string attributesOf(const io::IAttributeExchangingObject* object)
{
    io::CAttributes* list = new io::CAttributes(nullptr);
    object->serializeAttributes(list, nullptr);
    const std::string out = listed(list);
    list->drop();
    return out;
}

// The particles an emitter makes in one second from a known random sequence.
std::string emissionOf(IParticleEmitter* emitter)
{
    // A text instead of a crash, so that an emitter lost on the way shows up as a difference
    // between two lines.
    if (!emitter)
        return "no emitter";
    // Two emitters can be compared only if both draw the same random numbers. Without the reset,
    // the second would go on in the sequence where the first stopped.
    os::Randomizer::reset();
    SParticle* made = nullptr;
    const s32 count = emitter->emitt(5000, 1000, made);
    std::string out = "type " + std::to_string(emitter->getType()) + ", " + std::to_string(count) + " made:";
    // The pointer is tested as well as the count, since it stays null when the emitter hands back
    // no array.
    for (s32 i = 0; made && i < count; ++i) {
        const SParticle& p = made[i];
        out += vec(p.position) + vec(p.velocity) + std::to_string(p.endTime) + "/"
               + std::to_string(p.color.color) + ";";
    }
    return out;
}

// Trees as one line per node, depth first, each led by its path of names: a
// node as everything a user can see of it (type, attributes, materials, box,
// animators and how they move a node, a particle node's emission).
class TreeDescription
{
public:
    // The GUI, when there is one, names the text nodes' fonts.
    explicit TreeDescription(video::IVideoDriver* driver, gui::IGUIEnvironment* gui = nullptr)
        : Driver(driver), GUI(gui)
    {
    }
    // Releases the probe nodes that motionOf() kept for as long as the described animators might
    // still refer to them.
    ~TreeDescription()
    {
        for (ISceneNode* probe : Probes)
            probe->drop();
    }

    // The path starts empty, so the line of a top node named stage begins with /stage wherever the
    // node hangs. That lets a copy beside the original, or a loaded tree, give the same lines.
    std::vector<std::string> of(ISceneNode* top)
    {
        std::vector<std::string> lines;
        describeTree(top, "", lines);
        return lines;
    }

private:
    void describeTree(ISceneNode* node, const std::string& path, std::vector<std::string>& lines)
    {
        // A child's line carries the names above it, as in /stage/water/water-child, which is how
        // a failure message can say where in the tree it happened.
        const std::string here = path + "/" + node->getName();
        // The number of children stands in the parent's line, so a lost child is reported at its
        // parent and not just by a shorter list.
        lines.push_back(here + " " + std::to_string(node->getChildren().size()) + " children: " + describeNode(node));
        for (ISceneNode* child : node->getChildren())
            describeTree(child, here, lines);
    }

    // Joins the parts in a fixed order, marking them off with braces and semicolons. Those marks
    // are where fields() cuts the line again, so a part written without them would be compared as
    // one long piece.
    std::string describeNode(ISceneNode* node)
    {
        std::string out = typeCode(node->getType()) + " " + attributesOf(node);
        for (u32 i = 0; i < node->getMaterialCount(); ++i) {
            io::IAttributes* material = Driver->createAttributesFromMaterial(node->getMaterial(i));
            out += " material" + std::to_string(i) + "{" + listed(material) + "}";
            // The driver made this list for the caller, so it is released once its text is taken.
            material->drop();
        }
        // A camera's box is its view of the last frame, not a setting.
        if (!dynamic_cast<ICameraSceneNode*>(node)) {
            const core::aabbox3df& box = node->getBoundingBox();
            out += " box" + vec(box.MinEdge) + vec(box.MaxEdge);
        }
        for (ISceneNodeAnimator* animator : node->getAnimators()) {
            // The attributes are read before motionOf() runs the animator, because running it may
            // change the state it would write out.
            out += " animator" + std::to_string(animator->getType()) + "{" + attributesOf(animator) + "}";
            // Input-driven animators do not move by time alone.
            if (!animator->isEventReceiverEnabled())
                out += "{" + motionOf(animator) + "}";
        }
        if (auto* particles = dynamic_cast<IParticleSystemSceneNode*>(node))
            out += " emission{" + emissionOf(particles->getEmitter()) + "}";
        return out + shownBy(node);
    }

    // What the kinds that hold a lens, a font, a moving copy of a mesh or a
    // level's shader show beyond their keys.
    std::string shownBy(ISceneNode* node)
    {
        std::string out;
        if (auto* camera = dynamic_cast<ICameraSceneNode*>(node)) {
            out += camera->isOrthogonal() ? " orthogonal[" : " perspective[";
            for (int i = 0; i < 16; ++i)
                out += text("%.4f ", camera->getProjectionMatrix()[i]);
            // The name stands for the target, since each tree may have a node of its own in that
            // place.
            const ISceneNode* target = camera->getTargetNode();
            out += std::string("] target ") + (target ? target->getName() : "none");
        }
        if (auto* flat = dynamic_cast<CTextSceneNode*>(node))
            out += " font " + fontName(flat->getFont());
        if (auto* board = dynamic_cast<CBillboardTextSceneNode*>(node)) {
            out += " font " + fontName(board->getFont()) + " glyphs{";
            // A board without a mesh gives an empty glyph list, which then differs from one that
            // has its letters.
            for (u32 b = 0; board->getMesh() && b < board->getMesh()->getMeshBufferCount(); ++b)
                out += verticesOf(board->getMesh()->getMeshBuffer(b)) + ";";
            out += "}";
        }
        if (auto* water = dynamic_cast<CWaterSurfaceSceneNode*>(node)) {
            IMesh* source = water->getSourceMesh();
            out += " source{";
            for (u32 b = 0; source && b < source->getMeshBufferCount(); ++b)
                out += verticesOf(source->getMeshBuffer(b)) + ";";
            // The surface is meant to move a copy and leave its source as it was. One mesh in both
            // roles reads as no copy, and so does a missing source.
            out += source && source != water->getMesh() ? "} moved copy" : "} no copy";
        }
        if (auto* shaded = dynamic_cast<CBspShaderSceneNode*>(node))
            out += " shader " + std::string(shaded->getShader()->name.c_str()) + " transparent "
                   + std::to_string(shaded->isTransparent());
        return out;
    }

    // Gives none for no font, unnamed when there is no GUI to ask or it knows no name, and
    // otherwise the name. Names can be compared between devices, each of which has font objects of
    // its own.
    std::string fontName(gui::IGUIFont* font)
    {
        if (!font)
            return "none";
        const c8* name = GUI ? GUI->getFontName(font) : nullptr;
        return name ? name : "unnamed";
    }

    // Positions and texture coordinates in buffer order. Normals, colours and indices are not part
    // of the text, so a change in those alone goes unnoticed here.
    static std::string verticesOf(const IMeshBuffer* buffer)
    {
        std::string out = std::to_string(buffer->getVertexCount()) + " vertices";
        for (u32 i = 0; i < buffer->getVertexCount(); ++i)
            out += " " + vec(*buffer->getPosition(i))
                   + text("(%.4f %.4f)", buffer->getTCoords(i)->X, buffer->getTCoords(i)->Y);
        return out;
    }

    // Where an animator puts a node of its own over a few moments: position,
    // rotation, first texture, and whether it asked for the node's deletion.
    // The node stays alive: an animator may keep it as its own.
    std::string motionOf(ISceneNodeAnimator* animator)
    {
        // A new cube at the origin for each animator, so that the text depends on the animator and
        // not on where its own node stands.
        CCubeSceneNode* probe = new CCubeSceneNode(1.0f, -1, ZERO, ZERO, ONE);
        Probes.push_back(probe);
        std::string out;
        // The moments rise, as an animator may carry state from one call to the next. 1001 and
        // 2500 lie on either side of the 2000 given to the straight flight, so the text shows it
        // both under way and after its end.
        for (u32 t : {0u, 150u, 420u, 1001u, 2500u, 6000u}) {
            // Taken before the call: a queue that will delete the node has to hold a reference to
            // it, so a higher count afterwards is written as queued.
            const s32 references = probe->getReferenceCount();
            animator->animateNode(probe, t);
            const core::quaternion& r = probe->getRotation();
            video::ITexture* texture = probe->getMaterial(0).getTexture(0);
            out += std::to_string(t) + ":" + vec(probe->getPosition())
                   + text("[%.3f %.3f %.3f %.3f]", r.X, r.Y, r.Z, r.W) + (texture ? texture->getName().c_str() : "-")
                   + (probe->getReferenceCount() > references ? " queued" : "") + ";";
        }
        return out;
    }

    // Driver and GUI are borrowed without taking a reference, so a description must not be used
    // after its device has closed.
    video::IVideoDriver* Driver;
    gui::IGUIEnvironment* GUI;
    std::vector<ISceneNode*> Probes;
};

// Cuts a line after each semicolon or brace and keeps the mark with the piece before it. The text
// a=1;b{ gives a=1; then b{ and then an empty last piece.
std::vector<std::string> fields(const std::string& line)
{
    std::vector<std::string> out(1);
    for (char c : line) {
        out.back() += c;
        if (c == ';' || c == '{' || c == '}')
            out.emplace_back();
    }
    return out;
}

// Names the node and the first fields where the two descriptions part.
void expectSameNode(const std::string& expected, const std::string& actual)
{
    if (expected == actual)
        return;
    const std::vector<std::string> want = fields(expected), got = fields(actual);
    // Stops at the first piece that differs, or at the end of the shorter line when one is the
    // beginning of the other.
    size_t i = 0;
    while (i < want.size() && i < got.size() && want[i] == got[i])
        ++i;
    std::string wantNext, gotNext;
    // Four pieces from there on are enough to see the value and its surroundings; positions past
    // the end of a line add nothing.
    for (size_t k = i; k < i + 4; ++k) {
        wantNext += k < want.size() ? want[k] : "";
        gotNext += k < got.size() ? got[k] : "";
    }
    // The path runs up to the first space of a line, so it alone is printed as the node's name.
    ADD_FAILURE() << expected.substr(0, expected.find(' ')) << " differs at field " << i << "\n  expected: "
                  << wantNext << "\n  actual:   " << gotNext;
}

// Lines are paired by position. A different number of lines is reported without stopping, and
// after a missing or an extra node the ones that follow are paired with the wrong partners, so the
// first failure tells the most.
void expectSameTrees(const std::vector<std::string>& expected, const std::vector<std::string>& actual)
{
    EXPECT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size() && i < actual.size(); ++i)
        expectSameNode(expected[i], actual[i]);
}

// Builds a scene holding every node, animator, emitter and affector kind the
// engine's factories make, with values other than the factories' own.
class SceneRoundTrip : public testing::Test
{
protected:
    SceneRoundTrip()
        : Clock(0), Files(io::createFileSystem()),
          Driver(static_cast<video::CNullDriver*>(video::createNullDriver(Files, core::dimension2d<s32>(320, 480)))),
          Manager(new CSceneManager(Driver, Files, nullptr))
    {
        // Built, saved and loaded at one instant: animators made now and
        // animators read now start together.
        os::Timer::setTime(0);
        for (int i = 0; i < TEXTURE_COUNT; ++i) {
            video::ITexture* texture = new test::TestTexture(("roundtrip" + std::to_string(i) + ".png").c_str());
            Driver->addTexture(texture);
            // Textures holds borrowed pointers: after the drop below, the driver's reference keeps
            // each texture alive.
            Textures.push_back(texture);
            texture->drop();
        }
        SMesh* mesh = new SMesh();
        // Two quads, at depth 0 and depth 1. With two buffers, the bounding box reaches from 0 to
        // 1 in Z, so a lost buffer would show in a node's box too.
        for (int i = 0; i < 2; ++i) {
            std::vector<video::S3DVertex> quad = test::clipSpaceQuad();
            for (video::S3DVertex& v : quad)
                v.Pos.Z = static_cast<f32>(i);
            test::QuadMeshBuffer* buffer = new test::QuadMeshBuffer(quad);
            buffer->recalculateBoundingBox();
            mesh->addMeshBuffer(buffer);
            buffer->drop();
        }
        mesh->recalculateBoundingBox();
        Mesh = new SAnimatedMesh(mesh);
        mesh->drop();
        // This mesh comes from no file on disk. Under a name in the cache it can be found again by
        // a manager that shares the cache.
        Manager->getMeshCache()->addMesh(MESH_NAME, Mesh);
    }
    // Undoes the constructor from the end: the fixture's own reference to the mesh, then the
    // manager, then the driver and the file system it was built on.
    ~SceneRoundTrip() override
    {
        Mesh->drop();
        Manager->drop();
        Driver->drop();
        Files->drop();
        os::Timer::setTime(0);
    }

    std::string save(ISceneManager* manager)
    {
        attrtest::MemoryWriteFile* file = new attrtest::MemoryWriteFile;
        EXPECT_TRUE(manager->saveScene(file));
        // Copied before the drop, because the bytes belong to the file object.
        const std::string bytes = file->Bytes;
        file->drop();
        return bytes;
    }

    // A saved file's characters, all of them ASCII here, one byte each.
    static std::string readable(const std::string& bytes)
    {
        std::string out;
        // Takes the first byte of each group of four and skips the first group. Twelve bytes
        // therefore give two characters, from offsets 4 and 8, and an incomplete group at the end
        // is left out.
        for (size_t i = 4; i + 3 < bytes.size(); i += 4)
            out += bytes[i];
        return out;
    }

    void load(ISceneManager* manager, const std::string& bytes)
    {
        // The file works on the string's own memory, so bytes must stay alive until the drop, and
        // the last argument tells the file not to free it. The cast is there because the function
        // takes a pointer to non-const.
        io::IReadFile* file = io::createMemoryReadFile(const_cast<char*>(bytes.data()), static_cast<s32>(bytes.size()),
                                                       "roundtrip.xml", false);
        EXPECT_TRUE(manager->loadScene(file));
        file->drop();
    }

    // Name, id, place, turn, size and debug bits of the node's own, and a
    // texture and flags in each material.
    void personalise(ISceneNode* node, const std::string& name)
    {
        // The count rises with each call, so nodes differ in id and place and a mix-up shows. The
        // second node gets id 102 and position (2, 4, -1).
        const f32 k = static_cast<f32>(++NodeCount);
        node->setName(name.c_str());
        node->setID(100 + NodeCount);
        node->setPosition(core::vector3df(k, 2.0f * k, -0.5f * k));
        node->setRotation(core::quaternion(0.125f * k, 0.25f, -0.5f));
        node->setScale(core::vector3df(1.5f, 2.0f, 0.5f));
        node->setDebugDataVisible(2);
        for (u32 i = 0; i < node->getMaterialCount(); ++i) {
            video::SMaterial& material = node->getMaterial(i);
            // Neighbouring materials get different textures: for the second node, material 0 takes
            // texture 2 and material 1 takes texture 0.
            material.setTexture(0, Textures[(NodeCount + i) % TEXTURE_COUNT]);
            material.setFlag(video::EMF_FOG_ENABLE, true);
            material.setShininess(3.0f + static_cast<f32>(i));
        }
    }

    // Kinds whose values the factory's defaults would hide: made by the
    // manager's own functions with other values.
    ISceneNode* makeOwn(ESCENE_NODE_TYPE type, ISceneNode* parent)
    {
        const video::SColor foot(0xff336699), tail(0x20cc8844);
        switch (type) {
        case ESNT_CUBE:
            return Manager->addCubeSceneNode(7.5f, parent);
        case ESNT_SPHERE:
            return Manager->addSphereSceneNode(3.5f, 9, parent);
        case ESNT_SKY_BOX:
            return Manager->addSkyBoxSceneNode(Textures[0], Textures[1], Textures[2], Textures[0], Textures[1],
                                               Textures[2], parent);
        case ESNT_OCT_TREE:
            return Manager->addOctTreeSceneNode(Mesh, parent, -1, 64);
        case ESNT_MESH:
            return Manager->addMeshSceneNode(Mesh->getMesh(0), parent);
        case ESNT_LIGHT:
            return Manager->addLightSceneNode(parent, ZERO, video::SColorf(0.25f, 0.5f, 0.75f, 1.0f), 55.0f);
        case ESNT_BILLBOARD:
            return Manager->addBillboardSceneNode(parent, core::dimension2d<f32>(4.0f, 6.0f), ZERO, -1, foot, tail);
        case ESNT_VOLUME_LIGHT: {
            auto* light = static_cast<IVolumeLightSceneNode*>(Manager->addVolumeLightSceneNode(parent, -1, 5, 7, foot, tail));
            // The shaft's own length and spread have no setters.
            io::CAttributes* list = new io::CAttributes(nullptr);
            // Writes out the whole list, changes two entries and reads it all back, so the other
            // values stay as they were made.
            light->serializeAttributes(list, nullptr);
            list->setAttribute("lpDistance", 12.0f);
            list->setAttribute("lightDimension", core::vector3df(2.0f, 1.5f, 3.0f));
            light->deserializeAttributes(list, nullptr);
            list->drop();
            return light;
        }
        case ESNT_SKY_DOME:
            return Manager->addSkyDomeSceneNode(Textures[1], 12, 6, 0.75, 1.5, parent);
        case ESNT_WATER_SURFACE:
            return Manager->addWaterSurfaceSceneNode(Mesh->getMesh(0), 1.5f, 250.0f, 7.0f, parent);
        // Needs a parent that already has a child, so this kind cannot be the first one made under
        // it.
        case ESNT_CAMERA_TARGET_TRACKER:
            // A sibling made before it: the file names the target by its id.
            return Manager->addCameraSceneNodeTargetTraker(parent, ONE, *parent->getChildren().begin());
        case ESNT_CAMERA: {
            ICameraSceneNode* camera = Manager->addCameraSceneNode(parent, ZERO, core::vector3df(3.0f, 4.0f, 5.0f));
            camera->setUpVector(core::vector3df(0.0f, 0.0f, 1.0f));
            camera->setFOV(0.75f);
            camera->setNearValue(2.0f);
            camera->setFarValue(900.0f);
            return camera;
        }
        case ESNT_ANIMATED_MESH: {
            auto* node = static_cast<IAnimatedMeshSceneNode*>(Manager->addAnimatedMeshSceneNode(Mesh, parent));
            node->setAnimationSpeed(12.0f);
            node->setLoopMode(false);
            return node;
        }
        // Made by the factory as in the fallback, but with texture scales that differ from its
        // defaults.
        case ESNT_TERRAIN: {
            auto* terrain = static_cast<ITerrainSceneNode*>(
                Manager->getDefaultSceneNodeFactory()->addSceneNode(ESNT_TERRAIN, parent));
            terrain->scaleTexture(2.5f, 4.0f);
            return terrain;
        }
        // Null tells addEveryNodeKind() to let the factory make the node with its own values.
        default:
            return nullptr;
        }
    }

    // One node of every kind some factory makes, newest factory first as the
    // loader asks them; kinds a factory cannot make alone are left out.
    void addEveryNodeKind(ISceneNode* parent, std::vector<std::string>& made)
    {
        // A trial parent: each kind is made here first to find out whether its factory can make it
        // alone. The trials all go together when scratch is removed, so none of them reaches the
        // saved scene.
        ISceneNode* scratch = Manager->addEmptySceneNode();
        // The index is signed so that the countdown can end at -1; an unsigned one would always be
        // at least 0.
        for (s32 f = static_cast<s32>(Manager->getRegisteredSceneNodeFactoryCount()) - 1; f >= 0; --f) {
            ISceneNodeFactory* factory = Manager->getSceneNodeFactory(static_cast<u32>(f));
            for (u32 i = 0; i < factory->getCreatableSceneNodeTypeCount(); ++i) {
                const ESCENE_NODE_TYPE type = factory->getCreateableSceneNodeType(i);
                const std::string name = factory->getCreateableSceneNodeTypeName(i);
                if (!factory->addSceneNode(type, scratch))
                    continue;
                ISceneNode* node = makeOwn(type, parent);
                if (!node)
                    node = factory->addSceneNode(type, parent);
                personalise(node, name);
                made.push_back(name);
            }
        }
        scratch->remove();
    }

    // The caller owns the result and drops it. The kinds share the direction, the numbers 7 and
    // 30, the colours and 900 to 1900; the last number is 0 for the animated mesh and 15 for the
    // others. Only the animated mesh kind uses source.
    IParticleEmitter* makeEmitter(IParticleSystemSceneNode* node, E_PARTICLE_EMITTER_TYPE type,
                                  IAnimatedMeshSceneNode* source)
    {
        const core::vector3df direction(0.01f, 0.02f, -0.03f);
        const video::SColor low(0x10203040), high(0xf0e0d0c0);
        const core::vector3df center(1.0f, -2.0f, 3.0f);
        switch (type) {
        case EPET_POINT:
            return node->createPointEmitter(direction, 7, 30, low, high, 900, 1900, 15);
        case EPET_ANIMATED_MESH:
            return node->createAnimatedMeshSceneNodeEmitter(source, true, direction, 4.0f, 1, true, 7, 30, low, high,
                                                            900, 1900, 0);
        case EPET_BOX:
            return node->createBoxEmitter(core::aabbox3df(2.0f, 3.0f, 4.0f, 6.0f, 5.0f, 10.0f), direction, 7, 30, low,
                                          high, 900, 1900, 15);
        case EPET_CYLINDER:
            return node->createCylinderEmitter(center, 2.5f, core::vector3df(0.0f, 0.5f, 0.5f), 4.0f, true,
                                               direction, 7, 30, low, high, 900, 1900, 15);
        case EPET_MESH:
            return node->createMeshEmitter(Mesh->getMesh(0), false, direction, 2.0f, -1, false, 7, 30, low, high,
                                           900, 1900, 15);
        case EPET_RING:
            return node->createRingEmitter(center, 6.0f, 1.5f, direction, 7, 30, low, high, 900, 1900, 15);
        case EPET_SPHERE:
            return node->createSphereEmitter(center, 4.5f, direction, 7, 30, low, high, 900, 1900, 15);
        default:
            return nullptr;
        }
    }

    // As with makeEmitter(), the caller drops the result, and null means that the kind is not
    // handled here, which the caller reports as a failure.
    IParticleAffector* makeAffector(IParticleSystemSceneNode* node, E_PARTICLE_AFFECTOR_TYPE type)
    {
        switch (type) {
        case EPAT_ATTRACT:
            return node->createAttractionAffector(core::vector3df(4.0f, 5.0f, 6.0f), 3.5f, false, true, false, true);
        case EPAT_FADE_OUT:
            return node->createFadeOutParticleAffector(video::SColor(0x80402010), 700);
        case EPAT_GRAVITY:
            return node->createGravityAffector(core::vector3df(0.0f, -0.25f, 0.125f), 1500);
        case EPAT_ROTATE:
            return node->createRotationAffector(core::vector3df(10.0f, 20.0f, 30.0f), core::vector3df(1.0f, 2.0f, 3.0f));
        case EPAT_SIZE:
            return node->createSizeAffector(2.5f, 12.0f, 300, 400);
        case EPAT_SPIN:
            return node->createSpinAffector(1500, 7.5f);
        default:
            return nullptr;
        }
    }

    // A particle node per emitter kind of the name table, each holding every
    // affector kind of its table.
    void addEveryParticleKind(ISceneNode* parent, IAnimatedMeshSceneNode* source, std::vector<std::string>& made)
    {
        // The table ends with a null entry, and its index is cast to the enum, so names and enum
        // values must keep the same order. A new name without a case in makeEmitter() fails the
        // test.
        for (s32 e = 0; ParticleEmitterTypeNames[e]; ++e) {
            IParticleSystemSceneNode* node = Manager->addParticleSystemSceneNode(false, parent);
            IParticleEmitter* emitter = makeEmitter(node, static_cast<E_PARTICLE_EMITTER_TYPE>(e), source);
            if (!emitter) {
                ADD_FAILURE() << "no emitter made for " << ParticleEmitterTypeNames[e];
                // Goes on with the next kind, so one run names all that are missing. The test then
                // stops at its HasFailure() check, before this half-built node is saved.
                continue;
            }
            node->setEmitter(emitter);
            emitter->drop();
            // Counts from 1, so entry 0 of this table is left out.
            for (s32 a = 1; ParticleAffectorTypeNames[a]; ++a) {
                IParticleAffector* affector = makeAffector(node, static_cast<E_PARTICLE_AFFECTOR_TYPE>(a));
                if (!affector) {
                    ADD_FAILURE() << "no affector made for " << ParticleAffectorTypeNames[a];
                    continue;
                }
                node->addAffector(affector);
                // The node holds the affector from here on, as it holds the emitter above.
                affector->drop();
            }
            node->setParticleSize(core::dimension2d<f32>(3.0f, 1.5f));
            node->setParticlesAreGlobal(false);
            node->setBillboardType(EPBT_UP_FACING);
            node->setTransparency(0.5f);
            personalise(node, std::string("emitter") + ParticleEmitterTypeNames[e]);
            made.push_back(ParticleEmitterTypeNames[e]);
        }
    }

    // Values of the factories' own where the manager makes the kind with others.
    ISceneNodeAnimator* makeAnimator(ESCENE_NODE_ANIMATOR_TYPE type, ISceneNode* node)
    {
        switch (type) {
        case ESNAT_FLY_CIRCLE:
            return Manager->createFlyCircleAnimator(core::vector3df(1.0f, 2.0f, 3.0f), 7.5f, 0.004f,
                                                    core::vector3df(0.0f, 0.0f, 1.0f));
        case ESNAT_FLY_STRAIGHT:
            return Manager->createFlyStraightAnimator(core::vector3df(1.0f, 1.0f, 1.0f),
                                                      core::vector3df(-9.0f, 5.0f, 3.0f), 2000, false);
        case ESNAT_FOLLOW_SPLINE: {
            core::array<core::vector3df> points;
            points.push_back(core::vector3df(0.0f, 1.0f, 0.0f));
            points.push_back(core::vector3df(4.0f, 2.0f, -3.0f));
            points.push_back(core::vector3df(8.0f, -1.0f, 5.0f));
            return Manager->createFollowSplineAnimator(0, points, 2.0f, 0.25f);
        }
        case ESNAT_ROTATION:
            return Manager->createRotationAnimator(core::vector3df(0.1f, 0.2f, 0.3f));
        case ESNAT_TEXTURE: {
            core::array<video::ITexture*> textures;
            for (video::ITexture* texture : Textures)
                textures.push_back(texture);
            return Manager->createTextureAnimator(textures, 100, false);
        }
        case ESNAT_COLLISION_RESPONSE:
            return Manager->createCollisionResponseAnimator(nullptr, node, core::vector3df(5.0f, 6.0f, 7.0f),
                                                            core::vector3df(0.0f, -3.0f, 0.5f),
                                                            core::vector3df(1.0f, 2.0f, 3.0f));
        // Null sends addEveryAnimatorKind() to the factory, which then makes the animator with its
        // own values.
        default:
            return nullptr;
        }
    }

    // A cube per animator kind the factories make, carrying it.
    void addEveryAnimatorKind(ISceneNode* parent, std::vector<std::string>& made)
    {
        for (u32 f = 0; f < Manager->getRegisteredSceneNodeAnimatorFactoryCount(); ++f) {
            ISceneNodeAnimatorFactory* factory = Manager->getSceneNodeAnimatorFactory(f);
            for (u32 i = 0; i < factory->getCreatableSceneNodeAnimatorTypeCount(); ++i) {
                const ESCENE_NODE_ANIMATOR_TYPE type = factory->getCreateableSceneNodeAnimatorType(i);
                const std::string name = factory->getCreateableSceneNodeAnimatorTypeName(i);
                ISceneNode* host = Manager->addCubeSceneNode(2.0f, parent);
                personalise(host, "carries-" + name);
                ISceneNodeAnimator* animator = makeAnimator(type, host);
                // An animator from makeAnimator() still has to be added to the cube, whereas the
                // factory is given the cube as its target.
                if (animator)
                    host->addAnimator(animator);
                else
                    animator = factory->createSceneNodeAnimator(type, host);
                // A failed assertion leaves only this function; the test itself stops at the
                // HasFailure() check after the calls.
                ASSERT_NE(animator, nullptr) << name;
                animator->drop();
                made.push_back(name);
            }
        }
    }

    // Members are constructed in this order, whatever the initialiser list says: Driver is made
    // with Files, and Manager with both.
    test::DrivenClock Clock;
    io::IFileSystem* Files;
    video::CNullDriver* Driver;
    ISceneManager* Manager;
    std::vector<video::ITexture*> Textures;
    SAnimatedMesh* Mesh;
    u32 NodeCount = 0;
};

TEST_F(SceneRoundTrip, EveryKindSavesLoadsAndCopiesWhole)
{
    ISceneNode* stage = Manager->addEmptySceneNode();
    personalise(stage, "stage");
    std::vector<std::string> nodes, emitters, animators;
    addEveryNodeKind(stage, nodes);
    // Takes the first animated mesh node among the kinds just made. The animated mesh emitter
    // needs one as its source, which is why the node kinds are built before the particle kinds.
    IAnimatedMeshSceneNode* source = nullptr;
    for (ISceneNode* child : stage->getChildren())
        if (!source)
            source = dynamic_cast<IAnimatedMeshSceneNode*>(child);
    ASSERT_NE(source, nullptr) << "the factories make no animated mesh node";
    addEveryParticleKind(stage, source, emitters);
    addEveryAnimatorKind(stage, animators);
    ASSERT_FALSE(HasFailure());
    // Copied before anything is described: describing runs the animators.
    ISceneNode* copy = stage->clone();
    ASSERT_NE(copy, nullptr);
    TreeDescription describe(Driver);
    const std::vector<std::string> original = describe.of(stage);

    // Saved, loaded by a manager sharing the meshes, and saved again.
    const std::string first = save(Manager);
    ISceneManager* other = Manager->createNewSceneManager(false);
    load(other, first);
    // Compared as characters, so that a mismatch can be read in the failure message.
    EXPECT_EQ(readable(save(other)), readable(first));
    // One child is expected: scratch has been removed, and the copy joins the tree only after the
    // save.
    ASSERT_EQ(other->getRootSceneNode()->getChildren().size(), 1u);
    expectSameTrees(original, describe.of(*other->getRootSceneNode()->getChildren().begin()));
    other->drop();

    // The copy, put into the scene beside the tree.
    Manager->getRootSceneNode()->addChild(copy);
    // The clone came with a reference for the caller. It is given up once the root holds the copy.
    copy->drop();
    expectSameTrees(original, describe.of(copy));

    std::string kinds;
    for (const auto* list : {&nodes, &emitters, &animators})
        for (const std::string& kind : *list)
            kinds += kind + " ";
    // Puts the names of the kinds covered into the test report, where a kind that a factory no
    // longer makes can be missed.
    RecordProperty("kinds", kinds);
}

// The kinds that are made from a mesh file, a font or a level: built in one
// device from files under the build tree, each with a child, saved, loaded in
// a fresh device that has read none of the files yet, and copied.
class SceneRoundTripInFreshDevices : public testing::Test
{
protected:
    // The starting directory is remembered here, before openDevice() changes it, so that the
    // destructor can go back.
    SceneRoundTripInFreshDevices() : Clock(0), Started(std::filesystem::current_path())
    {
        test::useHeadlessSDL();
        const test::BspFile level = test::writeBsp(test::bspFixture());
        Dir.write(LEVEL, level.bytes);
        for (const auto& script : test::bspFixtureScripts())
            Dir.write(script.first, script.second);
        Dir.write(std::string(test::BSP_SCRIPTED_TEXTURE) + ".tga", test::tgaRow({0x804020, 0x102030}));
        Dir.write(std::string(test::BSP_PLAIN_TEXTURE) + ".tga", test::tgaRow({0x30a0f0}));
        // A square of 10 by 10 in the XZ plane, made of two triangles that share the edge between
        // corners 2 and 3.
        Dir.write(WATER, "v 0 0 0\nv 10 0 0\nv 0 0 10\nv 10 0 10\nf 1 2 3\nf 2 4 3\n");
        // The font file holds the same bytes as the built-in font, so the two draw alike and just
        // the name or the pointer tells them apart.
        Dir.write(FONT, std::string(reinterpret_cast<const char*>(gui::BuiltInFontData), gui::BuiltInFontDataSize));
    }
    // The device is closed before SDL is shut down, and the working directory is left before Dir
    // is destroyed, since the members go after this body.
    ~SceneRoundTripInFreshDevices() override
    {
        closeDevice();
        SDL_Quit();
        std::filesystem::current_path(Started);
        os::Timer::setTime(0);
    }

    // A new device working in the folder of the files, at time 0.
    void openDevice()
    {
        // One device at a time: nodes, textures and fonts taken from the earlier one must not be
        // used after this call.
        closeDevice();
        Device = createDeviceEx(test::gameParameters(video::EDT_OPENGLES1));
        ASSERT_NE(Device, nullptr) << "no device with the GL ES driver";
        ASSERT_TRUE(Device->getFileSystem()->changeWorkingDirectoryTo(Dir.root().c_str()));
        Manager = Device->getSceneManager();
        os::Timer::setTime(0);
    }
    void closeDevice()
    {
        if (Device)
            Device->drop();
        // Both pointers are cleared so that a second call does nothing, as when the destructor
        // runs after a device could not be made.
        Device = nullptr;
        Manager = nullptr;
    }

    // The name is looked up from the working directory, which openDevice() sets to the folder of
    // the files. A missing texture is recorded as a failure, and the test goes on to the next
    // check.
    video::ITexture* texture(const std::string& name)
    {
        video::ITexture* found = Device->getVideoDriver()->getTexture(name.c_str());
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    void personalise(ISceneNode* node, const std::string& name)
    {
        // Works like the other fixture's function, with a child added at the end. The first node
        // gets id 201 and position (1, -1, 0.25), and its child id 301; the stage itself has 200,
        // so these ids stay apart.
        const f32 k = static_cast<f32>(++NodeCount);
        node->setName(name.c_str());
        node->setID(200 + NodeCount);
        node->setPosition(core::vector3df(k, -k, 0.25f * k));
        node->setRotation(core::quaternion(0.25f, 0.125f * k, 0.5f));
        node->setScale(core::vector3df(2.0f, 1.0f, 0.5f));
        node->setDebugDataVisible(1);
        for (u32 i = 0; i < node->getMaterialCount(); ++i) {
            video::SMaterial& material = node->getMaterial(i);
            material.setTexture(0, texture(std::string(test::BSP_PLAIN_TEXTURE) + ".tga"));
            material.setFlag(video::EMF_FOG_ENABLE, true);
            material.setShininess(5.0f + static_cast<f32>(i));
        }
        // Whatever a node holds comes back with it.
        ISceneNode* child = Manager->addCubeSceneNode(1.5f, node);
        child->setName((name + "-child").c_str());
        child->setID(300 + NodeCount);
        child->setPosition(core::vector3df(0.0f, k, 0.0f));
        child->setMaterialTexture(0, texture(std::string(test::BSP_SCRIPTED_TEXTURE) + ".tga"));
    }

    gui::IGUIFont* fileFont()
    {
        gui::IGUIFont* font = Device->getGUIEnvironment()->getFont(FONT);
        EXPECT_NE(font, nullptr) << FONT;
        return font;
    }

    // A water surface, a text with a font file's font, a text of glyph quads
    // with the built-in font, a camera tracking the water, the level's shader
    // surface drawn by its shader, an orthogonal camera and one whose
    // projection was given from outside.
    ISceneNode* buildStage()
    {
        ISceneNode* stage = Manager->addEmptySceneNode();
        stage->setName("stage");
        stage->setID(200);

        IAnimatedMesh* waterMesh = Manager->getMesh(WATER);
        // Expectations are used here because a fatal assertion needs a function without a return
        // value. The test looks at HasFailure() once the stage is built.
        EXPECT_NE(waterMesh, nullptr) << WATER;
        ISceneNode* water = Manager->addWaterSurfaceSceneNode(waterMesh ? waterMesh->getMesh(0) : nullptr, 1.25f,
                                                              420.0f, 6.5f, stage);
        EXPECT_NE(water, nullptr);
        personalise(water, "water");

        ISceneNode* flat = Manager->addTextSceneNode(fileFont(), L"Ahoy", video::SColor(0xff10c020), stage);
        personalise(flat, "text");

        gui::IGUIFont* builtIn = Device->getGUIEnvironment()->getBuiltInFont();
        ISceneNode* board = Manager->addBillboardTextSceneNode(builtIn, L"Tide 7", stage,
                                                               core::dimension2d<f32>(30.0f, 6.0f), ZERO, -1,
                                                               video::SColor(0xffff0000), video::SColor(0xff0000ff));
        static_cast<CBillboardTextSceneNode*>(board)->setTextColor(video::SColor(0x80808080));
        personalise(board, "billboardText");

        // Made after the water, which has its id by now: the saved file can then name the target.
        ICameraSceneNode* tracker = Manager->addCameraSceneNodeTargetTraker(stage, ONE, water);
        tracker->setFarValue(750.0f);
        personalise(tracker, "tracker");

        // A cast of a null pointer gives null, so a level that cannot be read and a mesh of
        // another kind both end in the same failure.
        auto* level = dynamic_cast<IBspLevelMesh*>(Manager->getMesh(LEVEL));
        EXPECT_NE(level, nullptr) << LEVEL;
        IMesh* surfaces = level ? level->getMesh(1) : nullptr;
        EXPECT_TRUE(surfaces && surfaces->getMeshBufferCount() > 0) << "the level has no shader surface";
        ISceneNode* shaded = nullptr;
        // The surface is tested again because the expectation above does not stop the function; a
        // level without one is then reported instead of being read past its end.
        if (surfaces && surfaces->getMeshBufferCount() > 0)
            shaded = Manager->addBspShaderSceneNode(surfaces->getMeshBuffer(0),
                                                    level->getShader(test::BSP_SCRIPTED_TEXTURE, false), stage);
        EXPECT_NE(shaded, nullptr) << "no shader node";
        if (shaded)
            personalise(shaded, "levelShader");

        ICameraSceneNode* flatView = Manager->addCameraSceneNode(stage, ZERO, core::vector3df(0.0f, 0.0f, 50.0f));
        // The flag makes the camera orthogonal. Here the field of view is set after the matrix,
        // whereas the next camera gets its matrix last, so the two cover a computed and a given
        // projection.
        flatView->setProjectionMatrix(core::matrix4(), true);
        flatView->setFOV(240.0f);
        personalise(flatView, "orthogonal");

        ICameraSceneNode* given = Manager->addCameraSceneNode(stage, ZERO, core::vector3df(5.0f, 0.0f, 0.0f));
        // A volume 64 wide and 48 high from 2 to 400, built by hand.
        core::matrix4 projection(core::matrix4::EM4CONST_NOTHING);
        // Half the width comes out as 1: 32 * 2 / 64. The next line does the same for half the
        // height, 24 * 2 / 48.
        projection[0] = 2.0f / 64.0f;
        projection[5] = 2.0f / 48.0f;
        // Scale and shift together take depth 2 to 0 and depth 400 to 1: (2 - 2) / 398 and (400 -
        // 2) / 398.
        projection[10] = 1.0f / 398.0f;
        projection[14] = -2.0f / 398.0f;
        projection[15] = 1.0f;
        given->setProjectionMatrix(projection, true);
        personalise(given, "givenProjection");
        return stage;
    }

    // Saves into the folder that is also the working directory. The full path returned is for
    // reading the file back, while a later loadScene() finds it by its bare name.
    std::string saveTo(const std::string& name)
    {
        const std::string path = Dir.path(name);
        EXPECT_TRUE(Manager->saveScene(path.c_str()));
        return path;
    }

    test::DrivenClock Clock;
    test::LowerCaseFolder Dir;
    const std::filesystem::path Started;
    VuzDevice* Device = nullptr;
    ISceneManager* Manager = nullptr;
    u32 NodeCount = 0;

    // Paths within Dir. They serve both for writing the files and for asking the device for them,
    // because openDevice() makes Dir the working directory.
    static constexpr const c8* LEVEL = "maps/roundtrip.bsp";
    static constexpr const c8* WATER = "water.obj";
    static constexpr const c8* FONT = "fonts/roundtrip.bmp";
};

TEST_F(SceneRoundTripInFreshDevices, EachKindComesBackWithItsChildNodeForNode)
{
    openDevice();
    ASSERT_FALSE(HasFailure());
    ISceneNode* stage = buildStage();
    ASSERT_FALSE(HasFailure());
    ISceneNode* copy = stage->clone();
    ASSERT_NE(copy, nullptr);
    std::vector<std::string> original;
    {
        // The block ends this description, and with it the probe nodes, before the next
        // openDevice() closes the device it refers to.
        TreeDescription describe(Device->getVideoDriver(), Device->getGUIEnvironment());
        original = describe.of(stage);
        // Every kind and its child: nothing was left out of the copy.
        Manager->getRootSceneNode()->addChild(copy);
        copy->drop();
        expectSameTrees(original, describe.of(copy));
        // Taken out again before the save, so that the file holds a single stage.
        copy->remove();
    }
    ASSERT_EQ(original.size(), 15u) << "the stage, seven kinds and their children";
    const std::string first = test::TempDir::contents(saveTo("first.xml"));

    // Closes the first device along with its nodes. From here on, the original exists just as the
    // lines of text and the saved file.
    openDevice();
    ASSERT_TRUE(Manager->loadScene("first.xml"));
    ASSERT_EQ(Manager->getRootSceneNode()->getChildren().size(), 1u);
    ISceneNode* loaded = *Manager->getRootSceneNode()->getChildren().begin();
    TreeDescription describe(Device->getVideoDriver(), Device->getGUIEnvironment());
    expectSameTrees(original, describe.of(loaded));
    // A plain comparison, so that a mismatch prints the short message and not two whole files.
    EXPECT_TRUE(test::TempDir::contents(saveTo("again.xml")) == first) << "the loaded scene saves another file";

    // And the loaded scene copies whole too.
    ISceneNode* loadedCopy = loaded->clone();
    ASSERT_NE(loadedCopy, nullptr);
    Manager->getRootSceneNode()->addChild(loadedCopy);
    loadedCopy->drop();
    expectSameTrees(original, describe.of(loadedCopy));
}

TEST_F(SceneRoundTripInFreshDevices, AFontThatCannotBeHadGivesTheBuiltInFont)
{
    openDevice();
    ASSERT_FALSE(HasFailure());
    gui::IGUIFont* font = fileFont();
    Manager->addTextSceneNode(font, L"flat", video::SColor(0xffffffff));
    Manager->addBillboardTextSceneNode(font, L"quads");
    saveTo("fonts.xml");
    // Removed only now, after the save has put the font's name into the file. The first device had
    // the font loaded already, so it takes a new one to find it missing.
    std::filesystem::remove(Dir.path(FONT));

    openDevice();
    ASSERT_TRUE(Manager->loadScene("fonts.xml"));
    gui::IGUIFont* builtIn = Device->getGUIEnvironment()->getBuiltInFont();
    const ISceneNode::ChildList& nodes = Manager->getRootSceneNode()->getChildren();
    ASSERT_EQ(nodes.size(), 2u);
    ISceneNode::ChildList::ConstIterator it = nodes.begin();
    auto* flat = dynamic_cast<CTextSceneNode*>(*it);
    // Relies on the nodes coming back in the order they were added, the flat text first. A wrong
    // order would make the casts give null.
    auto* board = dynamic_cast<CBillboardTextSceneNode*>(*++it);
    ASSERT_NE(flat, nullptr);
    ASSERT_NE(board, nullptr);
    // The pointers are compared because the missing font held the same data, so a look at the
    // glyphs could not tell which font is in use.
    EXPECT_EQ(flat->getFont(), builtIn);
    EXPECT_EQ(core::stringw(flat->getText()), core::stringw(L"flat"));
    EXPECT_EQ(board->getFont(), builtIn);
    ASSERT_NE(board->getMesh(), nullptr);
    // Summed over the buffers, so the check does not depend on how the letters are split among
    // them: five letters with four corners each make 20.
    u32 vertices = 0;
    for (u32 b = 0; b < board->getMesh()->getMeshBufferCount(); ++b)
        vertices += board->getMesh()->getMeshBuffer(b)->getVertexCount();
    EXPECT_EQ(vertices, 4u * 5u) << "a quad for each letter of the built-in font";

    // The next save names the font file still, for when it is back.
    const std::string again = test::TempDir::contents(saveTo("fonts-again.xml"));
    // One value from each of the two text nodes, although both are showing the built-in font at
    // this point.
    EXPECT_EQ(test::valuesNamed(again, "Font"), (std::vector<std::string>{FONT, FONT}));
}

} // namespace
