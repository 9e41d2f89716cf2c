/*
 * Presents one level trigger to an editor as named rows that can be read and changed as text, list
 * choices or check boxes. SetTrigger attaches the trigger and adds the rows of its kind; later
 * reads and edits find a field by the row's name, so the name strings must be the same in the
 * adding, reading and writing code. The names all triggers share are handled first, and the rest
 * go by the file's Type code to the code for that kind. Edits go straight into the trigger, with
 * no copy kept here. Without a trigger, reads of its rows give empty text or false and edits do
 * nothing.
 */
#include "app/TriggerObjectProxy.h"

#include "ai/framework/triggers/CTrigger.h"
#include "ai/framework/triggers/CTriggerBoss.h"
#include "ai/framework/triggers/CTriggerCameraLock.h"
#include "ai/framework/triggers/CTriggerClimbUp.h"
#include "ai/framework/triggers/CTriggerRollUp.h"
#include "ai/framework/triggers/CTriggerSuperJump.h"
#include "ai/framework/triggers/CTriggerSwing.h"
#include "ai/framework/triggers/CTriggerTransfer.h"
#include "common/draw2d/SaturatingMath.h"
#include "common/text/TextForms.h"
#include "core/vuzMath.h"
#include "states/GSLevel.h"
#include "states/Game.h"

#include <algorithm>
#include <climits>
#include <string>

namespace {

// The trigger file's Type codes in TYPE_LIST order.
const int TYPE_CODES[TriggerObjectProxy::TYPE_COUNT] = {
    CTrigger::TRIGGER_TYPE_CLIMB_UP,    CTrigger::TRIGGER_TYPE_CAMERA_LOCK,  CTrigger::TRIGGER_TYPE_TRANSFER,
    CTrigger::TRIGGER_TYPE_SWING,       CTrigger::TRIGGER_TYPE_BOSS,         CTrigger::TRIGGER_TYPE_SUPER_JUMP,
    CTrigger::TRIGGER_TYPE_VEHICLE_EXIT, CTrigger::TRIGGER_TYPE_CHECK_POINT, CTrigger::TRIGGER_TYPE_ROLL_UP,
    CTrigger::TRIGGER_TYPE_POSITION,    CTrigger::TRIGGER_TYPE_TREASURE_BOX, CTrigger::TRIGGER_TYPE_LEVEL_END,
    CTrigger::TRIGGER_TYPE_FLYING_COW,
};

// A shift this wide or wider leaves no bit of the direction word.
const int DIRECTION_BITS = 32;

// Any number other than zero counts as on, so the "1" and "0" that GetBossProp gives for its flags
// read back as the same values.
bool IsOn(const vuz::core::stringw& value) { return stringToInt(value.c_str()) != 0; }

} // namespace

// Runs parallel to TYPE_CODES: entry i names the code at i, so "Transfer" at 2 stands for
// TRIGGER_TYPE_TRANSFER at 2. A new type has to go into both tables at the same place, with
// TYPE_COUNT raised to match.
const wchar_t* const TriggerObjectProxy::TYPE_LIST[TYPE_COUNT] = {
    L"Climb",        L"CameraLock",  L"Transfer", L"Swing",       L"Boss",      L"Super Jump", L"Vehicle Exit",
    L"Check Point",  L"Roll Up",     L"Position", L"TreasureBox", L"Level End", L"Flying Cow",
};
// The index of an entry is used directly as the LOCK_CAMERA_TYPE value, both to mark the current
// one and to store a choice, so the order here must follow that enumeration.
const wchar_t* const TriggerObjectProxy::LOCK_TYPE_LIST[2] = {L"Blocker", L"Locker"};
// Entry i stands for direction bit 1 << i: Right is 1, Left 2, Up 4 and Down 8. Reordering the
// names would change what a choice stores.
const wchar_t* const TriggerObjectProxy::LOCK_DIRECTION_LIST[4] = {L"Right", L"Left", L"Up", L"Down"};
// Kept as the editor has always shown them, spelling included.
const wchar_t* const TriggerObjectProxy::BOSS_TEXT_LIST[BOSS_TEXT_COUNT] = {
    L"waring", L"cow launched", L"very cool", L"mindrook won the race", L"finish him", L"go.go..go...",
};

// Starts with no trigger; the methods that use one test for that, so the proxy can be asked for
// its rows before SetTrigger is called.
TriggerObjectProxy::TriggerObjectProxy() : m_trigger(nullptr) { m_type = PROXY_TRIGGER; }

// Turns a file Type code into its place in TYPE_LIST, or -1 for a code the list does not have. The
// codes need not be consecutive or start at zero, hence the search instead of a subtraction.
int TriggerObjectProxy::TypeIndex(int fileType)
{
    for (int i = 0; i < TYPE_COUNT; ++i)
        if (TYPE_CODES[i] == fileType)
            return i;
    return -1;
}

// The bare list of type names: -1 matches no entry, so none is given as the current one. It needs
// no trigger.
vuz::core::array<vuz::core::stringw> TriggerObjectProxy::GetStringType() { return Choices(TYPE_LIST, TYPE_COUNT, -1); }

void TriggerObjectProxy::SetTrigger(CTrigger* trigger)
{
    // Stored before the rows are added, because AddKindAttributes reads the kind and the starting
    // values from m_trigger. A null trigger detaches the proxy and adds no rows.
    m_trigger = trigger;
    if (trigger)
        AddKindAttributes();
}

// The kind is the file's Type code: a treasure box carries the boss tag.
void TriggerObjectProxy::AddKindAttributes()
{
    // The Type code picks the case and the cast then checks the object's real class. An object
    // whose class does not fit its code gets no rows of its kind, where an unchecked cast would
    // read fields it does not have.
    switch (m_trigger->GetFileType()) {
    case CTrigger::TRIGGER_TYPE_CLIMB_UP:
        if (auto* climb = dynamic_cast<CTriggerClimbUp*>(m_trigger))
            m_attributes.addBool("Climb From Left Side", climb->m_bClimbDir, false);
        break;
    case CTrigger::TRIGGER_TYPE_CAMERA_LOCK:
        if (auto* lock = dynamic_cast<CTriggerCameraLock*>(m_trigger)) {
            // The edit of a row whose name starts with "$" arrives as the index of the chosen
            // entry, not as text; see SetCameraLockProp.
            m_attributes.addInt("$Lock Type", lock->GetLockType(), false);
            m_attributes.addInt("$Lock Direction", lock->GetLockDirection(), false);
        }
        break;
    case CTrigger::TRIGGER_TYPE_ROLL_UP:
        if (auto* rollUp = dynamic_cast<CTriggerRollUp*>(m_trigger))
            m_attributes.addInt("speed", rollUp->m_speed, false);
        break;
    case CTrigger::TRIGGER_TYPE_SUPER_JUMP:
        if (auto* jump = dynamic_cast<CTriggerSuperJump*>(m_trigger))
            m_attributes.addInt("speed", jump->m_speed, false);
        break;
    case CTrigger::TRIGGER_TYPE_SWING:
        if (auto* swing = dynamic_cast<CTriggerSwing*>(m_trigger))
            m_attributes.addInt("param", swing->m_param, false);
        break;
    case CTrigger::TRIGGER_TYPE_TRANSFER:
        if (auto* transfer = dynamic_cast<CTriggerTransfer*>(m_trigger)) {
            m_attributes.addInt("$Level ID", transfer->m_levelIdx, false);
            m_attributes.addPosition2d("Transfer Position",
                                       vuz::core::position2di(transfer->m_destX, transfer->m_destY), false);
            m_attributes.addInt("Trigger Time", transfer->m_time, false);
        }
        break;
    case CTrigger::TRIGGER_TYPE_BOSS:
        if (auto* boss = dynamic_cast<CTriggerBoss*>(m_trigger)) {
            m_attributes.addInt("boss Id", boss->m_bossId, false);
            m_attributes.addInt("delay time", boss->m_delayTime, false);
            m_attributes.addBool("Is Warning", boss->m_bWarning, false);
            m_attributes.addInt("$Text ID", boss->m_textId, false);
            m_attributes.addInt("Trigger Type", boss->m_type, false);
            m_attributes.addBool("Reactivate", boss->m_bReactivate, false);
            m_attributes.addBool("multiPlayerTrigger", boss->m_bMultiPlayer, false);
        }
        break;
    // Kinds with no fields of their own end here, and so does a treasure box: its Type code
    // differs from the boss code, so it gets none of the boss rows even if its object is a
    // CTriggerBoss.
    default:
        break;
    }
}

// Gives the text of a row, or the entries of its list for a choice row. The shared names are tried
// first, then those of the kind; a name nobody knows gives one empty string, so the result is
// never without an entry on that path.
vuz::core::array<vuz::core::stringw> TriggerObjectProxy::GetStringProp(vuz::core::stringw name)
{
    if (!m_trigger)
        return OneString(L"");
    if (name == L"Player Count")
        return GetFlagText(m_trigger->GetTriggerSysFlag());
    if (name == L"Rect") {
        const vuz::core::rect<int>& r = m_trigger->m_rect;
        // The row shows the size, not the corners: (10, 20) to (110, 70) reads as 100 by 50. The
        // subtraction is done in long long because corners far apart, such as -2000000000 and
        // 2000000000, differ by more than an int holds; SaturatedSum brings the result back to an
        // int.
        const long long width = static_cast<long long>(r.LowerRightCorner.X) - r.UpperLeftCorner.X;
        const long long height = static_cast<long long>(r.LowerRightCorner.Y) - r.UpperLeftCorner.Y;
        return OneString(point2DToString(vuz::core::position2di(SaturatedSum(0, width), SaturatedSum(0, height))));
    }
    if (name == L"ID")
        return OneNumber(m_trigger->m_id);
    if (name == L"$Type")
        return Choices(TYPE_LIST, TYPE_COUNT, TypeIndex(m_trigger->GetFileType()));
    // Flag rows (the climb side, the boss warning) show a check box and no text.
    vuz::core::array<vuz::core::stringw> text;
    // The kind's reader fills the text only when it returns true, so on false the empty string
    // below is the answer.
    if (GetKindProp(name, text))
        return text;
    return OneString(L"");
}

// Sends an edit to the shared flags, the rectangle or the kind's own fields. Text and number rows
// use value, and choice rows use index. The result is true even when nothing was changed, so a
// caller cannot learn from it whether the name was known.
bool TriggerObjectProxy::SetStringProp(vuz::core::stringw name, vuz::core::stringw value, vuz::s32 index)
{
    if (!m_trigger)
        return true;
    // The flags share one word, so the word is read, changed for this name and written back whole.
    // "$Type" is left out below on purpose of the test: a trigger's type is shown but not changed
    // here, and "ID" finds no match in SetKindProp either.
    if (IsFlagName(name))
        m_trigger->SetTriggerSysFlag(SetFlagProp(m_trigger->GetTriggerSysFlag(), name, value));
    else if (name == L"Rect")
        SetRectSize(value.c_str());
    else if (name != L"$Type")
        SetKindProp(name, value, index);
    return true;
}

// Reads the text as width and height and moves only the lower right corner; the upper left one
// stays. With the upper left at (10, 20), a size of 100 by 50 puts the lower right at (110, 70),
// the reverse of what GetStringProp shows.
void TriggerObjectProxy::SetRectSize(const wchar_t* text)
{
    const vuz::core::position2di size = stringToPoint2D(text);
    vuz::core::rect<int>& r = m_trigger->m_rect;
    r.LowerRightCorner.X = SaturatedSum(r.UpperLeftCorner.X, size.X);
    r.LowerRightCorner.Y = SaturatedSum(r.UpperLeftCorner.Y, size.Y);
}

// Reads a row that belongs to the trigger's kind. False means that the kind has no text for this
// name, or that the object is not of the class its code calls for; text is then left as it was.
bool TriggerObjectProxy::GetKindProp(const vuz::core::stringw& name, vuz::core::array<vuz::core::stringw>& text)
{
    switch (m_trigger->GetFileType()) {
    case CTrigger::TRIGGER_TYPE_CAMERA_LOCK:
        // The cast may give null here; the helpers for the camera lock, transfer and boss kinds
        // test for it themselves.
        return GetCameraLockProp(dynamic_cast<CTriggerCameraLock*>(m_trigger), name, text);
    case CTrigger::TRIGGER_TYPE_ROLL_UP:
        if (auto* rollUp = dynamic_cast<CTriggerRollUp*>(m_trigger); rollUp && name == L"speed") {
            text = OneNumber(rollUp->m_speed);
            return true;
        }
        return false;
    case CTrigger::TRIGGER_TYPE_SUPER_JUMP:
        if (auto* jump = dynamic_cast<CTriggerSuperJump*>(m_trigger); jump && name == L"speed") {
            text = OneNumber(jump->m_speed);
            return true;
        }
        return false;
    case CTrigger::TRIGGER_TYPE_SWING:
        if (auto* swing = dynamic_cast<CTriggerSwing*>(m_trigger); swing && name == L"param") {
            text = OneNumber(swing->m_param);
            return true;
        }
        return false;
    case CTrigger::TRIGGER_TYPE_TRANSFER:
        return GetTransferProp(dynamic_cast<CTriggerTransfer*>(m_trigger), name, text);
    case CTrigger::TRIGGER_TYPE_BOSS:
        return GetBossProp(dynamic_cast<CTriggerBoss*>(m_trigger), name, text);
    default:
        return false;
    }
}

// The writing side of GetKindProp. An unknown name, or an object of another class than its code
// calls for, changes nothing and is not reported.
void TriggerObjectProxy::SetKindProp(const vuz::core::stringw& name, const vuz::core::stringw& value, vuz::s32 index)
{
    switch (m_trigger->GetFileType()) {
    case CTrigger::TRIGGER_TYPE_CLIMB_UP:
        if (auto* climb = dynamic_cast<CTriggerClimbUp*>(m_trigger); climb && name == L"Climb From Left Side")
            climb->m_bClimbDir = IsOn(value);
        break;
    case CTrigger::TRIGGER_TYPE_CAMERA_LOCK:
        // Both camera lock rows are choices, so only the index is handed on.
        SetCameraLockProp(dynamic_cast<CTriggerCameraLock*>(m_trigger), name, index);
        break;
    case CTrigger::TRIGGER_TYPE_ROLL_UP:
        if (auto* rollUp = dynamic_cast<CTriggerRollUp*>(m_trigger); rollUp && name == L"speed")
            rollUp->m_speed = stringToInt(value.c_str());
        break;
    case CTrigger::TRIGGER_TYPE_SUPER_JUMP:
        if (auto* jump = dynamic_cast<CTriggerSuperJump*>(m_trigger); jump && name == L"speed")
            jump->m_speed = stringToInt(value.c_str());
        break;
    case CTrigger::TRIGGER_TYPE_SWING:
        if (auto* swing = dynamic_cast<CTriggerSwing*>(m_trigger); swing && name == L"param")
            swing->m_param = stringToInt(value.c_str());
        break;
    case CTrigger::TRIGGER_TYPE_TRANSFER:
        SetTransferProp(dynamic_cast<CTriggerTransfer*>(m_trigger), name, value, index);
        break;
    case CTrigger::TRIGGER_TYPE_BOSS:
        SetBossProp(dynamic_cast<CTriggerBoss*>(m_trigger), name, value, index);
        break;
    default:
        break;
    }
}

bool TriggerObjectProxy::GetCameraLockProp(CTriggerCameraLock* lock, const vuz::core::stringw& name,
                                           vuz::core::array<vuz::core::stringw>& text)
{
    if (!lock)
        return false;
    if (name == L"$Lock Type") {
        // The lock type is itself the index of the entry to mark.
        text = Choices(LOCK_TYPE_LIST, 2, lock->GetLockType());
        return true;
    }
    if (name == L"$Lock Direction") {
        // Only a single direction bit marks an entry.
        int current = -1;
        // Turns the direction bit back into a list index: a direction of 4 equals 1 << 2 and marks
        // "Up". Zero or a combination such as 3 equals no single bit, so current stays -1.
        for (int i = 0; i < 4; ++i)
            if (lock->GetLockDirection() == (1 << i))
                current = i;
        text = Choices(LOCK_DIRECTION_LIST, 4, current);
        return true;
    }
    return false;
}

void TriggerObjectProxy::SetCameraLockProp(CTriggerCameraLock* lock, const vuz::core::stringw& name, vuz::s32 index)
{
    if (!lock)
        return;
    if (name == L"$Lock Type") {
        // A lock kind outside the list is ignored.
        if (index == LOCK_CAMERA_BLOCKER || index == LOCK_CAMERA_LOCKER)
            lock->SetLockType(static_cast<LOCK_CAMERA_TYPE>(index));
    } else if (name == L"$Lock Direction") {
        // Only the low byte of the index counts. Index 3 gives bit 8, "Down"; an index of -1
        // becomes 255, which is past the word's width and gives no direction at all. The test
        // comes before the shift because C++ does not define a shift by the full width or more.
        const int shift = index & 0xFF;
        const unsigned bit = shift < DIRECTION_BITS ? 1u << shift : 0u;
        lock->SetLockDirection(static_cast<LOCK_CAMERA_DIRECTION>(static_cast<int>(bit)));
    }
}

// Lists every level of the table in order, so that an entry's position is the level index
// SetTransferProp stores. The current level gets a leading "*"; a current index outside the table
// marks none.
vuz::core::array<vuz::core::stringw> TriggerObjectProxy::LevelChoices(int current)
{
    vuz::core::array<vuz::core::stringw> result;
    for (int i = 0; i < Game::m_totalLevelNumber; ++i) {
        const wchar_t* levelName = Game::GetLevelName(i);
        // A level without a name still gets its entry, as "Level " alone; skipping it would shift
        // the indexes of those after it.
        std::wstring entry = std::wstring(i == current ? L"*" : L"") + L"Level " + (levelName ? levelName : L"");
        // The entry is held to its length; the mark is not counted.
        entry.resize(std::min<size_t>(entry.size(), LEVEL_ENTRY_LENGTH + (i == current ? 1 : 0)));
        result.push_back(vuz::core::stringw(entry.c_str()));
    }
    return result;
}

// Reads a row of a transfer trigger: the target level as a list with the current one marked, the
// destination as a point and the time as a number.
bool TriggerObjectProxy::GetTransferProp(CTriggerTransfer* transfer, const vuz::core::stringw& name,
                                         vuz::core::array<vuz::core::stringw>& text)
{
    if (!transfer)
        return false;
    if (name == L"$Level ID")
        text = LevelChoices(transfer->m_levelIdx);
    else if (name == L"Transfer Position")
        text = OneString(point2DToString(vuz::core::position2di(transfer->m_destX, transfer->m_destY)));
    else if (name == L"Trigger Time")
        text = OneNumber(transfer->m_time);
    else
        return false;
    return true;
}

void TriggerObjectProxy::SetTransferProp(CTriggerTransfer* transfer, const vuz::core::stringw& name,
                                         const vuz::core::stringw& value, vuz::s32 index)
{
    if (!transfer)
        return;
    // The level is taken from index and the other two rows from value. A refused index leaves the
    // old target in place.
    if (name == L"$Level ID") {
        // Only a level of the table: another index would lead nowhere.
        if (index >= 0 && index < Game::m_totalLevelNumber)
            transfer->m_levelIdx = index;
    } else if (name == L"Transfer Position") {
        const vuz::core::position2di position = stringToPoint2D(value.c_str());
        transfer->m_destX = position.X;
        transfer->m_destY = position.Y;
    } else if (name == L"Trigger Time") {
        transfer->m_time = stringToInt(value.c_str());
    }
}

// Reads a boss row as text. The two flags given here come out as 1 or 0, the form IsOn understands
// when the row is written back.
bool TriggerObjectProxy::GetBossProp(CTriggerBoss* boss, const vuz::core::stringw& name,
                                     vuz::core::array<vuz::core::stringw>& text)
{
    if (!boss)
        return false;
    if (name == L"boss Id")
        text = OneNumber(boss->m_bossId);
    else if (name == L"delay time")
        text = OneNumber(boss->m_delayTime);
    else if (name == L"$Text ID")
        text = Choices(BOSS_TEXT_LIST, BOSS_TEXT_COUNT, boss->m_textId);
    else if (name == L"Trigger Type")
        text = OneNumber(boss->m_type);
    else if (name == L"Reactivate")
        text = OneNumber(boss->m_bReactivate ? 1 : 0);
    else if (name == L"multiPlayerTrigger")
        text = OneNumber(boss->m_bMultiPlayer ? 1 : 0);
    else
        return false;
    return true;
}

// Numbers are stored as parsed, with no range check. The text id is the exception, since it is a
// place in BOSS_TEXT_LIST: an index outside the list fails that condition, matches none of the
// later names and so changes nothing.
void TriggerObjectProxy::SetBossProp(CTriggerBoss* boss, const vuz::core::stringw& name,
                                     const vuz::core::stringw& value, vuz::s32 index)
{
    if (!boss)
        return;
    if (name == L"boss Id")
        boss->m_bossId = stringToInt(value.c_str());
    else if (name == L"delay time")
        boss->m_delayTime = stringToInt(value.c_str());
    else if (name == L"Is Warning")
        boss->m_bWarning = IsOn(value);
    else if (name == L"$Text ID" && index >= 0 && index < BOSS_TEXT_COUNT)
        boss->m_textId = index;
    else if (name == L"Trigger Type")
        boss->m_type = stringToInt(value.c_str());
    else if (name == L"Reactivate")
        boss->m_bReactivate = IsOn(value);
    else if (name == L"multiPlayerTrigger")
        boss->m_bMultiPlayer = IsOn(value);
}

// Gives the place of the editor's pointer in the current level, not that of the trigger, which is
// why it works without one. SetPosition, in contrast, moves the trigger itself.
vuz::core::vector3df TriggerObjectProxy::GetPosition()
{
    // Without a level the pointer is over nothing.
    const GSLevel* level = Game::m_Curlevel;
    if (!level)
        return vuz::core::vector3df(0.0f, 0.0f, 0.0f);
    const vuz::core::position2d<int> pointer = level->GetEditorPointer();
    return vuz::core::vector3df(static_cast<float>(pointer.X), static_cast<float>(pointer.Y), 0.0f);
}

// The trigger's rectangle as floats. False, with bounds untouched, when there is no trigger. A
// float holds whole numbers exactly up to 16777216; larger coordinates may be rounded.
bool TriggerObjectProxy::GetBounds(vuz::core::rect<vuz::f32>& bounds)
{
    if (!m_trigger)
        return false;
    const vuz::core::rect<int>& r = m_trigger->m_rect;
    bounds = vuz::core::rect<vuz::f32>(static_cast<float>(r.UpperLeftCorner.X), static_cast<float>(r.UpperLeftCorner.Y),
                                       static_cast<float>(r.LowerRightCorner.X),
                                       static_cast<float>(r.LowerRightCorner.Y));
    return true;
}

// Moves the trigger so that its centre comes to the given point, keeping its size by shifting both
// corners equally. With the centre at (60, 45), a move to (100, 45) gives a shift of 40 and 0, and
// corners (10, 20) and (110, 70) become (50, 20) and (150, 70).
void TriggerObjectProxy::SetPosition(vuz::core::vector3df& position)
{
    if (!m_trigger)
        return;
    // Both shifts are worked out before any corner changes, so that they rest on the old centre.
    // They are long long because the difference of two ints may not fit in an int.
    const long long dx = static_cast<long long>(Truncated(position.X)) - m_trigger->GetCenterX();
    const long long dy = static_cast<long long>(Truncated(position.Y)) - m_trigger->GetCenterY();
    vuz::core::rect<int>& r = m_trigger->m_rect;
    r.UpperLeftCorner.X = SaturatedSum(r.UpperLeftCorner.X, dx);
    r.UpperLeftCorner.Y = SaturatedSum(r.UpperLeftCorner.Y, dy);
    r.LowerRightCorner.X = SaturatedSum(r.LowerRightCorner.X, dx);
    r.LowerRightCorner.Y = SaturatedSum(r.LowerRightCorner.Y, dy);
    // The pin goes along; a linked one is put back on its actor by the links' next pass.
    m_trigger->debug_ResetLinkerPinPos();
}

// The state of a check box row. The shared flags are tried first, then those of the kind; false
// also stands for no trigger and for a name that is not a flag, so it does not tell these apart
// from a flag that is off.
bool TriggerObjectProxy::GetBoolProp(vuz::core::stringw name)
{
    if (!m_trigger)
        return false;
    if (IsFlagName(name))
        return GetFlagProp(m_trigger->GetTriggerSysFlag(), name);
    // The kind's own flags, by the kind its attributes were made for.
    switch (m_trigger->GetFileType()) {
    case CTrigger::TRIGGER_TYPE_CLIMB_UP:
        if (auto* climb = dynamic_cast<CTriggerClimbUp*>(m_trigger); climb && name == L"Climb From Left Side")
            return climb->m_bClimbDir;
        return false;
    case CTrigger::TRIGGER_TYPE_BOSS:
        if (auto* boss = dynamic_cast<CTriggerBoss*>(m_trigger)) {
            if (name == L"Is Warning")
                return boss->m_bWarning;
            if (name == L"Reactivate")
                return boss->m_bReactivate;
            if (name == L"multiPlayerTrigger")
                return boss->m_bMultiPlayer;
        }
        return false;
    default:
        return false;
    }
}
