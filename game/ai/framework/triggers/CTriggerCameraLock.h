#pragma once

#include "ai/framework/triggers/CTrigger.h"

// The camera's edges, as bits: the same bits fence the camera. Held in an
// int, as the editor may store any shifted bit.
enum LOCK_CAMERA_DIRECTION : int {
    LOCK_CAMERA_NONE = 0,
    LOCK_CAMERA_RIGHT = 1,
    LOCK_CAMERA_LEFT = 2,
    LOCK_CAMERA_UP = 4,
    LOCK_CAMERA_DOWN = 8,
};

enum LOCK_CAMERA_TYPE {
    // The camera may not pass the centre line on the named side.
    LOCK_CAMERA_BLOCKER = 0,
    // The camera is held in a window one screen wide (or high) that begins
    // at the centre line on the named side.
    LOCK_CAMERA_LOCKER = 1,
};

// Fences the camera while the camera overlaps it. Without a direction it
// clears every fence.
class CTriggerCameraLock : public CTrigger
{
public:
    CTriggerCameraLock();

    void Update() override;
    void Save(vuz::io::IXMLWriter* writer) override;
    void Load(vuz::io::IXMLReader* reader) override;

    void SetLockDirection(LOCK_CAMERA_DIRECTION direction) { m_lockDirection = direction; }
    LOCK_CAMERA_DIRECTION GetLockDirection() const { return m_lockDirection; }
    void SetLockType(LOCK_CAMERA_TYPE type) { m_lockType = type; }
    LOCK_CAMERA_TYPE GetLockType() const { return m_lockType; }

    LOCK_CAMERA_DIRECTION m_lockDirection;
    LOCK_CAMERA_TYPE m_lockType;
};
