#pragma once

// The titles of the inbox's headers of one kind arrive in base64 and are
// decoded where they stand, before the message screen shows them.

namespace lumora {
class KorvoMessage;
} // namespace lumora

class MessageTitles
{
public:
    // The kind whose titles the service encodes.
    static constexpr int ENCODED_TYPE = 2;
    // Every title, as the sent box keeps them.
    static constexpr int ALL_TYPES = -1;

    // Every title of that kind decoded; a title's text ends at the first
    // zero byte it decodes to.
    static void DecodeInPlace(lumora::KorvoMessage& message, int type = ENCODED_TYPE);
};
