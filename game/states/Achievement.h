#pragma once

// The statistics of one main player in the current run.
struct Achievement
{
    // Score of the whole run, and of the current level.
    int m_totalScore = 0;
    int m_levelScore = 0;
    // Extra lives gained.
    int m_oneUps = 0;
};
