#pragma once

// Desktop stand-in for the phone's platform library. It offers the calls the
// game makes; on the desktop they succeed and are recorded so tests can see
// them. The language comes from the locale.

#include <string>
#include <vector>

enum PDL_Err {
    PDL_NOERROR = 0,
    PDL_EINVAL = 1,
};

PDL_Err PDL_GetLanguage(char* buffer, int bufferLen);
PDL_Err PDL_BannerMessagesEnable(bool enable);
PDL_Err PDL_NotifyMusicPlaying(bool playing);
PDL_Err PDL_SetOrientation(int orientation);
PDL_Err PDL_ScreenTimeoutEnable(bool enable);
PDL_Err PDL_LaunchBrowser(const char* url);
PDL_Err PDL_SetFirewallPortStatus(int port, bool open);

namespace platform {

// One recorded call: its name and its argument (a number, or text for the browser).
struct PdlCall {
    std::string name;
    int value;
    std::string text;

    bool operator==(const PdlCall& o) const { return name == o.name && value == o.value && text == o.text; }
};

const std::vector<PdlCall>& pdlCalls();
void pdlClearCalls();

// The language as the phone reports it ("de_DE"); empty text goes back to the locale.
void pdlSetLanguage(const std::string& language);

// "de_DE.UTF-8@euro" -> "de_DE"; "C", "POSIX" or nothing -> "en_US".
std::string languageFromLocale(const char* lcAll, const char* lcMessages, const char* lang);

} // namespace platform
