#pragma once

// The ids more than one screen uses: the service's requests and reply codes,
// and texts of the string table.

// Requests; REQUEST_NETWORK stands for a failure of the network itself.
const int REQUEST_NETWORK = 0;
const int REQUEST_LOGOUT = 17;
const int REQUEST_ADD_FRIEND = 59;
const int REQUEST_FRIENDS = 61;
const int REQUEST_GAME_LIST = 63;
const int REQUEST_REPUTATION = 67;
const int REQUEST_PHOTO = 70;
const int REQUEST_ONLINE_MESSAGE = 77;
const int REQUEST_TROPHY_ICON = 84;
const int REQUEST_GAME_ICON = 90;
const int REQUEST_DOWNLOAD_AVATAR = 101;

// The service's code for a name it does not take.
const int CODE_BAD_NAME = 67;
// The type of a message sent while its recipient is online.
const int ONLINE_MESSAGE_TYPE = 2;

// Texts.
const int STRING_EMAIL_FLAG = 14;
const int STRING_NOTICE_TITLE = 38;
const int STRING_FROM = 40;
const int STRING_FRIEND_REQUEST = 151;
const int STRING_INVITE_REASON = 159;
const int STRING_INVITE_TITLE = 166;
const int STRING_ONE_VOTE = 170;
const int STRING_VOTES = 171;
const int STRING_TOO_MANY_ROOMS = 206;
const int STRING_INFORMATION_TITLE = 241;
// The chat server went away (the disconnect screen, the rooms' last line).
const int STRING_CHAT_LOST = 243;
// The chat lost while lines the player sent were never given back.
const int STRING_CHAT_LOST_UNDELIVERED = 247;
