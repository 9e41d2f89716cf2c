#pragma once

// The game-icon reply, "X|<base64 PNG>|Y|<short>": the picture starts at the
// third character and runs to the short field, whose length (cut to 9
// characters, as the reply's reader keeps it) tells where it ends.

namespace lumora {

// The short field's room, its terminating zero included.
constexpr int GAME_ICON_SHORT_SIZE = 10;

// The decoded picture in a new block (delete[]) and its size. False, with
// nothing allocated, for a null or empty reply, or when the picture's
// computed length is negative or runs past the reply.
bool ReadGameIconReply(const char* text, int length, unsigned char*& bytes, int& size);

} // namespace lumora
