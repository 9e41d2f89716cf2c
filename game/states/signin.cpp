/*
 * Answers sign-in, storage and achievement requests with fixed results, so callers can run their
 * usual sequence without waiting. Handles and content names are ignored, and no call depends on an
 * earlier one.
 */
#include "states/signin.h"

namespace signin {

namespace {
int s_storageDevice = 1;
} // namespace

void initize() {}

int update() { return 0; }

SI_PARAM change_signin_params(SI_PARAM params) { return params; }

void show_signin_dialog(void (*callback)(bool))
{
    // The callback runs before this function returns, so the caller must be ready for it
    // beforehand.
    if (callback)
        callback(true);
}

bool are_user_signedin() { return true; }

bool are_user_singedin_online(int) { return true; }

int get_first_singedin_user_idx() { return 0; }

bool open_content_read(int, const char*, _SAVE_SIGN*) { return true; }

bool open_content_write(int, const char*, _SAVE_SIGN*, bool) { return true; }

bool close_content(const char*, _SAVE_SIGN*) { return true; }

void archive_save(int, const int*, int) {}

// Reports success without writing to the array, which keeps what the caller put there.
bool achieve_read(int, int*) { return true; }

bool achieve_write(int, const int*, int, _SAVE_SIGN*) { return true; }

bool check_signin_condition() { return false; }

bool check_is_keypad_live_profile(const char*) { return true; }

bool save_has_enough_space(int) { return true; }

bool save_is_storage_device_ready(int) { return true; }

int* get_storage_device() { return &s_storageDevice; }

bool is_sign_io_completed(_SAVE_SIGN*) { return true; }

bool is_sign_success(_SAVE_SIGN*) { return true; }

} // namespace signin
