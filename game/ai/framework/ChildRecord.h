#pragma once

#include "ai/framework/CActor.h"

#include <climits>

// The level record an actor fills for a child it builds itself (swarms,
// blobs): every field -1, then the class, id 0, the given spawn point and
// depth truncated, the facing as FLAGS bit 0, no player-count or difficulty
// restriction, frame 0, HP_ID 10, level 0 and LEFT_END 0. The trigger count
// stays -1: a child has no triggers.
struct ChildRecord
{
    static constexpr int FIELD_FLAGS = 4;
    static constexpr int FIELD_LEVEL = 9;
    static constexpr int FIELD_LEFT_END = 10;
    static constexpr short HP_ID = 10;

    ChildRecord(int classId, float x, float y, float z, bool faceRight)
    {
        for (short& field : fields)
            field = -1;
        fields[CActor::RECORD_CLASS_ID] = static_cast<short>(classId);
        fields[CActor::RECORD_ID] = 0;
        fields[CActor::RECORD_POSX] = Truncated(x);
        fields[CActor::RECORD_POSY] = Truncated(y);
        fields[CActor::RECORD_POSZ] = Truncated(z);
        fields[FIELD_FLAGS] = static_cast<short>(-1 & (faceRight ? 1 : 0));
        fields[CActor::RECORD_EX_FLAGS] = 0;
        fields[CActor::RECORD_FRAME_ID] = 0;
        fields[CActor::RECORD_HP_ID] = HP_ID;
        fields[FIELD_LEVEL] = 0;
        fields[FIELD_LEFT_END] = 0;
    }

    // A parent's child: at its spawn point and depth, with its spawn facing.
    static ChildRecord Of(const CActor& parent, int classId)
    {
        return ChildRecord(classId, parent.m_spawnPos.X, parent.m_spawnPos.Y, parent.m_posZ,
                           parent.m_spawnFaceRight);
    }

    operator const short*() const { return fields; }

    short fields[CActor::RECORD_FIELD_COUNT];

private:
    // Towards zero, held to what a field can carry. The level reads the
    // position fields unsigned, so 32768..65535 are stored as they wrap.
    static short Truncated(float v)
    {
        if (!(v > static_cast<float>(SHRT_MIN)))
            return SHRT_MIN;
        if (v > static_cast<float>(USHRT_MAX))
            return static_cast<short>(USHRT_MAX);
        return static_cast<short>(static_cast<unsigned short>(static_cast<int>(v)));
    }
};
