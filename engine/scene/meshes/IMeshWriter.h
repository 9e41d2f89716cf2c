#pragma once

#include "core/IReferenceCounted.h"
#include "scene/ISceneManager.h"

namespace vuz {

namespace io {
class IWriteFile;
} // namespace io

namespace scene {

class IMesh;

// Writes a mesh in one file format.
class IMeshWriter : public virtual IReferenceCounted
{
public:
    ~IMeshWriter() override {}

    virtual EMESH_WRITER_TYPE getType() const = 0;
    virtual bool writeMesh(io::IWriteFile* file, IMesh* mesh, s32 flags = 0) = 0;
};

} // namespace scene
} // namespace vuz
