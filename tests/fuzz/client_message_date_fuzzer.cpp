// Any bytes as a message's creation time, formatted for any language into a
// buffer of any size: nothing may be written past the size, and what is
// written is one NUL-terminated line.

#include "client/text/MessageDate.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int language = data[0] % 9 - 2;
    const int room = data[1] % 64;
    std::string time(reinterpret_cast<const char*>(data) + 2, size - 2);
    time = time.c_str(); // the client's texts end at their first zero
    // Exactly the room given: the sanitizer catches a byte past it.
    std::vector<char> out(static_cast<size_t>(room > 0 ? room : 1), '#');
    MessageDate::Format(time.c_str(), room > 0 ? out.data() : nullptr, room, language);
    if (room > 0 && out[0] != '#' && std::memchr(out.data(), '\0', out.size()) == nullptr)
        __builtin_trap();
    // The largest room is never exceeded either.
    std::vector<char> whole(MessageDate::LONGEST, '#');
    MessageDate::Format(time.c_str(), whole.data(), MessageDate::LONGEST, language);
    if (whole[0] != '#' && std::strlen(whole.data()) >= static_cast<size_t>(MessageDate::LONGEST))
        __builtin_trap();
    return 0;
}
