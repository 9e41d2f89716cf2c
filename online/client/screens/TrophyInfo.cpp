/*
 * Splits a trophy list into records at '|' and each record into fields at '^', giving the caller
 * one array whose elements free their own icon and texts.
 */
#include "client/screens/TrophyInfo.h"

#include "client/graphics/CGLImage.h"
#include "services/korvo/KVApi.h"

#include <string>

TrophyInfo::~TrophyInfo()
{
    delete icon;
    delete[] name;
    delete[] description;
    delete[] text;
}

namespace {

char* newTrophyText(const std::string& record, int n)
{
    return lumora::KV_API_STRNEW(lumora::fieldOf(record.c_str(), n, '^', TrophyInfo::FIELD_ROOM).c_str());
}

} // namespace

TrophyInfo* processTrophyList(const char* text, int length, int& count)
{
    count = 0;
    if (!text || length <= 0 || !*text)
        return nullptr;
    // Only the first `length` bytes belong to the list.
    int end = 0;
    while (end < length && text[end])
        ++end;
    const std::string list(text, static_cast<size_t>(end));
    // There is one record more than there are bars: "a|b" gives 2, and a bar at the end adds a
    // last, empty record.
    int records = 1;
    for (char c : list)
        records += c == '|';
    TrophyInfo* trophies = new TrophyInfo[records];
    // Each record is taken from where the last ended, so a long list is read once.
    const char* rest = list.c_str();
    for (int i = 0; i < records; ++i) {
        const std::string record = lumora::wholeFieldOf(rest, 0, '|');
        // Steps over the record and its bar. The last record has no bar, so a further 1 there
        // would pass the terminator.
        rest += record.size() + (i + 1 < records ? 1 : 0);
        TrophyInfo& trophy = trophies[i];
        trophy.id = lumora::intFieldOf(record.c_str(), 0, '^');
        trophy.name = newTrophyText(record, 1);
        trophy.description = newTrophyText(record, 2);
        trophy.value = lumora::intFieldOf(record.c_str(), 3, '^');
        trophy.text = newTrophyText(record, 4);
    }
    count = records;
    return trophies;
}
