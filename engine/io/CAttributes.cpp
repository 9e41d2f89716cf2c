#include "io/CAttributes.h"

#include "io/IAttribute.h"

namespace vuz {
namespace io {

CAttributes::CAttributes(video::IVideoDriver* driver) : Driver(driver) {}

CAttributes::~CAttributes() { clear(); }

u32 CAttributes::getAttributeCount() const { return Items.size(); }

void CAttributes::clear()
{
    for (u32 i = 0; i < Items.size(); ++i)
        Items[i]->drop();
    Items.clear();
}

} // namespace io
} // namespace vuz
