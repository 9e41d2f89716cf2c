#pragma once

// The seam between the save code and a platform's user profiles and save
// storage. This platform has neither: the save files are read and written
// directly by their callers, and every operation here succeeds at once.
namespace signin {

// The content both save files belong to; the callers open it for user 0.
const char* const SAVE_CONTENT = "save";
// The user the saves and achievements are written for.
const int SAVE_USER = 0;

// An operation handle owned by the caller; nothing here looks at it.
struct _SAVE_SIGN
{
    int state;
};

// What a new game tells the profiles; nothing here looks at it.
struct SI_PARAM
{
    SI_PARAM(int v = 0) : value(v) {}
    int value;
};

void initize();
int update();
// Returns its argument.
SI_PARAM change_signin_params(SI_PARAM params);
// Calls back at once with true; a null callback is not called.
void show_signin_dialog(void (*callback)(bool));
bool are_user_signedin();
bool are_user_singedin_online(int user);
int get_first_singedin_user_idx();

bool open_content_read(int user, const char* content, _SAVE_SIGN* sign);
bool open_content_write(int user, const char* content, _SAVE_SIGN* sign, bool);
bool close_content(const char* content, _SAVE_SIGN* sign);

void archive_save(int user, const int* ids, int count);
bool achieve_read(int user, int* ids);
bool achieve_write(int user, const int* ids, int count, _SAVE_SIGN* sign);

// No condition keeps a player from signing in.
bool check_signin_condition();
bool check_is_keypad_live_profile(const char* name);
bool save_has_enough_space(int size);
bool save_is_storage_device_ready(int user);
// The one storage device there is; it reads 1.
int* get_storage_device();

// Every operation has completed, and successfully.
bool is_sign_io_completed(_SAVE_SIGN* sign);
bool is_sign_success(_SAVE_SIGN* sign);

} // namespace signin
