#include "ai/framework/triggers/CTreasureBox.h"

#include "ai/framework/CActor.h"
#include "ai/framework/CBonusActor.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/Physics.h"
#include "utility/Math.h"

namespace {

// The kinds a box throws: the five that give something, and the one that
// only vanishes.
const int LAST_TREASURE_KIND = EBONUS_TYPE_MISSILE;

// Positions are unsigned 16-bit in a record.
short RecordPosition(long long position)
{
    return static_cast<short>(static_cast<unsigned short>(position));
}

} // namespace

CTreasureBox::CTreasureBox() : m_treasureCount(0), m_bHitLatch(false)
{
    m_tag = TQ_MESSAGE_TAG_BOSS;
}

CTreasureBox::~CTreasureBox()
{
    for (unsigned i = m_treasures.size(); i-- > 0;) {
        if (Physics* physics = Physics::Instance())
            physics->RemoveActor(m_treasures[i]);
        delete m_treasures[i];
    }
    m_treasures.clear();
}

// One latch serves every hero: a lash throws once, and the next counts only
// after a frame in which no hero has an attack box at all, so that a second
// hero standing idle does not turn a whip held in the box into a stream.
void CTreasureBox::Update()
{
    if (!m_bActive)
        return;
    if (IActorLevel* level = IActorLevel::Current()) {
        bool anyAttackBox = false;
        for (int i = 0; i < level->GetMainPlayerCount(); ++i) {
            CActor* player = level->GetMainPlayer(i);
            if (!player || !player->HasAttackBox())
                continue;
            anyAttackBox = true;
            if (IsColWithTrigger(player->GetAttackBoxInWorld()) && !m_bHitLatch) {
                PutOutTreasure();
                m_bHitLatch = true;
            }
        }
        if (!anyAttackBox)
            m_bHitLatch = false;
    }
    for (unsigned i = 0; i < m_treasures.size(); ++i)
        m_treasures[i]->Update();
}

bool CTreasureBox::PutOutTreasure()
{
    IActorLevel* level = IActorLevel::Current();
    const int players = level ? level->GetMainPlayerCount() : 0;
    if (m_treasureCount >= TREASURES_PER_PLAYER * players) {
        AddShadow();
        return true;
    }
    if (CBonusActor* treasure = GetBonusTreasure()) {
        treasure->Activate();
        treasure->InitActorColBox();
        treasure->SetPosition(static_cast<float>(GetCenterX()), static_cast<float>(GetCenterY()), 0.0f);
        treasure->SetA(0.0f, level->GetHeroGravity());
        Physics::GetSingleton()->AddActor(treasure);
    }
    ++m_treasureCount;
    return true;
}

CBonusActor* CTreasureBox::GetBonusTreasure()
{
    const EBONUS_TYPE kind = static_cast<EBONUS_TYPE>(Math::Rand(LAST_TREASURE_KIND));
    CBonusActor* treasure = new CBonusActor(kind);
    if (!treasure->LoadRes()) {
        delete treasure;
        return nullptr;
    }
    m_treasures.push_back(treasure);
    return treasure;
}

void CTreasureBox::AddShadow()
{
    IActorLevel* level = IActorLevel::Current();
    if (!level)
        return;
    short record[CActor::RECORD_FIELD_COUNT];
    for (short& field : record)
        field = -1;
    record[CActor::RECORD_CLASS_ID] = SHADOW_CLASS_ID;
    record[CActor::RECORD_POSX] = RecordPosition(static_cast<long long>(GetCenterX()) + SHADOW_OFFSET_X);
    record[CActor::RECORD_POSY] = RecordPosition(static_cast<long long>(GetCenterY()) + SHADOW_OFFSET_Y);
    record[CActor::RECORD_EX_FLAGS] = 0;
    record[CActor::RECORD_FRAME_ID] = 0;
    record[CActor::RECORD_HP_ID] = SHADOW_HP_ID;
    level->LoadActor(record);
}
