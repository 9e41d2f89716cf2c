/*
 * Keeps a level's Box2D world: loads ground boxes and lines from a binary map, steps the world,
 * passes overlaps on to actors, and lets a debug editor pick, drag, draw and save the shapes.
 * CheckMap reads a map into m_mapBytes and checks it whole; BuildMap then walks the same bytes and
 * relies on that check. Ground boxes are numbered in order of creation, and m_properties holds one
 * row of values per box under the same number, so adding or removing a box must keep both in step.
 * Actors drive their bodies: Update copies their positions in before each step.
 */
#include "ai/framework/Physics.h"

#include "ai/framework/CActor.h"
#include "ai/framework/CLinePhysics.h"
#include "ai/framework/IActorLevel.h"
#include "common/base/GameAssert.h"
#include "common/base/LoadFault.h"
#include "common/draw2d/ScreenLines.h"
#include "common/files/CFileStream.h"
#include "common/input/Mouse.h"
#include "common/runtime/Root.h"
#include "core/os.h"
#include "core/vuzMath.h"
#include "device/VuzDevice.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "io/LittleEndian.h"
#include "io/ReadableFile.h"
#include "video/IVideoDriver.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

// Set by Update just before it steps the world and cleared by Destroy. While it is false, contacts
// are not passed on and DebugDraw records no polygons.
bool g_vaildCallBack = false;

namespace {

// The editor's order of box types and of line types.
const int BOX_TYPES[] = {2, 4, 8, 16, 32, 64, 128, 256, 512, 4096, 1024, 2048};
// The position in the list is the editor's index, not the number of the bit: 64 has index 5, and
// 32 is not a line type at all.
const int LINE_TYPES[] = {1, 2, 4, 8, 16, 64};

// The values of a record that the code gives a meaning: 0 is the direction bits, 1 is zero for a
// line, 2 is the box or line type, 3 is the damage. Further values are only carried along for
// saving.
const int VALUES_READ = 4;
// Stands in when a line's record gives type 0, which is also what a map with only two values per
// record yields.
const int DEFAULT_LINE_TYPE = 4;

// Only real overlap counts: touching at a separation of exactly 0 is dropped, and the negated test
// drops a NaN as well. Each owner is given the other shape but the same contact point, so an owner
// has to work out for itself which side of the contact it is on. Ground boxes get no call, since
// their properties entry has no owner.
void dispatch(const b2ContactPoint* point)
{
    if (!g_vaildCallBack || !point || !(point->separation < 0.0f))
        return;
    ShapeProperties* first = static_cast<ShapeProperties*>(point->shape1->GetUserData());
    ShapeProperties* second = static_cast<ShapeProperties*>(point->shape2->GetUserData());
    if (first && first->m_owner)
        first->m_owner->CheckCollision(point->shape2, point);
    if (second && second->m_owner)
        second->m_owner->CheckCollision(point->shape1, point);
}

int indexIn(const int* list, int count, int value)
{
    for (int i = 0; i < count; ++i)
        if (list[i] == value)
            return i;
    return -1;
}

int roundToInt(float value) { return static_cast<int>(std::lround(value)); }

// The map's values in order. The whole map is checked against the file's
// size before it is read (Physics::ReadMap), so a read past the end is the
// program's own fault.
class MapReader
{
public:
    // The reader only points at the bytes, so the buffer must outlive it and must not be resized
    // meanwhile.
    MapReader(const std::uint8_t* data, std::uint32_t size) : m_data(data), m_size(size) {}

    // The count is 64 bits wide so that sizes multiplied up from the file's counts cannot wrap
    // round and pass.
    bool Has(std::uint64_t bytes) const { return bytes <= static_cast<std::uint64_t>(m_size - m_at); }
    std::int16_t S16()
    {
        GAME_ASSERT(Has(2));
        const std::int16_t value = static_cast<std::int16_t>(vuz::io::readLE16(m_data + m_at));
        m_at += 2;
        return value;
    }
    // Coordinates use the full unsigned range: 40000 is stored as 0x9C40, which S16 gives as
    // -25536 and the cast turns back into 40000.
    std::uint16_t U16() { return static_cast<std::uint16_t>(S16()); }
    void Skip(std::uint64_t bytes)
    {
        GAME_ASSERT(Has(bytes));
        m_at += static_cast<std::uint32_t>(bytes);
    }
    std::uint32_t At() const { return m_at; }
    void Seek(std::uint32_t at) { m_at = at; }

private:
    const std::uint8_t* m_data;
    std::uint32_t m_size;
    std::uint32_t m_at = 0;
};

// v[0..3] of a record, values beyond P counting as 0; the reader moves past
// all P.
void readValues(MapReader& reader, int valueCount, std::int16_t* values)
{
    // Cleared first because the record may have fewer than four values, and the array still holds
    // those of the record before.
    for (int i = 0; i < VALUES_READ; ++i)
        values[i] = 0;
    for (int i = 0; i < valueCount; ++i) {
        const std::int16_t value = reader.S16();
        if (i < VALUES_READ)
            values[i] = value;
    }
}

// The count matters: with fewer than two values, values[1] is only the zero filled in by
// readValues, and the record is a box.
bool isLine(int valueCount, const std::int16_t* values) { return valueCount >= 2 && values[1] == 0; }

// The most points a line holds: its count is a signed 16-bit value.
const std::uint64_t MOST_LINE_POINTS = 0x7FFF;
// The largest map read, whatever its counts allow: some four million points
// of ground, each a shape the world steps every frame. The largest map made
// is under 1 KB.
const vuz::s64 MOST_MAP_BYTES = 16 << 20;

// The whole map, read once its header's counts are known to account for its
// size: a file of zeros counts no records, and is refused before the rest of
// it is read, however long it is.
bool readMapBytes(vuz::io::IReadFile* file, vuz::core::array<std::uint8_t>& bytes, std::string& fault)
{
    const vuz::s32 size = file->getSize();
    std::uint8_t header[4];
    // The header is read only when the file is long enough for it, so that a shorter file gets the
    // more exact message below.
    if (size <= 0 || (size >= 4 && file->read(header, 4) != 4)) {
        fault = "empty or unreadable";
        return false;
    }
    if (size < 4) {
        fault = std::to_string(size) + " bytes hold no header of two counts";
        return false;
    }
    const int recordCount = static_cast<std::int16_t>(vuz::io::readLE16(header));
    const int valueCount = static_cast<std::int16_t>(vuz::io::readLE16(header + 2));
    if (recordCount < 0 || valueCount < 0) {
        fault = "negative count: " + std::to_string(recordCount) + " records of " + std::to_string(valueCount) +
                " values";
        return false;
    }
    // Each record: its values, its point count and at most that many points.
    const std::uint64_t mostBytes =
        4 + static_cast<std::uint64_t>(recordCount) * (2ull * static_cast<std::uint64_t>(valueCount) + 2 +
                                                       4 * MOST_LINE_POINTS);
    // Two records of four values allow 4 + 2 * (8 + 2 + 131068) = 262160 bytes, while no records
    // allow just the 4 of the header. The sum is 64 bits wide because the largest counts allow
    // more than 6 GB.
    if (static_cast<std::uint64_t>(size) > mostBytes) {
        fault = std::to_string(recordCount) + " records of " + std::to_string(valueCount) + " values take at most " +
                std::to_string(mostBytes) + " bytes, not " + std::to_string(size);
        return false;
    }
    // Needed besides the test above, since large counts would let a very large file through.
    if (size > MOST_MAP_BYTES) {
        fault = vuz::io::describeTooLarge(size, MOST_MAP_BYTES, "a physics map holds");
        return false;
    }
    // The header has already been taken from the file, so it is copied to the front and only the
    // rest is read behind it. Readers of the buffer can then start at offset 0.
    bytes.set_used(static_cast<vuz::u32>(size));
    std::memcpy(bytes.pointer(), header, sizeof header);
    const vuz::u32 rest = static_cast<vuz::u32>(size) - sizeof header;
    if (file->read(bytes.pointer() + sizeof header, rest) != static_cast<vuz::s32>(rest)) {
        fault = "empty or unreadable";
        return false;
    }
    return true;
}

// Box2D takes the polygon: each corner passes the test in its own place.
bool isValidBox(int count, const b2Vec2* corners)
{
    // CheckMap counts ground with this test and BuildMap skips boxes with it. Both must use the
    // same one, or a map could be accepted for ground that is then not built.
    for (int j = 0; j < count; ++j)
        if (!Physics::TestIsContex(count, corners, static_cast<int>(corners[j].x), static_cast<int>(corners[j].y), j))
            return false;
    return true;
}

// A map that is not what its counts say: false, with the fault recorded for
// the level's loading step to name the file.
bool RefuseMap(const char* path, const std::string& why)
{
    // Returns false in every case, so that callers can refuse a map and leave in one statement.
    vuz::os::Printer::log(("Physics map refused: " + why).c_str(), path ? path : "", vuz::ELL_ERROR);
    LoadFault::Record(path, why);
    return false;
}

} // namespace

// ---- ContactListener --------------------------------------------------------

void ContactListener::Add(const b2ContactPoint* point) { dispatch(point); }

// Box2D calls this on each further step a contact lasts, so an actor hears of an overlap for as
// long as it goes on and not just when it begins.
void ContactListener::Persist(const b2ContactPoint* point) { dispatch(point); }

// ---- DebugDraw --------------------------------------------------------------

DebugDraw::DebugDraw() : m_vertices(), m_counts(), m_polygonCount(0) { SetFlags(e_shapeBit); }

int DebugDraw::GetVertexCount(int polygon) const
{
    // Giving 0 for a polygon out of range also covers GetVertexX and GetVertexY: no vertex number
    // is below 0, so they return before touching the arrays.
    return polygon >= 0 && polygon < m_polygonCount ? m_counts[polygon] : 0;
}

int DebugDraw::GetVertexX(int polygon, int vertex) const
{
    if (vertex < 0 || vertex >= GetVertexCount(polygon))
        return 0;
    // A vertex is packed with x in the upper and y in the lower 16 bits. The cast brings the sign
    // back: (-3, 10) is stored as 0xFFFD000A, whose upper half reads as -3.
    return static_cast<std::int16_t>(m_vertices[polygon][vertex] >> 16);
}

int DebugDraw::GetVertexY(int polygon, int vertex) const
{
    if (vertex < 0 || vertex >= GetVertexCount(polygon))
        return 0;
    return static_cast<std::int16_t>(m_vertices[polygon][vertex] & 0xFFFF);
}

// Box2D calls this for the shapes it draws during a step, as e_shapeBit is set. Polygons are
// appended until Update resets the list before the next step; those beyond MAX_POLYGONS are
// dropped.
void DebugDraw::DrawSolidPolygon(const b2Vec2* vertices, int vertexCount, const b2Color&)
{
    if (!g_vaildCallBack || m_polygonCount >= MAX_POLYGONS || !vertices)
        return;
    if (vertexCount > b2_maxPolygonVertices)
        vertexCount = b2_maxPolygonVertices;
    for (int i = 0; i < vertexCount; ++i) {
        // The narrowing to 16 bits has to come before the packing. Otherwise the sign bits of a
        // negative y would spread over the half that holds x.
        const std::uint32_t x = static_cast<std::uint16_t>(roundToInt(vertices[i].x));
        const std::uint32_t y = static_cast<std::uint16_t>(roundToInt(vertices[i].y));
        m_vertices[m_polygonCount][i] = (x << 16) | y;
    }
    m_counts[m_polygonCount] = vertexCount < 0 ? 0 : vertexCount;
    ++m_polygonCount;
}

// ---- Physics ----------------------------------------------------------------

namespace {
// Goes up whenever a world is made or given up, so a holder of an earlier number can tell that its
// world is no longer the current one. It is shared by all Physics objects and does not start again
// with a new one.
unsigned s_worldSerial = 0;
} // namespace

unsigned Physics::WorldSerial()
{
    return s_worldSerial;
}

DebugDraw& Physics::GetDebugDraw()
{
    // One drawer serves every Physics object, so its polygons are those of whichever world was
    // stepped last.
    static DebugDraw draw;
    return draw;
}

// No world exists until Create. The contact listener is made here instead, because it is kept from
// one world to the next and handed to each.
Physics::Physics()
    : m_world(nullptr), m_contactListener(new ContactListener()), m_editMode(0), m_selectedBox(-1),
      m_selectedLine(-1), m_selectedVertex(-1), m_selectedPoint(-1), m_propertyCount(0), m_groundBody(nullptr), m_shapePropertiesPool(),
      m_shapePropertiesUsed(), m_nextShapeProperties(0), m_grabX(0.0f), m_grabY(0.0f)
{
}

Physics::~Physics()
{
    ++s_worldSerial;
    // The world goes before the listener, since it holds a pointer to it. The ground body belongs
    // to the world and goes with it, so its pointer is only cleared.
    delete m_world;
    m_world = nullptr;
    m_groundBody = nullptr;
    delete m_contactListener;
}

// The body sits at the origin, unturned, so a shape's own vertices are map coordinates; saving,
// drawing and picking rely on that. It has no user data, which is how Update knows to leave it
// alone. An earlier ground body has to be destroyed by the caller.
void Physics::MakeGroundBody()
{
    b2BodyDef def;
    def.position.Set(0.0f, 0.0f);
    def.angle = 0.0f;
    def.allowSleep = true;
    def.fixedRotation = false;
    def.isBullet = false;
    m_groundBody = m_world->CreateBody(&def);
}

// When the map is refused this returns false, but the new world with its empty ground body stays
// until Destroy or the next Create.
bool Physics::Create(const char* path)
{
    // A level that did not leave the last one's world behind still gets a new one.
    if (m_world)
        Destroy();
    b2AABB bounds;
    const float extent = static_cast<float>(WORLD_EXTENT);
    bounds.lowerBound.Set(-extent, -extent);
    bounds.upperBound.Set(extent, extent);
    // There is no gravity and bodies are not put to sleep: the actors decide where their bodies
    // are, and the world is there to find overlaps.
    m_world = new b2World(bounds, b2Vec2(0.0f, 0.0f), false);
    ++s_worldSerial;
    m_world->SetDebugDraw(&GetDebugDraw());
    m_world->SetContactListener(m_contactListener);
    if (!m_groundBody) {
        MakeGroundBody();
        ResetPropertiesBuffer();
    }
    // Boxes of up to 8 corners are taken here, but only up to 7 in CreateGround. The number must
    // not exceed b2_maxPolygonVertices, the size of the corner arrays the map is read into.
    return ReadMap(path, 8);
}

bool Physics::CreateGround(const char* path)
{
    // The ground goes only for a map that can take its place.
    if (!m_world || !CheckMap(path, 7))
        return false;
    // The accepted map is waiting in m_mapBytes, which DeleteMyWorld does not touch. The world
    // itself stays, and the actors' bodies with it.
    DeleteMyWorld();
    BuildMap(path);
    return true;
}

void Physics::ForgetEditorSelection()
{
    m_editMode = EDIT_NONE;
    m_selectedBox = m_selectedLine = -1;
    m_selectedVertex = m_selectedPoint = -1;
}

// Replaces the ground body by an empty one and lets go of the level's lines. The world is kept, so
// WorldSerial does not change.
void Physics::DeleteMyWorld()
{
    if (!m_world)
        return;
    // What the editor had picked is gone with the ground.
    ForgetEditorSelection();
    if (m_groundBody)
        m_world->DestroyBody(m_groundBody);
    MakeGroundBody();
    // The old ground shapes pointed at pool entries, so the entries are given free only once the
    // body and its shapes are gone.
    ResetPropertiesBuffer();
    m_properties.clear();
    m_propertyCount = 0;
    IActorLevel* level = IActorLevel::Current();
    if (CLinePhysics* lines = level ? level->GetLinePhysics() : nullptr)
        lines->releaseLines();
}

// The whole map is checked before anything is made of it, so that a damaged
// map is refused before a half-built ground exists.
bool Physics::ReadMap(const char* path, int maxVertices)
{
    if (!CheckMap(path, maxVertices))
        return false;
    BuildMap(path);
    return true;
}

// Walks every record as BuildMap will, but makes nothing. On success the map's bytes stay in
// m_mapBytes for BuildMap; on a refusal the present ground is untouched.
bool Physics::CheckMap(const char* path, int maxVertices)
{
    vuz::VuzDevice* device = Root::GetSingleton()->m_device;
    vuz::io::IFileSystem* files = device ? device->getFileSystem() : nullptr;
    GAME_ASSERT(files != nullptr);
    vuz::io::IReadFile* file = path ? files->createAndOpenFile(path) : nullptr;
    if (!file) {
        const std::string fault = CFileStream::OpenFault(path);
        return RefuseMap(path, fault.empty() ? "could not be opened" : fault);
    }
    std::string fault;
    const bool read = readMapBytes(file, m_mapBytes, fault);
    // Dropped before the result is looked at, so that the file is let go on both ways out.
    file->drop();
    if (!read)
        return RefuseMap(path, fault);

    MapReader reader(m_mapBytes.const_pointer(), m_mapBytes.size());
    const int recordCount = reader.S16();
    const int valueCount = reader.S16();

    std::int16_t v[VALUES_READ];
    int boxes = 0;
    int groundBoxes = 0;
    for (int record = 0; record < recordCount; ++record) {
        const std::string which = "record " + std::to_string(record) + " of " + std::to_string(recordCount);
        // The fixed part of a record is its values and the point count: with four values, 2 * 4 +
        // 2 = 10 bytes.
        if (!reader.Has(2ull * static_cast<std::uint64_t>(valueCount) + 2))
            return RefuseMap(path, which + " lies past the end of the file");
        readValues(reader, valueCount, v);
        const int incnt = reader.S16();
        if (isLine(valueCount, v)) {
            // A line may have no points at all; only a negative count is refused. A box needs at
            // least the three corners of a triangle.
            if (incnt < 0)
                return RefuseMap(path, which + ": a line of " + std::to_string(incnt) + " points");
        } else if (incnt < 3 || incnt > maxVertices) {
            return RefuseMap(path, which + ": a box of " + std::to_string(incnt) + " corners, not 3 to " +
                                       std::to_string(maxVertices));
        } else if (++boxes > SHAPE_PROPERTIES_POOL_SIZE) {
            // Every box record is counted, even one that later proves not to be a valid polygon.
            // BuildMap takes a pool entry only for the valid ones, so it needs no more entries
            // than were counted here.
            return RefuseMap(path, "more than the " + std::to_string(SHAPE_PROPERTIES_POOL_SIZE) +
                                       " boxes the ground holds");
        }
        if (!reader.Has(4ull * static_cast<std::uint64_t>(incnt)))
            return RefuseMap(path, which + ": its points lie past the end of the file");
        if (isLine(valueCount, v)) {
            // The points of a line need no test, since any unsigned 16-bit pair is a place on the
            // map.
            reader.Skip(4ull * static_cast<std::uint64_t>(incnt));
            continue;
        }
        b2Vec2 corners[b2_maxPolygonVertices];
        for (int i = 0; i < incnt; ++i) {
            const float x = reader.U16();
            const float y = reader.U16();
            corners[i].Set(x, y);
        }
        // A box that fails the polygon test does not spoil the map, because BuildMap skips it.
        // Only a map without a single good box is refused.
        if (isValidBox(incnt, corners))
            ++groundBoxes;
    }
    // What a file of zeros holds, or a map of lines alone: the hero would
    // fall through the level.
    if (groundBoxes == 0)
        return RefuseMap(path, "no ground: no box among its " + std::to_string(recordCount) + " records");
    return true;
}

// To be called only after CheckMap has accepted the same path: the counts and lengths are used
// here without being tested again. The ground body must exist and be empty, as box numbers start
// at 0.
void Physics::BuildMap(const char* path)
{
    vuz::io::IFileSystem* files = Root::GetSingleton()->m_device->getFileSystem();
    // The name without folder or extension, which SaveEditorData falls back on: a map
    // "ground1.bin" is saved as "ground1_saved.bin".
    m_mapName = files->getFileBasename(vuz::core::stringc(path), false);
    MapReader reader(m_mapBytes.const_pointer(), m_mapBytes.size());
    const int recordCount = reader.S16();
    const int valueCount = reader.S16();
    std::int16_t v[VALUES_READ];
    m_propertyCount = valueCount;
    m_properties.clear();
    IActorLevel* level = IActorLevel::Current();
    CLinePhysics* lines = level ? level->GetLinePhysics() : nullptr;
    for (int record = 0; record < recordCount; ++record) {
        // readValues keeps only the first four values, so the place is remembered to copy the full
        // row later.
        const std::uint32_t valuesAt = reader.At();
        readValues(reader, valueCount, v);
        const int count = reader.S16();
        if (isLine(valueCount, v)) {
            // Without a level or its lines there is nothing to fill, but the points are still read
            // below, so that the reader ends up at the next record.
            Line2DInfo* line = lines ? lines->CreateLine(v[2] != 0 ? v[2] : DEFAULT_LINE_TYPE) : nullptr;
            for (int i = 0; i < count; ++i) {
                const float x = reader.U16();
                const float y = reader.U16();
                if (line)
                    lines->AddPoint(x, y, i, line);
            }
            if (line)
                lines->AddLine(line);
            continue;
        }

        b2PolygonDef def;
        def.vertexCount = count;
        for (int i = 0; i < count; ++i) {
            const float x = reader.U16();
            const float y = reader.U16();
            def.vertices[i].Set(x, y);
        }
        // The corners have been read by now, so the reader already stands at the next record. No
        // row is stored for a skipped box, which keeps rows and box numbers matched.
        if (!isValidBox(count, def.vertices))
            continue;
        ShapeProperties* properties = AllocShapeProperties();
        properties->m_direction = v[0];
        properties->m_damage = v[3];
        def.friction = 0.2f;
        def.restitution = 0.0f;
        def.density = 0.0f;
        // A sensor reports contacts but pushes nothing back, so any reaction to the ground is left
        // to the owner's CheckCollision.
        def.isSensor = true;
        // The box type serves as the collision category. With a full mask and group 0, the ground
        // itself rules out no category; the other shape's mask can still do so.
        def.filter.categoryBits = static_cast<std::uint16_t>(v[2]);
        def.filter.maskBits = 0xFFFF;
        def.filter.groupIndex = 0;
        def.userData = properties;
        // If Box2D makes no shape, the entry goes back to the pool and the row is not stored.
        if (!m_groundBody->CreateShape(&def)) {
            FreeShapeProperties(properties);
            continue;
        }
        const std::uint32_t after = reader.At();
        // Goes back for the whole row now that the shape exists. With four values per record, box
        // 2 owns m_properties[8] to m_properties[11].
        reader.Seek(valuesAt);
        for (int i = 0; i < valueCount; ++i)
            m_properties.push_back(reader.S16());
        reader.Seek(after);
    }
}

// The order matters: bodies are moved to their actors first, so that the step finds overlaps at
// the current positions. The debug polygons are cleared before the step because the step draws the
// new ones.
void Physics::Update()
{
    if (!m_world)
        return;
    for (b2Body* body = m_world->GetBodyList(); body; body = body->GetNext()) {
        CActor* actor = static_cast<CActor*>(body->GetUserData());
        if (!actor)
            continue;
        const vuz::core::vector2df at = actor->GetPhysicsPos();
        body->SetXForm(b2Vec2(at.X, at.Y), actor->m_angle);
    }
    GetDebugDraw().Reset();
    g_vaildCallBack = true;
    // Box2D counts in seconds, the frame interval in milliseconds: 20 ms become 0.02. The two tens
    // are its velocity and position iterations.
    m_world->Step(static_cast<float>(FrameIntervalTime()) / 1000.0f, 10, 10);
}

void Physics::AddActor(CActor* actor)
{
    // The actor makes its own body in the world it is given. m_world is passed as it stands, and
    // it is null before Create and after Destroy.
    if (actor)
        actor->CreatePhysics(m_world);
}

void Physics::RemoveActor(CActor* actor)
{
    if (actor)
        actor->DestroyPhysics(m_world);
}

// Brings the object back to where Create can start afresh. It may be called without a world;
// deleting null does nothing, though the serial still goes up.
void Physics::Destroy()
{
    ForgetEditorSelection();
    m_groundBody = nullptr;
    ++s_worldSerial;
    delete m_world;
    m_world = nullptr;
    g_vaildCallBack = false;
    // Comes after the deletion of the world, whose ground shapes pointed at these entries.
    ResetPropertiesBuffer();
    // The box values go with the world: a map refused next must not answer with them.
    m_properties.clear();
    m_propertyCount = 0;
    IActorLevel* level = IActorLevel::Current();
    if (CLinePhysics* lines = level ? level->GetLinePhysics() : nullptr)
        lines->Release();
}

ShapeProperties* Physics::AllocShapeProperties()
{
    // The search starts at the entry given out last and wraps round at the end. If entry 5 was the
    // last and is still in use, 6 is tried next; if 5 was freed meanwhile, it is given out again.
    // Old contents are cleared before an entry is handed over.
    for (int tried = 0; tried < SHAPE_PROPERTIES_POOL_SIZE; ++tried) {
        const int index = (m_nextShapeProperties + tried) % SHAPE_PROPERTIES_POOL_SIZE;
        if (m_shapePropertiesUsed[index])
            continue;
        m_shapePropertiesUsed[index] = true;
        ShapeProperties& entry = m_shapePropertiesPool[index];
        entry.m_owner = nullptr;
        entry.m_direction = 0;
        entry.m_damage = 0;
        m_nextShapeProperties = index;
        return &entry;
    }
    GAME_ASSERT(false);
    return nullptr;
}

void Physics::FreeShapeProperties(ShapeProperties* properties)
{
    // A pointer from outside the pool, null included, is ignored.
    if (properties < m_shapePropertiesPool || properties >= m_shapePropertiesPool + SHAPE_PROPERTIES_POOL_SIZE)
        return;
    m_shapePropertiesUsed[properties - m_shapePropertiesPool] = false;
}

void Physics::ResetPropertiesBuffer()
{
    // Only the marks are cleared. The contents remain until AllocShapeProperties hands the entry
    // out again, so no shape may still use one.
    for (bool& used : m_shapePropertiesUsed)
        used = false;
    m_nextShapeProperties = 0;
}

// Tells whether the polygon is still valid with corner `index` moved to (x, y). The move is made
// on a copy, so the caller's corners do not change. An index out of range tests the polygon as it
// is, and two corners or fewer always pass.
bool Physics::TestIsContex(int count, const b2Vec2* vertices, int x, int y, int index)
{
    if (count <= 2)
        return true;
    if (!vertices)
        return false;
    std::vector<b2Vec2> polygon(vertices, vertices + count);
    if (index >= 0 && index < count)
        polygon[static_cast<size_t>(index)].Set(static_cast<float>(x), static_cast<float>(y));
    return b2compat::IsValidPolygon(polygon.data(), count);
}

// The list is not in rising order, so the index cannot be worked out from the bit: 4096 has index
// 9 and 1024 has index 10. A type not listed gives -1. The number 12 has to follow the list, and
// BOX_TYPE_COLOURS with it.
int Physics::PhyBoxTypeToIndex(int type) { return indexIn(BOX_TYPES, 12, type); }

int Physics::PhyBoxIndexToType(int index) { return index >= 0 && index < 12 ? BOX_TYPES[index] : -1; }

int Physics::PhyLineTypeToIndex(int type) { return indexIn(LINE_TYPES, 6, type); }

// The reverse of PhyLineTypeToIndex. No line type is negative, so callers can test for -1 to
// refuse a bad index.
int Physics::PhyLineIndexToType(int index) { return index >= 0 && index < 6 ? LINE_TYPES[index] : -1; }

int Physics::GetGroundBoxCount() const
{
    int count = 0;
    // Without a ground body the count is 0, which also makes GetGroundBox return null for every
    // index.
    for (b2Shape* shape = m_groundBody ? m_groundBody->GetShapeList() : nullptr; shape; shape = shape->GetNext())
        ++count;
    return count;
}

// The body lists its newest shape first.
b2Shape* Physics::GetGroundBox(int index) const
{
    const int count = GetGroundBoxCount();
    if (index < 0 || index >= count)
        return nullptr;
    b2Shape* shape = m_groundBody->GetShapeList();
    // Walks from the newest shape back to the wanted one. With three boxes, index 2 takes no step
    // and index 0 takes two, so indexes follow the order of creation and match the rows of
    // m_properties.
    for (int i = count - 1; i > index; --i)
        shape = shape->GetNext();
    return shape;
}

// With nothing selected the index is -1, no box is found and the caller's values stay as they
// were. The type is given as the editor's index, or -1 for a category not in the list.
bool Physics::GetGroundBoxProperty(short* values) const
{
    b2Shape* box = GetGroundBox(m_selectedBox);
    if (!values || !box)
        return false;
    const ShapeProperties* properties = static_cast<const ShapeProperties*>(box->GetUserData());
    values[PROPERTY_DIRECTIONS] = properties ? properties->m_direction : 0;
    values[PROPERTY_TYPE] = static_cast<short>(PhyBoxTypeToIndex(box->GetFilterData().categoryBits));
    values[PROPERTY_DAMAGE] = properties ? properties->m_damage : 0;
    return true;
}

void Physics::SetSelectedGroundBoxDirection(short on, short bit)
{
    b2Shape* box = GetGroundBox(m_selectedBox);
    ShapeProperties* properties = box ? static_cast<ShapeProperties*>(box->GetUserData()) : nullptr;
    // One of the eight direction bits, no more.
    const bool oneDirection = bit > 0 && bit <= 0x80 && (bit & (bit - 1)) == 0;
    if (!properties || !oneDirection)
        return;
    // Only the pool entry changes. The stored row needs no update, since SaveEditorData takes
    // value 0 from the entry.
    if (on)
        properties->m_direction = static_cast<std::int16_t>(properties->m_direction | bit);
    else
        properties->m_direction = static_cast<std::int16_t>(properties->m_direction & ~bit);
}

void Physics::SetSelectedGroundBoxProperty(short typeIndex)
{
    b2Shape* box = GetGroundBox(m_selectedBox);
    const int type = PhyBoxIndexToType(typeIndex);
    if (!box || type < 0)
        return;
    // The shape's category is what the actors test and what the map saves.
    b2FilterData filter = box->GetFilterData();
    filter.categoryBits = static_cast<std::uint16_t>(type);
    box->SetFilterData(filter);
    // The type is value 2 of the box's row: for box 2 with four values per record, 2 * 4 + 2 = 10.
    // Maps with fewer than three values per record have no place for it.
    const vuz::u32 stored = static_cast<vuz::u32>(m_selectedBox * m_propertyCount + 2);
    if (m_propertyCount >= 3 && stored < m_properties.size())
        m_properties[stored] = static_cast<std::int16_t>(type);
}

void Physics::SetSelectedGroundBoxDamage(short damage)
{
    b2Shape* box = GetGroundBox(m_selectedBox);
    ShapeProperties* properties = box ? static_cast<ShapeProperties*>(box->GetUserData()) : nullptr;
    // As with the direction, the entry is what SaveEditorData reads, so the stored row is left
    // alone.
    if (properties)
        properties->m_damage = damage;
}

// Fills in the type alone; a line has no direction or damage, and those places in the caller's
// array are not written.
bool Physics::GetLineProperty(short* values) const
{
    IActorLevel* level = IActorLevel::Current();
    CLinePhysics* lines = level ? level->GetLinePhysics() : nullptr;
    Line2DInfo* line = lines ? lines->GetLine(m_selectedLine) : nullptr;
    if (!values || !line)
        return false;
    values[PROPERTY_TYPE] = static_cast<short>(PhyLineTypeToIndex(line->type));
    return true;
}

void Physics::SetSelectedLineProperty(short typeIndex)
{
    IActorLevel* level = IActorLevel::Current();
    CLinePhysics* lines = level ? level->GetLinePhysics() : nullptr;
    Line2DInfo* line = lines ? lines->GetLine(m_selectedLine) : nullptr;
    const int type = PhyLineIndexToType(typeIndex);
    // An index outside the list gives -1 and leaves the line's type as it was.
    if (line && type >= 0)
        line->type = type;
}

void Physics::SetGrabPoint(float x, float y)
{
    m_grabX = x;
    m_grabY = y;
}

// Writes the ground in the layout CheckMap reads: the two counts, then the boxes, then the lines.
// It refuses while something is being dragged or when there is no ground. The result is that of
// RequestWrite.
bool Physics::SaveEditorData(const char* folder, const char* mapName)
{
    if (m_editMode != 0 || !m_groundBody)
        return false;
    IActorLevel* level = IActorLevel::Current();
    CLinePhysics* lines = level ? level->GetLinePhysics() : nullptr;
    const int boxCount = GetGroundBoxCount();
    const int lineCount = lines ? lines->GetLineInfoPoolSize() : 0;
    const int valueCount = m_propertyCount > 0 ? m_propertyCount : 0;

    std::vector<std::uint8_t> bytes;
    // Keeps the low 16 bits, lower byte first. A coordinate of 40000 thus survives, as loading
    // reads coordinates unsigned.
    auto put = [&bytes](int value) {
        std::uint8_t two[2];
        vuz::io::writeLE16(two, static_cast<std::uint16_t>(value));
        bytes.push_back(two[0]);
        bytes.push_back(two[1]);
    };
    put(boxCount + lineCount);
    put(m_propertyCount);
    for (int box = 0; box < boxCount; ++box) {
        const b2PolygonShape* shape = static_cast<const b2PolygonShape*>(GetGroundBox(box));
        const ShapeProperties* properties = static_cast<const ShapeProperties*>(shape->GetUserData());
        for (int i = 0; i < valueCount; ++i) {
            // Direction, type and damage are taken from the live shape, as the editor may have
            // changed them. The rest comes from the stored row, above all value 1: it is not zero
            // for a box, and writing zero would turn the box into a line on loading.
            const vuz::u32 stored = static_cast<vuz::u32>(box * valueCount + i);
            int value = stored < m_properties.size() ? m_properties[stored] : 0;
            if (i == 0)
                value = properties ? properties->m_direction : 0;
            else if (i == 2)
                value = shape->GetFilterData().categoryBits;
            else if (i == 3)
                value = properties ? properties->m_damage : 0;
            put(value);
        }
        put(shape->GetVertexCount());
        for (int i = 0; i < shape->GetVertexCount(); ++i) {
            // The ground body lies at the origin, so the vertex can be written as it is, without
            // turning it into world coordinates.
            const b2Vec2 vertex = shape->GetVertex(i);
            put(static_cast<int>(vertex.x));
            put(static_cast<int>(vertex.y));
        }
    }
    for (int index = 0; index < lineCount; ++index) {
        const Line2DInfo* line = lines->GetLine(index);
        // Everything but the type is written as zero, and the zero in value 1 is what marks the
        // record as a line.
        for (int i = 0; i < valueCount; ++i)
            put(i == 2 ? line->type : 0);
        put(static_cast<int>(line->points.size()));
        for (auto point = line->points.begin(); point != line->points.end(); ++point) {
            put(static_cast<int>(point->x));
            put(static_cast<int>(point->y));
        }
    }
    vuz::core::stringc name(folder ? folder : "");
    // The slash is added only where it is missing: "maps" and "maps/" both lead to
    // "maps/ground1_saved.bin". With no folder the name stands alone.
    if (name.size() > 0 && name[name.size() - 1] != '/')
        name += "/";
    name += mapName ? vuz::core::stringc(mapName) : m_mapName;
    name += "_saved.bin";
    return CFileStream::RequestWrite(name.c_str(), bytes.data(), bytes.size());
}

// ---- The debug editor's mouse editing ---------------------------------------

namespace {

// The map keeps coordinates as unsigned 16-bit numbers.
const float MAP_COORDINATE_MAX = 65535.0f;
// The button that drags, and the one that only picks.
const unsigned char DRAG_BUTTON = Mouse::TOUCH_BUTTON;
const unsigned char PICK_BUTTON = 2;

// Holds a value to what the map can store and drops the fraction: 12.7 gives 12, -3 gives 0 and
// 70000 gives 65535. Unheld, 65536 would be saved as 0.
float MapCoordinate(float value)
{
    return static_cast<float>(vuz::core::truncateSaturated<int>(std::min(std::max(value, 0.0f), MAP_COORDINATE_MAX)));
}

// The reach is measured along each axis, so the area is a square around the point, its edge
// included.
bool IsNear(const b2Vec2& a, float x, float y, float reach)
{
    return std::fabs(a.x - x) <= reach && std::fabs(a.y - y) <= reach;
}

// How far p lies from the segment a-b.
float SegmentDistance(const b2Vec2& p, float ax, float ay, float bx, float by)
{
    const float dx = bx - ax;
    const float dy = by - ay;
    const float length2 = dx * dx + dy * dy;
    // t is where p falls along the segment, held to its ends. From (0, 0) to (10, 0), the point
    // (13, 4) gives t = 1.3, held to 1, and a distance of 5 from the end. A segment of no length
    // gives t = 0, the distance to its one point.
    float t = length2 > 0.0f ? ((p.x - ax) * dx + (p.y - ay) * dy) / length2 : 0.0f;
    t = std::min(std::max(t, 0.0f), 1.0f);
    return std::hypot(p.x - (ax + t * dx), p.y - (ay + t * dy));
}

CLinePhysics* CurrentLines()
{
    IActorLevel* level = IActorLevel::Current();
    return level ? level->GetLinePhysics() : nullptr;
}

const b2PolygonShape* Polygon(const b2Shape* shape)
{
    // The type is checked before the cast, so callers get null both for no shape and for one that
    // has no corners.
    return shape && shape->GetType() == b2compat::e_polygonShape ? static_cast<const b2PolygonShape*>(shape) : nullptr;
}

} // namespace

// When it returns false the three results are not set. Either button counts as pressed, but only
// the drag button counts as held.
bool Physics::EditorPointer(b2Vec2& at, bool& down, bool& pressed)
{
    IActorLevel* level = IActorLevel::Current();
    const Mouse* mouse = Root::GetSingleton()->GetMouse();
    if (!level || !mouse)
        return false;
    const vuz::core::position2d<int> pointer = level->GetEditorPointer();
    at.Set(static_cast<float>(pointer.X), static_cast<float>(pointer.Y));
    down = mouse->IsButtonDown(DRAG_BUTTON);
    pressed = mouse->WasButtonPressed(DRAG_BUTTON) || mouse->WasButtonPressed(PICK_BUTTON);
    return true;
}

// One frame of mouse handling, shared by boxes and lines. A press grabs what lies under the
// pointer, holding the button drags it, and letting go ends the edit but keeps the selection.
// Holding after a press on nothing does not drag, since no edit mode was set.
void Physics::FollowEditorPointer(void (Physics::*grab)(const b2Vec2&), void (Physics::*drag)(const b2Vec2&))
{
    b2Vec2 at;
    bool down = false;
    bool pressed = false;
    if (!EditorPointer(at, down, pressed))
        return;
    if (pressed) {
        (this->*grab)(at);
        // The press came from the pick button, or the drag button is already up again: the thing
        // stays selected, but no drag begins.
        if (!down)
            m_editMode = EDIT_NONE;
    } else if (!down) {
        m_editMode = EDIT_NONE;
    } else if (m_editMode != EDIT_NONE) {
        (this->*drag)(at);
    }
}

void Physics::UpdateDebugBox()
{
    if (m_groundBody)
        FollowEditorPointer(&Physics::GrabBox, &Physics::DragBox);
}

void Physics::GrabBox(const b2Vec2& at)
{
    // Cleared before the search, so a press on empty ground deselects the box.
    m_editMode = EDIT_NONE;
    m_selectedBox = -1;
    m_selectedVertex = -1;
    // The last box is drawn on top: it is picked first, corners before bodies.
    const int count = GetGroundBoxCount();
    // All corners are tried before any body, so a corner of a box lying underneath wins over the
    // body of the one above it. The outer loop ends as soon as a box is chosen.
    for (int box = count - 1; box >= 0 && m_selectedBox < 0; --box) {
        const b2PolygonShape* polygon = Polygon(GetGroundBox(box));
        for (int i = 0; polygon && i < polygon->GetVertexCount(); ++i) {
            if (IsNear(polygon->GetVertex(i), at.x, at.y, EDIT_PICK_REACH)) {
                m_selectedBox = box;
                m_selectedVertex = i;
                m_editMode = EDIT_BOX_CORNER;
                break;
            }
        }
    }
    for (int box = count - 1; box >= 0 && m_selectedBox < 0; --box) {
        if (GetGroundBox(box)->TestPoint(at)) {
            m_selectedBox = box;
            m_editMode = EDIT_BOX;
        }
    }
    // DragBox measures the movement of a whole box from here.
    SetGrabPoint(at.x, at.y);
}

void Physics::DragBox(const b2Vec2& at)
{
    const b2PolygonShape* polygon = Polygon(GetGroundBox(m_selectedBox));
    // The box has gone since it was grabbed, so the drag ends.
    if (!polygon) {
        m_editMode = EDIT_NONE;
        return;
    }
    const int count = polygon->GetVertexCount();
    b2Vec2 corners[b2_maxPolygonVertices];
    for (int i = 0; i < count; ++i)
        corners[i] = polygon->GetVertex(i);
    if (m_editMode == EDIT_BOX_CORNER) {
        if (m_selectedVertex < 0 || m_selectedVertex >= count)
            return;
        const b2Vec2 to(MapCoordinate(at.x), MapCoordinate(at.y));
        const b2Vec2 from = corners[m_selectedVertex];
        // A place that would spoil the polygon is passed over and the box keeps its last good
        // form. The drag goes on, and the corner follows again once the pointer reaches a valid
        // place.
        if ((to.x == from.x && to.y == from.y) ||
            !TestIsContex(count, corners, static_cast<int>(to.x), static_cast<int>(to.y), m_selectedVertex))
            return;
        corners[m_selectedVertex] = to;
        if (!RemakeSelectedBox(corners, count))
            return;
        // The library may list the corners from another one: find the moved corner again.
        const b2PolygonShape* made = Polygon(GetGroundBox(m_selectedBox));
        for (int i = 0; made && i < made->GetVertexCount(); ++i)
            if (made->GetVertex(i).x == to.x && made->GetVertex(i).y == to.y)
                m_selectedVertex = i;
    } else if (m_editMode == EDIT_BOX) {
        float dx = static_cast<float>(vuz::core::truncateSaturated<int>(at.x - m_grabX));
        float dy = static_cast<float>(vuz::core::truncateSaturated<int>(at.y - m_grabY));
        // The whole box stays on the map.
        for (int i = 0; i < count; ++i) {
            // Each corner may shorten the move, and the shorter move holds for the others. With
            // corners at x = 5 and 25 and a move of -10, the first allows only -5, and both end at
            // 0 and 20. The box is thus stopped at the edge without being squeezed.
            dx = MapCoordinate(corners[i].x + dx) - corners[i].x;
            dy = MapCoordinate(corners[i].y + dy) - corners[i].y;
        }
        if (dx == 0.0f && dy == 0.0f)
            return;
        for (int i = 0; i < count; ++i)
            corners[i].Set(corners[i].x + dx, corners[i].y + dy);
        // The grab point advances by the distance the box really moved. If the pointer went 10 and
        // the box only 5, the other 5 stay open, and the box does not turn back until the pointer
        // has come back over them.
        if (RemakeSelectedBox(corners, count))
            SetGrabPoint(m_grabX + dx, m_grabY + dy);
    }
}

// Replaces the selected box by a new shape with the given corners and the old settings. The new
// one is made first, so a failure leaves the old box, its values and the selection as they were.
// On success the box has a new number, the last one.
bool Physics::RemakeSelectedBox(const b2Vec2* corners, int count)
{
    b2Shape* old = GetGroundBox(m_selectedBox);
    if (!old)
        return false;
    b2PolygonDef def;
    def.vertexCount = count;
    for (int i = 0; i < count; ++i)
        def.vertices[i] = corners[i];
    def.friction = old->GetFriction();
    def.restitution = old->GetRestitution();
    def.density = old->GetDensity();
    def.isSensor = old->IsSensor();
    def.filter = old->GetFilterData();
    def.userData = old->GetUserData();
    if (!m_groundBody->CreateShape(&def))
        return false;
    // The shape goes; its properties entry lives on in the new one.
    m_groundBody->DestroyShape(old);
    // Its stored values follow it to the end of the list.
    const vuz::u32 valueCount = static_cast<vuz::u32>(m_propertyCount > 0 ? m_propertyCount : 0);
    const vuz::u32 first = static_cast<vuz::u32>(m_selectedBox) * valueCount;
    // With three boxes of four values and box 0 selected, values 0 to 3 are taken out and added
    // again as 8 to 11. The former boxes 1 and 2 become 0 and 1, just as in the shape list.
    if (valueCount > 0 && first + valueCount <= m_properties.size()) {
        std::vector<std::int16_t> moved(m_properties.const_pointer() + first,
                                        m_properties.const_pointer() + first + valueCount);
        m_properties.erase(first, valueCount);
        for (std::int16_t value : moved)
            m_properties.push_back(value);
    }
    // The new shape was created last, so it has the highest index.
    m_selectedBox = GetGroundBoxCount() - 1;
    return true;
}

void Physics::UpdateDebugLine()
{
    // GrabLine and DragLinePoint use the lines without testing for null; this check is what allows
    // them to.
    if (CurrentLines())
        FollowEditorPointer(&Physics::GrabLine, &Physics::DragLinePoint);
}

void Physics::GrabLine(const b2Vec2& at)
{
    CLinePhysics* lines = CurrentLines();
    m_editMode = EDIT_NONE;
    m_selectedLine = -1;
    m_selectedPoint = -1;
    const int count = lines->GetLineInfoPoolSize();
    // Later lines are tried first, and points of all lines before any segment.
    for (int index = count - 1; index >= 0 && m_selectedLine < 0; --index) {
        const Line2DInfo* line = lines->GetLine(index);
        int position = 0;
        for (auto point = line->points.begin(); point != line->points.end(); ++point, ++position) {
            if (IsNear(at, point->x, point->y, EDIT_PICK_REACH)) {
                m_selectedLine = index;
                m_selectedPoint = position;
                m_editMode = EDIT_LINE_POINT;
                break;
            }
        }
    }
    // Else the line under the pointer, to be picked but not bent.
    for (int index = count - 1; index >= 0 && m_selectedLine < 0; --index) {
        const Line2DInfo* line = lines->GetLine(index);
        const Point2DInfo* previous = nullptr;
        for (auto point = line->points.begin(); point != line->points.end(); ++point) {
            // The first point has no predecessor and so no segment. A line of a single point can
            // be picked only by that point.
            if (previous && SegmentDistance(at, previous->x, previous->y, point->x, point->y) <= EDIT_PICK_REACH) {
                m_selectedLine = index;
                break;
            }
            previous = &*point;
        }
    }
    SetGrabPoint(at.x, at.y);
}

void Physics::DragLinePoint(const b2Vec2& at)
{
    // Unlike a box, a line is changed in place: there is no shape to remake, and its points may
    // lie in any arrangement.
    Line2DInfo* line = CurrentLines()->GetLine(m_selectedLine);
    if (!line || m_selectedPoint < 0) {
        m_editMode = EDIT_NONE;
        return;
    }
    int position = 0;
    for (auto point = line->points.begin(); point != line->points.end(); ++point, ++position) {
        if (position == m_selectedPoint) {
            // The point goes straight to the pointer, held to the map, so that it can be saved
            // without wrapping round.
            point->x = MapCoordinate(at.x);
            point->y = MapCoordinate(at.y);
            return;
        }
    }
}

// ---- The debug editor's view ------------------------------------------------

namespace {

// The box types in the editor's list order, each in a colour of its own.
const vuz::video::SColor BOX_TYPE_COLOURS[] = {
    vuz::video::SColor(255, 0, 200, 0),   vuz::video::SColor(255, 40, 40, 40),  vuz::video::SColor(255, 0, 200, 255),
    vuz::video::SColor(255, 150, 90, 30), vuz::video::SColor(255, 0, 90, 255),  vuz::video::SColor(255, 255, 0, 0),
    vuz::video::SColor(255, 160, 160, 160), vuz::video::SColor(255, 255, 0, 255), vuz::video::SColor(255, 0, 0, 160),
    vuz::video::SColor(255, 255, 130, 0), vuz::video::SColor(255, 120, 0, 200), vuz::video::SColor(255, 200, 200, 0),
};
// For a box whose category is not in BOX_TYPES and so has no index into the colours.
const vuz::video::SColor UNLISTED_BOX_COLOUR(255, 90, 90, 90);
const vuz::video::SColor LINE_COLOUR(255, 255, 255, 0);
const vuz::video::SColor SELECTED_COLOUR(255, 255, 255, 255);
// Half the side of the square that marks a grabbed corner or point, in screen pixels.
const int GRAB_MARK = 2;

vuz::core::position2d<int> OnScreen(const IActorLevel& level, float x, float y)
{
    const vuz::core::vector2df p = level.GetScreenPoint(vuz::core::vector2df(x, y));
    // Saturated, because a point far off the view may lie beyond what an int holds.
    return vuz::core::position2d<int>(vuz::core::truncateSaturated<int>(p.X), vuz::core::truncateSaturated<int>(p.Y));
}

void MarkGrabbed(vuz::video::IVideoDriver* driver, const vuz::core::position2d<int>& at)
{
    // The extra 1 makes the square even around the point: at x = 100 it spans 98 to 103, five
    // pixels with 100 in the middle.
    driver->draw2DRectangle(SELECTED_COLOUR, vuz::core::rect<int>(at.X - GRAB_MARK, at.Y - GRAB_MARK, at.X + GRAB_MARK + 1,
                                                                 at.Y + GRAB_MARK + 1));
}

} // namespace

void Physics::Draw()
{
    const IActorLevel* level = IActorLevel::Current();
    if (!level)
        return;
    const ScreenLines screen(Root::GetSingleton()->m_driver);
    vuz::video::IVideoDriver* driver = screen.Driver();
    if (!driver)
        return;
    for (int box = 0; box < GetGroundBoxCount(); ++box) {
        const b2PolygonShape* polygon = Polygon(GetGroundBox(box));
        if (!polygon)
            continue;
        const int type = PhyBoxTypeToIndex(polygon->GetFilterData().categoryBits);
        const bool selected = box == m_selectedBox;
        // Selection comes before the type, so a selected box does not show its type colour. An
        // index of -1 must not reach the array.
        const vuz::video::SColor colour = selected ? SELECTED_COLOUR
                                          : type >= 0 ? BOX_TYPE_COLOURS[type]
                                                      : UNLISTED_BOX_COLOUR;
        const int count = polygon->GetVertexCount();
        for (int i = 0; i < count; ++i) {
            const b2Vec2 a = polygon->GetVertex(i);
            // The remainder closes the outline: with four corners the last edge runs from 3 back
            // to 0.
            const b2Vec2 b = polygon->GetVertex((i + 1) % count);
            driver->draw2DLine(OnScreen(*level, a.x, a.y), OnScreen(*level, b.x, b.y), colour);
        }
        // The vertex is -1 when the box was picked by its body, and then no corner is marked.
        if (selected && m_selectedVertex >= 0 && m_selectedVertex < count)
            MarkGrabbed(driver, OnScreen(*level, polygon->GetVertex(m_selectedVertex).x,
                                         polygon->GetVertex(m_selectedVertex).y));
    }
}

void Physics::DrawLine()
{
    const IActorLevel* level = IActorLevel::Current();
    CLinePhysics* lines = CurrentLines();
    if (!level || !lines)
        return;
    const ScreenLines screen(Root::GetSingleton()->m_driver);
    vuz::video::IVideoDriver* driver = screen.Driver();
    if (!driver)
        return;
    for (int index = 0; index < lines->GetLineInfoPoolSize(); ++index) {
        const Line2DInfo* line = lines->GetLine(index);
        const bool selected = index == m_selectedLine;
        const Point2DInfo* previous = nullptr;
        int position = 0;
        for (auto point = line->points.begin(); point != line->points.end(); ++point, ++position) {
            const vuz::core::position2d<int> at = OnScreen(*level, point->x, point->y);
            // A line is left open: nothing joins its last point to the first.
            if (previous)
                driver->draw2DLine(OnScreen(*level, previous->x, previous->y), at,
                                   selected ? SELECTED_COLOUR : LINE_COLOUR);
            if (selected && position == m_selectedPoint)
                MarkGrabbed(driver, at);
            previous = &*point;
        }
    }
}
