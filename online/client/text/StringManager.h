#pragma once

// The client's own texts: one table per language slot, each an offsets file
// (<stem>.off: i16 count, then per string the u16 offset where the next one
// begins) and a text block (<stem>.bin: zero-ended UTF-8 strings back to
// back, '|' standing for a line break). Read through the resource layer.

#include <cstdint>

namespace lumora {

class StringManager
{
public:
    static constexpr int LANGUAGE_COUNT = 6;
    // Ids 0..246 are asked for; anything else reads "?".
    static constexpr int STRING_COUNT = 248;

    StringManager();
    ~StringManager();

    // Every language slot, English twice; always 0.
    int load();
    // One language slot; 0, or -1 for a slot that does not exist.
    int load(int language);
    // The string of that id in that slot (-1: the client's language); "?"
    // for an id or slot out of range and for a string its table lacks.
    const char* getString(int id, int language) const;
    int getCount(int language) const;
    // Whether the slot (0..5) has a string of its own for every id: a table
    // that was read whole.
    bool IsComplete(int language) const;

    static const char* GetStem(int language);

    StringManager(const StringManager&) = delete;
    StringManager& operator=(const StringManager&) = delete;

private:
    void unload(int language);

    std::uint16_t* m_offsets[LANGUAGE_COUNT];
    char* m_texts[LANGUAGE_COUNT];
    int m_counts[LANGUAGE_COUNT];
    int m_textLengths[LANGUAGE_COUNT];
    // One past the block's last zero: a string must start before it.
    int m_terminatedLengths[LANGUAGE_COUNT];
};

// A string of the running client's tables.
const char* GetString(int id, int language);

} // namespace lumora
