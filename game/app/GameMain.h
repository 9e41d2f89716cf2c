#pragma once

// The whole life of the program on the main thread: start-up, the frame loop
// and the shut-down, split so tests can drive single passes.

enum EFramePass {
    EFP_QUIT,          // the loop ends: start-up failed or a quit was requested
    EFP_SLEPT,         // too early for a frame: slept the rest of the frame limit
    EFP_FRAME,         // a game frame (or an interrupted one, counted but not drawn)
    EFP_ONLINE_FRAME,  // the online client had the frame
    EFP_ONLINE_CREATED // the pass went to creating the online client (the run ends
                       // when none could be made); no time was counted
};

// Start-up up to the first frame; false when no device could be made. A
// maintainer's run (--editor) gets the desktop's keys and mouse buttons, and
// the debug level editor every event the game declines.
bool ProgramStartUp(bool maintainer = false);

// One pass of the frame loop.
EFramePass RunFramePass();

// The shut-down in its fixed order.
void ProgramShutDown();

// Tooling that follows the frame loop (the scripted runs); a normal run has none.
class IFrameObserver
{
public:
    virtual ~IFrameObserver() {}
    // Inside the frame's scene, after the game drew it.
    virtual void DrawOverFrame() = 0;
    // After the frame is complete, before it is shown.
    virtual void FrameDrawn() = 0;
    // After a frame the online client drew, before it is shown; the game's
    // clock stands still meanwhile, so the frame's milliseconds come along.
    virtual void OnlineFrameDrawn(unsigned) {}
};

// The observer of the following game frames; null for none. Not owned.
void SetFrameObserver(IFrameObserver* observer);

// When set, every game frame advances the game clock by exactly the frame
// limit instead of the measured time, so that a scripted run plays the same
// whatever the machine's load. Off in a normal run.
void SetFixedFrameStep(bool fixed);

// When set, a pass never waits for the frame limit: each one is a frame. Only
// with the fixed frame step (scripted runs), so the game plays as paced; the
// sounds are then mixed (unheard) by the game clock, not by the device.
void SetFullSpeed(bool fullSpeed);

// main(): 0 after a normal shut-down or one that SIGINT or SIGTERM asked for
// (a second signal ends the process at once), -1 without a device, 1 when the
// run asked for on the command line failed, 2 for a command line or script
// that is wrong (then nothing starts), 3 when the game stopped on a resource
// error or its start-up failed, after one line saying why (for a resource
// error, the file and what is wrong with it); a failed start-up never goes on
// into the state or level asked for. Options:
//   --script FILE   play a run script (common/runtime/RunScript.h)
//   --full-speed    with --script: no waiting between frames
//   --level NAME    start in the named level of the level table
//   --state ID      start in that game state instead (with --level: its next level)
//   --editor        keys and buttons for the debug level editor (F2 in a level)
//   --help          print the options
int GameMain(int argc, const char* const* argv);
