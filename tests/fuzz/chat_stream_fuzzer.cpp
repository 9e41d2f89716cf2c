// The chat server's raw stream, cut into pieces as the network may cut it:
// what the chat's stream guard lets through is read by the XMPP library's
// own parser, and no tree it builds may nest deeper than the guard's bound
// (a deeper one aborts).

#include "online/services/TagDepth.h"

#include "services/chat/ChatStreamGuard.h"

#include <gloox/parser.h>
#include <gloox/tag.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

class DepthCheck : public gloox::TagHandler
{
public:
    void handleTag(gloox::Tag* tag) override
    {
        if (test::tagDepth(tag) > lumora::ChatStreamGuard::MAX_DEPTH)
            std::abort();
        delete tag;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte sets the pieces' length.
    const size_t piece = data[0] % 16 + 1;
    lumora::ChatStreamGuard guard;
    DepthCheck check;
    gloox::Parser parser(&check, false);
    for (size_t at = 1; at < size && !guard.Broken(); at += piece) {
        const char* bytes = reinterpret_cast<const char*>(data + at);
        std::string text(bytes, guard.Take(bytes, size - at < piece ? size - at : piece));
        if (parser.feed(text) >= 0)
            break;
    }
    return 0;
}
