#include "client/CLumoraobject.h"

#include "client/app/CLumora.h"

// The client itself arrives with the online screens; until then a run never
// gets a client and the bridge answers as an idle one.

CLumoraobject* g_pLumoraObj = nullptr;

namespace {
const int TROPHY_COUNT = 20;
}

CLumoraobject::CLumoraobject() : m_isRun(false), m_lumora(nullptr) {}

CLumoraobject::~CLumoraobject() { removeLumora(); }

void CLumoraobject::createLumora(void*, void*, void*, int, char*) {}

bool CLumoraobject::isTerminal() const { return false; }

void CLumoraobject::removeLumora() { m_lumora = nullptr; }

void CLumoraobject::touchesBegan(float, float) {}
void CLumoraobject::touchesMove(float, float) {}
void CLumoraobject::touchesEnded(float, float) {}
void CLumoraobject::update() {}

void CLumoraobject::NotifyTrophy(int id)
{
    if (id >= 0 && id < TROPHY_COUNT)
        m_notifiedTrophies.push_back(id);
    CLumora::NotifyTrophy(id);
}
