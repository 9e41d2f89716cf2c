#pragma once

#include <vector>

class CLumora;

// The game's bridge to the online community client. While the run flag is
// set, the frame loop hands the client whole frames and the touches; the
// bridge creates the client on the first frame of a run and deletes it once
// the client has ended. The operations the frame loop uses are virtual so a
// test can stand in for the client.
class CLumoraobject
{
public:
    static constexpr int NAME_SIZE = 16;

    CLumoraobject();
    virtual ~CLumoraobject();

    // The arguments are ignored: the client is made for the game's language.
    virtual void createLumora(void* a, void* b, void* c, int d, char* e);
    virtual bool hasClient() const { return m_lumora != nullptr; }
    // The client's terminate flag; 0 without a client.
    virtual bool isTerminal() const;
    void startRun() { m_isRun = true; }
    void stopRun() { m_isRun = false; }
    virtual void removeLumora();

    // A touch on the client's screen, turned by the frame loop.
    virtual void touchesBegan(float x, float y);
    virtual void touchesMove(float x, float y);
    virtual void touchesEnded(float x, float y);
    // Clears the window and runs one frame of a client that has not ended.
    virtual void update();
    // What a client left to finish by itself (the sign-out of its session)
    // goes on: the frame loop calls it on every frame no client runs.
    virtual void runInBackground();

    // An achievement the player obtained (0 to 19): marks that trophy in the
    // local trophy file, with or without a running client. The game's ids
    // are also kept in m_notifiedTrophies in the order they came.
    virtual void NotifyTrophy(int id);

    // The game id from "oconf.bar"; 1 when the file was read.
    int LoadConfig();
    void SetOrientation(bool landscape);
    // Whether the running client's player is signed in.
    int IsLogin() const;
    static int GetGGIValue() { return m_ggi; }
    static const char* GetPlayerName();
    static char* GetPlayerUid() { return m_uid; }
    // The client's language index for the game's current language.
    static int ClientLanguage();
    // The game's current language id; the application lends it, and
    // without it the client speaks English.
    typedef int (*GameLanguageQuery)();
    static GameLanguageQuery m_gameLanguage;

    CLumoraobject(const CLumoraobject&) = delete;
    CLumoraobject& operator=(const CLumoraobject&) = delete;

    bool m_isRun;
    CLumora* m_lumora;
    std::vector<int> m_notifiedTrophies;

    static int m_ggi;
    // Never set: nothing gives the bridge a user id.
    static char* m_uid;
};

extern CLumoraobject* g_pLumoraObj;
// The remembered account, read when the bridge is made.
extern char g_username[CLumoraobject::NAME_SIZE];
extern char g_pwd[CLumoraobject::NAME_SIZE];

CLumoraobject* getLumoraObj();
// Hooks for the game: starting a game an invitation asked for, and the
// leader board. Neither exists in this game.
void autoStartGame(int mode, const char* name);
void enterLeaderBoard();
// Null in the game; tests watch an invitation start the game through it.
extern void (*g_autoStartGameWatcher)(int mode, const char* name);
