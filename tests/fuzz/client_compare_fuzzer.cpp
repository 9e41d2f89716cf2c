// Any bytes as the replies of a trophy comparison: the own and the friend's
// game lists (63), then won and full trophy lists (87, 86) as the chain asks
// for them, all through the trophy-list parser into the comparison; then
// every common game is opened. Counts stay within the lists they count.

#include "client/app/LumoraStateHandler.h"
#include "client/screens/LumoraGameInfo.h"
#include "client/screens/LumoraStateCompare.h"
#include "client/screens/TrophyInfo.h"
#include "services/korvo/KorvoUser.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// No stack, no pictures: the comparison only reads and counts.
class NoScreens : public LumoraStateHandler
{
public:
    bool PushLumoraState(LumoraState*) override { return false; }
    bool PopLumoraState(bool) override { return false; }
    LumoraState* GetCurState() override { return nullptr; }
    void TerminateGame() override {}
    void ClearScreen() override {}
    CLumoraFont* GetFont(int) override { return nullptr; }
    lumora::CLumoraGraphics* GetGraphics() override { return nullptr; }
    CLumoraASprite* GetASprite(int) override { return nullptr; }
    void DrawButton(lumora::_TouchRect) override {}
    void DrawImage(lumora::CLumoraImage*, int, int, int) override {}
};

void take(int id, const std::string& data)
{
    const std::string reply = "f|" + std::to_string(id) + "|r|s|" + data;
    LumoraState::m_gl_user->TakeReply(reply.c_str(), static_cast<int>(reply.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 14)
        return 0;
    // Replies separated by newlines.
    std::vector<std::string> replies(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\n')
            replies.emplace_back();
        else if (data[i] != '\0')
            replies.back() += static_cast<char>(data[i]);
    }
    static NoScreens handler;
    auto* compare = new LumoraStateCompare(&handler, "carol", 0, nullptr);
    take(63, replies[0]);
    take(63, replies.size() > 1 ? replies[1] : "");
    for (size_t i = 2; i < replies.size() && compare->IsProcess(); ++i) {
        take(87, replies[i]);
        take(86, replies[i]);
    }
    const int common = compare->GetCommonCount();
    if (common < 0 || common > compare->GetOwnGameCount())
        __builtin_trap();
    for (int i = 0; i < common; ++i) {
        const LumoraGameInfo* game = compare->GetCommonGame(i);
        if (game && (compare->GetShownCount(i) > compare->GetTrophyTotal(i) || compare->GetShownCount(i) < 0 ||
                     game->trophyCount != compare->GetTrophyTotal(i)))
            __builtin_trap();
    }
    // Each visible row opened by a tap, its first trophy icon answered with
    // the last reply, and back to the games.
    for (int row = 0; row < common && row < 4; ++row) {
        lumora::_event press{};
        press.type = lumora::_event::TYPE_PRESS;
        press.x = 200;
        press.y = 170 + 30 * row;
        lumora::_event release = press;
        release.type = lumora::_event::TYPE_RELEASE;
        compare->HandleEvent(press);
        compare->HandleEvent(release);
        if (compare->GetSubState() != LumoraStateCompare::SUB_DETAIL)
            continue;
        if (compare->GetList(2).Count() != compare->GetShownCount(row))
            __builtin_trap();
        take(84, replies.back());
        compare->OnMenuItemClicked(LumoraState::ID_BACK);
    }
    delete compare;
    return 0;
}
