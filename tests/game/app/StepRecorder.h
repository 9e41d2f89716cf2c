#pragma once

// Records the order in which a sequence of steps happens. Probes report
// themselves as they run; a step that leaves nothing to probe is watched
// through its effect and noted when the next probe reports (or at the end).
// Watched steps noted at the same report come in the order they are listed,
// so only their place between the probes is checked.

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace test {

class StepRecorder
{
public:
    struct Watch
    {
        std::string name;
        std::function<bool()> done;
    };

    explicit StepRecorder(std::vector<Watch> watches = {}) : Watches(std::move(watches))
    {
        // A step already done before the recording starts never shows up.
        for (const Watch& watch : Watches)
            Noted.push_back(watch.done());
        current() = this;
    }
    ~StepRecorder() { current() = nullptr; }

    StepRecorder(const StepRecorder&) = delete;
    StepRecorder& operator=(const StepRecorder&) = delete;

    // Reports to the recorder in use, if any.
    static void report(const std::string& name)
    {
        if (current())
            current()->note(name);
    }

    // The steps so far, with the watched ones done since the last report.
    const std::vector<std::string>& steps()
    {
        noteWatches();
        return Log;
    }

private:
    void note(const std::string& name)
    {
        noteWatches();
        Log.push_back(name);
    }

    void noteWatches()
    {
        for (size_t i = 0; i < Watches.size(); ++i) {
            if (!Noted[i] && Watches[i].done()) {
                Noted[i] = true;
                Log.push_back(Watches[i].name);
            }
        }
    }

    static StepRecorder*& current()
    {
        static StepRecorder* s_current = nullptr;
        return s_current;
    }

    std::vector<Watch> Watches;
    std::vector<bool> Noted;
    std::vector<std::string> Log;
};

// Stands in for an object of the game and reports its deletion.
template <typename Base>
class DeletionProbe : public Base
{
public:
    template <typename... Args>
    explicit DeletionProbe(std::string name, Args&&... args) : Base(std::forward<Args>(args)...), Name(std::move(name))
    {
    }
    ~DeletionProbe() override { StepRecorder::report(Name); }

private:
    std::string Name;
};

} // namespace test
