#pragma once

class CLumora;

// The game's bridge to the online community client. While the run flag is
// set, the frame loop hands the client whole frames and the touches.
class CLumoraobject
{
public:
    CLumoraobject();
    ~CLumoraobject();

    void createLumora(void* a, void* b, void* c, int d, char* e);
    bool isTerminal() const;
    void stopRun() { m_isRun = false; }
    void removeLumora();

    void touchesBegan(float x, float y);
    void touchesMove(float x, float y);
    void touchesEnded(float x, float y);
    void update();

    bool m_isRun;
    CLumora* m_lumora;
};

extern CLumoraobject* g_pLumoraObj;
