#pragma once

// The online client's application object: one instance, reached through
// g_pLumoraInstance. It holds what the whole client shares: the resource
// manager and packs, the client's texts in every language, the 14 fonts,
// the two UI sprites, the touch pad, the renderer and the stack of screens.
// The bridge creates it, hands it whole frames with the latest touch and
// deletes it once it reports that it has ended.

#include "client/app/LumoraStateHandler.h"
#include "client/graphics/CLumoraDisplay.h"
#include "client/graphics/CLumoraGL3DCamera.h"
#include "client/graphics/CLumoraGlRenderer.h"

#include <string>
#include <vector>

class CLumoraASprite;
class CLumoraFont;
class LumoraStateChat;
class LumoraStateChatInvitation;
class LumoraStateDisconnect;

namespace lumora {
class CGLImage;
class CLumoraImage;
class CLumoraResFile;
class CLumoraResourceManager;
class CLumoraTouchpad;
class StringManager;
} // namespace lumora

class CLumora : public LumoraStateHandler
{
public:
    static constexpr int IMAGE_REGISTRY_SIZE = 20;
    // Stack slots; slot 0 is never used, so 19 screens fit.
    static constexpr int STACK_SLOTS = 20;
    static constexpr int FONT_COUNT = 14;
    static constexpr int SPRITE_COUNT = 2;
    static constexpr int LOGIN_TEXT_SIZE = 64;
    static constexpr int SCREEN_WIDTH = 480;
    static constexpr int SCREEN_HEIGHT = 320;

    // The advert the sign-in chain fetched, which the menu shows.
    struct Advert
    {
        static constexpr int TITLE_SIZE = 1024;
        static constexpr int DESCRIPTION_SIZE = 1024;
        static constexpr int LINK_SIZE = 128;
        static constexpr int FILE_TYPE_SIZE = 10;

        char title[TITLE_SIZE];
        char description[DESCRIPTION_SIZE];
        char link[LINK_SIZE];
        char fileType[FILE_TYPE_SIZE];
        int attachmentId;
        int fileSize;
        int width;
        int height;
        int times;
    };
    // A registered name keeps at most this many characters.
    static constexpr int IMAGE_NAME_SIZE = 20;

    // Three opaque pointers (kept, never read), the language index (0..5), an
    // opaque text handed on to sign-in requests, and the leader-board flag.
    CLumora(void* a, void* b, void* c, int languageIndex, char* text, bool leaderBoard);
    virtual ~CLumora();

    // One frame: loads everything on the first, then the touch, the deletion
    // of popped screens, the pending screens, the top screen's animation,
    // event and painting. Non-zero once the client has ended.
    int Update();
    // The touch the next Update hands to the touch pad.
    void handleTouch(float x, float y, bool down);
    void Initialize();
    void InitFont();
    void Paint();
    bool IsTerminated() const { return m_terminated; }

    // The screen stack.
    bool PushLumoraState(LumoraState* state) override;
    bool PopLumoraState(bool refresh) override;
    LumoraState* GetCurState() override;
    void TerminateGame() override { m_terminated = true; }
    void ClearScreen() override;
    CLumoraFont* GetFont(int index) override;
    lumora::CLumoraGraphics* GetGraphics() override { return m_graphics; }
    CLumoraASprite* GetASprite(int index) override;
    void DrawButton(lumora::_TouchRect rect) override;
    void DrawImage(lumora::CLumoraImage* image, int x, int y, int anchor) override;
    // The top slot's index; 0 for an empty stack.
    int GetStackTop() const { return m_top; }
    // A slot 0..19, popped screens awaiting deletion included.
    LumoraState* GetStackSlot(int slot) const;
    // The first chat screen in the slots, popped ones included, or null.
    LumoraStateChat* GetChatState();
    // Deletes the screens above the chat screen at once; false when no chat
    // screen is on the stack below the top.
    bool PopToStateChat();

    // Screens waiting for the next frame to push them. A second pending
    // disconnect screen replaces and deletes the first.
    LumoraStateChatInvitation* GetPendingInvitation() const { return m_pendingInvitation; }
    void SetPendingInvitation(LumoraStateChatInvitation* screen) { m_pendingInvitation = screen; }
    LumoraStateDisconnect* GetPendingDisconnect() const { return m_pendingDisconnect; }
    void SetPendingDisconnect(LumoraStateDisconnect* screen);

    void SetInviteToPlay(bool invite) { m_inviteToPlay = invite; }
    bool IsInviteToPlay() const { return m_inviteToPlay; }
    void DropGameModeChooseScreen() { m_dropGameModeChoice = true; }
    bool IsGameModeChoiceDropped() const { return m_dropGameModeChoice; }
    // Sent as the "udid" of the sign-in and registration requests.
    char* GetLoginText() { return m_loginText; }
    Advert& GetAdvert() { return m_advert; }
    lumora::CGLImage* GetAdvertImage() const { return m_advertImage; }
    // Takes the image, deleting the one it replaces.
    void SetAdvertImage(lumora::CGLImage* image);

    lumora::CLumoraDisplay* GetDisplay() { return m_display; }
    void SetupScreen(lumora::DisplayMode mode);
    void UpdateOrientation();
    void SetupLandscape(int orientation);
    int GetCurrentDisplayMode() const;
    void SetOrientation(int) {}
    static unsigned GetCurMTime();
    static int Random(int n);
    static int Random(int a, int b);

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
    // Why a pack cannot serve the client, as "pack: what": the first fault
    // found while loading. Empty while every pack is whole or missing (a
    // missing pack leaves its records to plain files), except the string or
    // picture pack not opening with nothing beside it: "lmo_str.pak: missing",
    // "lmo_str.pak: permission denied", "lmo_str.pak: a folder"... With
    // one, the client opens on the broken-pack screen instead of the sign-in
    // page.
    const std::string& GetPackFault() const { return m_packFault; }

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

protected:
    // The display, the GL graphics object and the GL screen set-up; a test
    // without GL puts a graphics object of its own here.
    virtual void SetupGraphics();
    void SetGraphics(lumora::CLumoraGraphics* graphics) { m_graphics = graphics; }

private:
    void PopLumoraStateAction();
    void PushPendingScreens();
    void OpenPacks();
    void LoadSprites();
    // Keeps the pack's own fault, or else, when the pack was opened, the
    // record it should have given whole (unusable; empty when all were).
    void CheckPack(const lumora::CLumoraResFile& pack, bool opened, const std::string& unusable);
    // The first font or UI sprite loaded without its glyphs or picture, as
    // "<name> cannot be read"; empty when all are whole.
    std::string UnusableFont() const;
    std::string UnusableSprite() const;
    // Every font left without its glyphs speaks in the engine's built-in
    // font instead, so that the client can still say what is wrong.
    void UseBuiltInFontWhereUnusable();

    struct RegisteredImage
    {
        char name[IMAGE_NAME_SIZE];
        lumora::CLumoraImage* image;
    };

    lumora::StringManager* m_strings;
    CLumoraASprite* m_sprites[SPRITE_COUNT];
    LumoraStateChatInvitation* m_pendingInvitation;
    LumoraStateDisconnect* m_pendingDisconnect;
    // A screen was popped this frame and awaits deletion.
    bool m_popped;
    bool m_terminated;
    // "lmo_res.pak", open for the client's whole life; null when it did not
    // open, and then why ("missing", "a folder", ...).
    lumora::CLumoraResFile* m_resPack;
    std::string m_resPackOpenFailure;
    lumora::CLumoraResourceManager* m_resourceManager;
    lumora::CLumoraDisplay* m_display;
    CLumoraGlRenderer m_renderer;
    CLumoraGL3DCamera m_camera;
    int m_width;
    int m_height;
    // Null until the first frame, which it marks.
    lumora::CLumoraGraphics* m_graphics;
    CLumoraFont* m_fonts[FONT_COUNT];
    // The engine's built-in font, made for the fonts that could not be
    // read; null while every font is whole.
    CLumoraASprite* m_builtInFont;
    // The fonts it stands in for, kept until the end.
    std::vector<CLumoraFont*> m_setAsideFonts;
    lumora::CLumoraTouchpad* m_touchpad;
    LumoraState* m_stack[STACK_SLOTS];
    int m_top;
    // Popped screens whose slot a push took in the same frame.
    std::vector<LumoraState*> m_displaced;
    // Kept as the game hands them in; nothing reads them.
    [[maybe_unused]] void* m_creationPointers[3];
    int m_languageIndex;
    char* m_creationText;
    bool m_leaderBoard;
    char m_loginText[LOGIN_TEXT_SIZE];
    bool m_inviteToPlay;
    bool m_dropGameModeChoice;
    Advert m_advert;
    lumora::CGLImage* m_advertImage;
    float m_touchX;
    float m_touchY;
    bool m_touchDown;
    int m_imageCount;
    RegisteredImage m_images[IMAGE_REGISTRY_SIZE];
    std::string m_packFault;
};

extern CLumora* g_pLumoraInstance;
// The signed-in player's avatar; the client deletes it when it ends.
extern lumora::CGLImage* g_pAvatarImage;

// The running client's resource manager; null when no client runs.
lumora::CLumoraResourceManager* GetResourceManager();
