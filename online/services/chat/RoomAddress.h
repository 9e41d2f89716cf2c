#pragma once

// How players' names stand in room addresses. A room's name becomes the
// node of its address and a nick the resource, as the chat's address rules
// allow: bytes that form no UTF-8 character become '?', a node's spaces,
// '@', '/' and the like are escaped (XEP-0106), and what the rules prepare
// (a node's letters in lower case) is prepared here already, so the address
// reads the same as the one the server and the library report back.

#include <string>

namespace lumora {
namespace RoomAddress {

// The node of the room with this name; "" for an empty name.
std::string Node(const char* name);
// The nick as rooms know it; "" for an empty nick.
std::string Nick(const char* nick);
// The bare address of a room ("name@service") as the library prepares it;
// "" when the text is no address.
std::string Bare(const char* jid);
// A whole address as the library prepares it (the node in lower case, the
// resource as written); "" when the text is no address.
std::string Full(const char* jid);
// A room's name as players read it: its node unescaped.
std::string Shown(const std::string& node);

} // namespace RoomAddress
} // namespace lumora
