#pragma once

// Game states that write every call they get into a shared log, made by a
// manager whose factory builds them for any id, with scripted actions run
// inside a state's Enter or Update.

#include "states/GSManager.h"
#include "states/GameState.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace test {

struct StateScript
{
    std::vector<std::string> log;
    // Run inside Enter or Update of the state with that id.
    std::map<int, std::function<void()>> onEnter;
    std::map<int, std::function<void()>> onUpdate;

    void write(const char* call, int id) { log.push_back(std::string(call) + ":" + std::to_string(id)); }
};

class LoggedState : public GameState
{
public:
    LoggedState(GSManager::GameStateName id, StateScript& script) : GameState(id), Script(script)
    {
        Script.write("ctor", id);
    }
    ~LoggedState() override { Script.write("dtor", GetStateId()); }

    void Enter() override { run("enter", Script.onEnter); }
    void Exit() override { Script.write("exit", GetStateId()); }
    void Update() override { run("update", Script.onUpdate); }
    void Draw() const override { Script.write("draw", GetStateId()); }
    void Resume() override { Script.write("resume", GetStateId()); }

private:
    // The action may free this state too early: the member is read after it.
    void run(const char* call, std::map<int, std::function<void()>>& actions)
    {
        Script.write(call, GetStateId());
        auto action = actions.find(GetStateId());
        if (action == actions.end())
            return;
        const std::function<void()> act = action->second;
        act();
        Script.write((std::string(call) + " returned").c_str(), Id);
    }

    StateScript& Script;
    const int Id = GetStateId();
};

class LoggingManager : public GSManager
{
public:
    // The states of the real ids are the game's own.
    explicit LoggingManager(StateScript& script, std::set<int> realIds = {})
        : Script(script), RealIds(std::move(realIds))
    {
    }

    GameState* CreateGameState(GameStateName id) const override
    {
        if (RealIds.count(id))
            return GSManager::CreateGameState(id);
        return new LoggedState(id, Script);
    }

private:
    StateScript& Script;
    const std::set<int> RealIds;
};

} // namespace test
