// Any bytes as a trophy-list reply: parsing must stay inside the given length
// and the record and field buffers, one trophy per record.

#include "client/screens/TrophyInfo.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    // Not NUL-terminated: the parser must stop at the length.
    std::vector<char> text(data, data + size);
    int count = -1;
    TrophyInfo* trophies = processTrophyList(text.data(), static_cast<int>(size), count);
    if ((count == 0) != (trophies == nullptr))
        __builtin_trap();
    for (int i = 0; i < count; ++i) {
        const TrophyInfo& t = trophies[i];
        if (!t.name || !t.description || !t.text || t.icon
            || std::strlen(t.name) >= static_cast<size_t>(TrophyInfo::FIELD_ROOM)
            || std::strlen(t.description) >= static_cast<size_t>(TrophyInfo::FIELD_ROOM)
            || std::strlen(t.text) >= static_cast<size_t>(TrophyInfo::FIELD_ROOM))
            __builtin_trap();
    }
    delete[] trophies;
    return 0;
}
