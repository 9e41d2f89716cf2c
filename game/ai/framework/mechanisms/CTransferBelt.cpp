#include "ai/framework/mechanisms/CTransferBelt.h"

#include "ai/framework/Physics.h"
#include "common/draw2d/ASprite.h"
#include "common/runtime/Root.h"
#include "common/runtime/UniqueTimer.h"
#include "core/os.h"
#include "nodes/CConveyBeltSceneNode.h"
#include "scene/ISceneManager.h"
#include "video/ITexture.h"

#include <algorithm>
#include <cstdio>

using vuz::core::rect;
using vuz::core::vector2df;

namespace {

const int TRANSFER_BELT_CLASS_ID = 74;
// Sizes the record's belt takes until its sprite gives them, px.
const float DEFAULT_BELT_WIDTH = 870.0f;
const float DEFAULT_SLICE_HEIGHT = 32.0f;
// How far a belt's ridges reach below its surface, px.
const float RIDGE_DEPTH = 50.0f;

// A sensor polygon of the belt's body, vertices relative to its outline's
// minimum corner.
b2PolygonDef Polygon(const b2Vec2* vertices, int count, std::uint16_t category)
{
    b2PolygonDef polygon;
    polygon.vertexCount = count;
    for (int i = 0; i < count; ++i)
        polygon.vertices[i] = vertices[i];
    polygon.friction = 0.2f;
    polygon.restitution = 0.0f;
    polygon.density = 1.0f;
    polygon.isSensor = true;
    polygon.filter.categoryBits = category;
    polygon.filter.maskBits = 0xFFFF;
    polygon.filter.groupIndex = 0;
    return polygon;
}

// A stair's body is narrower than its picture: shifted left over its top
// and cut to a third of its width.
void ReshapeStair(b2Vec2* p)
{
    p[0].x -= 90.0f;
    p[0].y -= 10.0f;
    p[1].x = p[1].x / 3.0f - 10.0f;
    p[1].y -= 10.0f;
    p[2].x = static_cast<float>(static_cast<double>(p[3].x) + (static_cast<double>(p[2].x) - p[3].x) / 3.0);
    p[3].x -= 80.0f;
}

void LogRefusedBelt(const char* why, float width, float sliceHeight)
{
    char message[256];
    std::snprintf(message, sizeof message, "Transfer belt refused: %s (width %g, slice height %g).", why, width,
                  sliceHeight);
    vuz::os::Printer::log(message, vuz::ELL_ERROR);
}

} // namespace

CTransferBelt::CTransferBelt()
    : m_timer(nullptr), m_node(nullptr), m_speed(DEFAULT_SPEED), m_bStair(false), m_incline(0.0f), m_bounds(),
      m_beltType(1), m_stairState(STAIR_STATE_STOPPED), m_sliceHeight(0), m_beltAnimation(this)
{
    m_type = TQ_MESSAGE_TAG_NONE;
    m_classId = TRANSFER_BELT_CLASS_ID;
    CTransferBelt::Init();
}

CTransferBelt::~CTransferBelt()
{
    CTransferBelt::Release();
}

bool CTransferBelt::Init()
{
    CActor::Init();
    m_visible = true;
    m_timer = Root::GetSingleton()->m_timer;
    m_autoAimMask = 0;
    return true;
}

bool CTransferBelt::Release()
{
    RemoveNode();
    return true;
}

void CTransferBelt::RemoveNode()
{
    if (!m_node)
        return;
    // The scene graph holds the only reference of a node it parents.
    if (m_node->getParent())
        m_node->remove();
    else
        m_node->drop();
    m_node = nullptr;
}

bool CTransferBelt::Init(const short* record)
{
    if (!CActor::Init(record))
        return false;
    m_beltType = m_params[RECORD_TRANSFER_BELT_TYPE] != 0 ? 1 : 0;
    const short speed = m_params[RECORD_TRANSFER_BELT_SPEED];
    m_speed = speed == RECORD_DEFAULT_SPEED ? DEFAULT_SPEED : static_cast<float>(speed);
    m_spawnFaceRight = m_speed > 0.0f;
    SetFace2(m_spawnFaceRight);
    // A belt shorter than a pixel would have no slice at all.
    const short length = m_params[RECORD_TRANSFER_BELT_LENGTH];
    m_bStair = m_beltType == 0;
    m_incline = m_bStair ? -1.0f : 0.0f;
    return BuildNode(length < 1 ? 1.0f : static_cast<float>(length));
}

bool CTransferBelt::BuildNode(float length)
{
    RemoveNode();
    BeltProperty_t property;
    property.cylinderSlice = 0;
    property.leftIncline = m_incline;
    property.rightIncline = m_incline;
    property.cylinderRadius = 0.0f;
    property.beltWidth = DEFAULT_BELT_WIDTH;
    property.sliceHeight = DEFAULT_SLICE_HEIGHT;

    vuz::video::ITexture* texture = nullptr;
    if (!m_bStair) {
        // One slice is module 0 of the sprite, lying along the belt.
        if (!m_pSprite || m_pSprite->GetNumberOfModules() < 1) {
            LogRefusedBelt("its sprite has no module 0", property.beltWidth, property.sliceHeight);
            return false;
        }
        property.beltWidth = static_cast<float>(m_pSprite->GetModuleHeight(0));
        property.sliceHeight = static_cast<float>(m_pSprite->GetModuleWidth(0));
    } else {
        // One step is the whole picture of the stair's state.
        const int image = m_stairState != STAIR_STATE_RUNNING ? IMAGE_STAIR_STOPPED : IMAGE_STAIR_RUNNING;
        texture = m_pSprite ? m_pSprite->GetTex(image) : nullptr;
        if (!texture) {
            LogRefusedBelt("its sprite has no picture of the stair", property.beltWidth, property.sliceHeight);
            return false;
        }
        property.beltWidth = static_cast<float>(texture->getSize().Width);
        property.sliceHeight = static_cast<float>(texture->getSize().Height);
    }
    if (property.beltWidth < 1.0f || property.sliceHeight < 1.0f) {
        LogRefusedBelt("a slice smaller than a pixel", property.beltWidth, property.sliceHeight);
        return false;
    }
    property.sliceNum = static_cast<int>((length - 1.0f) / property.sliceHeight + 1.0f);
    if (property.sliceNum > CConveyBeltSceneNode::MAX_QUADS) {
        LogRefusedBelt("too many slices for one belt", property.beltWidth, property.sliceHeight);
        return false;
    }
    m_sliceHeight = static_cast<int>(property.sliceHeight);

    vuz::scene::ISceneManager* scene = Root::GetSingleton()->m_sceneManager;
    vuz::scene::ISceneNode* parent = scene ? scene->getRootSceneNode() : nullptr;
    m_node = new CConveyBeltSceneNode(parent, scene, -1, m_timer, &property, vuz::core::position2d<vuz::s32>(0, 0), 0);
    if (parent)
        m_node->drop();
    const bool stopped = m_bStair && m_stairState != STAIR_STATE_RUNNING;
    m_node->SetSpeed(stopped ? 0.0f : m_speed);
    // A stair is anchored at its top left but built from its bottom: moved
    // right by its whole length.
    const float x = m_spawnPos.X - m_incline * property.sliceHeight * static_cast<float>(property.sliceNum);
    m_node->setPosition(vuz::core::vector3df(x, m_spawnPos.Y, 0.0f), m_bStair);
    if (!m_bStair)
        m_node->SetAnimation(&m_beltAnimation);
    else
        m_node->SetTexture(texture);

    // The scene's y points up, the world's down.
    const vuz::video::S3DVertex* outline = m_node->GetShapeVertices();
    m_bounds[0] = m_bounds[2] = outline[0].Pos.X;
    m_bounds[1] = m_bounds[3] = -outline[0].Pos.Y;
    for (int i = 1; i < 4; ++i) {
        m_bounds[0] = std::min(m_bounds[0], outline[i].Pos.X);
        m_bounds[1] = std::min(m_bounds[1], -outline[i].Pos.Y);
        m_bounds[2] = std::max(m_bounds[2], outline[i].Pos.X);
        m_bounds[3] = std::max(m_bounds[3], -outline[i].Pos.Y);
    }
    return true;
}

void CTransferBelt::Draw()
{
    if (m_node)
        m_node->render(nullptr);
}

void CTransferBelt::ActivateByTrigger()
{
    SetStairState(STAIR_STATE_RUNNING);
}

// A belt has no stair pictures to swap: it keeps running as it is.
void CTransferBelt::SetStairState(E_STAIR_STATE state)
{
    if (state == m_stairState || !m_bStair)
        return;
    const bool stopped = state == STAIR_STATE_STOPPED;
    if (m_node) {
        m_node->SetTexture(m_pSprite ? m_pSprite->GetTex(stopped ? IMAGE_STAIR_STOPPED : IMAGE_STAIR_RUNNING)
                                     : nullptr);
        m_node->SetSpeed(stopped ? 0.0f : m_speed);
    }
    m_stairState = state;
}

vector2df CTransferBelt::GetTransferVelocity() const
{
    if (m_beltType != 0)
        return vector2df(m_speed, 0.0f);
    if (m_stairState == STAIR_STATE_RUNNING)
        return vector2df(-m_speed * m_incline, m_speed);
    return vector2df(0.0f, 0.0f);
}

rect<int> CTransferBelt::BoundsBox() const
{
    return rect<int>(static_cast<int>(m_bounds[0]), static_cast<int>(m_bounds[1]), static_cast<int>(m_bounds[2]),
                     static_cast<int>(m_bounds[3]));
}

bool CTransferBelt::CheckActivate(float cx, float cy)
{
    if (m_bActive || m_bRemoved)
        return false;
    return CheckActivateArea(BoundsBox(), cx, cy, ActorActivateMargins());
}

bool CTransferBelt::CheckInActivate(float cx, float cy)
{
    if (m_bRemoved)
        return true;
    if (m_beltType != 0)
        return false;
    return CheckInActivateArea(BoundsBox(), cx, cy, ActorActivateMargins());
}

void CTransferBelt::CreatePhysics(b2World* world)
{
    if (!world || !m_node)
        return;
    const bool newBody = !m_body;
    const vuz::video::S3DVertex* outline = m_node->GetShapeVertices();
    b2Vec2 v[4];
    for (int i = 0; i < 4; ++i)
        v[i].Set(outline[i].Pos.X - m_bounds[0], -outline[i].Pos.Y - m_bounds[1]);
    // Top left, top right, bottom right, bottom left on the screen.
    b2Vec2 base[4] = {v[0], v[2], v[3], v[1]};
    if (m_bStair) {
        base[1] = v[1];
        base[2] = v[3];
        base[3] = v[2];
    }
    b2Vec2 reshaped[4] = {base[0], base[1], base[2], base[3]};
    ReshapeStair(reshaped);
    const bool running = !m_bStair || m_stairState == STAIR_STATE_RUNNING;

    // The first shape goes through the actor's own definition, with the
    // actor's properties as its user data.
    delete m_shapeDef;
    m_shapeDef = new b2PolygonDef(running ? Polygon(base, 4, PHY_BOX_TYPE_TRANSFER)
                                          : Polygon(reshaped, 4, PHY_BOX_TYPE_SLIDE_FAST));
    CActor::CreatePhysics(world);
    if (!m_body)
        return;
    if (newBody)
        m_body->SetXForm(b2Vec2((m_bounds[0] + m_bounds[2]) / 2.0f, (m_bounds[1] + m_bounds[3]) / 2.0f), 0.0f);
    m_shapeProperties.m_owner = this;
    m_shapeProperties.m_direction = 0;
    m_shapeProperties.m_damage = static_cast<std::int16_t>(static_cast<int>(GetTransferVelocity().X));

    if (m_bStair && running) {
        // A running stair is plain ground under the carrying surface.
        const b2PolygonDef ground = Polygon(reshaped, 4, PHY_BOX_TYPE_GROUND);
        m_body->CreateShape(&ground);
    } else if (m_bStair) {
        m_shapeProperties.m_direction = STOPPED_STAIR_DIRECTION_MASK;
        m_shapeProperties.m_damage = STOPPED_STAIR_SLIDE_ACCELERATION;
    } else {
        CreateRidges(base);
    }
    m_body->SetMassFromShapes();
    m_body->SetUserData(this);
}

// Ground teeth under the belt's surface, one per slice, their peaks leaning
// the way the belt runs.
void CTransferBelt::CreateRidges(const b2Vec2* base)
{
    if (m_sliceHeight < 1)
        return;
    const float a = base[3].y + (base[0].y - base[3].y) / 4.0f;
    const float b = base[2].y;
    const float w = static_cast<float>(m_sliceHeight);
    const int n = static_cast<int>((m_bounds[2] - m_bounds[0]) / w + 0.5f);
    const float f = IsFace2Right() ? 1.0f / 3.0f : 2.0f / 3.0f;
    for (int i = 0; i < n; ++i) {
        const float x = base[0].x + static_cast<float>(i) * w;
        const b2Vec2 ridge[5] = {b2Vec2(x, a), b2Vec2(x + f * w, 2.0f * a - b), b2Vec2(x + w, a),
                                 b2Vec2(x + w, b + RIDGE_DEPTH), b2Vec2(x, b + RIDGE_DEPTH)};
        const b2PolygonDef def = Polygon(ridge, 5, PHY_BOX_TYPE_GROUND);
        m_body->CreateShape(&def);
    }
}
