// Any bytes as the client's profile.sav: reading it into buffers of several
// sizes must stay inside the file and the buffers and always leave
// terminated texts; a profile read back and saved again must read the same.

#include "LumoraDataFuzz.h"

#include "client/app/CLumora.h"

#include <cstring>

namespace {

void readInto(int nameSize, int passwordSize)
{
    char name[32];
    char password[32];
    int stamp = 0;
    std::memset(name, '#', sizeof name);
    std::memset(password, '#', sizeof password);
    if (!CLumora::ReadUserInfo(name, nameSize, password, passwordSize, &stamp))
        return;
    if (strnlen(name, sizeof name) >= static_cast<size_t>(nameSize)
        || strnlen(password, sizeof password) >= static_cast<size_t>(passwordSize))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::useLumoraDataFolder();
    fuzz::writeLumoraDataFile("profile.sav", data, size);
    readInto(1, 1);
    readInto(5, 16);
    readInto(32, 32);

    char name[17];
    char password[17];
    int stamp = 0;
    if (!CLumora::ReadUserInfo(name, sizeof name, password, sizeof password, &stamp))
        return 0;
    if (!CLumora::SaveUserInfo(password[0] != '\0', name, password, stamp))
        return 0;
    char nameAgain[17];
    char passwordAgain[17];
    int stampAgain = 0;
    if (!CLumora::ReadUserInfo(nameAgain, sizeof nameAgain, passwordAgain, sizeof passwordAgain, &stampAgain)
        || std::strcmp(name, nameAgain) != 0 || std::strcmp(password, passwordAgain) != 0
        || (stamp > 0 ? stamp : 0) != stampAgain)
        __builtin_trap();
    return 0;
}
