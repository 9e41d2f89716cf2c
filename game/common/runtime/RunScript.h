#pragma once

// A run script: timed inputs and actions that tests and demos play into the
// running game (game --script FILE). One action a line:
//
//   at <ms> down <finger> <x> <y>    a finger touches the screen
//   at <ms> move <finger> <x> <y>    a finger that is down moves there
//   at <ms> up <finger> <x> <y>      a finger that is down lifts there
//   at <ms> pad                      from now on the on-screen pad reads the
//                                    fingers and is drawn over every frame
//   at <ms> tilt <x> <y> <z>         the accelerometer reads these from now
//                                    on, each from -1 to 1 (a fractional number)
//   at <ms> screenshot <file.png>    a picture of the frame, as a PNG file
//   at <ms> quit                     the run ends
//
// Keys and the mouse's buttons enter where SDL's own events do. The pad's
// keys press the on-screen pad as a player's would; any other key, and the
// right and middle buttons, reach the game only when it runs with --editor
// (the phone has neither):
//
//   at <ms> key <code> up|down       the key with that engine code (the
//                                    Windows virtual-key numbering: 0x71 F2,
//                                    0x41 A, 0x31 the digit 1, 0x0D Return),
//                                    0 to 255, decimal or 0x hex; going down
//                                    it types its own character, if any
//   at <ms> mouse <kind> <x> <y>     the mouse at the screen point: 0 left,
//                                    1 right, 2 middle button down, 3, 4, 5
//                                    the same up, 6 moved there
//
// Where the run meets something on its own time (a server, a second client
// in a test), a step waits for what it needs instead of for a time:
//
//   at <ms> wait <s> state <n>       until the game state on top is n (as the
//                                    run's "state:" lines number them)
//   at <ms> wait <s> online <n>      until the online client shows screen n
//                                    (its kinds: 1 profile, 2 friends, 3 menu,
//                                    4 sign-in, 6 chat, 7 edit, 8 messages,
//                                    9 trophies, 10 invitation, 11 disconnect,
//                                    12 broken pack) waiting for nothing: no
//                                    screen to come over it, no request to the
//                                    player service and no room's join in
//                                    flight, on 3 drawn frames in a row (a
//                                    reply often sends the next request a
//                                    frame later)
//   at <ms> wait <s> file <path>     until the file exists: a picture the run
//                                    took, or a mark a peer of the test wrote
//
// From <ms> on, the script plays nothing more until the condition holds on a
// drawn frame; the actions after it then play as much later as it held them
// (not at all later when the condition already held at <ms>, so a quiet run
// keeps its times). <s> is the deadline in seconds of real time,
// 1 to 3600 (what is awaited runs on real time, not on the game clock): a
// wait still unmet by then ends the run with status 1, naming the script's
// line, the condition and what the game shows instead.
//
// <ms> is the game clock in milliseconds (the application timer: the sum of
// the frames' clamped steps, so a run plays the same under load), less the
// time waits held the script; times never go back. Fingers are 0 to 255;
// <x> <y> are whole pixels of the game's 480 x 320 landscape screen. The file name is the rest of the line; a
// relative one is relative to the folder the game was started in. Words are
// separated by spaces or tabs; blank lines and lines whose first word starts
// with '#' are ignored.
//
// Example: press the jump button for half a second and take a picture.
//
//   at 0 pad
//   at 100 down 1 423 290
//   at 400 screenshot jump.png
//   at 600 up 1 423 290
//   at 700 quit
//
// Example: into the online client, and a tap on its menu once it is there.
//
//   at 100 down 0 430 20
//   at 350 up 0 430 20
//   at 400 wait 60 online 3
//   at 700 down 0 286 131
//   at 950 up 0 286 131

#include <string>
#include <vector>

struct RunScriptAction
{
    enum Kind { FINGER_DOWN, FINGER_MOVE, FINGER_UP, SHOW_PAD, SCREENSHOT, QUIT, TILT, KEY, MOUSE, WAIT };
    // What a wait waits for.
    enum Condition { GAME_STATE, ONLINE_SCREEN, FILE_EXISTS };

    Kind kind = QUIT;
    unsigned time = 0;
    int finger = 0;
    int x = 0;
    int y = 0;
    // A key's code and whether it goes down, a mouse event's kind, or the
    // state or screen a wait waits for.
    int code = 0;
    bool down = false;
    // A screenshot's file, or the file a wait waits for.
    std::string file;
    Condition condition = GAME_STATE;
    // A wait's deadline in seconds of real time.
    unsigned deadline = 0;
    // The tilt's three axes.
    float tilt[3] = {0.0f, 0.0f, 0.0f};
    int line = 0; // where it stands in the script, for messages
};

struct RunScriptError
{
    int line = 0;
    std::string message;
};

// The actions of a whole script in playing order; false, with the first
// fault and its line, for anything the format does not allow, and for what
// could never play: a finger pressed twice or moved while up, an action after
// quit.
bool ParseRunScript(const std::string& text, std::vector<RunScriptAction>& actions, RunScriptError& error);

// Reads and parses a script file; false, with a one-line message naming the
// file, and the line of a fault in it.
bool LoadRunScript(const std::string& path, std::vector<RunScriptAction>& actions, std::string& message);
