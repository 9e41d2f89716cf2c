/*
 * Owns the community client between createLumora and removeLumora and forwards frames and touches
 * to it. Touches need both a client and the run flag, while update needs only the client. With no
 * client, runInBackground keeps a pending sign-out moving instead. The constructor prepares the
 * data folder, then reads the remembered account into the global buffers and the game id from the
 * configuration.
 */
#include "client/CLumoraobject.h"

#include "client/app/CLumora.h"
#include "client/files/LumoraDataFile.h"
#include "client/resource/CLumoraRawFile.h"
#include "client/screens/CMyLumoraState.h"

#include "common/text/LangMgr.h"

#include "services/korvo/BackgroundSignOut.h"
#include "services/korvo/KVApi.h"
#include "services/korvo/KorvoConfig.h"
#include "services/korvo/KorvoLogin.h"

#include <GLES/gl.h>

#include <cstring>
#include <filesystem>
#include <system_error>

CLumoraobject* g_pLumoraObj = nullptr;
char g_username[CLumoraobject::NAME_SIZE];
char g_pwd[CLumoraobject::NAME_SIZE];
int CLumoraobject::m_ggi = 0;
CLumoraobject::GameLanguageQuery CLumoraobject::m_gameLanguage = nullptr;
char* CLumoraobject::m_uid = nullptr;

namespace {

const int TROPHY_COUNT = 20;
const char CONFIG_FILE[] = "oconf.bar";

// Files of the client are found relative to the working folder.
void InitModulePath() { g_lmoResourcePath[0] = '\0'; }

// The cache and the account files live in "Lumora_Data", made here when
// missing so that a trophy earned before the client ever ran is kept.
void MakeDataFolder()
{
    // A folder that already exists is no error, and the error code overload keeps a real failure
    // from throwing, so construction goes on either way.
    std::error_code ignored;
    std::filesystem::create_directory(lumora::LumoraDataFile::FOLDER, ignored);
}

} // namespace

CLumoraobject* getLumoraObj() { return g_pLumoraObj; }

void (*g_autoStartGameWatcher)(int, const char*) = nullptr;

void autoStartGame(int mode, const char* name)
{
    if (g_autoStartGameWatcher)
        g_autoStartGameWatcher(mode, name);
}

void enterLeaderBoard() {}

CLumoraobject::CLumoraobject() : m_isRun(false), m_lumora(nullptr)
{
    InitModulePath();
    MakeDataFolder();
    // Cleared before the read, so nothing of an account read by an earlier bridge remains where
    // the read writes nothing.
    std::memset(g_username, 0, sizeof g_username);
    std::memset(g_pwd, 0, sizeof g_pwd);
    CLumora::ReadUserInfo(g_username, NAME_SIZE, g_pwd, NAME_SIZE, nullptr);
    LoadConfig();
}

CLumoraobject::~CLumoraobject()
{
    // Inside a destructor this call reaches this class's own version, not an override. The client
    // goes first, so a sign-out it may leave behind is covered by the Drop.
    removeLumora();
    // The game is ending: a sign-out still under way is not waited for.
    lumora::BackgroundSignOut::Drop();
}

int CLumoraobject::ClientLanguage()
{
    return CLumora::LanguageIndexForGame(m_gameLanguage ? m_gameLanguage() : LangMgr::LANG_EN);
}

void CLumoraobject::createLumora(void*, void*, void*, int, char*)
{
    // Call this only without a client, since the pointer is replaced and the former object is not
    // deleted.
    m_lumora = new CLumora(nullptr, nullptr, nullptr, 0, nullptr, false);
    m_lumora->SetInviteToPlay(false);
    // The client runs with the colour array off; removeLumora switches it back on for the game, so
    // the two calls must stay paired.
    glDisableClientState(GL_COLOR_ARRAY);
    m_lumora->SetLanguageIndex(ClientLanguage());
}

bool CLumoraobject::isTerminal() const { return m_lumora && m_lumora->IsTerminated(); }

void CLumoraobject::removeLumora()
{
    // Done before the client check, so the id is freed even when no client was made; deleting null
    // does nothing.
    delete[] m_uid;
    m_uid = nullptr;
    // Returning here makes a repeated call harmless and leaves the GL state untouched when there
    // was no client to undo.
    if (!m_lumora)
        return;
    delete m_lumora;
    m_lumora = nullptr;
    glEnableClientState(GL_COLOR_ARRAY);
}

void CLumoraobject::touchesBegan(float x, float y)
{
    if (m_lumora && m_isRun)
        m_lumora->handleTouch(x, y, true);
}

void CLumoraobject::touchesMove(float x, float y)
{
    // A move is passed on as a press, like the first touch, so a drag reaches the client as
    // repeated presses until touchesEnded sends the release.
    if (m_lumora && m_isRun)
        m_lumora->handleTouch(x, y, true);
}

void CLumoraobject::touchesEnded(float x, float y)
{
    if (m_lumora && m_isRun)
        m_lumora->handleTouch(x, y, false);
}

void CLumoraobject::update()
{
    if (!m_lumora)
        return;
    // The window is cleared even after the client has ended, so it shows black until the client is
    // removed.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (!m_lumora->IsTerminated())
        m_lumora->Update();
}

void CLumoraobject::runInBackground()
{
    if (!m_lumora)
        lumora::BackgroundSignOut::Update();
}

void CLumoraobject::NotifyTrophy(int id)
{
    // Only ids 0 to 19 are recorded, but any id is still handed to the client's own NotifyTrophy
    // below.
    if (id >= 0 && id < TROPHY_COUNT)
        m_notifiedTrophies.push_back(id);
    CLumora::NotifyTrophy(id);
}

int CLumoraobject::LoadConfig()
{
    lumora::KorvoConfig config;
    // A failed load keeps the former game id, 0 at program start; a file without "GGI" also keeps
    // it, yet returns 1.
    if (!config.Load(CONFIG_FILE))
        return 0;
    if (const char* ggi = config.Get("GGI"))
        m_ggi = lumora::KV_API_ATOI(ggi);
    return 1;
}

void CLumoraobject::SetOrientation(bool)
{
    // The argument is ignored: the client is given orientation 0 either way.
    if (m_lumora)
        m_lumora->SetOrientation(0);
}

int CLumoraobject::IsLogin() const
{
    // GetLoginObj is static, so the client is checked first; without one the answer is 0.
    lumora::KorvoLogin* login = m_lumora ? CMyLumoraState::GetLoginObj() : nullptr;
    return login && login->IsLoggedIn() ? 1 : 0;
}

const char* CLumoraobject::GetPlayerName() { return g_username; }
