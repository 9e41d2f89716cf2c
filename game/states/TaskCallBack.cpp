/*
 * Passes the stored flag to the callback, if there is one, and ends at once.
 */
#include "states/TaskCallBack.h"

bool TaskCallBack::DoWork()
{
    if (m_callback)
        m_callback(m_flag);
    return true;
}
