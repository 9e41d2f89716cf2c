#pragma once

// Why a file could not be loaded: the file that was being read and what was
// wrong with it. The loaders that refuse a file record it here, however deep
// they sit; the code that turns a failed load into the resource error (or a
// stop) takes the first fault recorded since it began, so that the message
// names the damaged picture rather than the sprite or record that used it.
// Main thread only.

#include <string>

class LoadFault
{
public:
    // How many faults are kept; a load that fails deeper than this still
    // names one of its faults.
    static constexpr unsigned KEPT = 16;

    // "file: what" joins the two; an empty or null file is "(unnamed)".
    static void Record(const char* file, const std::string& what);

    // A mark before a load; faults recorded later count for it.
    static unsigned Mark();

    // "file: what" of the first fault recorded since the mark, or otherwise
    // when there is none.
    static std::string Since(unsigned mark, const std::string& otherwise);

    // "file: what" of the first fault recorded since the mark, or
    // "file: could not be loaded" when there is none.
    static std::string Of(unsigned mark, const char* file);

    // For a file the game plays on without: Of(mark, file) in one line
    // "game: ..." on standard error.
    static void Name(unsigned mark, const char* file);

    // Forgets every fault (tests).
    static void Reset();
};
