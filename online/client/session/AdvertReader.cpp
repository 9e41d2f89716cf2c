#include "client/session/AdvertReader.h"

#include "services/korvo/KVApi.h"
#include "services/korvo/Utf8Text.h"

#include <algorithm>
#include <cstring>

namespace {

// The content after the first "<tag" and its '>', up to the first "</tag"
// after it; `end` is null when that closing tag is missing. False without
// the opening tag.
bool findContent(const char* xml, const char* tag, const char*& start, const char*& end)
{
    const size_t tagLength = std::strlen(tag);
    const char* open = xml;
    while ((open = std::strchr(open, '<')) && std::strncmp(open + 1, tag, tagLength) != 0)
        ++open;
    if (!open)
        return false;
    start = std::strchr(open + 1 + tagLength, '>');
    if (!start)
        return false;
    ++start;
    end = start;
    while ((end = std::strstr(end, "</")) && std::strncmp(end + 2, tag, tagLength) != 0)
        end += 2;
    return true;
}

// A text field of the item, cut between characters to its room. In an item
// cut to its own room, a text whose closing tag went with the cut keeps what
// is left of it, without the start of a tag at its end.
void copyText(char* out, const char* item, const char* tag, int room, bool itemCut)
{
    const char* start = nullptr;
    const char* end = nullptr;
    if (!findContent(item, tag, start, end))
        return;
    if (!end) {
        if (!itemCut)
            return;
        end = start + std::strlen(start);
        const char* open = std::find(std::make_reverse_iterator(end), std::make_reverse_iterator(start), '<').base();
        if (open != start && std::find(open, end, '>') == end)
            end = open - 1;
    }
    const int length = static_cast<int>(std::min<ptrdiff_t>(end - start, room - 1));
    std::memcpy(out, start, static_cast<size_t>(lumora::Utf8CutLength(start, length)));
}

} // namespace

void AdvertReader::getXMLContent(char* out, const char* xml, const char* tag, int room)
{
    if (!out || !xml || !tag || !tag[0] || room <= 1)
        return;
    const char* start = nullptr;
    const char* end = nullptr;
    if (!findContent(xml, tag, start, end) || !end)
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
    const char* itemStart = nullptr;
    const char* itemEnd = nullptr;
    const bool itemCut = xml && findContent(xml, "item", itemStart, itemEnd) && itemEnd &&
                         itemEnd - itemStart > ITEM_ROOM - 1;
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
        copyText(t.out, item, t.tag, t.room < t.size ? t.room : t.size, itemCut);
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
