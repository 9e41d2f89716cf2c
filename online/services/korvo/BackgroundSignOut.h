#pragma once

// Sign-outs that nobody waits for. A player who leaves a screen, switches
// account or leaves the client does so at once: the session's sign-out (17)
// goes out on a login component of its own, which the frames drive until the
// service answers or the request's time-out ends it, whatever becomes of the
// screens and the client meanwhile. Its answer reaches no screen, so a
// sign-in started at once is not mixed up with it.

namespace lumora {

class KorvoLogin;

class BackgroundSignOut
{
public:
    // Sends the sign-out of the session `login` holds, once, and leaves
    // `login` signed out and idle for the next sign-in. False, and nothing
    // sent, when it holds no session.
    static bool Start(KorvoLogin& login);
    // Once a frame, with or without a client: drives every sign-out under
    // way and forgets those that have ended.
    static void Update();
    // Sign-outs under way.
    static int Pending();
    // Drops those under way: the program is ending.
    static void Drop();
};

} // namespace lumora
