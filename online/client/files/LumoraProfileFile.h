#pragma once

// "profile.sav": the last account used to sign in. Little-endian, 64 bytes,
// or 68 with the service's time stamp:
//   0 header (30 characters and a zero), 31 remember flag, 32 name (16),
//   48 password (16, plain text, zeros unless remembered), 64 time stamp.

#include <string>

namespace lumora {

class LumoraProfileFile
{
public:
    static const char NAME[];
    static constexpr int HEADER_SIZE = 31;
    static constexpr int REMEMBER_OFFSET = 31;
    static constexpr int NAME_OFFSET = 32;
    static constexpr int PASSWORD_OFFSET = 48;
    static constexpr int FIELD_SIZE = 16;
    static constexpr int STAMP_OFFSET = 64;
    static constexpr int MAX_SIZE = 68;

    // The file's bytes into `out` (MAX_SIZE bytes); the result is their
    // count. Name and password are cut to their fields; null gives zeros.
    static int Encode(bool remember, const char* name, const char* password, int timeStamp,
                      unsigned char* out);
    // False, changing nothing, for 31 bytes or fewer or a wrong header.
    // Otherwise both buffers are emptied and receive their fields, cut to
    // their size less the terminator; the time stamp is 0 unless all four
    // of its bytes are there.
    static bool Decode(const unsigned char* bytes, int size, char* name, int nameSize, char* password,
                       int passwordSize, int* timeStamp);
    // Whether the file stands but is not one this client writes: it cannot
    // be opened ("permission denied", "a folder", ...), or has no profile
    // header; `why` then says which.
    static bool IsDamaged(std::string& why);
};

} // namespace lumora
