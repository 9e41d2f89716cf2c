/*
 * Holds indices in a 16 or 32 bit list behind one interface and carries them over when the type
 * changes.
 */
#include "scene/meshes/CIndexBuffer.h"

namespace vuz {
namespace scene {

CIndexBuffer::CIndexBuffer(video::E_INDEX_TYPE type) : Indices(nullptr), MappingHint(EHM_NEVER), ChangedID(1)
{
    setType(type);
}

CIndexBuffer::~CIndexBuffer()
{
    delete Indices;
}

void CIndexBuffer::setType(video::E_INDEX_TYPE type)
{
    IIndexList* fresh = nullptr;
    if (type == video::EIT_32BIT)
        fresh = new CSpecificIndexList<u32>();
    else
        fresh = new CSpecificIndexList<u16>();

    // The constructor comes here without a list; later calls copy the indices in order before the
    // old list goes.
    if (Indices) {
        const u32 count = Indices->size();
        fresh->reallocate(count);
        for (u32 i = 0; i < count; ++i)
            fresh->push_back((*Indices)[i]);
        delete Indices;
    }
    Indices = fresh;
}

} // namespace scene
} // namespace vuz
