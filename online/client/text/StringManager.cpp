/*
 * Loads string tables per language and hands out pointers into them. load fills a slot from its
 * offsets and text files, getString checks an id against that slot's count and lengths, and the
 * free GetString goes through the running client's manager. A pointer into a table holds only
 * until its slot is loaded again or the manager is destroyed.
 */
#include "client/text/StringManager.h"

#include "client/app/CLumora.h"
#include "client/resource/CLumoraMemoryStream.h"

#include <cstring>
#include <string>

namespace lumora {

namespace {
const char* const STEMS[StringManager::LANGUAGE_COUNT] = {"EN", "EN", "DE", "FR", "IT", "SP"};
const char UNKNOWN_TEXT[] = "?";
const int COUNT_SIZE = 2;
const int OFFSET_SIZE = 2;
} // namespace

StringManager::StringManager()
{
    // unload runs delete[] on these pointers even before the first load, so they must start null.
    for (int i = 0; i < LANGUAGE_COUNT; ++i) {
        m_offsets[i] = nullptr;
        m_texts[i] = nullptr;
        m_counts[i] = m_textLengths[i] = m_terminatedLengths[i] = 0;
    }
}

StringManager::~StringManager()
{
    for (int i = 0; i < LANGUAGE_COUNT; ++i)
        unload(i);
}

const char* StringManager::GetStem(int language)
{
    return language >= 0 && language < LANGUAGE_COUNT ? STEMS[language] : nullptr;
}

void StringManager::unload(int language)
{
    delete[] m_offsets[language];
    delete[] m_texts[language];
    m_offsets[language] = nullptr;
    m_texts[language] = nullptr;
    m_counts[language] = m_textLengths[language] = m_terminatedLengths[language] = 0;
}

int StringManager::load()
{
    for (int i = 0; i < LANGUAGE_COUNT; ++i)
        load(i);
    return 0;
}

int StringManager::load(int language)
{
    if (!GetStem(language))
        return -1;
    // Emptied first, so a file that cannot be used leaves the slot without that part instead of
    // with the previous one.
    unload(language);
    const std::string stem = STEMS[language];

    CLumoraMemoryStream offsets((stem + ".off").c_str());
    const int count = offsets.ReadShortLE();
    // A table too short for its own count is no table at all.
    if (count > 0 && offsets.GetLength() >= COUNT_SIZE + OFFSET_SIZE * count) {
        m_offsets[language] = new std::uint16_t[static_cast<std::size_t>(count)];
        for (int i = 0; i < count; ++i)
            m_offsets[language][i] = static_cast<std::uint16_t>(offsets.ReadUShortLE());
        m_counts[language] = count;
    }

    CLumoraMemoryStream text((stem + ".bin").c_str());
    const int length = text.GetLength();
    if (length > 0) {
        char* block = new char[static_cast<std::size_t>(length)];
        std::memcpy(block, text.GetBuffer(), static_cast<std::size_t>(length));
        // Records one past the last zero: a string starting before that mark meets a zero inside
        // the block. For "AB", zero, "CD" the mark is 3, so a start of 3 is refused.
        for (int i = 0; i < length; ++i) {
            if (block[i] == '|')
                block[i] = '\n';
            if (block[i] == '\0')
                m_terminatedLengths[language] = i + 1;
        }
        m_texts[language] = block;
        m_textLengths[language] = length;
    }
    return 0;
}

const char* StringManager::getString(int id, int language) const
{
    // As unsigned, a negative id becomes a huge value, so one comparison refuses both ends.
    if (static_cast<unsigned>(id) >= static_cast<unsigned>(STRING_COUNT))
        return UNKNOWN_TEXT;
    if (language == -1)
        language = g_pLumoraInstance ? g_pLumoraInstance->GetLanguageIndex() : -1;
    // A count above 0 implies an offsets array, so the count test covers that pointer; the text
    // block loads separately and needs its own null test.
    if (language < 0 || language >= LANGUAGE_COUNT || id >= m_counts[language] || !m_texts[language])
        return UNKNOWN_TEXT;
    // Each offset is where a string ends and the next begins: with offsets 3 and 8, string 0
    // starts at 0 and string 1 at 3.
    const int start = id == 0 ? 0 : m_offsets[language][id - 1];
    const int end = m_offsets[language][id];
    if (start > end || end > m_textLengths[language] || start >= m_terminatedLengths[language])
        return UNKNOWN_TEXT;
    return m_texts[language] + start;
}

bool StringManager::IsComplete(int language) const
{
    if (language < 0 || language >= LANGUAGE_COUNT)
        return false;
    // The comparison is between pointers, so a table string that itself reads "?" still counts as
    // present. getString must therefore return UNKNOWN_TEXT itself for a miss.
    for (int id = 0; id < STRING_COUNT; ++id)
        if (getString(id, language) == UNKNOWN_TEXT)
            return false;
    return true;
}

int StringManager::getCount(int language) const
{
    return language >= 0 && language < LANGUAGE_COUNT ? m_counts[language] : 0;
}

const char* GetString(int id, int language)
{
    if (!g_pLumoraInstance)
        return UNKNOWN_TEXT;
    return g_pLumoraInstance->GetStringManager()->getString(id, language);
}

} // namespace lumora
