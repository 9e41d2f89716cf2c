/*
 * The calls that would change the device append their name and argument to one process-wide list
 * and report success. PDL_GetLanguage is not recorded; it answers from the override if set, else
 * from the locale variables, read afresh each time. List and override outlive a test, so each test
 * must reset what it relies on.
 */
#include "pdl.h"

#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

std::vector<PdlCall>& calls()
{
    static std::vector<PdlCall> s_calls;
    return s_calls;
}

std::string& languageOverride()
{
    static std::string s_language;
    return s_language;
}

PDL_Err record(const char* name, int value, const char* text = "")
{
    // A null text is stored as empty, since std::string cannot be built from null.
    calls().push_back(PdlCall{name, value, text ? text : ""});
    return PDL_NOERROR;
}

} // namespace

// This is the live list, not a snapshot: later calls show in it and may invalidate iterators.
const std::vector<PdlCall>& pdlCalls() { return calls(); }
void pdlClearCalls() { calls().clear(); }
void pdlSetLanguage(const std::string& language) { languageOverride() = language; }

std::string languageFromLocale(const char* lcAll, const char* lcMessages, const char* lang)
{
    // The same precedence as the C library's message catalogues.
    const char* chosen = nullptr;
    // An empty variable counts as unset, but "C" ends the search: LC_ALL=C with LANG=de_DE gives
    // "en_US".
    for (const char* v : {lcAll, lcMessages, lang}) {
        if (v && *v) {
            chosen = v;
            break;
        }
    }
    if (!chosen)
        return "en_US";
    std::string value(chosen);
    value = value.substr(0, value.find_first_of(".@"));
    if (value.empty() || value == "C" || value == "POSIX")
        return "en_US";
    return value;
}

} // namespace platform

PDL_Err PDL_GetLanguage(char* buffer, int bufferLen)
{
    if (!buffer || bufferLen <= 0)
        return PDL_EINVAL;
    std::string language = platform::languageOverride();
    if (language.empty())
        language = platform::languageFromLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
    // The terminating zero needs room too: "de_DE" fits in 6 bytes, while 5 gives an empty string
    // and PDL_EINVAL.
    if (static_cast<int>(language.size()) >= bufferLen) {
        buffer[0] = 0;
        return PDL_EINVAL;
    }
    std::memcpy(buffer, language.c_str(), language.size() + 1);
    return PDL_NOERROR;
}

PDL_Err PDL_BannerMessagesEnable(bool enable) { return platform::record("BannerMessagesEnable", enable); }
PDL_Err PDL_NotifyMusicPlaying(bool playing) { return platform::record("NotifyMusicPlaying", playing); }
PDL_Err PDL_SetOrientation(int orientation) { return platform::record("SetOrientation", orientation); }
PDL_Err PDL_ScreenTimeoutEnable(bool enable) { return platform::record("ScreenTimeoutEnable", enable); }
PDL_Err PDL_LaunchBrowser(const char* url) { return platform::record("LaunchBrowser", 0, url); }
PDL_Err PDL_SetFirewallPortStatus(int port, bool open)
{
    // The port takes the number field, so the name carries open or close.
    return platform::record(open ? "SetFirewallPortStatus:open" : "SetFirewallPortStatus:close", port);
}
