#include "client/app/CLumora.h"

#include "client/files/LumoraDataFile.h"
#include "client/files/LumoraProfileFile.h"
#include "client/files/LumoraTrophyFile.h"
#include "client/resource/CLumoraResFile.h"
#include "client/resource/CLumoraResourceManager.h"
#include "client/text/StringManager.h"

#include "common/text/LangMgr.h"

#include "services/korvo/KVApi.h"

#include <cstring>

CLumora* g_pLumoraInstance = nullptr;

namespace {
// Artwork language of each language index; both English slots share theirs.
const int ZANDU_LANG_MAP[lumora::StringManager::LANGUAGE_COUNT] = {0, 0, 1, 2, 4, 3};
const char STRING_PACK[] = "lmo_str.pak";
} // namespace

CLumora::CLumora(void* a, void* b, void* c, int languageIndex, char* text, bool leaderBoard)
    : m_strings(new lumora::StringManager()), m_resourceManager(new lumora::CLumoraResourceManager()),
      m_creationPointers{a, b, c}, m_languageIndex(languageIndex), m_creationText(text),
      m_leaderBoard(leaderBoard), m_imageCount(0), m_images{}
{
    g_pLumoraInstance = this;
}

CLumora::~CLumora()
{
    delete m_strings;
    delete m_resourceManager;
    // Nothing may reach a client that is gone.
    if (g_pLumoraInstance == this)
        g_pLumoraInstance = nullptr;
}

int CLumora::getLang() const
{
    const bool known = m_languageIndex >= 0 && m_languageIndex < lumora::StringManager::LANGUAGE_COUNT;
    return known ? ZANDU_LANG_MAP[m_languageIndex] : 0;
}

int CLumora::LanguageIndexForGame(int gameLanguage)
{
    switch (gameLanguage) {
    case LangMgr::LANG_FR:
        return 3;
    case LangMgr::LANG_IT:
        return 4;
    case LangMgr::LANG_DE:
        return 2;
    case LangMgr::LANG_ES:
        return 5;
    default:
        // English, and Japanese, which the client does not have.
        return 0;
    }
}

void CLumora::LoadStrings()
{
    lumora::CLumoraResFile pack;
    pack.Open(STRING_PACK);
    m_resourceManager->AddResFile(&pack);
    m_strings->load();
    m_resourceManager->RemoveResFile(&pack);
    pack.Close();
}

bool CLumora::RegisterImage(const char* name, lumora::CLumoraImage* image)
{
    if (!name || m_imageCount >= IMAGE_REGISTRY_SIZE)
        return false;
    RegisteredImage& entry = m_images[m_imageCount++];
    std::strncpy(entry.name, name, IMAGE_NAME_SIZE - 1);
    entry.name[IMAGE_NAME_SIZE - 1] = '\0';
    entry.image = image;
    return true;
}

lumora::CLumoraImage* CLumora::GetImageByName(const char* name) const
{
    if (!name)
        return nullptr;
    for (int i = 0; i < m_imageCount; ++i) {
        // Names are kept cut to the slot, and compared so.
        if (std::strncmp(m_images[i].name, name, IMAGE_NAME_SIZE - 1) == 0)
            return m_images[i].image;
    }
    return nullptr;
}

int CLumora::SaveUserInfo(bool remember, const char* name, const char* password, int timeStamp)
{
    using lumora::LumoraProfileFile;
    unsigned char bytes[LumoraProfileFile::MAX_SIZE];
    const int size = LumoraProfileFile::Encode(remember, name, password, timeStamp, bytes);
    if (lumora::LumoraDataFile::Replace(LumoraProfileFile::NAME, bytes, size))
        return 1;
    lumora::KV_DEBUG_OUT("SaveProfile(), Error   file %s \n", LumoraProfileFile::NAME);
    return 0;
}

int CLumora::ReadUserInfo(char* name, int nameSize, char* password, int passwordSize, int* timeStamp)
{
    using lumora::LumoraProfileFile;
    if (!name || !password || nameSize <= 0 || passwordSize <= 0)
        return 0;
    // A longer file is read as far as its fields go.
    unsigned char bytes[LumoraProfileFile::MAX_SIZE];
    const int size = lumora::LumoraDataFile::Read(LumoraProfileFile::NAME, bytes, sizeof bytes);
    if (size < 0) {
        lumora::KV_DEBUG_OUT("LoadProfile(), File %s not found \n", LumoraProfileFile::NAME);
        return 0;
    }
    return LumoraProfileFile::Decode(bytes, size, name, nameSize, password, passwordSize, timeStamp) ? 1 : 0;
}

int CLumora::ReadTrophyAccount()
{
    lumora::LumoraTrophyFile file;
    if (!file.Load())
        return lumora::LumoraTrophyFile::UNBOUND;
    // The header is not looked at here.
    return file.LoadedSize() >= lumora::LumoraTrophyFile::FLAGS_OFFSET ? file.Account() : 0;
}

int CLumora::BindTrophyAccount(int account)
{
    lumora::LumoraTrophyFile file;
    file.Load();
    if (file.HasHeader() && file.Account() != lumora::LumoraTrophyFile::UNBOUND)
        file.ClearFlags();
    file.Bind(account);
    if (file.Save())
        return 1;
    lumora::KV_DEBUG_OUT("BindTrophyAccount(), Error creating file %s \n", lumora::LumoraTrophyFile::NAME);
    return 0;
}

unsigned char* CLumora::LoadTrophyData(int account)
{
    using lumora::LumoraTrophyFile;
    LumoraTrophyFile file;
    if (!file.Load() || !file.HoldsAccount() || file.Account() != account)
        return nullptr;
    unsigned char* flags = new unsigned char[LumoraTrophyFile::FLAG_COUNT];
    std::memcpy(flags, file.Flags(), LumoraTrophyFile::FLAG_COUNT);
    return flags;
}

int CLumora::NotifyTrophy(int index)
{
    using lumora::LumoraTrophyFile;
    if (index < 0 || index >= LumoraTrophyFile::FLAG_COUNT)
        return 0;
    LumoraTrophyFile file;
    if (!file.Load())
        lumora::KV_DEBUG_OUT("[NotifyTrophy] No trophy profile, Create a new profile!\n");
    // A file cut inside its account is bound to no one.
    if (!file.HoldsAccount()) {
        lumora::KV_DEBUG_OUT("[NotifyTrophy] Header check failed! Clear ALL RECORD!\n");
        file.Reset(LumoraTrophyFile::UNBOUND);
    }
    file.SetFlag(index);
    if (file.Save())
        return 1;
    lumora::KV_DEBUG_OUT("SaveTrophyData(), Error creating file %s \n", LumoraTrophyFile::NAME);
    return 0;
}

lumora::CLumoraResourceManager* GetResourceManager()
{
    return g_pLumoraInstance ? g_pLumoraInstance->GetResourceManager() : nullptr;
}
