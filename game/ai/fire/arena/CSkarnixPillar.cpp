#include "ai/fire/arena/CSkarnixPillar.h"

#include "ai/fire/arena/ArenaBody.h"
#include "ai/framework/CActorInitState.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/triggers/CTrigger.h"
#include "common/runtime/LuaScript.h"

#include <algorithm>

namespace {

const char* const MAX_HP_KEY = "PILLAR";
// The box is widened to the left by its width less this, px.
const int WIDEN_SHORTFALL = 17;
const int PILLAR_CORNERS = 4;

} // namespace

CSkarnixPillar::CSkarnixPillar()
{
    m_classId = CLASS_ID;
    CSkarnixPillar::Init();
}

CSkarnixPillar::~CSkarnixPillar()
{
    CSkarnixPillar::Release();
}

bool CSkarnixPillar::Init()
{
    m_playing = true;
    m_type = TQ_MESSAGE_TAG_ANY_ENEMY;
    RefreshLua();
    return true;
}

void CSkarnixPillar::RefreshLua()
{
    // Without the scripts the compiled-in value stays until they run.
    if (!L)
        return;
    m_maxHP = GetMaxHPFromLua<int>(MAX_HP_KEY);
    SetHP(m_maxHP);
}

void CSkarnixPillar::Activate()
{
    CActor::Activate();
    ChangeState(CActorInitState::GetSingletonPtr());
}

void CSkarnixPillar::Update()
{
    if (HasAttacker())
        TakeDamage(GetAttackerInfo(0).damage);
    if (IsDead())
        Die();
    CActor::Update();
}

int CSkarnixPillar::DamageStep()
{
    // Data with too few animations or too little HP still gets a step.
    const int steps = std::max(1, GetNumAnimations() - 1);
    return std::max(1, GetMaxHP() / steps);
}

int CSkarnixPillar::DamageAnimation(int hp)
{
    const int step = DamageStep();
    const int anim = GetNumAnimations() - (hp - 1 + 2 * step) / step;
    return std::max(0, std::min(anim, GetNumAnimations() - 1));
}

void CSkarnixPillar::TakeDamage(int damage)
{
    const int before = GetHP();
    DecreaseHP(damage);
    const int step = DamageStep();
    const int after = GetHP();
    // Only a fall below a multiple of the step changes the picture.
    if (before / step != after / step && GetNumAnimations() > 0)
        SetAnimation(DamageAnimation(after), -1, true);
}

void CSkarnixPillar::Die()
{
    // Off for good: no level or round reset switches them back on.
    for (vuz::u32 i = 0; i < m_bandTriggers.size(); ++i) {
        CTrigger* trigger = m_bandTriggers[i];
        if (!trigger)
            continue;
        trigger->SetActive(false);
        trigger->m_bResettable = false;
    }
    m_bRemoved = true;
    m_playing = false;
}

void CSkarnixPillar::Reset()
{
    if (IsDead())
        return;
    CActor::Reset();
}

void CSkarnixPillar::CheckCollision(b2Shape* other, const b2ContactPoint* point)
{
    float ny = 0.0f;
    arena::PushOutOfGeometry(*this, other, point, ny);
}

void CSkarnixPillar::CreatePhysics(b2World* world)
{
    const vuz::core::rect<int> box = GetActorColBox();
    const int l = box.UpperLeftCorner.X, t = box.UpperLeftCorner.Y;
    const int r = box.LowerRightCorner.X, b = box.LowerRightCorner.Y;
    // Widened to the left and raised by a third of its height.
    const float left = static_cast<float>(2 * l - r + WIDEN_SHORTFALL);
    const float top = static_cast<float>(t + (t - b) / 3);
    const b2Vec2 corners[PILLAR_CORNERS] = {b2Vec2(left, top), b2Vec2(static_cast<float>(r), top),
                                     b2Vec2(static_cast<float>(r), static_cast<float>(b)),
                                     b2Vec2(left, static_cast<float>(b))};
    arena::CreatePolygonBody(*this, world, corners, PILLAR_CORNERS, SHAPE_CATEGORY);
}

void CSkarnixPillar::DestroyPhysics(b2World* world)
{
    CActor::DestroyPhysics(world);
}
