#pragma once

#include "states/GameState.h"

// The online community client's screen: it hands the frames to the client
// and goes back to the main menu once the client has ended.
class GSLumora : public GameState
{
public:
    // The online bridge lies above the game states: the application lends
    // these. Starting answers whether there was a bridge to start.
    typedef bool (*ClientStarter)();
    typedef bool (*ClientEndedQuery)();
    static ClientStarter m_startClient;
    static ClientEndedQuery m_hasClientEnded;

    GSLumora() : GameState(GSManager::GS_LUMORA), m_bBridgeTaken(false) {}

    void Enter() override;
    void Exit() override {}
    void Update() override;
    // The client draws itself in the frame loop.
    void Draw() const override {}

private:
    // Whether Enter found a bridge and started the client.
    bool m_bBridgeTaken;
};
