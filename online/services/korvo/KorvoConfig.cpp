/*
 * Turns "key: value" lines into a small table that is searched linearly. Load empties the table,
 * reads the file into a zero-terminated buffer and hands it to Parse, which cuts it into lines for
 * TakeLine to store. Parse itself adds to what is already there. Get returns a pointer into the
 * table, good only until the next Load, Parse or Clear.
 */
#include "services/korvo/KorvoConfig.h"

#include "services/korvo/KVApi.h"

#include <cstring>

namespace lumora {

namespace {

// Copies at most room - 1 bytes of the text and skips leading spaces.
void copyTrimmed(char* out, int room, const char* text, int length)
{
    while (length > 0 && *text == ' ') {
        ++text;
        --length;
    }
    const int copied = length < room - 1 ? length : room - 1;
    std::memcpy(out, text, static_cast<size_t>(copied));
    out[copied] = 0;
}

} // namespace

bool KorvoConfig::Load(const char* path)
{
    // Emptied before the open, so a failed Load leaves no entries from an earlier file.
    m_entries.clear();
    const int handle = KV_API_FILE_OPEN(path, "r");
    if (!handle)
        return false;
    int length = KV_API_FILE_GET_LENGTH(handle);
    if (length > MAX_FILE_BYTES)
        length = MAX_FILE_BYTES;
    std::vector<char> text(static_cast<size_t>(length) + 1, 0);
    length = KV_API_FILE_READ(text.data(), 1, length, handle);
    KV_API_FILE_CLOSE(handle);
    Parse(text.data(), length);
    return true;
}

void KorvoConfig::Parse(const char* text, int length)
{
    if (!text)
        return;
    int start = 0;
    while (start < length) {
        int end = start;
        while (end < length && text[end] != '\n')
            ++end;
        int lineLength = end - start;
        // Without this the "\r\n" of an empty line would count as one character and not end the
        // reading.
        if (end < length && lineLength > 0 && text[end - 1] == '\r')
            --lineLength;
        // Nothing after an empty line is read.
        if (lineLength == 0)
            return;
        TakeLine(text + start, lineLength);
        start = end + 1;
    }
}

void KorvoConfig::TakeLine(const char* line, int length)
{
    const void* colon = std::memchr(line, ':', static_cast<size_t>(length));
    if (!colon)
        return;
    const int keyLength = static_cast<int>(static_cast<const char*>(colon) - line);
    Entry entry;
    copyTrimmed(entry.key, KEY_ROOM, line, keyLength);
    copyTrimmed(entry.value, VALUE_ROOM, line + keyLength + 1, length - keyLength - 1);
    // A repeated key overwrites its first entry, so the last line wins. Keys are compared after
    // trimming and cutting to 31 bytes.
    for (Entry& known : m_entries) {
        if (std::strcmp(known.key, entry.key) == 0) {
            known = entry;
            return;
        }
    }
    m_entries.push_back(entry);
}

const char* KorvoConfig::Get(const char* key) const
{
    if (!key)
        return nullptr;
    for (const Entry& entry : m_entries)
        if (std::strcmp(entry.key, key) == 0)
            return entry.value;
    return nullptr;
}

} // namespace lumora
