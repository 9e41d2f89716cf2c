#pragma once

// The online client's application object: one instance, reached through
// g_pLumoraInstance. It holds what the whole client shares: the resource
// manager, the client's texts in every language, the language index and the
// registry of images that sprites share by name.

namespace lumora {
class CLumoraImage;
class CLumoraResourceManager;
class StringManager;
} // namespace lumora

class CLumora
{
public:
    static const int IMAGE_REGISTRY_SIZE = 20;
    // A registered name keeps at most this many characters.
    static const int IMAGE_NAME_SIZE = 20;

    // Three opaque pointers (kept, never read), the language index (0..5), an
    // opaque text handed on to sign-in requests, and the leader-board flag.
    CLumora(void* a, void* b, void* c, int languageIndex, char* text, bool leaderBoard);
    ~CLumora();

    // The language of the texts: 0 and 1 English, 2 German, 3 French,
    // 4 Italian, 5 Spanish.
    int GetLanguageIndex() const { return m_languageIndex; }
    void SetLanguageIndex(int index) { m_languageIndex = index; }
    // The language of the sprites' artwork: 0 English, 1 German, 2 French,
    // 3 Spanish, 4 Italian.
    int getLang() const;
    // The client's language index for one of the game's languages.
    static int LanguageIndexForGame(int gameLanguage);

    char* GetCreationText() const { return m_creationText; }
    bool HasLeaderBoard() const { return m_leaderBoard; }

    lumora::CLumoraResourceManager* GetResourceManager() { return m_resourceManager; }
    lumora::StringManager* GetStringManager() { return m_strings; }
    // Every language's table, read from "lmo_str.pak" (or the plain files
    // when the pack is missing); the pack is closed afterwards.
    void LoadStrings();

    // False when the registry is full or the name is null.
    bool RegisterImage(const char* name, lumora::CLumoraImage* image);
    // The image of the first entry of that name, or null.
    lumora::CLumoraImage* GetImageByName(const char* name) const;
    void ClearImageRegistry() { m_imageCount = 0; }

    // The account and trophy files in "Lumora_Data"; they need no client.
    // profile.sav: 1 when written, 0 when the file cannot be made. Name and
    // password are cut to 16 bytes; the password is stored only when
    // remembered, the time stamp only when above 0.
    static int SaveUserInfo(bool remember, const char* name, const char* password, int timeStamp);
    // 1 with the remembered name and password (empty unless remembered) and,
    // when asked, the time stamp (0 when the file has none); 0 when a buffer
    // is missing, the file is absent, too short or of another kind.
    static int ReadUserInfo(char* name, int nameSize, char* password, int passwordSize, int* timeStamp);
    // trophy.sav: the bound account, -1 when unbound or the file is missing,
    // 0 when it is too short to hold one.
    static int ReadTrophyAccount();
    // Binds the file to an account: flags of an unbound file pass to it,
    // those of another account are cleared. 0 when it cannot be written.
    static int BindTrophyAccount(int account);
    // A new block of the flags (delete[]) when the file is bound to that
    // account; else null.
    static unsigned char* LoadTrophyData(int account);
    // Marks trophy 0..1004, making or mending the file as needed; 0 for
    // another index or when the file cannot be written.
    static int NotifyTrophy(int index);

    CLumora(const CLumora&) = delete;
    CLumora& operator=(const CLumora&) = delete;

private:
    struct RegisteredImage
    {
        char name[IMAGE_NAME_SIZE];
        lumora::CLumoraImage* image;
    };

    lumora::StringManager* m_strings;
    lumora::CLumoraResourceManager* m_resourceManager;
    // Kept as the game hands them in; nothing reads them.
    [[maybe_unused]] void* m_creationPointers[3];
    int m_languageIndex;
    char* m_creationText;
    bool m_leaderBoard;
    int m_imageCount;
    RegisteredImage m_images[IMAGE_REGISTRY_SIZE];
};

extern CLumora* g_pLumoraInstance;

// The running client's resource manager; null when no client runs.
lumora::CLumoraResourceManager* GetResourceManager();
