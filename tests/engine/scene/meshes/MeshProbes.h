#pragma once

// Mesh parts that record their own end, for ownership tests.

#include "scene/meshes/CMeshBuffer.h"
#include "scene/meshes/SAnimatedMesh.h"
#include "scene/meshes/SMesh.h"
#include "video/IDriverBinding.h"

#include <string>
#include <vector>

namespace test {

// Appends "binding onDelete" and "binding destroyed" to a shared log.
class ProbeBinding : public vuz::video::IDriverBinding
{
public:
    explicit ProbeBinding(std::vector<std::string>* log) : Log(log) {}
    ~ProbeBinding() override { Log->push_back("binding destroyed"); }

    vuz::video::E_DRIVER_TYPE getDriverType() const override { return vuz::video::EDT_NULL; }
    void onDelete() override { Log->push_back("binding onDelete"); }

    std::vector<std::string>* Log;
};

// A standard-vertex buffer that appends "buffer destroyed" to a log.
class ProbeBuffer : public vuz::scene::CMeshBuffer<vuz::video::S3DVertex>
{
public:
    explicit ProbeBuffer(std::vector<std::string>* log) : Log(log) {}
    ~ProbeBuffer() override { Log->push_back("buffer destroyed"); }

    std::vector<std::string>* Log;
};

// An animated mesh that sets a flag when it is destroyed.
class ProbeAnimatedMesh : public vuz::scene::SAnimatedMesh
{
public:
    explicit ProbeAnimatedMesh(bool* destroyed, vuz::scene::IMesh* mesh = nullptr)
        : SAnimatedMesh(mesh), Destroyed(destroyed)
    {
    }
    ~ProbeAnimatedMesh() override { *Destroyed = true; }

    bool* Destroyed;
};

} // namespace test
