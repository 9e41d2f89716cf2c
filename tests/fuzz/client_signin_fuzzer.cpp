// Any bytes as the data of a sign-in reply: the terms version and user number
// read from it must end inside their rooms.

#include "client/session/LoginChain.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    char gct[LoginChain::GCT_ROOM];
    char number[LoginChain::USER_NUMBER_ROOM];
    std::memset(gct, 'x', sizeof gct);
    std::memset(number, 'x', sizeof number);
    gct[0] = number[0] = '\0';
    const bool found = LoginChain::ReadSignInFields(text.c_str(), gct, sizeof gct, number, sizeof number);
    if (!std::memchr(gct, '\0', sizeof gct) || !std::memchr(number, '\0', sizeof number))
        __builtin_trap();
    if (found && text.find("gct|") == std::string::npos)
        __builtin_trap();
    char file[64];
    LoginChain::TermsFileName(number, file, sizeof file);
    LoginChain::AvatarFileName(gct, file, sizeof file);
    return 0;
}
