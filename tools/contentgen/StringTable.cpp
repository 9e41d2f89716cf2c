/*
 * Turns a tab-separated table of menu strings into one binary string file per language.
 * parseStringTable hands the source to readIndexedRows, which splits it into lines and fields,
 * checks the index column and calls back once per data row; the callback checks the texts and
 * stores them under their index. The line numbers gathered in seenOnLine then show which indexes
 * never came. encodeStringFile checks nothing itself, so it needs a table that parseStringTable
 * has accepted.
 */
#include "contentgen/StringTable.h"

#include "contentgen/ByteWriter.h"
#include "contentgen/Utf8.h"

#include <cstdlib>
#include <sstream>

namespace contentgen {

namespace {

const char* const kLanguageSuffixes[kLanguageCount] = {"en", "fr", "it", "de", "es", "jp"};
const char* const kLanguageNames[kLanguageCount] = {"English", "French", "Italian", "German", "Spanish", "Japanese"};
constexpr std::size_t kColumnCount = 3 + kLanguageCount;

// Accepts decimal digits alone, so a sign, a space or an empty field fails. The limit of six
// digits keeps the value at 999999 or less, which atoi can hold in an int. Leading zeros pass:
// "007" gives 7.
bool parseIndex(const std::string& field, int expectedCount, int& index)
{
    if (field.empty() || field.size() > 6)
        return false;
    for (char c : field) {
        if (c < '0' || c > '9')
            return false;
    }
    index = std::atoi(field.c_str());
    return index < expectedCount;
}

// Checks what the game's loader and fonts can take: a character count it does
// not cut, and only characters it decodes (one to three UTF-8 bytes).
bool checkText(const std::string& text, std::string& error)
{
    if (text.empty()) {
        error = "empty text";
        return false;
    }
    // Bytes and characters are limited separately because either limit can be reached first: 513
    // ASCII letters fit the bytes but are too many characters, while 341 three-byte characters
    // take 1023 bytes and fail here.
    if (text.size() > kMaxStringBytes) {
        error = "text of " + std::to_string(text.size()) + " bytes, more than " + std::to_string(kMaxStringBytes);
        return false;
    }
    std::u32string chars;
    if (!decodeUtf8(text, chars, error))
        return false;
    if (chars.size() > kMaxStringChars) {
        error = "text of " + std::to_string(chars.size()) + " characters, more than " + std::to_string(kMaxStringChars);
        return false;
    }
    for (char32_t c : chars) {
        if (c < 0x20 || c == 0x7F) {
            error = "control character in text";
            return false;
        }
        if (c > 0xFFFF) {
            error = "character outside the basic multilingual plane";
            return false;
        }
    }
    return true;
}

} // namespace

// Keeps empty fields, so there is one field more than there are tabs: two tabs in a row give an
// empty field between them, and an empty line gives a single empty field.
std::vector<std::string> splitTabs(const std::string& line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

const char* languageSuffix(int language)
{
    return kLanguageSuffixes[language];
}

std::string stringFileName(int language)
{
    return std::string("texts/menustr_") + languageSuffix(language) + ".bin";
}

bool readIndexedRows(const std::string& source, std::size_t columns, int count, const char* indexWord,
                     const IndexedRow& row, std::vector<int>& seenOnLine, std::string& error)
{
    // Line numbers start at 1, so 0 can stand for an index not yet given.
    seenOnLine.assign(static_cast<std::size_t>(count), 0);
    std::istringstream in(source);
    std::string line;
    int lineNumber = 0;
    bool headerSeen = false;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (lineNumber == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0)
            line.erase(0, 3);
        // getline cuts at the line feed alone; in a CRLF file the carriage return would otherwise
        // stay in the last column and keep a blank line from looking empty.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        const std::vector<std::string> fields = splitTabs(line);
        if (fields.size() != columns) {
            error = where + std::to_string(fields.size()) + " columns instead of " + std::to_string(columns);
            return false;
        }
        if (!headerSeen) {
            headerSeen = true;
            if (fields[0] != "index") {
                error = where + "the header must start with the column \"index\"";
                return false;
            }
            continue;
        }
        int index = 0;
        if (!parseIndex(fields[0], count, index)) {
            error = where + indexWord + " \"" + fields[0] + "\" is not a number from 0 to " + std::to_string(count - 1);
            return false;
        }
        // Goes by the parsed number, not the field's text, so "7" and "007" count as the same
        // index.
        if (seenOnLine[index] != 0) {
            error = where + indexWord + " " + fields[0] + " already given on line " + std::to_string(seenOnLine[index]);
            return false;
        }
        seenOnLine[index] = lineNumber;
        if (!row(index, where, fields, error))
            return false;
    }
    if (!headerSeen) {
        error = "the table has no header";
        return false;
    }
    return true;
}

bool parseStringTable(const std::string& source, int expectedCount, StringTable& table, std::string& error)
{
    table.entries.assign(static_cast<std::size_t>(expectedCount), StringEntry());
    std::vector<int> seenOnLine;
    // The callback can index without checks of its own: readIndexedRows has already made sure that
    // the row has nine columns and that the index is below expectedCount, the size given to
    // entries.
    const auto row = [&table](int index, const std::string& where, const std::vector<std::string>& fields,
                              std::string& error) {
        StringEntry& entry = table.entries[index];
        entry.use = fields[1];
        entry.meaning = fields[2];
        // A row empty in every language is a blank line on purpose (the
        // credits' spacing); empty in some only, it is a missing translation.
        bool blank = true;
        for (int language = 0; language < kLanguageCount; ++language)
            blank = blank && fields[3 + language].empty();
        for (int language = 0; language < kLanguageCount; ++language) {
            const std::string& text = fields[3 + language];
            std::string problem;
            if (!blank && !checkText(text, problem)) {
                error = where + "string " + fields[0] + ", " + kLanguageNames[language] + ": " + problem;
                return false;
            }
            entry.texts[language] = text;
        }
        return true;
    };
    if (!readIndexedRows(source, kColumnCount, expectedCount, "index", row, seenOnLine, error))
        return false;
    // Has to wait until the whole source is read, since rows may come in any order. The lowest
    // index not given is the one reported.
    for (int index = 0; index < expectedCount; ++index) {
        if (seenOnLine[index] == 0) {
            error = "string " + std::to_string(index) + " is missing";
            return false;
        }
    }
    return true;
}

std::vector<std::uint8_t> encodeStringFile(const StringTable& table, int language)
{
    ByteWriter out;
    out.put32(static_cast<std::uint32_t>(table.entries.size()));
    for (const StringEntry& entry : table.entries) {
        const std::string& text = entry.texts[language];
        // The length counts bytes, not characters; a parsed text has at most 1022, which fits the
        // 16-bit field. A text left blank on purpose becomes a length of 0 with no bytes after it.
        out.put16(static_cast<std::uint16_t>(text.size()));
        out.putText(text);
    }
    return out.take();
}

} // namespace contentgen
