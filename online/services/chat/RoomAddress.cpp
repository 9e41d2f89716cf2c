#include "services/chat/RoomAddress.h"

#include "services/korvo/Utf8Text.h"

#include <gloox/jid.h>

#include <functional>

namespace lumora {
namespace RoomAddress {

namespace {

// What the address rules make of a part, false when they refuse it.
using Prepare = std::function<bool(const std::string& part, std::string& prepared)>;

const char STAND_IN = '?';

bool prepareNode(const std::string& text, std::string& prepared)
{
    gloox::JID jid;
    if (!jid.setUsername(gloox::JID::escapeNode(text)))
        return false;
    prepared = jid.username();
    return true;
}

bool prepareResource(const std::string& text, std::string& prepared)
{
    gloox::JID jid;
    if (!jid.setResource(text))
        return false;
    prepared = jid.resource();
    return true;
}

// Every character, one at a time, that the rules refuse alone becomes '?'.
std::string withoutRefused(const std::string& text, const Prepare& prepare, bool asciiOnly)
{
    std::string kept;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const int size = static_cast<int>(text.size());
    for (int i = 0; i < size;) {
        int length = Utf8CharLength(bytes + i, size - i);
        if (length == 0)
            length = 1;
        const std::string character = text.substr(static_cast<size_t>(i), static_cast<size_t>(length));
        std::string ignored;
        const bool refused = (asciiOnly && bytes[i] >= 0x80) || !prepare(character, ignored);
        kept += refused ? std::string(1, STAND_IN) : character;
        i += length;
    }
    return kept;
}

// Characters refused alone become '?'; a whole that the rules still refuse
// (writing directions mixed against the rules) keeps its ASCII only.
std::string prepared(const char* text, const Prepare& prepare)
{
    const std::string whole = Utf8Repaired(text ? text : "", STAND_IN);
    if (whole.empty())
        return "";
    std::string out;
    for (const std::string& attempt :
         {whole, withoutRefused(whole, prepare, false), withoutRefused(whole, prepare, true)})
        if (prepare(attempt, out) && !out.empty())
            return out;
    // Nothing is left once prepared: the rules map every character away.
    return std::string(1, STAND_IN);
}

} // namespace

std::string Node(const char* name)
{
    return prepared(name, prepareNode);
}

std::string Nick(const char* nick)
{
    return prepared(nick, prepareResource);
}

std::string Bare(const char* jid)
{
    const gloox::JID parsed(jid ? jid : "");
    return parsed ? parsed.bare() : std::string();
}

std::string Full(const char* jid)
{
    const gloox::JID parsed(jid ? jid : "");
    return parsed ? parsed.full() : std::string();
}

std::string Shown(const std::string& node)
{
    return gloox::JID::unescapeNode(node);
}

} // namespace RoomAddress
} // namespace lumora
