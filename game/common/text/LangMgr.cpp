/*
 * Turns a language file of length-prefixed UTF-8 strings into one block of wide text with an
 * offset for each string, and groups the digits of numbers in the current language's manner. The
 * current language picks the column of the static flags and tables, so loading, unloading and
 * lookup act on that language alone. The expected order is to set the language, load its file,
 * then look strings up. A load checks the whole file before it allocates a table, and a refused
 * file leaves the content unloaded. Pointers handed out by a lookup point into the table and die
 * with the next unload, language change or reload.
 */
#include "common/text/LangMgr.h"

#include "common/base/DebugPrint.h"
#include "common/base/GameAssert.h"
#include "common/base/LoadFault.h"
#include "common/files/GameFileSystem.h"
#include "common/runtime/GameGlobals.h"
#include "io/FileSizeLimit.h"
#include "io/IReadFile.h"
#include "io/LittleEndian.h"

#include <cstring>
#include <cwchar>
#include <string>

LangMgr::MULTILANG LangMgr::s_idLang = LangMgr::LANG_EN;
bool LangMgr::s_pIsStringLoaded[TEXT_CONTENT_COUNT][LANG_COUNT] = {};
LangMgr::StringTable LangMgr::s_pResource[TEXT_CONTENT_COUNT][LANG_COUNT] = {};

namespace {

// Scratch room for one converted string, in wide characters.
const int buffersize = 1024;

// Indexed directly by MULTILANG, so the order here must follow that enum.
const char* const LANG_RES_PATHS[LangMgr::LANG_COUNT] = {
    "data/texts/menustr_en.bin", "data/texts/menustr_fr.bin", "data/texts/menustr_it.bin",
    "data/texts/menustr_de.bin", "data/texts/menustr_es.bin", "data/texts/menustr_jp.bin",
};

const wchar_t EMPTY_STRING[] = L"";

bool IsValidContent(LangMgr::TextContent content)
{
    return content >= 0 && content < LangMgr::TEXT_CONTENT_COUNT;
}

// The length is a signed 16-bit value: the bytes FF FF give -1, which CountWholeStrings rejects.
// The caller must have checked that two bytes remain at the position.
int ReadStringLength(const unsigned char* data, int position)
{
    return static_cast<vuz::s16>(vuz::io::readLE16(data + position));
}

// How many of the declared strings lie wholly inside the file, counted from
// the first. A negative length or one running past the end stops the count,
// so such a file holds fewer strings than its header claims.
int CountWholeStrings(const unsigned char* data, int size, int declared)
{
    // The first four bytes are the header's string count.
    int position = 4;
    int whole = 0;
    // The signed subtraction makes a file under four bytes give 0. With 9 bytes and 2 declared
    // strings, a first string of length 3 moves position from 4 to 9, nothing is left for a second
    // length, and the result is 1.
    while (whole < declared && size - position >= 2) {
        const int length = ReadStringLength(data, position);
        if (length < 0 || size - position - 2 < length)
            break;
        position += 2 + length;
        ++whole;
    }
    return whole;
}

// The most a table of `count` strings holds: the count, then each string's
// length and at most the longest string taken.
vuz::s64 MostTableBytes(int count)
{
    // Worked out in 64 bits because the product can pass the range of int. For 538 strings it is 4
    // + 538 * 1024 = 550916 bytes; a negative count is taken as 0.
    return 4 + static_cast<vuz::s64>(count > 0 ? count : 0) * (2 + (buffersize - 2));
}

// The whole file, or null, with why, when it is missing, larger than a table
// of that many strings, empty or cannot be read whole.
unsigned char* ReadWholeFile(const char* fileName, int strings, int& size, std::string& why)
{
    const vuz::io::SFileSizeLimit limit = {MostTableBytes(strings), "a table of its strings holds"};
    vuz::io::IReadFile* file = vuz::io::openWithinLimit(GetGameFileSystem(), fileName, limit, &why);
    if (!file)
        return nullptr;
    size = file->getSize();
    // The caller owns the returned array and must delete[] it. An empty file allocates nothing and
    // reads 0 bytes, so the test below refuses it.
    unsigned char* data = size > 0 ? new unsigned char[size] : nullptr;
    const int count = data ? file->read(data, static_cast<vuz::u32>(size)) : 0;
    file->drop();
    if (size <= 0 || count != size) {
        delete[] data;
        why = "empty or unreadable";
        return nullptr;
    }
    return data;
}

// The game cannot show its texts without the table: the load fails and the
// game ends on the resource error, which names the file and its fault.
bool Refuse(const char* fileName, const std::string& what)
{
    // The result is always false, so that a loader can record the fault and return in one
    // statement.
    LoadFault::Record(fileName, what);
    SetResourceError(std::string(fileName ? fileName : "(unnamed)") + ": " + what);
    return false;
}

} // namespace

LangMgr::LangMgr()
{
    std::memset(s_pIsStringLoaded, 0, sizeof s_pIsStringLoaded);
}

void LangMgr::SetLangId(int id)
{
    if (id < 0 || id >= LANG_COUNT)
        return;
    // The unloading must come before s_idLang changes, because UnloadStringRes finds its table
    // through s_idLang. Setting the language already in use unloads its strings too.
    for (int content = 0; content < TEXT_CONTENT_COUNT; ++content) {
        if (s_pIsStringLoaded[content][s_idLang])
            UnloadStringRes(static_cast<TextContent>(content));
    }
    s_idLang = static_cast<MULTILANG>(id);
}

const char* LangMgr::GetLangResPath(int id)
{
    if (id < 0 || id >= LANG_COUNT)
        return LANG_RES_PATHS[LANG_EN];
    return LANG_RES_PATHS[id];
}

// Repeats the checks of LoadStringRes, so a rule changed in one has to change in the other.
bool LangMgr::IsStringResLoadable(const char* fileName, int expectCount)
{
    int size = 0;
    std::string why;
    unsigned char* data = ReadWholeFile(fileName, expectCount, size, why);
    if (!data)
        return false;
    const int declared = size >= 4 ? static_cast<int>(vuz::io::readLE32(data)) : 0;
    bool loadable = declared == expectCount && CountWholeStrings(data, size, declared) == expectCount;
    // Reading the lengths without bounds checks relies on CountWholeStrings having found every
    // string whole; if it did not, loadable is already false and the loop never starts.
    for (int i = 0, position = 4; loadable && i < expectCount; ++i) {
        const int length = ReadStringLength(data, position);
        loadable = length < buffersize - 1;
        position += 2 + length;
    }
    delete[] data;
    return loadable;
}

bool LangMgr::LoadStringRes(const char* fileName, TextContent content, int expectCount)
{
    if (!IsValidContent(content))
        return false;
    // The old strings go before the new file is opened, so after a failed reload GetString gives
    // null rather than stale text.
    if (s_pIsStringLoaded[content][s_idLang])
        UnloadStringRes(content);

    int size = 0;
    std::string why;
    unsigned char* data = ReadWholeFile(fileName, expectCount, size, why);
    if (!data)
        return Refuse(fileName, why);

    if (size < 4) {
        delete[] data;
        return Refuse(fileName, std::to_string(size) + " bytes hold no string count");
    }
    // A string cut off by the end of the file, or with a negative length, is
    // not there: the file then holds too few strings.
    const int declared = static_cast<int>(vuz::io::readLE32(data));
    const int stringCount = declared == expectCount ? CountWholeStrings(data, size, declared) : declared;
    if (stringCount != expectCount) {
        delete[] data;
        // The count is printed as unsigned, so a header value past the range of int does not
        // appear as a negative number.
        if (declared != expectCount)
            return Refuse(fileName, "its header counts " + std::to_string(static_cast<unsigned>(declared)) +
                                        " strings, not " + std::to_string(expectCount));
        return Refuse(fileName, "holds " + std::to_string(stringCount) + " whole strings of the " +
                                    std::to_string(expectCount) + " its header counts");
    }
    // All lengths are checked before the table is allocated, so a refusal has only the file's
    // bytes to free. A string of 1022 bytes passes, one of 1023 does not.
    for (int i = 0, position = 4; i < stringCount; ++i) {
        const int nLength = ReadStringLength(data, position);
        if (nLength >= buffersize - 1) {
            delete[] data;
            return Refuse(fileName, "string " + std::to_string(i) + " is " + std::to_string(nLength) +
                                        " bytes long, more than " + std::to_string(buffersize - 2));
        }
        position += 2 + nLength;
    }

    // The strings are converted twice: this first pass only measures them and notes where each
    // will start, and the second copies them into a block of exactly the right size.
    int* offsets = stringCount > 0 ? new int[stringCount] : nullptr;
    wchar_t scratch[buffersize];
    int total = 0;
    int position = 4;
    for (int i = 0; i < stringCount; ++i) {
        const int nLength = ReadStringLength(data, position);
        const int nUnicodeLen = UTF8ToUnicode(reinterpret_cast<const char*>(data + position + 2), nLength, scratch,
                                              buffersize);
        // The conversion writes at most half its limit.
        GAME_ASSERT(nUnicodeLen < buffersize);
        // The lengths include the terminators: "ab" and "c" measure 3 and 2, giving offsets 0 and
        // 3 and a total of 5.
        offsets[i] = total;
        total += nUnicodeLen;
        position += 2 + nLength;
    }

    wchar_t* strings = total > 0 ? new wchar_t[total] : nullptr;
    position = 4;
    for (int i = 0; i < stringCount; ++i) {
        const int nLength = ReadStringLength(data, position);
        // The same bytes and limit as in the first pass give the same length, which is what keeps
        // the copy inside the space measured for it.
        const int nUnicodeLen = UTF8ToUnicode(reinterpret_cast<const char*>(data + position + 2), nLength, scratch,
                                              buffersize);
        std::memcpy(strings + offsets[i], scratch, static_cast<std::size_t>(nUnicodeLen) * sizeof(wchar_t));
        position += 2 + nLength;
    }

    // The table takes ownership of both arrays, and UnloadStringRes frees them. The flag is set
    // last, once the table is complete.
    StringTable& table = s_pResource[content][s_idLang];
    table.strings = strings;
    table.offsets = offsets;
    table.count = stringCount;
    s_pIsStringLoaded[content][s_idLang] = true;

    delete[] data;
    return true;
}

// Frees the content for the current language only. A second call changes nothing, since the
// pointers are null by then and delete[] ignores null.
void LangMgr::UnloadStringRes(TextContent content)
{
    if (!IsValidContent(content))
        return;
    StringTable& table = s_pResource[content][s_idLang];
    delete[] table.strings;
    delete[] table.offsets;
    table.strings = nullptr;
    table.offsets = nullptr;
    table.count = 0;
    s_pIsStringLoaded[content][s_idLang] = false;
}

const wchar_t* LangMgr::GetString(TextContent content, int index)
{
    // Answered before the content is looked at, so -1 gives the empty string even with nothing
    // loaded.
    if (index == -1)
        return EMPTY_STRING;
    if (index < -1 || (content == TEXT_MENU && index >= MENU_STRING_COUNT)) {
        debug_printf("param textContent = %d\n", static_cast<int>(content));
        debug_printf("param idx = %d\n", index);
        return nullptr;
    }
    // The content must be validated first, because it indexes the flags.
    if (!IsValidContent(content) || !s_pIsStringLoaded[content][s_idLang])
        return nullptr;
    // Also bounds the contents that have no fixed string count.
    const StringTable& table = s_pResource[content][s_idLang];
    if (index >= table.count)
        return nullptr;
    return table.strings + table.offsets[index];
}

wchar_t* LangMgr::GetLocalizedNumberString(wchar_t* text, int capacity)
{
    if (!text)
        return nullptr;

    // English and Japanese keep the comma. French and Spanish leave four digits ungrouped: 1234
    // stays as it is, while 12345 becomes 12 345.
    wchar_t separator = L',';
    bool keepFourDigits = false;
    switch (s_idLang) {
    case LANG_FR:
    case LANG_ES:
        separator = L' ';
        keepFourDigits = true;
        break;
    case LANG_IT:
        separator = L' ';
        break;
    case LANG_DE:
        separator = L'.';
        break;
    default:
        break;
    }

    const int n = static_cast<int>(std::wcslen(text));
    if (n <= 3)
        return text;
    // One separator for each full group of three to the right of the first digit: 4 to 6
    // characters need one, 7 need two. Every character is counted as a digit.
    int separators = (n - 1) / 3;
    // Text that would outgrow the capacity is returned ungrouped. The buffer needs one more
    // character than the capacity, for the terminator.
    if (n + separators > capacity)
        return text;
    if (keepFourDigits && n == 4)
        return text;

    // Walk from the terminator leftwards, so every character moves once.
    int from = n;
    int to = n + separators;
    text[to--] = text[from--];
    int digits = 0;
    // For "1234567" the terminator moves from 7 to 9, then 567, a separator, 234 and a separator
    // fill places 8 down to 1. By then from and to are both 0, so the leading digit already stands
    // where it belongs.
    while (separators > 0) {
        text[to--] = text[from--];
        if (++digits == 3) {
            text[to--] = separator;
            --separators;
            digits = 0;
        }
    }
    return text;
}

int LangMgr::UTF8ToUnicode(const char* source, int sourceLength, wchar_t* destination, int limit)
{
    if (!destination || limit <= 0)
        return 0;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(source);
    // A null source is converted as an empty string: only a terminator is written and 1 is
    // returned.
    if (!bytes)
        sourceLength = 0;

    int used = 0;
    int written = 0;
    // With a limit of 1024 the loop writes at most 512 characters and the terminator goes to index
    // 512; longer text is cut there. A zero byte also ends the string early.
    while (used < sourceLength && written * 2 < limit && bytes[used] != 0) {
        const unsigned lead = bytes[used];
        const int left = sourceLength - used;
        if (lead < 0x80) {
            destination[written++] = static_cast<wchar_t>(lead);
            used += 1;
        } else if (lead < 0xC0) {
            // A continuation byte with no lead before it. The three bytes after a skipped
            // four-byte lead arrive here too, each giving its own question mark.
            destination[written++] = L'?';
            used += 1;
        } else if (lead < 0xE0) {
            // A sequence cut by the end of the string is dropped.
            if (left < 2)
                break;
            // C3 A9 gives (3 << 6) | 0x29 = 0xE9.
            destination[written++] = static_cast<wchar_t>(((lead & 0x1F) << 6) | (bytes[used + 1] & 0x3F));
            used += 2;
        } else if (lead < 0xF0) {
            if (left < 3)
                break;
            // E2 82 AC gives 0x2000 | 0x80 | 0x2C = 0x20AC.
            destination[written++] = static_cast<wchar_t>(((lead & 0x0F) << 12) | ((bytes[used + 1] & 0x3F) << 6)
                                                          | (bytes[used + 2] & 0x3F));
            used += 3;
        } else {
            // Beyond the Basic Multilingual Plane: skipped a byte at a time.
            used += 1;
        }
    }
    destination[written] = 0;
    return written + 1;
}
