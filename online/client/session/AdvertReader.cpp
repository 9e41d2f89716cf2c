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

// Two dots end a text that was cut, so that the reader sees it goes on.
const char CUT_MARK[] = "..";
const int CUT_MARK_LENGTH = 2;

// A text field of the item, cut between characters to its room. In an item
// cut to its own room, a text whose closing tag went with the cut keeps what
// is left of it, without the start of a tag at its end. A cut text marked
// `dotted` ends in "..", within its room.
void copyText(char* out, const char* item, const char* tag, int room, bool itemCut, bool dotted)
{
    const char* start = nullptr;
    const char* end = nullptr;
    if (!findContent(item, tag, start, end))
        return;
    bool cut = false;
    if (!end) {
        if (!itemCut)
            return;
        end = start + std::strlen(start);
        const char* open = std::find(std::make_reverse_iterator(end), std::make_reverse_iterator(start), '<').base();
        if (open != start && std::find(open, end, '>') == end)
            end = open - 1;
        cut = true;
    }
    const ptrdiff_t length = end - start;
    cut = cut || length > room - 1;
    const bool marked = cut && dotted && room - 1 >= CUT_MARK_LENGTH;
    const int keepAtMost = static_cast<int>(std::min<ptrdiff_t>(length, room - 1 - (marked ? CUT_MARK_LENGTH : 0)));
    const int kept = lumora::Utf8CutLength(start, keepAtMost);
    std::memcpy(out, start, static_cast<size_t>(kept));
    if (marked)
        std::memcpy(out + kept, CUT_MARK, CUT_MARK_LENGTH);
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
    // The item's room ends between characters too: half a character at the
    // end of a title would show as a box.
    if (itemCut)
        item[lumora::Utf8CutLength(itemStart, ITEM_ROOM - 1)] = '\0';
    const struct {
        const char* tag;
        char* out;
        int size;
        int room;
        // Only the title is read by the player; a link or a file type cut
        // is of no use with dots or without.
        bool dotted;
    } texts[] = {{"title", advert.title, sizeof advert.title, TEXT_ROOM, true},
                 {"description", advert.description, sizeof advert.description, TEXT_ROOM, false},
                 {"link", advert.link, sizeof advert.link, TEXT_ROOM, false},
                 {"fileType", advert.fileType, sizeof advert.fileType, FILE_TYPE_ROOM, false}};
    for (const auto& t : texts) {
        std::memset(t.out, 0, static_cast<size_t>(t.size));
        copyText(t.out, item, t.tag, t.room < t.size ? t.room : t.size, itemCut, t.dotted);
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
