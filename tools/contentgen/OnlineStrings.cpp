/*
 * Reads a table with one row per string and one column per language, and encodes each language as
 * two blocks: the texts, each ended by a zero byte, and the offsets where they end.
 * parseOnlineStrings() has to succeed first, because the encoders repeat none of its checks. Both
 * encoders walk the table in the same order, so an offset block fits only the text block of the
 * same table and language.
 */
#include "contentgen/OnlineStrings.h"

#include "contentgen/ByteWriter.h"
#include "contentgen/StringTable.h"
#include "contentgen/Utf8.h"

#include <map>

namespace contentgen {

namespace {

// Both arrays are indexed by language and must keep the order of the text columns, which follow
// the first three columns of a row.
const char* const kStems[kOnlineLanguageCount] = {"EN", "DE", "FR", "IT", "SP"};
const char* const kNames[kOnlineLanguageCount] = {"English", "German", "French", "Italian", "Spanish"};
constexpr std::size_t kOnlineColumnCount = 3 + kOnlineLanguageCount;

// Every '%' and the character after it, in order.
std::vector<std::string> specifiersOf(const std::string& text)
{
    std::vector<std::string> found;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            found.push_back(text.substr(i, 2));
            // Skipping the second character makes "%%d" yield "%%" and not "%d" as well. A '%' at
            // the very end is kept alone, and "%5d" is seen as "%5", which matches no expected
            // specifier.
            ++i;
        }
    }
    return found;
}

std::string listed(const std::vector<std::string>& specifiers)
{
    if (specifiers.empty())
        return "none";
    std::string text;
    for (const std::string& s : specifiers)
        text += (text.empty() ? "" : " ") + s;
    return text;
}

// A printable text the client's fonts can draw: no control characters
// ('|' stands for a line break) and no zero byte.
bool checkOnlineText(const std::string& text, std::string& error)
{
    if (text.empty()) {
        error = "empty text";
        return false;
    }
    std::u32string chars;
    if (!decodeUtf8(text, chars, error))
        return false;
    for (char32_t c : chars) {
        // This also catches a zero character, which would otherwise end the text early in the
        // encoded block.
        if (c < 0x20 || c == 0x7F) {
            error = "control character in text (a line break is '|')";
            return false;
        }
    }
    return true;
}

bool checkRow(int id, const std::vector<std::string>& fields, const std::string& where, std::string& error)
{
    const std::vector<std::string> expected = expectedSpecifiers(id);
    for (int language = 0; language < kOnlineLanguageCount; ++language) {
        const std::string& text = fields[3 + language];
        std::string problem;
        if (!checkOnlineText(text, problem)) {
            error = where + "string " + std::to_string(id) + ", " + kNames[language] + ": " + problem;
            return false;
        }
        const std::vector<std::string> found = specifiersOf(text);
        // Number and order both count: string 196 needs two "%s", so a translation with one is
        // refused.
        if (found != expected) {
            error = where + "string " + std::to_string(id) + ", " + kNames[language] + ": format specifiers "
                + listed(found) + " where the client passes " + listed(expected);
            return false;
        }
    }
    return true;
}

bool checkBlockSizes(const OnlineStringTable& table, std::string& error)
{
    for (int language = 0; language < kOnlineLanguageCount; ++language) {
        std::size_t size = 0;
        // The extra 1 is the zero byte that encodeOnlineTexts() puts after each text.
        for (const auto& texts : table.texts)
            size += texts[language].size() + 1;
        if (size > kMaxOnlineBlockBytes) {
            error = std::string(kNames[language]) + " texts take " + std::to_string(size)
                + " bytes, more than 16-bit offsets reach";
            return false;
        }
    }
    return true;
}

} // namespace

const char* onlineStringStem(int language) { return kStems[language]; }

std::vector<std::string> expectedSpecifiers(int id)
{
    // An id that is not listed takes no arguments, so even a plain "50%" in its text is refused.
    static const std::map<int, std::vector<std::string>> formats = {
        {24, {"%d"}},  {162, {"%d"}},       {30, {"%s"}},        {160, {"%s"}},
        {172, {"%s"}}, {202, {"%s"}},       {196, {"%s", "%s"}}, {197, {"%s", "%s"}}, {238, {"%s"}},
        {246, {"%s"}},
    };
    const auto found = formats.find(id);
    return found == formats.end() ? std::vector<std::string>() : found->second;
}

bool parseOnlineStrings(const std::string& source, OnlineStringTable& table, std::string& error)
{
    // Creates every row up front, because the handler below assigns by id. After a failure the
    // table may be partly filled.
    table.texts.assign(kOnlineStringCount, {});
    std::vector<int> seenOnLine;
    int rows = 0;
    const auto row = [&table, &rows](int id, const std::string& where, const std::vector<std::string>& fields,
                                     std::string& error) {
        // A row is stored and counted only when all its languages pass.
        if (!checkRow(id, fields, where, error))
            return false;
        for (int language = 0; language < kOnlineLanguageCount; ++language)
            table.texts[id][language] = fields[3 + language];
        ++rows;
        return true;
    };
    if (!readIndexedRows(source, kOnlineColumnCount, kOnlineStringCount, "id", row, seenOnLine, error))
        return false;
    if (rows < kOnlineStringCount) {
        int missing = 0;
        // A 0 marks an id without a row. The loop has no bound of its own and relies on the count
        // above having shown that one is missing.
        while (seenOnLine[missing] != 0)
            ++missing;
        error = "the table has " + std::to_string(rows) + " strings, the client needs "
            + std::to_string(kOnlineStringCount) + " (string " + std::to_string(missing) + " is missing)";
        return false;
    }
    return checkBlockSizes(table, error);
}

std::vector<std::uint8_t> encodeOnlineOffsets(const OnlineStringTable& table, int language)
{
    ByteWriter out;
    // The block starts with the number of texts, then gives the end of each, zero byte included.
    // "Hi" and "Yes" give 2, 3, 7: a text begins where the one before it ends, the first at 0.
    out.put16(static_cast<std::uint16_t>(table.texts.size()));
    std::size_t end = 0;
    for (const auto& texts : table.texts) {
        end += texts[language].size() + 1;
        // The cast would drop higher bits, so the total must already have passed
        // checkBlockSizes().
        out.put16(static_cast<std::uint16_t>(end));
    }
    return out.take();
}

std::vector<std::uint8_t> encodeOnlineTexts(const OnlineStringTable& table, int language)
{
    ByteWriter out;
    for (const auto& texts : table.texts) {
        out.putText(texts[language]);
        out.put8(0);
    }
    return out.take();
}

} // namespace contentgen
