#pragma once

// What the chat screen says when the player is not, or no longer, in a
// room: the string of each loss (a RoomLoss of the chat layer), and the
// room's reason on a line of its own.

#include <string>

namespace RoomLossText {

// The string id telling of the loss; an unknown loss reads as a join that failed.
int StringOf(int why);
// The text in the language, with "Reason: ..." below it when the room gave one.
std::string Message(int why, const char* reason, int language);

} // namespace RoomLossText
