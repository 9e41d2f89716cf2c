#include "states/signin.h"

namespace signin {

bool open_content_read(int, const char*, _SAVE_SIGN*) { return true; }

bool open_content_write(int, const char*, _SAVE_SIGN*, bool) { return true; }

bool close_content(const char*, _SAVE_SIGN*) { return true; }

} // namespace signin
