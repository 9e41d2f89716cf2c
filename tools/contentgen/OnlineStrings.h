#pragma once

// The online client's own texts: one readable table (tab-separated UTF-8,
// one row per string id 0..245) compiled into a pair of files per language,
// <STEM>.off (i16 count, then per string the u16 offset where the next one
// begins) and <STEM>.bin (the zero-ended strings back to back).
//
// Table rows: id, where the string is used, what it says, then the text in
// English, German, French, Italian and Spanish. Blank lines and lines
// starting with '#' are skipped; the first other line is the header.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace contentgen {

constexpr int kOnlineLanguageCount = 5;
constexpr int kOnlineStringCount = 248;
// Offsets are 16-bit: a language's block must stay below 64 KiB.
constexpr std::size_t kMaxOnlineBlockBytes = 0xFFFF;

struct OnlineStringTable
{
    std::vector<std::array<std::string, kOnlineLanguageCount>> texts; // by string id
};

// "EN", "DE", "FR", "IT", "SP": the stems of the two files of a language.
const char* onlineStringStem(int language);

// The format specifiers a string must hold, in order ("%d", "%s").
std::vector<std::string> expectedSpecifiers(int id);

// Reads and checks the table: every id once, a text in every language, the
// format specifiers of each id in every language, each block under 64 KiB.
bool parseOnlineStrings(const std::string& source, OnlineStringTable& table, std::string& error);

std::vector<std::uint8_t> encodeOnlineOffsets(const OnlineStringTable& table, int language);
std::vector<std::uint8_t> encodeOnlineTexts(const OnlineStringTable& table, int language);

} // namespace contentgen
