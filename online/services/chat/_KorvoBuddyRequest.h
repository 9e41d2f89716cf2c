#pragma once

// A subscription this side asked for, answered at once when the other side
// asks back.

#include <string>

namespace lumora {

struct _KorvoBuddyRequest
{
    std::string jid;
    std::string name;
    std::string group;
};

} // namespace lumora
