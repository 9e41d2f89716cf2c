#pragma once

// What the menu's page shows of the player, as numbers and pictures: the
// new messages, the reputation stars, the counters' fonts and the texts of
// the good and bad votes.

#include <string>

namespace lumora {
class KorvoMessage;
} // namespace lumora

class MenuHomeData
{
public:
    static constexpr int STAR_COUNT = 5;
    static constexpr int STAR_FRAME = 113;
    static constexpr int EMPTY_STAR_FRAME = 82;
    // Counters of three digits and more take the narrow font.
    static constexpr int COUNT_FONT = 1;
    static constexpr int WIDE_COUNT_FONT = 9;

    // Unread messages of every kind; the sum stops at the int's end.
    static int NewMessageCount(const lumora::KorvoMessage& message);
    // The notice's line: the count in `format` (one "%d"), or `many` once the
    // count stands at the int's end, past which the real number is unknown.
    static std::string NewMessagesText(int count, const char* format, const char* many);
    // Star i (0..4) is lit while i is below the reputation.
    static int StarFrame(int i, double reputation);
    static int CountFont(int count);
    // "%d %s" with the word for one vote or for several.
    static std::string VoteText(int count, const char* one, const char* several);
    // The votes panel's texts, centred under its two buttons: each is cut
    // to a little less than the distance between them.
    static constexpr int GOOD_VOTES_X = 182;
    static constexpr int BAD_VOTES_X = 298;
    static constexpr int VOTES_Y = 220;
    static constexpr int VOTES_WIDTH = 110;
    // The panel's room at the height of its title, clear of its round corners.
    static constexpr int VOTES_TITLE_LEFT = 152;
    static constexpr int VOTES_TITLE_RIGHT = 328;
};
