#pragma once

// A menu page that writes its calls into a shared log under its name, with
// actions scripted into its update.

#include "states/menu/CMenuState.h"

#include <functional>
#include <string>
#include <vector>

namespace test {

class LoggedPage : public CMenuState
{
public:
    LoggedPage(std::vector<std::string>& log, std::string name) : Log(log), Name(std::move(name))
    {
        write("ctor");
    }
    ~LoggedPage() override { write("dtor"); }

    const char* GetClassName() const override { return Name.c_str(); }
    void Enter(bool back) override { write(back ? "enter(back)" : "enter"); }
    void Exit() override { write("exit"); }
    void Update() override
    {
        write("update");
        if (OnUpdate)
            OnUpdate();
        // Read after the action: a page freed by it would be read freed.
        write("update returned");
    }
    void Draw(const CMenuStateMachine*) const override { Log.push_back("draw:" + Name); }

    std::function<void()> OnUpdate;

private:
    void write(const char* call) { Log.push_back(std::string(call) + ":" + Name); }

    std::vector<std::string>& Log;
    std::string Name;
};

} // namespace test
