#pragma once

// game.sav written by tests in the game's own layout, to start a run with
// progress or to compare with what the game wrote.

#include <cstdint>
#include <string>

namespace test {

struct SavedProgress
{
    int unlockedMainLevel = 0;
    int difficulty = 1; // normal
    // The counts of the per-main-level and the per-level arrays.
    int mainLevels = 1;
    int levels = 1;
    // The first main level's best time in ms; 0 when never finished.
    std::int32_t firstBestTime = 0;
};

// Version 1, the current main level the first, nothing achieved, scored or
// counted: every other value 0.
inline std::string progressFile(const SavedProgress& progress)
{
    std::string bytes;
    const auto byte = [&bytes](int value) { bytes.push_back(static_cast<char>(value)); };
    const auto word = [&byte](std::int32_t value) {
        for (int shift = 0; shift < 32; shift += 8)
            byte(static_cast<int>((static_cast<std::uint32_t>(value) >> shift) & 0xFF));
    };
    const auto zeros = [&word](int count) {
        for (int i = 0; i < count; ++i)
            word(0);
    };
    byte(1); // version
    byte(progress.unlockedMainLevel);
    byte(0); // current main level
    byte(progress.difficulty);
    byte(0); // worm cans
    byte(1); // one achievement word
    word(0); // achievements
    word(0); // total high score
    byte(progress.mainLevels);
    zeros(progress.mainLevels); // high scores
    word(0);                    // total best time
    byte(progress.levels);
    word(progress.firstBestTime);
    zeros(progress.levels - 1);
    zeros(progress.levels); // last-run times
    zeros(3);               // reserved values
    word(progress.mainLevels);
    zeros(2 * progress.mainLevels); // statistics pairs
    bytes.append(30, '\0');         // death flags
    return bytes;
}

// game.sav as choosing a difficulty for a new game writes it with the demo's
// one level: normal, nothing unlocked, achieved or timed yet.
inline std::string freshProgress() { return progressFile(SavedProgress()); }

} // namespace test
