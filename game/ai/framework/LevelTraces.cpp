/*
 * Keeps one process-wide list of callbacks and runs them in order.
 */
#include "ai/framework/LevelTraces.h"

#include <algorithm>

void LevelTraces::Add(Trace trace)
{
    std::vector<Trace>& traces = List();
    if (trace && std::find(traces.begin(), traces.end(), trace) == traces.end())
        traces.push_back(trace);
}

void LevelTraces::TraceAll(IActorLevel& level, int frame)
{
    for (Trace trace : List())
        trace(level, frame);
}

std::vector<LevelTraces::Trace>& LevelTraces::List()
{
    // Built on the first call, so static initialisers elsewhere may already call Add.
    static std::vector<Trace> traces;
    return traces;
}
