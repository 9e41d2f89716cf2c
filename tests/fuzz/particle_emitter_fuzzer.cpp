// Any bytes as a particle emitter of one of the seven kinds and 50 steps of
// it: raw float settings (so NaN, infinities and flat shapes), any life and
// spread bounds, inverted rate bounds, meshes and animated frames with empty,
// missing or too few buffers, null meshes and nodes, and an attribute list
// read back the way the particle node reads its emitter, which must take
// what it can use of it. Each step must hand out a count within the emission
// rule's bound and records that can be read.
//
// Rates stay at or below 1000 per second: a call may make twice the maximum
// rate times the mesh's vertices, and larger rates only measure allocation.

#include "engine/scene/meshes/InMemoryMeshes.h"

#include "io/CAttributes.h"
#include "scene/meshes/SAnimatedMesh.h"
#include "scene/nodes/CAnimatedMeshSceneNode.h"
#include "scene/particles/CParticleAnimatedMeshSceneNodeEmitter.h"
#include "scene/particles/CParticleBoxEmitter.h"
#include "scene/particles/CParticleCylinderEmitter.h"
#include "scene/particles/CParticleMeshEmitter.h"
#include "scene/particles/CParticlePointEmitter.h"
#include "scene/particles/CParticleRingEmitter.h"
#include "scene/particles/CParticleSphereEmitter.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

using namespace vuz;
using namespace vuz::scene;

const u32 FUZZ_MAX_RATE = 1000;
const u32 FUZZ_STEPS = 50;

core::vector3df takeVector(FuzzedDataProvider& in)
{
    const f32 x = in.ConsumeFloatingPoint<f32>();
    const f32 y = in.ConsumeFloatingPoint<f32>();
    const f32 z = in.ConsumeFloatingPoint<f32>();
    return core::vector3df(x, y, z);
}

// Up to four buffers of up to eight vertices, any of them empty.
SMesh* takeMesh(FuzzedDataProvider& in)
{
    SMesh* mesh = new SMesh();
    const u32 buffers = in.ConsumeIntegralInRange<u32>(0, 4);
    for (u32 b = 0; b < buffers; ++b) {
        test::Positions positions(in.ConsumeIntegralInRange<u32>(0, 8));
        for (core::vector3df& p : positions)
            p = takeVector(in);
        CMeshBuffer<video::S3DVertex>* buffer = test::makeMeshBuffer<video::S3DVertex>(positions, {});
        for (u32 v = 0; v < buffer->Vertices.size(); ++v)
            buffer->Vertices[v].Normal = takeVector(in);
        mesh->addMeshBuffer(buffer);
        buffer->drop();
    }
    return mesh;
}

u32 vertexCount(const IMesh* mesh)
{
    u32 count = 0;
    for (u32 b = 0; mesh && b < mesh->getMeshBufferCount(); ++b)
        count += mesh->getMeshBuffer(b)->getVertexCount();
    return count;
}

// Everything the emitters hold on to, released after the steps.
struct EmitterSources
{
    ~EmitterSources()
    {
        if (node)
            node->drop();
        if (animated)
            animated->drop();
        if (mesh)
            mesh->drop();
    }

    SMesh* mesh = nullptr;
    SAnimatedMesh* animated = nullptr;
    CAnimatedMeshSceneNode* node = nullptr;
    // The most vertices one frame holds.
    u32 mostVertices = 0;
};

void takeSources(FuzzedDataProvider& in, EmitterSources& sources)
{
    if (in.ConsumeBool()) {
        sources.mesh = takeMesh(in);
        sources.mostVertices = vertexCount(sources.mesh);
    }
    if (!in.ConsumeBool())
        return;
    sources.animated = new SAnimatedMesh();
    const u32 frames = in.ConsumeIntegralInRange<u32>(0, 4);
    for (u32 f = 0; f < frames; ++f) {
        SMesh* frame = takeMesh(in);
        const u32 vertices = vertexCount(frame);
        if (vertices > sources.mostVertices)
            sources.mostVertices = vertices;
        sources.animated->addMesh(frame);
        frame->drop();
    }
    IAnimatedMesh* nodeMesh = in.ConsumeBool() ? sources.animated : nullptr;
    sources.node = new CAnimatedMeshSceneNode(nodeMesh, -1, core::vector3df(), core::quaternion(),
                                              core::vector3df(1, 1, 1));
    const s32 start = in.ConsumeIntegral<s32>();
    sources.node->setFrameLoop(start, in.ConsumeIntegral<s32>());
    sources.node->setCurrentFrame(in.ConsumeFloatingPoint<f32>());
}

IParticleEmitter* takeEmitter(FuzzedDataProvider& in, EmitterSources& sources)
{
    const core::vector3df direction = takeVector(in);
    const u32 minRate = in.ConsumeIntegralInRange<u32>(0, FUZZ_MAX_RATE);
    const u32 maxRate = in.ConsumeIntegralInRange<u32>(0, FUZZ_MAX_RATE);
    const video::SColor minColor(in.ConsumeIntegral<u32>());
    const video::SColor maxColor(in.ConsumeIntegral<u32>());
    const u32 minLife = in.ConsumeIntegral<u32>();
    const u32 maxLife = in.ConsumeIntegral<u32>();
    const s32 maxAngle = in.ConsumeIntegral<s32>();

    switch (in.ConsumeIntegralInRange<int>(EPET_POINT, EPET_COUNT - 1)) {
    case EPET_POINT:
        return new CParticlePointEmitter(direction, minRate, maxRate, minColor, maxColor, minLife, maxLife, maxAngle);
    case EPET_BOX: {
        const core::vector3df lo = takeVector(in);
        const core::aabbox3df box(lo, takeVector(in));
        return new CParticleBoxEmitter(box, direction, minRate, maxRate, minColor, maxColor, minLife, maxLife,
                                       maxAngle);
    }
    case EPET_CYLINDER: {
        const core::vector3df center = takeVector(in);
        const f32 radius = in.ConsumeFloatingPoint<f32>();
        const core::vector3df normal = takeVector(in);
        const f32 length = in.ConsumeFloatingPoint<f32>();
        return new CParticleCylinderEmitter(center, radius, normal, length, in.ConsumeBool(), direction, minRate,
                                            maxRate, minColor, maxColor, minLife, maxLife, maxAngle);
    }
    case EPET_RING: {
        const core::vector3df center = takeVector(in);
        const f32 radius = in.ConsumeFloatingPoint<f32>();
        const f32 thickness = in.ConsumeFloatingPoint<f32>();
        return new CParticleRingEmitter(center, radius, thickness, direction, minRate, maxRate, minColor, maxColor,
                                        minLife, maxLife, maxAngle);
    }
    case EPET_SPHERE: {
        const core::vector3df center = takeVector(in);
        const f32 radius = in.ConsumeFloatingPoint<f32>();
        return new CParticleSphereEmitter(center, radius, direction, minRate, maxRate, minColor, maxColor, minLife,
                                          maxLife, maxAngle);
    }
    default:
        break;
    }
    const bool useNormal = in.ConsumeBool();
    const f32 modifier = in.ConsumeFloatingPoint<f32>();
    const s32 mbNumber = in.ConsumeIntegral<s32>();
    const bool everyVertex = in.ConsumeBool();
    takeSources(in, sources);
    if (in.ConsumeBool())
        return new CParticleMeshEmitter(sources.mesh, useNormal, direction, modifier, mbNumber, everyVertex, minRate,
                                        maxRate, minColor, maxColor, minLife, maxLife, maxAngle);
    return new CParticleAnimatedMeshSceneNodeEmitter(sources.node, useNormal, direction, modifier, mbNumber,
                                                     everyVertex, minRate, maxRate, minColor, maxColor, minLife,
                                                     maxLife, maxAngle);
}

bool sameFloat(f32 a, f32 b) { return a == b || (std::isnan(a) && std::isnan(b)); }

bool sameVector(const core::vector3df& a, const core::vector3df& b)
{
    return sameFloat(a.X, b.X) && sameFloat(a.Y, b.Y) && sameFloat(a.Z, b.Z);
}

// Whether the values under name in two lists are equal, as kind.
bool sameValue(io::IAttributes* a, io::IAttributes* b, const char* name, io::E_ATTRIBUTE_TYPE kind)
{
    switch (kind) {
    case io::EAT_BOOL:
        return a->getAttributeAsBool(name) == b->getAttributeAsBool(name);
    case io::EAT_INT:
        return a->getAttributeAsInt(name) == b->getAttributeAsInt(name);
    case io::EAT_FLOAT:
        return sameFloat(a->getAttributeAsFloat(name), b->getAttributeAsFloat(name));
    case io::EAT_VECTOR3D:
        return sameVector(a->getAttributeAsVector3d(name), b->getAttributeAsVector3d(name));
    default:
        return false;
    }
}

// Whether the list holds name as kind with a value the emitters take: a
// float or vector must be finite.
bool usable(io::IAttributes* list, const char* name, io::E_ATTRIBUTE_TYPE kind)
{
    if (list->getAttributeType(name) != kind)
        return false;
    if (kind == io::EAT_FLOAT)
        return std::isfinite(list->getAttributeAsFloat(name));
    if (kind == io::EAT_VECTOR3D) {
        const core::vector3df v = list->getAttributeAsVector3d(name);
        return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z);
    }
    return true;
}

bool isRuleName(const char* name)
{
    static const char* const rule[] = {"Direction",     "MinParticlesPerSecond", "MaxParticlesPerSecond",
                                       "MinStartColor", "MaxStartColor",         "MinLifeTime",
                                       "MaxLifeTime",   "MaxAngleDegrees"};
    for (const char* r : rule)
        if (std::strcmp(name, r) == 0)
            return true;
    return false;
}

// Every name an emitter of any kind reads, with values of any kind. Each
// kind answers where "MaxAngleDegrees" stands and leaves the rule repaired;
// the box reads its own keys with repairs of its own, and every other kind
// takes each of its keys that comes with the kind it writes and a usable
// value, and keeps its own value otherwise.
void loadAttributes(FuzzedDataProvider& in, IParticleEmitter* emitter)
{
    static const char* const names[] = {"Box", "Center", "Normal", "Radius", "Length", "OutlineOnly", "RingThickness",
                                        "UseNormalDirection", "NormalDirectionModifier", "MBNumber", "EveryMeshVertex",
                                        "Direction", "MinParticlesPerSecond", "MaxParticlesPerSecond", "MinStartColor",
                                        "MaxStartColor", "MinLifeTime", "MaxLifeTime", "MaxAngleDegrees"};
    const u32 lastName = sizeof(names) / sizeof(names[0]) - 1;
    io::CAttributes* list = new io::CAttributes(nullptr);
    const u32 count = in.ConsumeIntegralInRange<u32>(0, 16);
    for (u32 i = 0; i < count; ++i) {
        const char* name = names[in.ConsumeIntegralInRange<u32>(0, lastName)];
        switch (in.ConsumeIntegralInRange<int>(0, 4)) {
        case 0:
            list->addInt(name, in.ConsumeIntegral<s32>(), false);
            break;
        case 1:
            list->addFloat(name, in.ConsumeFloatingPoint<f32>(), false);
            break;
        case 2:
            list->addColor(name, video::SColor(in.ConsumeIntegral<u32>()), false);
            break;
        case 3:
            list->addBool(name, in.ConsumeBool(), false);
            break;
        default:
            list->addVector3d(name, takeVector(in), false);
            break;
        }
    }
    io::CAttributes* before = new io::CAttributes(nullptr);
    emitter->serializeAttributes(before, nullptr);

    const s32 last = emitter->deserializeAttributes(in.ConsumeIntegral<s32>(), list, nullptr);
    if (last != list->findAttribute("MaxAngleDegrees"))
        std::abort();
    const u32 minRate = emitter->getMinParticlesPerSecond();
    const u32 maxRate = emitter->getMaxParticlesPerSecond();
    if (minRate < 1 || minRate > maxRate || maxRate > 200)
        std::abort();

    io::CAttributes* after = new io::CAttributes(nullptr);
    emitter->serializeAttributes(after, nullptr);
    if (emitter->getType() != EPET_BOX) {
        for (u32 i = 0; i < before->getAttributeCount(); ++i) {
            const char* name = before->getAttributeName(static_cast<s32>(i));
            if (isRuleName(name))
                continue;
            const io::E_ATTRIBUTE_TYPE kind = before->getAttributeType(static_cast<s32>(i));
            io::IAttributes* expected = usable(list, name, kind) ? static_cast<io::IAttributes*>(list) : before;
            if (!sameValue(after, expected, name, kind))
                std::abort();
        }
    }
    after->drop();
    before->drop();
    list->drop();
}

// The most one call may hand out.
u64 emissionBound(const IParticleEmitter* emitter, u32 mostVertices)
{
    const u64 perCall = 2 * static_cast<u64>(emitter->getMaxParticlesPerSecond());
    switch (emitter->getType()) {
    case EPET_POINT:
        return 1;
    case EPET_MESH:
    case EPET_ANIMATED_MESH:
        return perCall * mostVertices;
    default:
        return perCall;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    os::Randomizer::reset();
    EmitterSources sources;
    IParticleEmitter* emitter = takeEmitter(in, sources);
    if (in.ConsumeBool())
        loadAttributes(in, emitter);

    // Loaded rates are at most 200, within the fuzzer's bound.
    const u64 bound = emissionBound(emitter, sources.mostVertices);
    u32 now = in.ConsumeIntegral<u32>();
    for (u32 step = 0; step < FUZZ_STEPS; ++step) {
        const u32 elapsed = in.ConsumeIntegralInRange<u32>(0, 100000);
        now += elapsed;
        SParticle* out = nullptr;
        const s32 count = emitter->emitt(now, elapsed, out);
        if (count < 0 || static_cast<u64>(count) > bound || (count > 0 && !out))
            std::abort();
        u32 seen = 0;
        for (s32 i = 0; i < count; ++i)
            seen += out[i].startTime == now ? 1 : 0;
        if (seen != static_cast<u32>(count))
            std::abort();
    }
    emitter->drop();
    return 0;
}
