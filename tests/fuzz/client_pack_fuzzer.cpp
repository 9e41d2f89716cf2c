// Any bytes as an online client pack: opening it, reading every record and
// loading names through the resource manager must neither crash nor read
// outside what the file holds.

#include "ClientFileFuzz.h"

#include "client/resource/CLumoraResFile.h"
#include "client/resource/CLumoraResourceManager.h"

#include <vector>

namespace {
// Larger records are checked for their size only, to keep runs quick.
const int READ_LIMIT = 1 << 20;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::useClientFolder();
    fuzz::writeClientFile("fuzz.pak", data, size);
    lumora::CLumoraResFile pack;
    if (!pack.Open("fuzz.pak"))
        return 0;
    for (int i = 0; i < pack.GetCount(); ++i) {
        const lumora::CLumoraResFile::Entry* entry = pack.GetEntry(i);
        const int recordSize = pack.GetRecordSize(entry);
        if (recordSize < 0 || recordSize > READ_LIMIT)
            continue;
        std::vector<char> destination(static_cast<size_t>(recordSize) + 1);
        pack.ReadRecord(entry, destination.data(), static_cast<unsigned>(recordSize));
    }
    lumora::CLumoraResourceManager manager;
    manager.AddResFile(&pack);
    for (const char* name : {"menu.bsprite", "EN.off", "EN.bin", "font1.bsprite", "flag.gtx"}) {
        char* buffer = nullptr;
        int length = 0;
        if (lumora::CLumoraResourceManager::LoadResource(&manager, name, buffer, length))
            delete[] buffer;
    }
    return 0;
}
