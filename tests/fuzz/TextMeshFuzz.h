#pragma once

// For the fuzzers of text mesh readers: a scene manager over a null driver
// that answers every texture name with one texture and an in-memory file
// system, and a walk over a loaded mesh that traps on any index that names no
// vertex of its buffer.

#include "SceneFuzz.h"

#include "engine/io/MemoryFileSystem.h"

#include "scene/meshes/IAnimatedMesh.h"
#include "scene/meshes/IMeshBuffer.h"

namespace fuzz {

// Made once per run; the objects live as long as the process.
struct TextMeshScene
{
    TextMeshScene()
        : Files(new test::MemoryFileSystem()), Driver(new SceneDriver(Files)), Manager(new SceneManager(Driver, Files))
    {
    }

    test::MemoryFileSystem* Files;
    SceneDriver* Driver;
    SceneManager* Manager;
};

// Reads every position each index names; drops the mesh.
inline vuz::f32 touchAndDrop(vuz::scene::IAnimatedMesh* mesh)
{
    vuz::f32 sum = 0;
    for (vuz::u32 b = 0; b < mesh->getMeshBufferCount(); ++b) {
        const vuz::scene::IMeshBuffer* buffer = mesh->getMeshBuffer(b);
        if (buffer->getVertexCount() > 65536)
            __builtin_trap();
        for (vuz::u32 i = 0; i < buffer->getIndexCount(); ++i) {
            const vuz::u16 index = buffer->getIndices()[i];
            if (index >= buffer->getVertexCount())
                __builtin_trap();
            sum += buffer->getPosition(index)->X;
        }
    }
    mesh->drop();
    return sum;
}

} // namespace fuzz
