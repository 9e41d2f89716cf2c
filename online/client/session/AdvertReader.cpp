#include "client/session/AdvertReader.h"

#include "services/korvo/KVApi.h"

#include <cstring>

void AdvertReader::getXMLContent(char* out, const char* xml, const char* tag, int room)
{
    if (!out || !xml || !tag || !tag[0] || room <= 1)
        return;
    const size_t tagLength = std::strlen(tag);
    const char* open = xml;
    while ((open = std::strchr(open, '<')) && std::strncmp(open + 1, tag, tagLength) != 0)
        ++open;
    if (!open)
        return;
    const char* start = std::strchr(open + 1 + tagLength, '>');
    if (!start)
        return;
    ++start;
    const char* end = start;
    while ((end = std::strstr(end, "</")) && std::strncmp(end + 2, tag, tagLength) != 0)
        end += 2;
    if (!end)
        return;
    size_t length = static_cast<size_t>(end - start);
    if (length > static_cast<size_t>(room - 1))
        length = static_cast<size_t>(room - 1);
    std::memcpy(out, start, length);
}

void AdvertReader::Fill(CLumora::Advert& advert, const char* xml)
{
    char item[ITEM_ROOM] = {};
    getXMLContent(item, xml, "item", ITEM_ROOM);
    const struct {
        const char* tag;
        char* out;
        int size;
        int room;
    } texts[] = {{"title", advert.title, sizeof advert.title, TEXT_ROOM},
                 {"description", advert.description, sizeof advert.description, TEXT_ROOM},
                 {"link", advert.link, sizeof advert.link, TEXT_ROOM},
                 {"fileType", advert.fileType, sizeof advert.fileType, FILE_TYPE_ROOM}};
    for (const auto& t : texts) {
        std::memset(t.out, 0, static_cast<size_t>(t.size));
        getXMLContent(t.out, item, t.tag, t.room < t.size ? t.room : t.size);
    }
    const struct {
        const char* tag;
        int* out;
    } numbers[] = {{"attachment_id", &advert.attachmentId}, {"fileSize", &advert.fileSize},
                   {"width", &advert.width}, {"height", &advert.height}, {"times", &advert.times}};
    for (const auto& n : numbers) {
        char number[NUMBER_ROOM] = {};
        getXMLContent(number, item, n.tag, NUMBER_ROOM);
        *n.out = lumora::KV_API_ATOI(number);
    }
}
