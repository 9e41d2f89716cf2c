#pragma once

// The client's own small files in the folder "Lumora_Data" beside the
// program, which the client uses but never creates. Reads and writes go
// through the player services' file functions.

#include <string>

namespace lumora {

class LumoraDataFile
{
public:
    static const char FOLDER[];
    // Room for "Lumora_Data/" and a short file name with its suffix.
    static constexpr int PATH_SIZE = 64;

    // "Lumora_Data/<name>" into `out`; false when it does not fit.
    static bool PathOf(const char* name, char* out, int room);
    // At most `room` bytes from the start of the file: the bytes read, or -1
    // when the file cannot be opened (a folder or a pipe does not open).
    static int Read(const char* name, void* buffer, int room);
    // Why Read cannot open the file: "missing", "permission denied", "a
    // folder", ...; empty when it opens.
    static std::string WhyUnreadable(const char* name);
    // Replaces the file by `size` bytes, durably: a failed write keeps the
    // old file, and a power cut leaves the old file or the new one.
    static bool Replace(const char* name, const void* data, int size);
    // Whether anything stands at the file's path, readable or not.
    static bool Stands(const char* name);
};

} // namespace lumora
