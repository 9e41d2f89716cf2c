// Any bytes as replies to the friends component: the list holds no more
// friends than the reply, whatever its count says.

#include "KorvoFuzz.h"

#include "services/korvo/KorvoUserFriend.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static lumora::KorvoUserFriend friends;
    fuzz::feedReply(friends, data, size, {61, 73});
    size_t sum = 0;
    // A count reply gives a count without records: read the records there are.
    for (int i = 0; i < friends.GetFriendsCount() && friends.GetName(i); ++i)
        sum += std::string(friends.GetName(i)).size() + std::string(friends.GetAvatarId(i)).size();
    return sum > 0 ? 0 : 0;
}
