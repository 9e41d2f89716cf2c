#include "client/files/LumoraDataFile.h"

#include "services/korvo/KVApi.h"

#include <cstdio>

namespace lumora {

const char LumoraDataFile::FOLDER[] = "Lumora_Data";

namespace {
const char TEMPORARY_SUFFIX[] = ".tmp";

int LengthOf(const char* path)
{
    const int handle = KV_API_FILE_OPEN(path, "rb");
    if (!handle)
        return -1;
    const int length = KV_API_FILE_GET_LENGTH(handle);
    KV_API_FILE_CLOSE(handle);
    return length;
}
} // namespace

bool LumoraDataFile::PathOf(const char* name, char* out, int room)
{
    if (!name || !out || room <= 0)
        return false;
    const int length = std::snprintf(out, static_cast<size_t>(room), "%s/%s", FOLDER, name);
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
    const int read = room > 0 ? KV_API_FILE_READ(buffer, 1, room, handle) : 0;
    KV_API_FILE_CLOSE(handle);
    return read;
}

bool LumoraDataFile::Replace(const char* name, const void* data, int size)
{
    char path[PATH_SIZE];
    char temporary[PATH_SIZE + sizeof TEMPORARY_SUFFIX];
    if (!PathOf(name, path, PATH_SIZE))
        return false;
    std::snprintf(temporary, sizeof temporary, "%s%s", path, TEMPORARY_SUFFIX);
    const int handle = KV_API_FILE_OPEN(temporary, "wb");
    if (!handle)
        return false;
    bool written = KV_API_FILE_WRITE(data, 1, size, handle) == size;
    KV_API_FILE_CLOSE(handle);
    // The close gives no result: a full disk shows in the length on disk.
    written = written && LengthOf(temporary) == size;
    if (!written || std::rename(temporary, path) != 0) {
        std::remove(temporary);
        return false;
    }
    return true;
}

} // namespace lumora
