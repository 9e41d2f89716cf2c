#pragma once

#include <vector>

class CLumora;

// The game's bridge to the online community client. While the run flag is
// set, the frame loop hands the client whole frames and the touches. The
// operations the frame loop uses are virtual so a test can stand in for the
// client.
class CLumoraobject
{
public:
    CLumoraobject();
    virtual ~CLumoraobject();

    virtual void createLumora(void* a, void* b, void* c, int d, char* e);
    virtual bool hasClient() const { return m_lumora != nullptr; }
    virtual bool isTerminal() const;
    void stopRun() { m_isRun = false; }
    virtual void removeLumora();

    // A touch in the portrait window's coordinates.
    virtual void touchesBegan(float x, float y);
    virtual void touchesMove(float x, float y);
    virtual void touchesEnded(float x, float y);
    virtual void update();

    // An achievement the player obtained (0 to 19): marks that trophy in the
    // local trophy file, with or without a running client. The game's ids
    // are also kept in m_notifiedTrophies in the order they came.
    virtual void NotifyTrophy(int id);

    CLumoraobject(const CLumoraobject&) = delete;
    CLumoraobject& operator=(const CLumoraobject&) = delete;

    bool m_isRun;
    CLumora* m_lumora;
    std::vector<int> m_notifiedTrophies;
};

extern CLumoraobject* g_pLumoraObj;
