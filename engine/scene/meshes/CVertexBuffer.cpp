#include "scene/meshes/CVertexBuffer.h"

namespace vuz {
namespace scene {

CVertexBuffer::CVertexBuffer(video::E_VERTEX_TYPE type) : Vertices(nullptr), MappingHint(EHM_NEVER), ChangedID(1)
{
    setType(type);
    if (!Vertices)
        setType(video::EVT_STANDARD);
}

CVertexBuffer::~CVertexBuffer()
{
    delete Vertices;
}

void CVertexBuffer::setType(video::E_VERTEX_TYPE type)
{
    IVertexList* fresh = nullptr;
    visitVertexRecord(type, [&](auto record) {
        fresh = new CSpecificVertexList<typename decltype(record)::type>();
    });
    // Without a layout to convert to, the vertices stay as they are.
    if (!fresh)
        return;

    if (Vertices) {
        // Read the old records as what they are, not as their S3DVertex part.
        const u32 count = Vertices->size();
        fresh->reallocate(count);
        visitVertexRecord(Vertices->getType(), [&](auto record) {
            typedef typename decltype(record)::type Old;
            const Old* const old = static_cast<const Old*>(Vertices->pointer());
            for (u32 i = 0; i < count; ++i)
                fresh->push_back(old[i]);
        });
        delete Vertices;
    }
    Vertices = fresh;
}

} // namespace scene
} // namespace vuz
