#pragma once

// The service configuration file "oconf.bar": lines of "key: value", read up
// to the first empty line. The web components, the chat and the game bridge
// each read it the same way.

#include <vector>

namespace lumora {

class KorvoConfig
{
public:
    // Room of a key and of a value, terminator included; longer ones are cut.
    static constexpr int KEY_ROOM = 32;
    static constexpr int VALUE_ROOM = 256;
    // A configuration file is a few lines; more than this is not read.
    static constexpr int MAX_FILE_BYTES = 64 * 1024;

    // Reads the file through the file table; false when it cannot be opened.
    bool Load(const char* path = "oconf.bar");
    // Takes the lines of a text already in memory.
    void Parse(const char* text, int length);
    // The value of a key (case-sensitive), null when the file had none.
    const char* Get(const char* key) const;
    void Clear() { m_entries.clear(); }

private:
    struct Entry {
        char key[KEY_ROOM];
        char value[VALUE_ROOM];
    };

    void TakeLine(const char* line, int length);

    std::vector<Entry> m_entries;
};

} // namespace lumora
