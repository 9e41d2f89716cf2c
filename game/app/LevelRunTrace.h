#pragma once

#include <string>

class GSLevel;

// The run's trace of a level started by name, on standard error: a line
// with the level's index in the level table when play begins.
// With the play trace on (scripted runs), one line per frame while the level
// loads and shows its tutorial, with the frame's step, frame limit and
// measured interval, and every frame of play after that gets a line naming
// the steps its update and drawing ran, in order, and where the camera
// stands, a line on the first main player (its state number,
// animation, position, speed, ground kinds, standing, lives, whether it is
// drawn, the game clock, its spent cartridges in flight and the level's
// pickups left to take), then the lines of each world's own trace (the
// worlds add theirs, see LevelTraces), and a line for each sound effect
// started, and a line with the debug editor's rows each time they change; a
// change of the game state on top gets a line with the game clock, the level
// played and the level to be played next (-1 for none), and each start and
// stop of the music a line with the game clock.
//
// A run from the start screens (fromStart) counts every frame, level or not;
// otherwise only the frames that have a level are counted.
class LevelRunTrace
{
public:
    explicit LevelRunTrace(bool playTrace, bool fromStart = false);
    ~LevelRunTrace();
    LevelRunTrace(const LevelRunTrace&) = delete;
    LevelRunTrace& operator=(const LevelRunTrace&) = delete;

    // After each drawn frame.
    void FrameDrawn();

private:
    void TraceHero(const GSLevel* level) const;
    // A line with the debug editor's property rows (name=text) each time
    // they change while it is shown.
    void TraceEditor();
    void TraceStateChange();
    void TraceMusic();

    int m_frame;
    // The id of the game state on top when last seen; -1 for none.
    int m_stateId;
    // The level seen last, and whether its play has begun: each level that
    // follows loads and begins anew.
    const GSLevel* m_level;
    bool m_playing;
    bool m_playTrace;
    bool m_fromStart;
    bool m_musicPlaying;
    std::string m_editorRows;
    // The steps run since the last drawn frame, comma-separated.
    std::string m_steps;
};
