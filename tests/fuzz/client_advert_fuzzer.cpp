// Any bytes as the advert reply's XML: every field of the record must end
// inside its room, cut to 127 characters for the texts and 9 for the type.

#include "client/session/AdvertReader.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string xml(reinterpret_cast<const char*>(data), size);
    CLumora::Advert advert;
    std::memset(&advert, 'x', sizeof advert);
    AdvertReader::Fill(advert, xml.c_str());
    if (std::strlen(advert.title) >= AdvertReader::TEXT_ROOM || std::strlen(advert.description) >= AdvertReader::TEXT_ROOM
        || std::strlen(advert.link) >= AdvertReader::TEXT_ROOM
        || std::strlen(advert.fileType) >= AdvertReader::FILE_TYPE_ROOM)
        __builtin_trap();
    return 0;
}
