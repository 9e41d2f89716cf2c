/*
 * Keeps callers unaware of the platform class: they get a new CPhoneSocket as a KorvoSocket.
 */
#include "services/korvo/KorvoSocketFactory.h"

#include "services/korvo/CPhoneSocket.h"

namespace lumora {

KorvoSocket* KorvoSocketFactory::GetSocket(const char* hostName, int port, KorvoSocketObserver* observer)
{
    return new CPhoneSocket(hostName, port, observer);
}

} // namespace lumora
