#pragma once

#include "ai/framework/ShapeProperties.h"
#include "common/base/Singleton.h"
#include "core/vuzArray.h"
#include "core/vuzString.h"

#include "b2Compat.h"

#include <cstdint>

class CActor;
class CLinePhysics;

// The category bits of a ground box; what each means belongs to the actors
// that test it.
enum PHY_BOX_TYPE
{
    PHY_BOX_TYPE_GROUND = 2,
    PHY_BOX_TYPE_TYRE = 4,
    PHY_BOX_TYPE_SLIDE = 8,
    PHY_BOX_TYPE_SOLID = 16,
    PHY_BOX_TYPE_SLIDE_DOWN = 32,
    PHY_BOX_TYPE_HURT = 64,
    PHY_BOX_TYPE_COVER = 128,
    PHY_BOX_TYPE_TRANSFER = 256,
    PHY_BOX_TYPE_SLIDE_FAST = 512,
    PHY_BOX_TYPE_MOVING = 1024,
    PHY_BOX_TYPE_STOP_X = 2048,
    PHY_BOX_TYPE_ROLLER = 4096,
};

// The box types that the hero and its suit stand on or are stopped by: all
// but cover (and bit 1).
const int HERO_REACTING_BOX_TYPES = 0x1F7E;

// Friction and density of the actors' own body shapes.
const float SHAPE_FRICTION = 0.2f;
const float SHAPE_DENSITY = 1.0f;

// Contacts reach their owners only while this is set; each step sets it.
extern bool g_vaildCallBack;

// Hands every overlapping contact point to both shapes' owners.
class ContactListener : public b2ContactListener
{
public:
    void Add(const b2ContactPoint* point) override;
    void Persist(const b2ContactPoint* point) override;
};

// Keeps the solid polygons a step draws, for Physics::Draw to show later.
class DebugDraw : public b2DebugDraw
{
public:
    static constexpr int MAX_POLYGONS = 1024;

    DebugDraw();

    void Reset() { m_polygonCount = 0; }
    int GetPolygonCount() const { return m_polygonCount; }
    int GetVertexCount(int polygon) const;
    // Rounded x and y of a recorded vertex.
    int GetVertexX(int polygon, int vertex) const;
    int GetVertexY(int polygon, int vertex) const;

    void DrawPolygon(const b2Vec2*, int, const b2Color&) override {}
    void DrawSolidPolygon(const b2Vec2* vertices, int vertexCount, const b2Color& color) override;
    void DrawCircle(const b2Vec2&, float, const b2Color&) override {}
    void DrawSolidCircle(const b2Vec2&, float, const b2Vec2&, const b2Color&) override {}
    void DrawSegment(const b2Vec2&, const b2Vec2&, const b2Color&) override {}

private:
    // Each vertex packed as rounded x in the high and rounded y in the low
    // 16 bits.
    std::uint32_t m_vertices[MAX_POLYGONS][b2_maxPolygonVertices];
    int m_counts[MAX_POLYGONS];
    int m_polygonCount;
};

// The level's contact world and its ground, read from the level's physics
// map. Every shape is a sensor and every actor body is placed where its actor
// is before the step, so the world only reports who touches whom.
class Physics : public Singleton<Physics>
{
public:
    static constexpr int SHAPE_PROPERTIES_POOL_SIZE = 1024;
    // The world reaches this far from its origin each way, in level pixels;
    // a body past it stops moving.
    static constexpr int WORLD_EXTENT = 1000000;

    Physics();
    virtual ~Physics();

    // A new world with the map's ground boxes and lines; false, with the
    // world's ground empty and the fault recorded (LoadFault) naming the
    // file, for a map that cannot be read or does not hold what its counts
    // say.
    bool Create(const char* path);
    virtual void Update();
    void AddActor(CActor* actor);
    void RemoveActor(CActor* actor);
    void Destroy();

    ShapeProperties* AllocShapeProperties();
    void FreeShapeProperties(ShapeProperties* properties);
    void ResetPropertiesBuffer();

    // Whether the polygon, vertex `index` replaced by (x, y), may become a
    // shape.
    static bool TestIsContex(int count, const b2Vec2* vertices, int x, int y, int index);

    // The editor's lists of box and line types; -1 for a value not listed.
    static int PhyBoxTypeToIndex(int type);
    static int PhyBoxIndexToType(int index);
    static int PhyLineTypeToIndex(int type);
    static int PhyLineIndexToType(int index);

    // The debug editor's: the map read again into the current world, with
    // vertex counts 3 to 7; false as Create's, except that a refused map
    // leaves the ground, its lines and the map's name as they were.
    bool CreateGround(const char* path);
    void DeleteMyWorld();
    // Writes "<map name>_saved.bin" in the working folder, the map name
    // being the last map read's unless given; nothing while an editing mode
    // is on. False when nothing was written.
    bool SaveEditorData(const char* folder = nullptr, const char* mapName = nullptr);
    // The editor's property record of the selected ground box (at least
    // PROPERTY_RECORD_SIZE values): [1] its direction bits, [2] its type's
    // index in the editor's list, [3] its damage. False, and nothing
    // written, without a selection.
    static constexpr int PROPERTY_RECORD_SIZE = 6;
    static constexpr int PROPERTY_DIRECTIONS = 1;
    static constexpr int PROPERTY_TYPE = 2;
    static constexpr int PROPERTY_DAMAGE = 3;
    bool GetGroundBoxProperty(short* values) const;
    // `bit` is the direction's bit value (1 right .. 128 up-right); any
    // other value is ignored.
    void SetSelectedGroundBoxDirection(short on, short bit);
    void SetSelectedGroundBoxProperty(short typeIndex);
    void SetSelectedGroundBoxDamage(short damage);
    // The selected line's record: [2] its type's index in the editor's list.
    bool GetLineProperty(short* values) const;
    void SetSelectedLineProperty(short typeIndex);
    // The debug editor's mouse editing, once a frame while its box or line
    // tool is on. A press picks what lies under the pointer: a box's corner,
    // else the box, for UpdateDebugBox; a line's point, else the line, for
    // UpdateDebugLine. Holding the button drags it. A corner moves only where
    // the box stays a polygon that TestIsContex accepts; a changed box is
    // made again and becomes the last one.
    void UpdateDebugBox();
    void UpdateDebugLine();
    // No box, corner, line or point picked, nothing dragged.
    void ForgetEditorSelection();
    // What the editor's mouse is doing (m_editMode).
    enum EDIT_MODE { EDIT_NONE = 0, EDIT_BOX_CORNER = 1, EDIT_BOX = 2, EDIT_LINE_POINT = 3 };
    // How near the pointer a corner or a line point must be, in world pixels
    // on each axis, and a line, across it.
    static constexpr float EDIT_PICK_REACH = 10.0f;
    // Where the editor grabbed the current selection, in world pixels.
    void SetGrabPoint(float x, float y);
    float GetGrabX() const { return m_grabX; }
    float GetGrabY() const { return m_grabY; }

    // The editor's view, on the screen where the level's camera shows it: the
    // ground boxes in their types' colours and the lines, the selection
    // brighter, its grabbed corner or point marked.
    virtual void Draw();
    void DrawLine();

    b2World* GetWorld() const { return m_world; }
    // Changes whenever a world is made or deleted, so that a holder of a
    // body that is no actor's can tell whether the body still exists.
    static unsigned WorldSerial();
    b2Body* GetGroundBody() const { return m_groundBody; }
    int GetPropertyCount() const { return m_propertyCount; }
    const vuz::core::stringc& GetMapName() const { return m_mapName; }
    const vuz::core::array<std::int16_t>& GetProperties() const { return m_properties; }
    // The ground boxes in the order the map made them.
    int GetGroundBoxCount() const;
    b2Shape* GetGroundBox(int index) const;
    static DebugDraw& GetDebugDraw();

    b2World* m_world;
    ContactListener* m_contactListener;
    int m_editMode;
    int m_selectedBox;
    int m_selectedLine;
    // The selected box's corner and the selected line's point; -1 for none.
    int m_selectedVertex;
    int m_selectedPoint;
    int m_propertyCount;
    vuz::core::stringc m_mapName;
    vuz::core::array<std::int16_t> m_properties;
    b2Body* m_groundBody;
    ShapeProperties m_shapePropertiesPool[SHAPE_PROPERTIES_POOL_SIZE];
    bool m_shapePropertiesUsed[SHAPE_PROPERTIES_POOL_SIZE];
    int m_nextShapeProperties;
    float m_grabX;
    float m_grabY;

private:
    // False, with the fault recorded (LoadFault) and the ground left empty,
    // for a map that is missing or not what its counts say.
    bool ReadMap(const char* path, int maxVertices);
    // The map read into m_mapBytes and checked whole; false, with the fault
    // recorded, for one the ground cannot take. Nothing else changes.
    bool CheckMap(const char* path, int maxVertices);
    // The ground boxes and lines of the map CheckMap took, and its name.
    void BuildMap(const char* path);
    // The pointer in world pixels, the button and whether it went down this
    // frame; false without a level.
    static bool EditorPointer(b2Vec2& at, bool& down, bool& pressed);
    // A press grabs, a held button drags what was grabbed, a release lets go.
    void FollowEditorPointer(void (Physics::*grab)(const b2Vec2&), void (Physics::*drag)(const b2Vec2&));
    void GrabBox(const b2Vec2& at);
    void DragBox(const b2Vec2& at);
    void GrabLine(const b2Vec2& at);
    void DragLinePoint(const b2Vec2& at);
    // The selected box made again with these corners, keeping its type,
    // directions, damage and stored values; false, and the box kept, when
    // they make no box.
    bool RemakeSelectedBox(const b2Vec2* corners, int count);
    void MakeGroundBody();

    // The last map file's bytes, held by the object so that a refusal in the
    // middle of reading has nothing of its own to free.
    vuz::core::array<std::uint8_t> m_mapBytes;
};
