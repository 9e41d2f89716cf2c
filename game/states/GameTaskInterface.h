#pragma once

class tqDialogBox;

// A small modal job run before the game states each frame; while it says so,
// the game states are not updated.
class GameTaskInterface
{
public:
    enum GameTaskName {
        TASK_NONE = -1,
        TASK_SAVE = 1,
        TASK_LOAD = 2,
        TASK_SAVE_ERROR = 3,
    };

    enum GameTaskType {
        TASK_TYPE_NORMAL = 0,
        TASK_TYPE_ERROR = 1,
        TASK_TYPE_WARNING = 2,
    };

    // What a task tells its caller when it is done.
    typedef void (*ResultCallback)(bool);

    explicit GameTaskInterface(GameTaskName tag) : m_tag(tag), m_dialog(nullptr) {}

    // True once the task is finished.
    virtual bool DoWork() = 0;
    virtual void Draw() = 0;
    virtual int GetTaskType() = 0;
    // True while the game must not be updated.
    virtual bool StopGame() = 0;
    virtual ~GameTaskInterface() {}

    GameTaskName GetTag() const { return m_tag; }

    // Each frame before the game states: a finger that ended a task stays
    // with it, unseen by the game, until it is lifted, its lift included.
    static void KeepHeldFingerFromGame();
    // No finger is held any more (the tasks are gone).
    static void ForgetHeldFinger();

    GameTaskInterface(const GameTaskInterface&) = delete;
    GameTaskInterface& operator=(const GameTaskInterface&) = delete;

protected:
    // The player's answer that ends a notice: jump pressed this frame or a
    // finger down. The keys are cleared then and the finger is held until
    // lifted, so the press stays with the notice.
    static bool TakeFinishingPress();

    GameTaskName m_tag;
    tqDialogBox* m_dialog;
};
