// Room invitations as the server sends them: any text, parsed by the XMPP
// library's own parser, and each tag read as an invitation.

#include "services/chat/RoomInvitation.h"

#include <gloox/parser.h>
#include <gloox/tag.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

class InvitationReader : public gloox::TagHandler
{
public:
    void handleTag(gloox::Tag* tag) override
    {
        lumora::RoomInvitation invitation;
        if (lumora::RoomInvitation::Read(tag, invitation)) {
            // Touch every text the chat hands on.
            volatile size_t sizes = invitation.room.full().size() + invitation.from.full().size() +
                                    invitation.reason.size() + invitation.body.size() + invitation.password.size() +
                                    invitation.invitorName.size();
            (void)sizes;
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InvitationReader reader;
    gloox::Parser parser(&reader);
    std::string text(reinterpret_cast<const char*>(data), size);
    parser.feed(text);
    return 0;
}
