// Any bytes as replies to the login component: its parser never reads past
// the reply, and the next request still goes out.

#include "KorvoFuzz.h"

#include "services/korvo/KorvoLogin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static lumora::KorvoLogin login;
    fuzz::feedReply(login, data, size, {15, 16, 17, 83});
    login.SetLoggedIn(false);
    return 0;
}
