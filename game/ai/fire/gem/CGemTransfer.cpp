/*
 * Provides the parts from which a gem platform's behaviour is built: height limits, a test for
 * heroes standing on it, the offset that carries them and the sensor shapes. The record sets the
 * type, and the type sets the range of heights and whether the gem may come into play by itself.
 * Each Update runs the base actor first and then works out the carry offset from the gem's speed
 * and facing. A plain transfer gem also depends on a level trigger in line with it, which is
 * searched for until found and then remembered.
 */
#include "ai/fire/gem/CGemTransfer.h"

#include "ai/fire/gem/CGemTransferInitState.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IMainPlayer.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/Physics.h"
#include "ai/framework/triggers/CTriggerTransfer.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/LuaScript.h"
#include "common/runtime/Root.h"

#include <cstdlib>

float GEM_TRANSFER_UP_SPEED = -100.0f;
float GEM_TRANSFER_DOWN_SPEED = 150.0f;
float GEM_ROLL_UP_SPEED = -100.0f;
float GEM_ROLL_DOWN_SPEED = 20.0f;
int GEM_ROLL_TRIGGER_TIME = 800;
float GEM_ROLL_MOVE_INIT_V_RATE = 0.3f;
float GEM_TRANSFER_INIT_V_RATE = 0.7f;
float GEM_ROLL_SPEED = 480.0f;
int GEM_TRANSFER_TRIGGER_TIME = 500;
int GEM_ROLL_DELAY_TIME = 200;

// One flag shared by all gems: activating any of them clears it for the rest.
bool CGemTransfer::bTriggered = false;

namespace {

const char* const TUNING_TABLE = "gem_transfer_params";
// The hero's box is tested this far lower, so that feet on the top count.
const int STAND_PROBE_DROP = 20;

void ReadGemTuning()
{
    GEM_TRANSFER_UP_SPEED = getConfigValue<float>("GEM_TRANSFER_UP_SPEED", TUNING_TABLE);
    GEM_TRANSFER_DOWN_SPEED = getConfigValue<float>("GEM_TRANSFER_DOWN_SPEED", TUNING_TABLE);
    GEM_ROLL_UP_SPEED = getConfigValue<float>("GEM_ROLL_UP_SPEED", TUNING_TABLE);
    GEM_ROLL_DOWN_SPEED = getConfigValue<float>("GEM_ROLL_DOWN_SPEED", TUNING_TABLE);
    GEM_ROLL_TRIGGER_TIME = static_cast<int>(getConfigValue<float>("GEM_ROLL_TRIGGER_TIME", TUNING_TABLE));
    GEM_ROLL_MOVE_INIT_V_RATE = getConfigValue<float>("GEM_ROLL_MOVE_INIT_V_RATE", TUNING_TABLE);
    GEM_TRANSFER_INIT_V_RATE = getConfigValue<float>("GEM_TRANSFER_INIT_V_RATE", TUNING_TABLE);
    GEM_ROLL_SPEED = getConfigValue<float>("GEM_ROLL_SPEED", TUNING_TABLE);
    GEM_TRANSFER_TRIGGER_TIME = static_cast<int>(getConfigValue<float>("GEM_TRANSFER_TRIGGER_TIME", TUNING_TABLE));
    GEM_ROLL_DELAY_TIME = static_cast<int>(getConfigValue<float>("GEM_ROLL_DELAY_TIME", TUNING_TABLE));
}

int CentreOf(int a, int b) { return (a + b) / 2; }

// Box2D needs a convex quad in a fixed winding, which with Y growing downward means top left, top
// right, bottom right, bottom left. As a sensor it reports contacts without pushing anything. The
// shape keeps only the pointer to properties, which must therefore outlive it.
b2PolygonDef SensorQuad(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3,
                        int category, ShapeProperties* properties)
{
    b2PolygonDef quad;
    quad.vertexCount = 4;
    quad.vertices[0].Set(x0, y0);
    quad.vertices[1].Set(x1, y1);
    quad.vertices[2].Set(x2, y2);
    quad.vertices[3].Set(x3, y3);
    quad.isSensor = true;
    quad.density = SHAPE_DENSITY;
    quad.friction = SHAPE_FRICTION;
    quad.restitution = 0.0f;
    quad.filter.categoryBits = static_cast<vuz::u16>(category);
    quad.filter.maskBits = 0xFFFF;
    quad.filter.groupIndex = 0;
    quad.userData = properties;
    return quad;
}

void OwnedBy(ShapeProperties& properties, CActor* owner)
{
    properties.m_owner = owner;
    properties.m_direction = 0;
    properties.m_damage = 0;
}

} // namespace

CGemTransfer::CGemTransfer()
    : m_gemType(TYPE_TRANSFER), m_maxY(0), m_minY(0), m_attachTrigger(nullptr), m_rollSpeed(0.0f), m_time(0),
      m_carryOffset(0.0f, 0.0f), m_carryRate(0.0f)
{
    m_type = TQ_MESSAGE_TAG_NONE;
    m_classId = CLASS_ID;
    CGemTransfer::Init();
}

CGemTransfer::~CGemTransfer()
{
    CGemTransfer::Release();
}

CGemTransfer* CGemTransfer::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<CGemTransfer>(machine, TQ_MESSAGE_TAG_NONE, __FILE__, __LINE__, __PRETTY_FUNCTION__);
}

bool CGemTransfer::Init()
{
    m_playing = true;
    m_autoAimMask = 0;
    RefreshLua();
    m_rollSpeed = GEM_ROLL_SPEED;
    return true;
}

bool CGemTransfer::Init(const short* record)
{
    if (!record)
        return false;
    m_gemType = record[RECORD_GEM_TRANSFER_TYPE];
    if (m_gemType < TYPE_TRANSFER || m_gemType > TYPE_RESTING)
        m_gemType = TYPE_TRANSFER;
    if (m_gemType == TYPE_SINKING)
        m_rollSpeed = 0.0f;
    const bool loaded = CActor::Init(record);
    // The facing and the heights come from m_params and the spawn position, so both wait until the
    // base class has taken in the record.
    m_spawnFaceRight = (m_params[RECORD_FLAGS] & FLAG_FACE_LEFT) == 0;
    SetHeights();
    return loaded;
}

// Y grows downward, so m_minY is the highest point. With a spawn at 600 and a range of 200, a lift
// travels between 400 and 600 and a resting gem between 600 and 800; the default case ignores the
// range and uses the fixed dip.
void CGemTransfer::SetHeights()
{
    const int spawnY = static_cast<int>(m_spawnPos.Y);
    const int range = m_params[RECORD_GEM_TRANSFER_RANGE];
    switch (m_gemType) {
    case TYPE_LIFT:
    case TYPE_SINKING:
    case TYPE_REWARD:
        m_minY = spawnY - range;
        m_maxY = spawnY;
        break;
    case TYPE_RESTING:
        m_minY = spawnY;
        m_maxY = spawnY + range;
        break;
    default:
        m_minY = spawnY;
        m_maxY = spawnY + TRANSFER_DIP_RANGE;
        break;
    }
}

void CGemTransfer::RefreshLua()
{
    if (!L)
        return;
    static bool loaded = false;
    ReadClassTuning(loaded, ReadGemTuning);
}

void CGemTransfer::Activate()
{
    bTriggered = false;
    CActor::Activate();
    // The snowman has just put the reward gem where it fell.
    if (m_gemType == TYPE_REWARD) {
        // The limits made at load time belong to the old spawn position, so they are made again
        // here, now with the spawn as the highest point and the fixed dip below it.
        m_minY = static_cast<int>(m_spawnPos.Y);
        m_maxY = m_minY + TRANSFER_DIP_RANGE;
    }
    ChangeState(CGemTransferInitState::GetSingletonPtr());
}

bool CGemTransfer::CheckActivate(float cx, float cy)
{
    // A reward gem has to be activated from outside, and a transfer gem only comes into play once
    // its trigger has been found.
    if (m_gemType == TYPE_REWARD)
        return false;
    if (m_gemType == TYPE_TRANSFER && !GetAttachTrigger())
        return false;
    return CActor::CheckActivate(cx, cy);
}

bool CGemTransfer::CheckInActivate(float cx, float cy)
{
    if (m_bRemoved)
        return true;
    // The gem leaves only when its whole box is past a limit: its right edge is tested against the
    // left limit and the other way round, and the vertical limits are moved out by another half
    // camera height.
    const int dx = static_cast<int>(m_pos.X - cx);
    const int dy = static_cast<int>(m_pos.Y - cy);
    const vuz::core::rect<int> box = GetActorColBox();
    const int halfCamera = CAMERA_HEIGHT / 2;
    return dx + box.LowerRightCorner.X < static_cast<int>(ACTOR_DEFAULT_INACTIVATE_BOX_LEFT) ||
           dx + box.UpperLeftCorner.X > static_cast<int>(ACTOR_DEFAULT_INACTIVATE_BOX_RIGHT) ||
           dy + box.LowerRightCorner.Y < static_cast<int>(ACTOR_DEFAULT_INACTIVATE_BOX_TOP) - halfCamera ||
           dy + box.UpperLeftCorner.Y > halfCamera + static_cast<int>(ACTOR_DEFAULT_INACTIVATE_BOX_BOTTOM);
}

void CGemTransfer::Update()
{
    CActor::Update();
    const float ms = static_cast<float>(FrameIntervalTime());
    // At 16 ms and 480 px/s, s is 7.68 px; a carry rate of 0.5 gives an offset of 3.84, negative
    // when the gem faces left.
    float s = ms * m_rollSpeed / 1000.0f;
    if (!IsFace2Right())
        s = -s;
    m_carryOffset.X = m_carryRate * s;
    // The extra pixel keeps the hero pressed onto the strip.
    m_carryOffset.Y = m_v.Y * ms / 1000.0f + 1.0f;
}

CTrigger* CGemTransfer::GetAttachTrigger()
{
    IActorLevel* level = IActorLevel::Current();
    if (m_attachTrigger || !level)
        return m_attachTrigger;
    const vuz::core::rect<int> box = GetActorColBox();
    const int halfWidth = (box.LowerRightCorner.X - box.UpperLeftCorner.X) / 2;
    vuz::core::array<CTrigger*>& triggers = level->GetTriggerList();
    for (vuz::u32 i = 0; i < triggers.size(); ++i) {
        CTrigger* trigger = triggers[i];
        if (!trigger || trigger->m_tag != TQ_MESSAGE_TAG_TRANSFER || !dynamic_cast<CTriggerTransfer*>(trigger))
            continue;
        // Only the horizontal distance counts: with a half width of 60, a centre 59 px away
        // matches and one 60 px away does not. The loop runs on after a match, so the last one
        // wins.
        const int centre = CentreOf(trigger->m_rect.UpperLeftCorner.X, trigger->m_rect.LowerRightCorner.X);
        if (std::abs(static_cast<int>(static_cast<float>(centre) - m_pos.X)) < halfWidth)
            m_attachTrigger = trigger;
    }
    return m_attachTrigger;
}

void CGemTransfer::EnableAttachTrigger(bool on)
{
    CTriggerTransfer* trigger = static_cast<CTriggerTransfer*>(GetAttachTrigger());
    if (!trigger)
        return;
    trigger->m_time = on ? GEM_ROLL_DELAY_TIME : CTriggerTransfer::NEVER;
    trigger->SetActive(on);
}

bool CGemTransfer::IsCollisionWithWorm(CActor* hero, bool overlap)
{
    const IMainPlayer* player = dynamic_cast<IMainPlayer*>(hero);
    if (!player || !player->IsStandingOnGround() || player->IsHanging())
        return false;
    vuz::core::rect<int> h = hero->GetActorColBoxInWorld();
    h.UpperLeftCorner.Y += STAND_PROBE_DROP;
    h.LowerRightCorner.Y += STAND_PROBE_DROP;
    const vuz::core::rect<int> g = GetActorColBoxInWorld();
    if (overlap && !(h.UpperLeftCorner.X < g.LowerRightCorner.X && g.UpperLeftCorner.X < h.LowerRightCorner.X &&
                     h.UpperLeftCorner.Y < g.LowerRightCorner.Y && g.UpperLeftCorner.Y < h.LowerRightCorner.Y))
        return false;
    const int dx = CentreOf(h.UpperLeftCorner.X, h.LowerRightCorner.X) -
                   CentreOf(g.UpperLeftCorner.X, g.LowerRightCorner.X);
    const int dy = CentreOf(h.UpperLeftCorner.Y, h.LowerRightCorner.Y) -
                   CentreOf(g.UpperLeftCorner.Y, g.LowerRightCorner.Y);
    const int heroHalfHeight = (h.LowerRightCorner.Y - h.UpperLeftCorner.Y) / 2;
    // After the drop, the hero's lower edge must still be above the gem's centre: with centres at
    // 60 and 110 and a half height of 40, dy is -50 and passes, while a gem centre at 95 gives -35
    // and fails. A hero moving upward does not count as standing.
    return std::abs(dx) < (g.LowerRightCorner.X - g.UpperLeftCorner.X) / 2 && dy < -heroHalfHeight &&
           hero->m_v.Y >= 0.0f;
}

// Counts the standing heroes and marks them as carried. Absent heroes and those whose game is over
// are skipped, so all also ends up true when nobody is left to test; the count is then 0.
int CGemTransfer::MarkStandingHeroes(bool overlap, bool* all)
{
    IActorLevel* level = IActorLevel::Current();
    int standing = 0;
    bool every = true;
    const int count = level ? level->GetMainPlayerCount() : 0;
    for (int i = 0; i < count; ++i) {
        CActor* hero = level->GetMainPlayer(i);
        if (!hero || level->IsMainPlayerGameOver(i))
            continue;
        if (!IsCollisionWithWorm(hero, overlap)) {
            every = false;
            continue;
        }
        ++standing;
        if (IMainPlayer* player = dynamic_cast<IMainPlayer*>(hero))
            player->MarkCarried();
    }
    if (all)
        *all = every;
    return standing;
}

// Without full only the upper end of the track is enforced; with it both ends are, and passing the
// top also clears the acceleration. The velocity is left alone.
void CGemTransfer::ClampHeight(bool full)
{
    if (full && m_pos.Y > static_cast<float>(m_maxY))
        SetPosition(m_pos.X, static_cast<float>(m_maxY), 0.0f);
    if (m_pos.Y < static_cast<float>(m_minY)) {
        SetPosition(m_pos.X, static_cast<float>(m_minY), 0.0f);
        if (full)
            SetA(0.0f, 0.0f);
    }
}

void CGemTransfer::CreatePhysics(b2World* world)
{
    if (!world || m_body)
        return;
    vuz::core::rect<int> box = GetActorColBox();
    int left = box.UpperLeftCorner.X, top = box.UpperLeftCorner.Y;
    int right = box.LowerRightCorner.X, bottom = box.LowerRightCorner.Y;
    const int shiftX = (right - left) / 8;
    const int shiftY = (bottom - top) / 12;
    left -= shiftX;
    right -= shiftX;
    top -= shiftY;
    bottom -= shiftY;
    if (m_gemType == TYPE_RESTING) {
        // Lower by twice a frame's fall at 500 px/s.
        const int drop = static_cast<int>(2 * (FrameIntervalTime() * 500u / 1000u));
        // At 16 ms per frame the fall is 8 px, so the drop is 16.
        top += drop;
        bottom += drop;
    }
    // For a box of 96 by 72 with its corner at 0, 0, the shifts above are 12 and 6. The body then
    // runs from x 12 to 84 and y 18 to 66, and u is 24, so the lower edge narrows to 36 to 60.
    const int bodyLeft = left + (right - left) / 4;
    const int bodyTop = top + (bottom - top) / 3;
    const int u = (right - bodyLeft) / 3;
    // A frame without a real box gives no shape the physics could take.
    if (right - u <= bodyLeft + u || bottom <= bodyTop)
        return;

    b2BodyDef def;
    def.fixedRotation = true;
    def.isBullet = true;
    m_body = world->CreateBody(&def);
    m_body->SetXForm(b2Vec2(m_pos.X, m_pos.Y), 0.0f);
    m_body->SetUserData(this);

    const float l = static_cast<float>(bodyLeft), r = static_cast<float>(right);
    const float t = static_cast<float>(bodyTop), b = static_cast<float>(bottom);
    const float fu = static_cast<float>(u);
    OwnedBy(m_shapeProperties, this);
    b2PolygonDef trapezoid = SensorQuad(l, t, r, t, r - fu, b, l + fu, b, BODY_CATEGORY, &m_shapeProperties);
    m_shape = m_body->CreateShape(&trapezoid);
    m_body->SetMassFromShapes();

    OwnedBy(m_topShapeProperties, this);
    // The strip ends 1 px above the body, which keeps the two sensors from overlapping.
    const float stripTop = t - static_cast<float>(STRIP_HEIGHT);
    b2PolygonDef strip =
        SensorQuad(l, stripTop, r, stripTop, r, t - 1.0f, l, t - 1.0f, STRIP_CATEGORY, &m_topShapeProperties);
    m_body->CreateShape(&strip);
}
