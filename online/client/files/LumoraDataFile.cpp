/*
 * Reads, replaces and probes files by bare name inside one fixed folder. Each operation first
 * builds the path with PathOf in a local buffer and gives up if that fails, so no file is touched
 * under a cut-off name.
 */
#include "client/files/LumoraDataFile.h"

#include "io/DurableFile.h"
#include "services/korvo/KVApi.h"
#include "io/ReadableFile.h"

#include <cstdio>

namespace lumora {

const char LumoraDataFile::FOLDER[] = "Lumora_Data";

bool LumoraDataFile::PathOf(const char* name, char* out, int room)
{
    if (!name || !out || room <= 0)
        return false;
    const int length = std::snprintf(out, static_cast<size_t>(room), "%s/%s", FOLDER, name);
    // snprintf returns the length the whole path needs: with 64 bytes of room, 63 characters fit
    // and 64 do not, because of the terminator.
    return length >= 0 && length < room;
}

int LumoraDataFile::Read(const char* name, void* buffer, int room)
{
    char path[PATH_SIZE];
    if (!PathOf(name, path, PATH_SIZE))
        return -1;
    const int handle = KV_API_FILE_OPEN(path, "rb");
    if (!handle)
        return -1;
    // With no room the file is still opened, so 0 then means that it opens.
    const int read = room > 0 ? KV_API_FILE_READ(buffer, 1, room, handle) : 0;
    KV_API_FILE_CLOSE(handle);
    return read;
}

std::string LumoraDataFile::WhyUnreadable(const char* name)
{
    char path[PATH_SIZE];
    if (!PathOf(name, path, PATH_SIZE))
        return "name too long";
    return vuz::io::whyUnreadable(path);
}

bool LumoraDataFile::Replace(const char* name, const void* data, int size)
{
    char path[PATH_SIZE];
    if (!PathOf(name, path, PATH_SIZE) || size < 0)
        return false;
    return vuz::io::replaceFileDurably(path, data, static_cast<size_t>(size));
}

bool LumoraDataFile::Stands(const char* name)
{
    char path[PATH_SIZE];
    return PathOf(name, path, PATH_SIZE) && vuz::io::standsAt(path);
}

} // namespace lumora
