/*
 * Converts the last account between its values and the fixed byte layout of the profile file, and
 * tells whether the file on disk can be used. Encode and Decode work on memory alone; IsDamaged
 * reads the file through LumoraDataFile and takes Decode as its test, so the two agree on what a
 * profile is.
 */
#include "client/files/LumoraProfileFile.h"

#include "client/files/LumoraDataFile.h"

#include "io/LittleEndian.h"

#include <algorithm>
#include <cstring>

namespace lumora {

const char LumoraProfileFile::NAME[] = "profile.sav";

namespace {
// Compared with its terminator: the zero byte belongs to the header.
const char PROFILE_HEADER[LumoraProfileFile::HEADER_SIZE] = "_Lumora_Profile_Head_V_0.0.0.1";

// Zeroing first pads a short text; one of 16 bytes or more fills the field, which then has no
// terminator.
void putField(unsigned char* field, const char* text)
{
    std::memset(field, 0, LumoraProfileFile::FIELD_SIZE);
    if (text)
        std::memcpy(field, text, strnlen(text, LumoraProfileFile::FIELD_SIZE));
}

// A field holds no terminator when it is full.
void takeField(const unsigned char* field, char* out, int room)
{
    // `room` must be at least 1, which Decode checks. A full field needs 17 bytes of room; with 8,
    // seven bytes are kept and the terminator follows.
    const size_t length = std::min<size_t>(strnlen(reinterpret_cast<const char*>(field), LumoraProfileFile::FIELD_SIZE),
                                           static_cast<size_t>(room - 1));
    std::memcpy(out, field, length);
    out[length] = '\0';
}
} // namespace

int LumoraProfileFile::Encode(bool remember, const char* name, const char* password, int timeStamp,
                              unsigned char* out)
{
    std::memset(out, 0, MAX_SIZE);
    std::memcpy(out, PROFILE_HEADER, HEADER_SIZE);
    out[REMEMBER_OFFSET] = remember ? 1 : 0;
    putField(out + NAME_OFFSET, name);
    // putField turns the null into zeros, so a password that is not to be remembered stays out of
    // the bytes.
    putField(out + PASSWORD_OFFSET, remember ? password : nullptr);
    // Without a positive stamp the result is the 64-byte form, though `out` still needs all 68
    // bytes, which were zeroed above.
    if (timeStamp <= 0)
        return STAMP_OFFSET;
    vuz::io::writeLE32(out + STAMP_OFFSET, static_cast<vuz::u32>(timeStamp));
    return MAX_SIZE;
}

bool LumoraProfileFile::Decode(const unsigned char* bytes, int size, char* name, int nameSize, char* password,
                               int passwordSize, int* timeStamp)
{
    if (!bytes || size <= HEADER_SIZE || std::memcmp(bytes, PROFILE_HEADER, HEADER_SIZE) != 0)
        return false;
    if (!name || !password || nameSize <= 0 || passwordSize <= 0)
        return false;
    // A short file reads as zeros past its end.
    unsigned char image[MAX_SIZE] = {};
    std::memcpy(image, bytes, static_cast<size_t>(std::min(size, static_cast<int>(MAX_SIZE))));
    std::memset(name, 0, static_cast<size_t>(nameSize));
    std::memset(password, 0, static_cast<size_t>(passwordSize));
    if (timeStamp)
        *timeStamp = size >= MAX_SIZE ? vuz::io::readLE32s(image + STAMP_OFFSET) : 0;
    takeField(image + NAME_OFFSET, name, nameSize);
    if (image[REMEMBER_OFFSET])
        takeField(image + PASSWORD_OFFSET, password, passwordSize);
    return true;
}

bool LumoraProfileFile::IsDamaged(std::string& why)
{
    why.clear();
    if (!LumoraDataFile::Stands(NAME))
        return false;
    unsigned char bytes[MAX_SIZE];
    const int size = LumoraDataFile::Read(NAME, bytes, MAX_SIZE);
    // It stands but does not open: named with why.
    if (size < 0) {
        why = LumoraDataFile::WhyUnreadable(NAME);
        return true;
    }
    char name[FIELD_SIZE + 1];
    char password[FIELD_SIZE + 1];
    if (Decode(bytes, size, name, sizeof name, password, sizeof password, nullptr))
        return false;
    // The buffers are valid here, so Decode can only have refused the size or the header: 31 bytes
    // gives the first text, 32 with a wrong header the second.
    why = size <= HEADER_SIZE ? "size " + std::to_string(size) + ", shorter than a profile" : "no profile header";
    return true;
}

} // namespace lumora
