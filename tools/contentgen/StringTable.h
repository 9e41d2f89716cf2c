#pragma once

// The menu strings: one readable table (tab-separated UTF-8, one row per
// string index) compiled into one binary string file per language.
//
// Table rows: index, where the string is used, what it says, then the text
// in English, French, Italian, German, Spanish and Japanese. Blank lines and
// lines starting with '#' are skipped; the first other line is the header.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace contentgen {

constexpr int kLanguageCount = 6;
constexpr int kMenuStringCount = 538;
// The game's loader refuses longer strings and cuts longer texts.
constexpr std::size_t kMaxStringBytes = 1022;
constexpr std::size_t kMaxStringChars = 512;

struct StringEntry
{
    std::string use;
    std::string meaning;
    std::array<std::string, kLanguageCount> texts;
};

struct StringTable
{
    std::vector<StringEntry> entries; // indexed by string index
};

// The tab-separated fields of one table row.
std::vector<std::string> splitTabs(const std::string& line);

// One data row of an indexed table: its index, the "line N: " that starts its
// errors and its fields. False (with the error set) stops the read.
using IndexedRow = std::function<bool(int index, const std::string& where, const std::vector<std::string>& fields,
                                      std::string& error)>;

// Reads a tab-separated table whose rows are `columns` wide: a leading UTF-8
// mark, blank lines and lines starting with '#' are skipped, the first row is a
// header starting with the column "index", and every later row starts with a
// number from 0 to count - 1 (called `indexWord` in errors) given once.
// seenOnLine[i] becomes the line of index i, 0 where it was not given.
bool readIndexedRows(const std::string& source, std::size_t columns, int count, const char* indexWord,
                     const IndexedRow& row, std::vector<int>& seenOnLine, std::string& error);

// Language ids run English, French, Italian, German, Spanish, Japanese; their
// short names are "en", "fr", "it", "de", "es" and "jp".
const char* languageSuffix(int language);

// Returns the file below data/, e.g. "texts/menustr_jp.bin".
std::string stringFileName(int language);

// Reads the table; every index from 0 to expectedCount - 1 must appear once
// with a text in every language that the game can load and show.
bool parseStringTable(const std::string& source, int expectedCount, StringTable& table, std::string& error);

// A u32 count, then per string an s16 byte length and its UTF-8 bytes.
std::vector<std::uint8_t> encodeStringFile(const StringTable& table, int language);

} // namespace contentgen
