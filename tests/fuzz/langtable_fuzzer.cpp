// Any bytes as a language table: loading ends in a table or in the loader's
// refusal, never in a failed check, a crash or a read outside the file, and a
// loaded table hands out every string it declares.

#include "GameFuzz.h"

#include "common/text/LangMgr.h"
#include "io/LittleEndian.h"

#include <cwchar>

namespace {

std::string s_tablePath;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    s_tablePath = fuzz::startGame("langtable_fuzzer") + "menustr.bin";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::writeFile(s_tablePath, data, size);
    // The caller expects the count the table declares, so that inputs get
    // past the count to the strings themselves.
    const int declared = size >= 4 ? static_cast<int>(vuz::io::readLE32(data)) : 0;

    // A malformed table is refused, with the resource error.
    const bool loaded = LangMgr::LoadStringRes(s_tablePath.c_str(), LangMgr::TEXT_CONTENT_1, declared);

    if (loaded) {
        for (int i = 0; i < declared; ++i) {
            const wchar_t* text = LangMgr::GetString(LangMgr::TEXT_CONTENT_1, i);
            if (!text || std::wcslen(text) > 512)
                __builtin_trap();
        }
        if (LangMgr::GetString(LangMgr::TEXT_CONTENT_1, declared) != nullptr)
            __builtin_trap();
    }
    LangMgr::UnloadStringRes(LangMgr::TEXT_CONTENT_1);
    return 0;
}
