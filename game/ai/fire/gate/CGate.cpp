/*
 * Moves a gate up and down between its spawn height and a fixed lift above it. An open message
 * waits in the mailbox until Update takes it, remembers the sending control and starts the rise;
 * once that control has stopped turning or left play, the speed turns downward. The height is
 * clamped both before and after the base update. Contact with heroes is tested by box overlap
 * rather than through the physics shapes, and the damage is handed to the hero as an attack.
 */
#include "ai/fire/gate/CGate.h"

#include "ai/fire/gate/CGateStateInit.h"
#include "ai/framework/CMessagePool.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IMainPlayer.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/TQMessagePack.h"
#include "ai/framework/mechanisms/MechanismBody.h"
#include "ai/hero/CWeaponInfo.h"
#include "common/base/SafeDelete.h"
#include "common/runtime/LuaScript.h"

int CGate::GATE_MOVE_UP_SPEED = 300;
int CGate::GATE_MOVE_DOWN_SPEED = 1000;
int CGate::GATE_MOVE_HEIGHT = 400;

namespace {

const char* const GATE_TUNING_TABLE = "gate_params";

void ReadGateTuning()
{
    CGate::GATE_MOVE_UP_SPEED = getConfigValue<int>("GATE_MOVE_UP_SPEED", GATE_TUNING_TABLE);
    CGate::GATE_MOVE_DOWN_SPEED = getConfigValue<int>("GATE_MOVE_DOWN_SPEED", GATE_TUNING_TABLE);
    CGate::GATE_MOVE_HEIGHT = getConfigValue<int>("GATE_MOVE_HEIGHT", GATE_TUNING_TABLE);
}

} // namespace

CGate::CGate() : m_mailbox(nullptr), m_control(nullptr), m_bottomY(0.0f)
{
    m_type = TQ_MESSAGE_TAG_GATE;
    m_classId = CLASS_ID;
    CGate::Init();
}

CGate::~CGate()
{
    CGate::Release();
}

CGate* CGate::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<CGate>(machine, TQ_MESSAGE_TAG_GATE, __FILE__, __LINE__, __PRETTY_FUNCTION__);
}

bool CGate::Init()
{
    m_playing = true;
    if (!m_mailbox)
        m_mailbox = new CMessagePool();
    RefreshLua();
    return true;
}

bool CGate::Release()
{
    SAFE_DELETE(m_mailbox);
    return true;
}

void CGate::RefreshLua()
{
    if (!L)
        return;
    static bool loaded = false;
    ReadClassTuning(loaded, ReadGateTuning);
}

void CGate::Activate()
{
    CActor::Activate();
    // The spawn height is the floor of the track; KeepInTrack measures from it, so it must be set
    // before the first Update.
    m_bottomY = m_pos.Y;
    ChangeState(CGateStateInit::GetSingletonPtr());
}

bool CGate::CheckActivate(float cx, float cy)
{
    if (m_bActive || m_bRemoved)
        return false;
    return CheckActivateArea(cx, cy, vuz::core::rect<float>(-200.0f, -100.0f, 200.0f, 100.0f));
}

bool CGate::CheckInActivate(float cx, float cy)
{
    if (m_bRemoved)
        return true;
    return CheckInActivateArea(cx, cy, vuz::core::rect<float>(-300.0f, -200.0f, 300.0f, 200.0f));
}

void CGate::CreatePhysics(b2World* world)
{
    if (!world || m_body)
        return;
    const vuz::core::rect<int> box = GetActorColBox();
    // A tenth wider on each side than the frame's box.
    const int d = (box.LowerRightCorner.X - box.UpperLeftCorner.X) / 10;
    // For a box from -50 to 50, d is 10 and the block spans -60 to 60.
    const float left = static_cast<float>(box.UpperLeftCorner.X - d);
    const float right = static_cast<float>(box.LowerRightCorner.X + d);
    const float top = static_cast<float>(box.UpperLeftCorner.Y);
    const float bottom = static_cast<float>(box.LowerRightCorner.Y);
    const b2Vec2 block[] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    MechanismBody::Create(*this, world, block, 4, BLOCK_CATEGORY, 0);
    if (!m_body)
        return;
    // Ownerless, as level ground is to every other actor.
    m_shapeProperties.m_owner = nullptr;
    m_shapeProperties.m_direction = 0;

    // Y grows downward, so the strip lies above the block: for a block from -60 to 60 with its top
    // at 0, it covers -58 to 58 across and -10 to 0 in height.
    const float inset = static_cast<float>(TOP_STRIP_INSET);
    const float stripTop = top - static_cast<float>(TOP_STRIP_HEIGHT);
    const b2Vec2 strip[] = {{left + inset, stripTop}, {right - inset, stripTop}, {right - inset, top}, {left + inset, top}};
    m_topShapeProperties.m_owner = nullptr;
    m_topShapeProperties.m_direction = TOP_DIRECTION;
    m_topShapeProperties.m_damage = 0;
    b2PolygonDef stripDef = MechanismBody::SensorPolygon(strip, 4, TOP_CATEGORY);
    stripDef.userData = &m_topShapeProperties;
    m_body->CreateShape(&stripDef);
    m_body->SetMassFromShapes();
}

void CGate::ReceiveMsg(TQ_MESSAGE_PACK& pack)
{
    if (m_mailbox)
        m_mailbox->ReceiveMsg(pack);
}

void CGate::Update()
{
    const TQ_MESSAGE_PACK* open = m_mailbox ? m_mailbox->GetMsg(0, TQ_MESSAGE_TAG_GATE, -1) : nullptr;
    if (open) {
        m_control = static_cast<CActor*>(open->sender);
        SetV(0.0f, -static_cast<float>(GATE_MOVE_UP_SPEED));
    }
    // A stopped wheel, or one out of play, lets the gate drop.
    if (m_control && (m_control->HasEnded() || !m_control->m_bActive))
        SetV(0.0f, static_cast<float>(GATE_MOVE_DOWN_SPEED));
    // The control is remembered after its wheel stops, so the fall is set anew each frame. This
    // first clamp cancels it on a resting gate before the base update could carry the gate below
    // its floor.
    KeepInTrack();
    CActor::Update();
    // The move may have carried it past an end; it never shows there.
    KeepInTrack();
    if (m_mailbox)
        m_mailbox->CleanMsgPool();
}

void CGate::KeepInTrack()
{
    const float top = m_bottomY - static_cast<float>(GATE_MOVE_HEIGHT);
    // Only a downward speed is stopped, so a gate standing on its floor can still start to rise.
    if (m_pos.Y >= m_bottomY && m_v.Y > 0.0f) {
        SetPosition(m_pos.X, m_bottomY, 0.0f);
        SetV(0.0f, 0.0f);
    } else if (m_pos.Y < top) {
        // With a floor at 1000 and a height of 400 the top is 600. The upward speed is kept, so an
        // open gate is put back here each time it overshoots, until it is told to fall.
        SetPosition(m_pos.X, top, 0.0f);
    }
}

bool CGate::IsCollisionWithHero(int i)
{
    const IActorLevel* level = IActorLevel::Current();
    CActor* hero = level ? level->GetMainPlayer(i) : nullptr;
    return hero && GetAttackBoxInWorld().isRectCollided(hero->GetActorColBoxInWorld());
}

void CGate::HurtTouchedHeroes()
{
    const IActorLevel* level = IActorLevel::Current();
    for (int i = 0; level && i < level->GetMainPlayerCount(); ++i) {
        if (!IsCollisionWithHero(i))
            continue;
        CActor* hero = level->GetMainPlayer(i);
        IMainPlayer* player = dynamic_cast<IMainPlayer*>(hero);
        hero->AddAttacker(this, player ? player->GetDamageFrom(ACTOR_ATTACK_GATE) : 0, ACTOR_ATTACK_GATE);
    }
}
