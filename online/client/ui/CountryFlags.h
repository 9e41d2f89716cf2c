#pragma once

// The countries a player may name, in the order of the "flag" sprite's
// frames: country i (1..83) is drawn by frame i, and frame 0 is the neutral
// flag of a code the table lacks. The content generator draws the frames
// from the same table.

#include <cstring>

namespace lumora {

struct CountryFlags
{
    static constexpr int COUNT = 83;
    static constexpr int NEUTRAL_FRAME = 0;

    // The code of country 1..83, or "".
    static const char* Code(int index)
    {
        static const char kCodes[COUNT][3] = {
            "US", "AR", "AU", "AT", "BE", "BW", "BR", "BG", "CF", "CM", "CA", "CL", "CO", "HR", "CZ", "DK", "DO",
            "FI", "FR", "EC", "EG", "SV", "EE", "DE", "GR", "GT", "GN", "HN", "HK", "HU", "IN", "ID", "IE", "IT",
            "CI", "JM", "JP", "JO", "KE", "LV", "LI", "LT", "LU", "MO", "MK", "MG", "MY", "ML", "MT", "MU", "MX",
            "MD", "ME", "NL", "NZ", "NI", "NE", "NO", "PA", "PY", "PE", "PH", "PL", "PT", "PR", "RO", "RU",
            // Kept: "AS" stands between "RU" and "SN".
            "AS", "SN", "SG", "ZA", "ES", "SI", "SE", "CH", "TW", "TH", "TR", "AE", "GB", "UY", "VG", "VE"};
        return index >= 1 && index <= COUNT ? kCodes[index - 1] : "";
    }

    // 1..83 for a code of the table (compared exactly), else 0.
    static int Index(const char* code)
    {
        for (int i = 1; code && i <= COUNT; ++i)
            if (std::strcmp(Code(i), code) == 0)
                return i;
        return 0;
    }

    // The frame a code's flag is drawn with: its country's, else the neutral one.
    static int Frame(const char* code)
    {
        const int index = Index(code);
        return index ? index : NEUTRAL_FRAME;
    }
};

} // namespace lumora
