// Any bytes as the client's trophy.sav: reading the account and the flags
// must stay inside the file, and marking a trophy or binding an account
// must leave a whole 1024-byte file that the next reads accept.

#include "LumoraDataFuzz.h"

#include "client/app/CLumora.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::useLumoraDataFolder();
    fuzz::writeLumoraDataFile("trophy.sav", data, size);
    const int account = CLumora::ReadTrophyAccount();
    delete[] CLumora::LoadTrophyData(account);

    const int index = size > 0 ? data[0] * 4 % 1005 : 0;
    if (CLumora::NotifyTrophy(index) != 1 || fuzz::lumoraDataFileSize("trophy.sav") != 1024)
        __builtin_trap();
    const int kept = CLumora::ReadTrophyAccount();
    unsigned char* flags = CLumora::LoadTrophyData(kept);
    if (!flags || flags[index] != 1)
        __builtin_trap();
    delete[] flags;

    const int other = kept ^ 1;
    if (CLumora::BindTrophyAccount(other) != 1 || CLumora::ReadTrophyAccount() != other
        || fuzz::lumoraDataFileSize("trophy.sav") != 1024)
        __builtin_trap();
    flags = CLumora::LoadTrophyData(other);
    // Flags of an unbound file pass to the account; a bound one's are cleared.
    if (!flags || flags[index] != (kept == -1 ? 1 : 0))
        __builtin_trap();
    delete[] flags;
    return 0;
}
