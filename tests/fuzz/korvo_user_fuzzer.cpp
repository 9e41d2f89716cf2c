// Any bytes as replies to the user component: fields are cut to their rooms
// and lists hold no more records than the reply.

#include "KorvoFuzz.h"

#include "services/korvo/KorvoUser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static lumora::KorvoUser user;
    fuzz::feedReply(user, data, size, {11, 53, 63, 64, 65, 67, 69, 70, 79, 81, 90, 99, 103, 503});
    // Read everything back, as a screen would.
    size_t sum = 0;
    for (int i = 0; i < user.getNumberUserGameList(); ++i)
        sum += std::string(user.getUserGameName(i)).size();
    for (int i = 0; i < user.getNumberAvatarList(); ++i)
        sum += std::string(user.getUserAvatarId(i)).size();
    for (const char* t : {user.getUserName(), user.getAvatarId(), user.getOtherUserName(), user.getGameIconShort(),
                          user.getSuggestedName(), user.getCurrentGameName()})
        sum += t ? std::string(t).size() : 0;
    return sum > 0 ? 0 : 0;
}
