/*
 * Runs one achievement write as a three-step state machine, one step per call of DoWork, so that
 * no call blocks on the store. True ends the task.
 */
#include "states/TaskAchievement.h"

#include "states/signin.h"

TaskAchievement::TaskAchievement(const std::vector<int>& ids)
    : GameTaskInterface(TASK_NONE), m_ids(ids), m_sign(), m_step(STEP_WRITE), m_bSucceeded(false)
{
}

bool TaskAchievement::DoWork()
{
    switch (m_step) {
    case STEP_WRITE:
        // A write the store refuses at once has nothing to wait for.
        if (!signin::achieve_write(signin::SAVE_USER, m_ids.data(), static_cast<int>(m_ids.size()), &m_sign))
            return true;
        m_step = STEP_WAIT;
        return false;
    case STEP_WAIT:
        if (signin::is_sign_io_completed(&m_sign))
            m_step = STEP_DONE;
        return false;
    case STEP_DONE:
        // Asked only once the sign reported completion, a call earlier.
        m_bSucceeded = signin::is_sign_success(&m_sign);
        return true;
    }
    return true;
}
