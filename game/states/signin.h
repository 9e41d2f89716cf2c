#pragma once

// The seam between the save code and a platform's user profiles and save
// storage. This platform has neither: the save files are read and written
// directly, and every bracket succeeds at once.
namespace signin {

// An operation handle owned by the caller; nothing here looks at it.
struct _SAVE_SIGN
{
    int state;
};

bool open_content_read(int user, const char* content, _SAVE_SIGN* sign);
bool open_content_write(int user, const char* content, _SAVE_SIGN* sign, bool);
bool close_content(const char* content, _SAVE_SIGN* sign);

} // namespace signin
