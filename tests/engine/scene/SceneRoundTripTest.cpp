#include "DrivenClock.h"
#include "engine/io/AttributeTestSupport.h"
#include "engine/video/QuadMeshBuffer.h"
#include "engine/video/TestTexture.h"

#include "core/os.h"
#include "io/CAttributes.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "scene/CSceneManager.h"
#include "scene/ISceneNodeAnimator.h"
#include "scene/ISceneNodeAnimatorFactory.h"
#include "scene/ISceneNodeFactory.h"
#include "scene/cameras/ICameraSceneNode.h"
#include "scene/collision/ISceneNodeAnimatorCollisionResponse.h"
#include "scene/meshes/IMeshCache.h"
#include "scene/meshes/SAnimatedMesh.h"
#include "scene/meshes/SMesh.h"
#include "scene/nodes/CCubeSceneNode.h"
#include "scene/nodes/IAnimatedMeshSceneNode.h"
#include "scene/nodes/IMeshSceneNode.h"
#include "scene/nodes/IVolumeLightSceneNode.h"
#include "scene/particles/IParticleSystemSceneNode.h"
#include "scene/terrain/ITerrainSceneNode.h"
#include "video/CNullDriver.h"
#include "video/ITexture.h"

#include <gtest/gtest.h>

#include <cstdio>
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
const int TEXTURE_COUNT = 3;

std::string text(const c8* format, f64 a, f64 b = 0.0, f64 c = 0.0, f64 d = 0.0)
{
    char buffer[160];
    std::snprintf(buffer, sizeof(buffer), format, a, b, c, d);
    return buffer;
}

std::string vec(const core::vector3df& v)
{
    return text("(%.3f %.3f %.3f)", v.X, v.Y, v.Z);
}

std::string typeCode(u32 code)
{
    return std::string(1, static_cast<char>(code & 0xff)) + static_cast<char>((code >> 8) & 0xff)
           + static_cast<char>((code >> 16) & 0xff) + static_cast<char>(code >> 24);
}

// Every attribute of a list as "name:type=value;".
std::string listed(io::IAttributes* list)
{
    std::string out;
    for (u32 i = 0; i < list->getAttributeCount(); ++i) {
        const s32 index = static_cast<s32>(i);
        out += std::string(list->getAttributeName(index)) + ":" + core::stringc(list->getAttributeTypeString(index)).c_str()
               + "="
               + list->getAttributeAsString(index).c_str() + ";";
    }
    return out;
}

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
    if (!emitter)
        return "no emitter";
    os::Randomizer::reset();
    SParticle* made = nullptr;
    const s32 count = emitter->emitt(5000, 1000, made);
    std::string out = "type " + std::to_string(emitter->getType()) + ", " + std::to_string(count) + " made:";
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
    explicit TreeDescription(video::IVideoDriver* driver) : Driver(driver) {}
    ~TreeDescription()
    {
        for (ISceneNode* probe : Probes)
            probe->drop();
    }

    std::vector<std::string> of(ISceneNode* top)
    {
        std::vector<std::string> lines;
        describeTree(top, "", lines);
        return lines;
    }

private:
    void describeTree(ISceneNode* node, const std::string& path, std::vector<std::string>& lines)
    {
        const std::string here = path + "/" + node->getName();
        lines.push_back(here + " " + std::to_string(node->getChildren().size()) + " children: " + describeNode(node));
        for (ISceneNode* child : node->getChildren())
            describeTree(child, here, lines);
    }

    std::string describeNode(ISceneNode* node)
    {
        std::string out = typeCode(node->getType()) + " " + attributesOf(node);
        for (u32 i = 0; i < node->getMaterialCount(); ++i) {
            io::IAttributes* material = Driver->createAttributesFromMaterial(node->getMaterial(i));
            out += " material" + std::to_string(i) + "{" + listed(material) + "}";
            material->drop();
        }
        // A camera's box is its view of the last frame, not a setting.
        if (!dynamic_cast<ICameraSceneNode*>(node)) {
            const core::aabbox3df& box = node->getBoundingBox();
            out += " box" + vec(box.MinEdge) + vec(box.MaxEdge);
        }
        for (ISceneNodeAnimator* animator : node->getAnimators()) {
            out += " animator" + std::to_string(animator->getType()) + "{" + attributesOf(animator) + "}";
            // Input-driven animators do not move by time alone.
            if (!animator->isEventReceiverEnabled())
                out += "{" + motionOf(animator) + "}";
        }
        if (auto* particles = dynamic_cast<IParticleSystemSceneNode*>(node))
            out += " emission{" + emissionOf(particles->getEmitter()) + "}";
        return out;
    }

    // Where an animator puts a node of its own over a few moments: position,
    // rotation, first texture, and whether it asked for the node's deletion.
    // The node stays alive: an animator may keep it as its own.
    std::string motionOf(ISceneNodeAnimator* animator)
    {
        CCubeSceneNode* probe = new CCubeSceneNode(1.0f, -1, ZERO, ZERO, ONE);
        Probes.push_back(probe);
        std::string out;
        for (u32 t : {0u, 150u, 420u, 1001u, 2500u, 6000u}) {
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

    video::IVideoDriver* Driver;
    std::vector<ISceneNode*> Probes;
};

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
    size_t i = 0;
    while (i < want.size() && i < got.size() && want[i] == got[i])
        ++i;
    std::string wantNext, gotNext;
    for (size_t k = i; k < i + 4; ++k) {
        wantNext += k < want.size() ? want[k] : "";
        gotNext += k < got.size() ? got[k] : "";
    }
    ADD_FAILURE() << expected.substr(0, expected.find(' ')) << " differs at field " << i << "\n  expected: "
                  << wantNext << "\n  actual:   " << gotNext;
}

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
            Textures.push_back(texture);
            texture->drop();
        }
        SMesh* mesh = new SMesh();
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
        Manager->getMeshCache()->addMesh(MESH_NAME, Mesh);
    }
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
        const std::string bytes = file->Bytes;
        file->drop();
        return bytes;
    }

    // A saved file's characters, all of them ASCII here, one byte each.
    static std::string readable(const std::string& bytes)
    {
        std::string out;
        for (size_t i = 4; i + 3 < bytes.size(); i += 4)
            out += bytes[i];
        return out;
    }

    void load(ISceneManager* manager, const std::string& bytes)
    {
        io::IReadFile* file = io::createMemoryReadFile(const_cast<char*>(bytes.data()), static_cast<s32>(bytes.size()),
                                                       "roundtrip.xml", false);
        EXPECT_TRUE(manager->loadScene(file));
        file->drop();
    }

    // Name, id, place, turn, size and debug bits of the node's own, and a
    // texture and flags in each material.
    void personalise(ISceneNode* node, const std::string& name)
    {
        const f32 k = static_cast<f32>(++NodeCount);
        node->setName(name.c_str());
        node->setID(100 + NodeCount);
        node->setPosition(core::vector3df(k, 2.0f * k, -0.5f * k));
        node->setRotation(core::quaternion(0.125f * k, 0.25f, -0.5f));
        node->setScale(core::vector3df(1.5f, 2.0f, 0.5f));
        node->setDebugDataVisible(2);
        for (u32 i = 0; i < node->getMaterialCount(); ++i) {
            video::SMaterial& material = node->getMaterial(i);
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
            light->serializeAttributes(list, nullptr);
            list->setAttribute("lpDistance", 12.0f);
            list->setAttribute("lightDimension", core::vector3df(2.0f, 1.5f, 3.0f));
            light->deserializeAttributes(list, nullptr);
            list->drop();
            return light;
        }
        case ESNT_SKY_DOME:
            return Manager->addSkyDomeSceneNode(Textures[1], 12, 6, 0.75, 1.5, parent);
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
        case ESNT_TERRAIN: {
            auto* terrain = static_cast<ITerrainSceneNode*>(
                Manager->getDefaultSceneNodeFactory()->addSceneNode(ESNT_TERRAIN, parent));
            terrain->scaleTexture(2.5f, 4.0f);
            return terrain;
        }
        default:
            return nullptr;
        }
    }

    // One node of every kind some factory makes, newest factory first as the
    // loader asks them; kinds a factory cannot make alone are left out.
    void addEveryNodeKind(ISceneNode* parent, std::vector<std::string>& made)
    {
        ISceneNode* scratch = Manager->addEmptySceneNode();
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
        for (s32 e = 0; ParticleEmitterTypeNames[e]; ++e) {
            IParticleSystemSceneNode* node = Manager->addParticleSystemSceneNode(false, parent);
            IParticleEmitter* emitter = makeEmitter(node, static_cast<E_PARTICLE_EMITTER_TYPE>(e), source);
            if (!emitter) {
                ADD_FAILURE() << "no emitter made for " << ParticleEmitterTypeNames[e];
                continue;
            }
            node->setEmitter(emitter);
            emitter->drop();
            for (s32 a = 1; ParticleAffectorTypeNames[a]; ++a) {
                IParticleAffector* affector = makeAffector(node, static_cast<E_PARTICLE_AFFECTOR_TYPE>(a));
                if (!affector) {
                    ADD_FAILURE() << "no affector made for " << ParticleAffectorTypeNames[a];
                    continue;
                }
                node->addAffector(affector);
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
                if (animator)
                    host->addAnimator(animator);
                else
                    animator = factory->createSceneNodeAnimator(type, host);
                ASSERT_NE(animator, nullptr) << name;
                animator->drop();
                made.push_back(name);
            }
        }
    }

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
    EXPECT_EQ(readable(save(other)), readable(first));
    ASSERT_EQ(other->getRootSceneNode()->getChildren().size(), 1u);
    expectSameTrees(original, describe.of(*other->getRootSceneNode()->getChildren().begin()));
    other->drop();

    // The copy, put into the scene beside the tree.
    Manager->getRootSceneNode()->addChild(copy);
    copy->drop();
    expectSameTrees(original, describe.of(copy));

    std::string kinds;
    for (const auto* list : {&nodes, &emitters, &animators})
        for (const std::string& kind : *list)
            kinds += kind + " ";
    RecordProperty("kinds", kinds);
}

} // namespace
