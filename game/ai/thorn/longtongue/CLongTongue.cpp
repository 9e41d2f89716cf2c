/*
 * Sets up a tongue, chooses its first state by kind and gives the states their helpers for
 * position, facing and touch. Activate stores the home position, which ResetPositon and PopOut go
 * back to, so both need it to have run first. Ground contacts keep m_bOnGround current for the
 * states.
 */
#include "ai/thorn/longtongue/CLongTongue.h"

#include "ai/framework/ClassTuning.h"
#include "ai/framework/FloorContact.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/LongTongueTuning.h"
#include "ai/framework/LuaTuning.h"
#include "ai/thorn/longtongue/CLongTongueStateAttack_FlipX.h"
#include "ai/thorn/longtongue/CLongTongueStateInit.h"
#include "ai/thorn/longtongue/CLongTongueStaticFunc.h"

#include <cstdlib>

int LONGTONGUE_INOUT_GROUND = 0;
int LONGTONGUE_ATTACK_RANGE = 0;
int LONGTONGUE_HURT_DELAY = 0;

namespace {

const char* const LONGTONGUE_TUNING_TABLE = "longtongue_params";
// Only the hero's plasma (weapon kind 2) aims at a flipping tongue.
const int PLASMA_ONLY_MASK = 4;

void ReadLongTongueTuning()
{
    LONGTONGUE_INOUT_GROUND = getConfigValue<int>("LONGTONGUE_INOUT_GROUND", LONGTONGUE_TUNING_TABLE);
    LONGTONGUE_ATTACK_RANGE = getConfigValue<int>("LONGTONGUE_ATTACK_RANGE", LONGTONGUE_TUNING_TABLE);
    LONGTONGUE_HURT_DELAY = getConfigValue<int>("LONGTONGUE_HURT_DELAY", LONGTONGUE_TUNING_TABLE);
    LONGTONGUE_QEL_HURT_BOUNCE_SPEED_Y =
        getConfigValue<int>("LONGTONGUE_QEL_HURT_BOUNCE_SPEED_Y", LONGTONGUE_TUNING_TABLE);
    LONGTONGUE_QEL_HURT_BOUNCE_SPEED_X =
        getConfigValue<int>("LONGTONGUE_QEL_HURT_BOUNCE_SPEED_X", LONGTONGUE_TUNING_TABLE);
    LONGTONGUE_QEL_HURT_BOUNCE_RESISTENCE_RATE =
        getConfigValue<float>("LONGTONGUE_QEL_HURT_BOUNCE_RESISTENCE_RATE", LONGTONGUE_TUNING_TABLE);
}

} // namespace

CLongTongue::CLongTongue() : m_type(KIND_IN_OUT), m_bOnGround(true), m_hurtDelay(0), m_homeX(0), m_homeY(0)
{
    // The tongue's own m_type holds its kind and hides the inherited member of the same name, so
    // the message tag must be set through Typeable.
    Typeable::m_type = TQ_MESSAGE_TAG_LONG_TONGUE;
    m_classId = CLASS_ID;
    // Named with its class because a virtual call made in a constructor would not reach a derived
    // class anyway.
    CLongTongue::Init();
}

bool CLongTongue::Init()
{
    SetV(0.0f, 0.0f);
    SetA(0.0f, GRAVITY);
    m_bOnGround = true;
    m_type = KIND_IN_OUT;
    RefreshLua();
    return true;
}

// Any kind but 1, the record's default -1 included, hides in the ground.
bool CLongTongue::Init(const short* record)
{
    // A null record skips this and leaves the kind as the constructor set it.
    if (record && record[RECORD_LONG_TONGUE_TYPE] == KIND_FLIP) {
        m_type = KIND_FLIP;
        // The mask has one bit for each weapon kind, so kind 2 alone is 1 << 2 = 4.
        m_autoAimMask = PLASMA_ONLY_MASK;
    }
    return CActor::Init(record);
}

void CLongTongue::RefreshLua()
{
    if (!L)
        return;
    static bool loaded = false;
    ReadClassTuning(loaded, ReadLongTongueTuning);
}

void CLongTongue::Activate()
{
    CActor::Activate();
    // The cast drops the fraction: a tongue activated at x 103.7 has its home at 103 and returns
    // there.
    m_homeX = static_cast<int>(m_pos.X);
    m_homeY = static_cast<int>(m_pos.Y);
    if (m_type == KIND_FLIP)
        ChangeState(CLongTongueStateAttack_FlipX::GetSingletonPtr());
    else
        ChangeState(CLongTongueStateInit::GetSingletonPtr());
}

void CLongTongue::CheckCollision(b2Shape* other, const b2ContactPoint* point)
{
    if (!IsGroundContact(*this, other, point))
        return;
    // Set anew at each ground contact, so touching a wall, with a normal y of 0, clears it even if
    // the tongue stood on the floor before.
    m_bOnGround = point->normal.y < 0.0f;
    PushOutOfGround(*this, other, point);
}

void CLongTongue::ResetPositon()
{
    SetPosition(static_cast<float>(m_homeX), static_cast<float>(m_homeY), 0.0f);
}

void CLongTongue::PopOut()
{
    m_visible = true;
    m_playing = true;
    // Set by hand, since the tongue is placed at home without waiting for a contact to report the
    // ground.
    m_bOnGround = true;
    ResetPositon();
}

void CLongTongue::SetFace2NearestHero(bool flag)
{
    const IActorLevel* level = IActorLevel::Current();
    const int players = level ? level->GetMainPlayerCount() : 0;
    const CActor* nearest = nullptr;
    int best = 0;
    for (int i = 0; i < players; ++i) {
        const CActor* hero = level->GetMainPlayer(i);
        if (!hero)
            continue;
        // Only the distance along x counts, whatever the height. Heroes 40 to the left and 25 to
        // the right make the second the nearest; at equal distance the earlier one is kept.
        const int dx = std::abs(static_cast<int>(hero->m_pos.X - m_pos.X));
        if (!nearest || dx < best) {
            nearest = hero;
            best = dx;
        }
    }
    // Without a hero the facing stays as it was. For a tongue at 300, a hero at 200 passes `flag`
    // on and one at 400 its negation; an equal x also gives the negation.
    if (nearest)
        SetFace2(m_pos.X > nearest->m_pos.X ? flag : !flag);
}

bool CLongTongue::IsTwoActorsTouched(CActor* a, CActor* b)
{
    return a && b && a->GetActorColBoxInWorld().isRectCollided(b->GetActorColBoxInWorld());
}
