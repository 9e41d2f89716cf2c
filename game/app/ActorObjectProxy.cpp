#include "app/ActorObjectProxy.h"

#include "ai/framework/CActor.h"
#include "common/draw2d/SaturatingMath.h"
#include "common/text/TextForms.h"
#include "states/ActorRecordFields.h"
#include "states/GSLevel.h"
#include "states/Game.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <initializer_list>

namespace {

const wchar_t KILL_SCORE[] = L"Kill Me U Got Score:";
// The fields an editor may change; the banded trigger ids are not among them.
const int EDITED_FIELD_COUNT = 67;

const int ALL_CLASSES = -1;
const int MAX_CLASSES = 6;

// Record fields first..last and the classes that show them.
struct ShownFields
{
    int first;
    int last;
    int classCount;
    int classes[MAX_CLASSES];
};

const ShownFields SHOWN_FIELDS[] = {
    {0, 4, 1, {ALL_CLASSES}},
    {6, 7, 1, {ALL_CLASSES}},
    {9, 9, 1, {ALL_CLASSES}},
    {15, 16, 1, {ALL_CLASSES}},
    {38, 38, 1, {ALL_CLASSES}},
    {66, 66, 1, {ALL_CLASSES}},
    {8, 8, 1, {1}},
    {22, 22, 1, {1}},
    {10, 11, 2, {13, 110}},
    {12, 12, 1, {14}},
    {13, 14, 1, {47}},
    {17, 20, 1, {49}},
    {21, 21, 1, {63}},
    {23, 23, 2, {74, 115}},
    {24, 24, 1, {74}},
    {25, 25, 3, {74, 110, 115}},
    {26, 27, 1, {69}},
    {28, 29, 1, {101}},
    {30, 34, 2, {73, 142}},
    {35, 35, 6, {54, 82, 83, 117, 132, 135}},
    {36, 36, 1, {67}},
    {37, 37, 1, {77}},
    {39, 44, 1, {103}},
    {45, 45, 1, {102}},
    {46, 46, 1, {59}},
    {47, 54, 1, {108}},
    {55, 56, 1, {121}},
    {57, 61, 1, {120}},
    {62, 62, 1, {113}},
    {63, 63, 1, {119}},
    {64, 64, 2, {124, 125}},
    {65, 65, 3, {116, 124, 125}},
};

// A typed number as a record field holds it: beyond the field's 16 bits it
// is held at the nearest end, never cut to its low half. Positions are read
// unsigned, every other field signed.
short RecordValue(const vuz::core::stringw& text, int field = -1)
{
    const int value = stringToInt(text.c_str());
    if (field == CActor::RECORD_POSX || field == CActor::RECORD_POSY)
        return static_cast<short>(static_cast<unsigned short>(std::clamp(value, 0, USHRT_MAX)));
    return static_cast<short>(std::clamp(value, SHRT_MIN, SHRT_MAX));
}

// A record field as a save writes it (the place where the actor stands),
// a position read unsigned as the actor reads it.
int ShownField(const CActor& actor, int field)
{
    const short stored = actor.m_params[field] == -1 ? static_cast<short>(-1) : GSLevel::SavedActorField(actor, field);
    if (field == CActor::RECORD_POSX || field == CActor::RECORD_POSY)
        return static_cast<unsigned short>(stored);
    return stored;
}

bool HasClass(const ShownFields& fields, int classId)
{
    for (int i = 0; i < fields.classCount; ++i)
        if (fields.classes[i] == ALL_CLASSES || fields.classes[i] == classId)
            return true;
    return false;
}

} // namespace

ActorObjectProxy::ActorObjectProxy() : m_actor(nullptr) { m_type = PROXY_ACTOR; }

bool ActorObjectProxy::IsFieldShown(int index, int classId)
{
    for (const ShownFields& fields : SHOWN_FIELDS)
        if (index >= fields.first && index <= fields.last && HasClass(fields, classId))
            return true;
    return false;
}

int ActorObjectProxy::RecordFieldIndex(const vuz::core::stringw& name)
{
    for (int i = 0; i < EDITED_FIELD_COUNT; ++i)
        if (name == ActorRecords::ActorParamName[i])
            return i;
    return -1;
}

vuz::core::vector3df ActorObjectProxy::TruncatedPosition(const CActor* actor)
{
    if (!actor)
        return vuz::core::vector3df(0.0f, 0.0f, 0.0f);
    return vuz::core::vector3df(static_cast<float>(Truncated(actor->m_pos.X)), static_cast<float>(Truncated(actor->m_pos.Y)),
                                0.0f);
}

void ActorObjectProxy::SetMyAttributes(CActor* actor)
{
    m_actor = actor;
    if (!actor)
        return;
    for (int i = 0; i < EDITED_FIELD_COUNT; ++i) {
        if (!IsFieldShown(i, actor->m_classId))
            continue;
        const vuz::core::stringc name(ActorRecords::ActorParamName[i]);
        m_attributes.addInt(name.c_str(), actor->m_params[i], false);
    }
}

vuz::core::array<vuz::core::stringw> ActorObjectProxy::GetStringProp(vuz::core::stringw name)
{
    if (!m_actor)
        return OneString(L"");
    if (name == L"Player Count")
        return GetFlagText(m_actor->GetActorSysFlag());
    if (name == KILL_SCORE)
        return OneNumber(m_actor->m_params[CActor::RECORD_KILLSCORE]);
    const int field = RecordFieldIndex(name);
    if (field >= 0)
        return OneNumber(ShownField(*m_actor, field));
    return OneString(L"");
}

bool ActorObjectProxy::SetStringProp(vuz::core::stringw name, vuz::core::stringw value, vuz::s32)
{
    if (!m_actor)
        return true;
    short* record = m_actor->m_params;
    if (IsFlagName(name)) {
        const int flags = static_cast<unsigned short>(record[CActor::RECORD_EX_FLAGS]);
        record[CActor::RECORD_EX_FLAGS] = static_cast<short>(SetFlagProp(flags, name, value));
        return true;
    }
    if (name == KILL_SCORE) {
        if (GSLevel* level = Game::m_Curlevel)
            level->debug_SetClassKillScore(m_actor->m_classId, RecordValue(value));
        return true;
    }
    const int field = RecordFieldIndex(name);
    if (field < 0)
        return true;
    record[field] = RecordValue(value, field);
    // The actor is made again where it stands now, as it would be saved,
    // unless its place is what was typed.
    for (int position : {CActor::RECORD_POSX, CActor::RECORD_POSY})
        if (position != field && record[position] != -1)
            record[position] = GSLevel::SavedActorField(*m_actor, position);
    // Init copies the record it is given into the actor's own: hand it a copy.
    short copy[CActor::RECORD_FIELD_COUNT];
    std::memcpy(copy, record, sizeof copy);
    m_actor->Init(copy);
    return true;
}

vuz::core::vector3df ActorObjectProxy::GetPosition() { return TruncatedPosition(m_actor); }

bool ActorObjectProxy::GetBounds(vuz::core::rect<vuz::f32>& bounds)
{
    if (!m_actor)
        return false;
    bounds = GSLevel::EditorFrame(*m_actor);
    return true;
}

bool ActorObjectProxy::GetBoolProp(vuz::core::stringw name)
{
    return m_actor && GetFlagProp(m_actor->m_params[CActor::RECORD_EX_FLAGS], name);
}
