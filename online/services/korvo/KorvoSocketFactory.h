#pragma once

namespace lumora {

class KorvoSocket;
class KorvoSocketObserver;

class KorvoSocketFactory
{
public:
    // A platform socket for the host and port; the caller owns it.
    static KorvoSocket* GetSocket(const char* hostName, int port, KorvoSocketObserver* observer);
};

} // namespace lumora
