#pragma once

#include "core/vuzMap.h"
#include "core/vuzString.h"

// The statistics of one main player in the current run.
struct Achievement
{
    // Score of the whole run, and of the current level.
    int m_totalScore = 0;
    int m_levelScore = 0;
    // Extra lives gained.
    int m_oneUps = 0;
    // The hero died in the current level, and since the current world began.
    bool m_diedInLevel = false;
    bool m_diedInWorld = false;
    // Bonus score of the run and of the current level, and the bonuses
    // collected in the current level.
    int m_totalBonusScore = 0;
    int m_levelBonusScore = 0;
    int m_levelBonusCount = 0;
    // The level score as the level's end evaluated it.
    int m_evaluatedScore = 0;
    // Two per-level counters that nothing raises; the progress file keeps
    // their maxima.
    int m_levelCounterA = 0;
    int m_levelCounterB = 0;
    // The level where the run began.
    vuz::core::stringw m_startLevelName;
    // Play time of the run's finished levels (ms).
    float m_totalPlayTime = 0.0f;
    // Kills per enemy kind; nothing fills it.
    vuz::core::map<int, int> m_killStats;
};
