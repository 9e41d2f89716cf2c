// Any bytes as the option file: reading it applies settings or defaults and
// never crashes or stops the game, and what was read survives being saved
// and read again. The game reads and writes in its working folder, so the
// fuzzer works in its own while it reads: give libFuzzer absolute paths for
// the corpus and the artifacts (scripts/fuzz.sh does).

#include "GameFuzz.h"

#include "common/sound/CSoundManager.h"
#include "common/text/LangMgr.h"
#include "contentgen/StringTable.h"
#include "states/Game.h"

#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::string s_folder;
int s_startFolder = -1;

// Every language's table, one short string per index: the reader loads the
// table of the language the file names.
void writeLanguageTables()
{
    contentgen::StringTable table;
    table.entries.resize(LangMgr::MENU_STRING_COUNT);
    for (contentgen::StringEntry& entry : table.entries)
        entry.texts.fill("s");
    std::filesystem::create_directories(s_folder + "data/texts");
    for (int language = 0; language < contentgen::kLanguageCount; ++language) {
        const std::vector<std::uint8_t> bytes = contentgen::encodeStringFile(table, language);
        fuzz::writeFile(s_folder + "data/" + contentgen::stringFileName(language), bytes.data(), bytes.size());
    }
}

// The game reads and writes the option file in its working folder.
void enterFolder(bool enter)
{
    if ((enter ? chdir(s_folder.c_str()) : fchdir(s_startFolder)) != 0)
        fuzz::setUpFailed("cannot change folder", s_folder);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    s_folder = fuzz::startGame("option_fuzzer");
    s_startFolder = open(".", O_RDONLY | O_DIRECTORY);
    writeLanguageTables();
    // Volumes reach the mixer only once the sound manager exists.
    CSoundManager::GetSingleton();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::writeFile(s_folder + "option.sav", data, size);
    enterFolder(true);
    Game::ReadOptionData();
    const OPTION_DATA read = *Game::GetOptionData();
    Game::SaveOptionData(read);
    Game::ReadOptionData();
    const OPTION_DATA again = *Game::GetOptionData();
    enterFolder(false);
    if (std::memcmp(&read, &again, sizeof read) != 0)
        __builtin_trap();
    return 0;
}
