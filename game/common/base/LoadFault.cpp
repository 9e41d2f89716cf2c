/*
 * Keeps the latest load faults in a ring of KEPT slots, with a running count that doubles as the
 * mark. A loader takes Mark before it starts, and Since, Of and Name later look up the first fault
 * recorded from that count on.
 */
#include "common/base/LoadFault.h"

#include "common/base/OneLine.h"

#include <cstdio>

namespace {

// Fault number n sits in slot n % KEPT.
std::string s_faults[LoadFault::KEPT];
unsigned s_recorded = 0;

} // namespace

void LoadFault::Record(const char* file, const std::string& what)
{
    std::string message = file && *file ? file : "(unnamed)";
    message += ": ";
    message += what;
    s_faults[s_recorded % KEPT] = message;
    ++s_recorded;
}

unsigned LoadFault::Mark() { return s_recorded; }

std::string LoadFault::Since(unsigned mark, const std::string& otherwise)
{
    if (mark >= s_recorded)
        return otherwise;
    // The oldest still kept when more were recorded than the table holds.
    const unsigned first = s_recorded - mark > KEPT ? s_recorded - KEPT : mark;
    return s_faults[first % KEPT];
}

std::string LoadFault::Of(unsigned mark, const char* file)
{
    return Since(mark, std::string(file && *file ? file : "(unnamed)") + ": could not be loaded");
}

void LoadFault::Name(unsigned mark, const char* file)
{
    std::fprintf(stderr, "game: %s\n", OneLine(Of(mark, file)).c_str());
}

void LoadFault::Reset()
{
    for (std::string& fault : s_faults)
        fault.clear();
    // Marks taken before this no longer fit the restarted count and must be taken anew.
    s_recorded = 0;
}
