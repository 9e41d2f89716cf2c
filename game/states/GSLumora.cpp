/*
 * Starts the client through one lent function, polls the other on each update and changes to the
 * main menu once it reports the end.
 */
#include "states/GSLumora.h"

GSLumora::ClientStarter GSLumora::m_startClient = nullptr;
GSLumora::ClientEndedQuery GSLumora::m_hasClientEnded = nullptr;

void GSLumora::Enter() { m_bBridgeTaken = m_startClient && m_startClient(); }

void GSLumora::Update()
{
    if (m_bBridgeTaken && m_hasClientEnded && m_hasClientEnded())
        GSManager::GetSingleton()->ChangeGameState(GSManager::GS_MAIN_MENU, nullptr, true);
}
