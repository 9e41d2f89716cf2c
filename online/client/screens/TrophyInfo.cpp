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
    int records = 1;
    for (char c : list)
        records += c == '|';
    TrophyInfo* trophies = new TrophyInfo[records];
    char record[TrophyInfo::RECORD_ROOM];
    char field[TrophyInfo::FIELD_ROOM];
    for (int i = 0; i < records; ++i) {
        lumora::getValue(list.c_str(), record, i, '|', sizeof record);
        TrophyInfo& trophy = trophies[i];
        lumora::getValue(record, field, 0, '^', sizeof field);
        trophy.id = lumora::KV_API_ATOI(field);
        lumora::getValue(record, field, 1, '^', sizeof field);
        trophy.name = lumora::KV_API_STRNEW(field);
        lumora::getValue(record, field, 2, '^', sizeof field);
        trophy.description = lumora::KV_API_STRNEW(field);
        lumora::getValue(record, field, 3, '^', sizeof field);
        trophy.value = lumora::KV_API_ATOI(field);
        lumora::getValue(record, field, 4, '^', sizeof field);
        trophy.text = lumora::KV_API_STRNEW(field);
    }
    count = records;
    return trophies;
}
