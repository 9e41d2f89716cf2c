/*
 * Tells the callback true, if there is one, and ends at once.
 */
#include "states/TaskSigninChange.h"

bool TaskSigninChange::DoWork()
{
    if (m_callback)
        m_callback(true);
    return true;
}
