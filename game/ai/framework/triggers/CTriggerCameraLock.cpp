/*
 * Turns a placed rectangle into limits on the camera's movement. While the view overlaps it, each
 * update turns the trigger's centre into a lock rectangle and a bit mask, and the level gets both
 * in one call. A blocker sets one edge for each direction bit, while a locker closes both sides of
 * an axis. Loading and saving share one word table, so a direction reads back as it was written.
 */
#include "ai/framework/triggers/CTriggerCameraLock.h"

#include "ai/framework/IActorLevel.h"
#include "core/vuzMath.h"
#include "io/IXMLWriter.h"

#include <cwchar>

namespace {

struct DirectionWord
{
    const wchar_t* word;
    LOCK_CAMERA_DIRECTION direction;
};

const DirectionWord DIRECTION_WORDS[] = {
    {L"right", LOCK_CAMERA_RIGHT},
    {L"left", LOCK_CAMERA_LEFT},
    {L"up", LOCK_CAMERA_UP},
    {L"down", LOCK_CAMERA_DOWN},
};

const int HORIZONTAL_EDGES = LOCK_CAMERA_RIGHT | LOCK_CAMERA_LEFT;
const int VERTICAL_EDGES = LOCK_CAMERA_UP | LOCK_CAMERA_DOWN;

// Fractions are cut towards zero, so 10.9 becomes 10. A coordinate beyond the range of int is held
// at the limit, where a plain cast would be undefined.
vuz::core::rect<int> Truncated(const vuz::core::rectf& r)
{
    using vuz::core::truncateSaturated;
    return vuz::core::rect<int>(truncateSaturated<int>(r.UpperLeftCorner.X),
                                truncateSaturated<int>(r.UpperLeftCorner.Y),
                                truncateSaturated<int>(r.LowerRightCorner.X),
                                truncateSaturated<int>(r.LowerRightCorner.Y));
}

} // namespace

CTriggerCameraLock::CTriggerCameraLock() : m_lockDirection(LOCK_CAMERA_NONE), m_lockType(LOCK_CAMERA_BLOCKER)
{
    m_tag = TQ_MESSAGE_TAG_CAMERA_LOCK;
}

void CTriggerCameraLock::Update()
{
    IActorLevel* level = IActorLevel::Current();
    if (!m_bActive || !level)
        return;
    const vuz::core::rectf camera = level->GetCameraRect();
    if (!IsColWithTrigger(Truncated(camera)))
        return;
    const float cx = static_cast<float>(GetCenterX());
    const float cy = static_cast<float>(GetCenterY());
    const int direction = m_lockDirection;
    // Edges not set below stay 0, and the mode bits tell which ones count. Without a direction the
    // mode stays 0 too, and the call at the end still goes out.
    vuz::core::rectf lock(0.0f, 0.0f, 0.0f, 0.0f);
    int mode = 0;
    if (m_lockType == LOCK_CAMERA_BLOCKER) {
        mode = direction;
        // Independent tests, so combined bits each set their own edge. A left blocker centred at x
        // = 500 gives mode 2 and a left edge of 500.
        if (direction & LOCK_CAMERA_DOWN)
            lock.LowerRightCorner.Y = cy;
        if (direction & LOCK_CAMERA_UP)
            lock.UpperLeftCorner.Y = cy;
        if (direction & LOCK_CAMERA_LEFT)
            lock.UpperLeftCorner.X = cx;
        if (direction & LOCK_CAMERA_RIGHT)
            lock.LowerRightCorner.X = cx;
    } else {
        // Both sides of the axis are closed whichever one was named: left alone, 2, becomes mode
        // 3. Horizontal bits win over vertical ones.
        if (direction & HORIZONTAL_EDGES)
            mode = HORIZONTAL_EDGES;
        else if (direction & VERTICAL_EDGES)
            mode = VERTICAL_EDGES;
        const float width = camera.getWidth();
        const float height = camera.getHeight();
        if (direction & LOCK_CAMERA_DOWN) {
            lock.LowerRightCorner.Y = cy;
            lock.UpperLeftCorner.Y = cy - height;
        } else if (direction & LOCK_CAMERA_UP) {
            lock.UpperLeftCorner.Y = cy;
            lock.LowerRightCorner.Y = cy + height;
        }
        // The window is as wide as the current view. With the centre at 500 and a width of 400,
        // left gives 500 to 900 and right gives 100 to 500.
        if (direction & LOCK_CAMERA_LEFT) {
            lock.UpperLeftCorner.X = cx;
            lock.LowerRightCorner.X = cx + width;
        } else if (direction & LOCK_CAMERA_RIGHT) {
            lock.LowerRightCorner.X = cx;
            lock.UpperLeftCorner.X = cx - width;
        }
    }
    level->SetCameraLockMode(mode, lock);
}

void CTriggerCameraLock::Load(vuz::io::IXMLReader* reader)
{
    if (!IsElement(reader, L"lock")) {
        CTrigger::Load(reader);
        return;
    }
    // Words other than the known ones leave the values as they were.
    if (const wchar_t* dir = reader->getAttributeValue(L"dir")) {
        for (const DirectionWord& entry : DIRECTION_WORDS)
            if (std::wcscmp(dir, entry.word) == 0)
                m_lockDirection = entry.direction;
    }
    if (const wchar_t* type = reader->getAttributeValue(L"type")) {
        if (std::wcscmp(type, L"blocker") == 0)
            m_lockType = LOCK_CAMERA_BLOCKER;
        else if (std::wcscmp(type, L"locker") == 0)
            m_lockType = LOCK_CAMERA_LOCKER;
    }
}

void CTriggerCameraLock::Save(vuz::io::IXMLWriter* writer)
{
    if (!writer)
        return;
    CTrigger::Save(writer);
    // The file holds one direction word; any other value is not written.
    for (const DirectionWord& entry : DIRECTION_WORDS) {
        if (m_lockDirection != entry.direction)
            continue;
        writer->writeElement(L"lock", true, L"dir", entry.word, L"type",
                             m_lockType != LOCK_CAMERA_BLOCKER ? L"locker" : L"blocker");
        writer->writeLineBreak();
    }
}
