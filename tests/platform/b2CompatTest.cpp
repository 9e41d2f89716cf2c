/*
 * Exercises the Box2D-style interface of b2Compat.h against a real world: bodies and their shapes,
 * contact reports, debug drawing, and point and segment queries. The fixture gives each test a
 * fresh world, and a derived fixture adds a listener that copies contact points while the world
 * steps, so the tests can compare them afterwards. Coordinates are those of a screen, with y
 * growing downwards, which decides the accepted winding of polygons and the sign of the normals.
 * Expected numbers follow from the geometry set up in each test.
 */
#include "b2Compat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Box2DCompat : public testing::Test
{
protected:
    b2AABB bounds()
    {
        b2AABB box;
        box.lowerBound.Set(-1000000.0f, -1000000.0f);
        box.upperBound.Set(1000000.0f, 1000000.0f);
        return box;
    }

    // Gravity is zero, so a body moves only by the velocity or the transform a test gives it, and
    // positions can be compared with plain numbers.
    b2World world{bounds(), b2Vec2(0.0f, 0.0f), false};
};

TEST_F(Box2DCompat, ABodyWithoutMassIsFixedUntilItsShapesGiveItSome)
{
    b2BodyDef def;
    def.position.Set(10.0f, -20.0f);
    def.angle = 0.5f;
    int owner = 0;
    def.userData = &owner;
    b2Body* body = world.CreateBody(&def);
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->IsStatic());
    EXPECT_EQ(body->GetUserData(), &owner);
    EXPECT_EQ(body->GetPosition().x, 10.0f);
    EXPECT_EQ(body->GetPosition().y, -20.0f);
    EXPECT_FLOAT_EQ(body->GetAngle(), 0.5f);
    EXPECT_EQ(body->GetWorld(), &world);

    // The density is left at its default, which gives no mass, so computing the mass from this
    // shape alone must leave the body fixed.
    b2CircleDef light;
    light.radius = 4.0f;
    body->CreateShape(&light);
    body->SetMassFromShapes();
    EXPECT_TRUE(body->IsStatic()) << "no density, no mass";

    b2CircleDef heavy;
    heavy.radius = 4.0f;
    heavy.density = 2.0f;
    body->CreateShape(&heavy);
    // The mass is not updated by adding a shape; it has to be computed again once the heavy circle
    // is on the body.
    body->SetMassFromShapes();
    EXPECT_FALSE(body->IsStatic());
    EXPECT_GT(body->GetMass(), 0.0f);

    // The setters are read back without a step between, so they must take effect at once.
    body->SetLinearVelocity(b2Vec2(3.0f, -4.0f));
    EXPECT_EQ(body->GetLinearVelocity().x, 3.0f);
    EXPECT_EQ(body->GetLinearVelocity().y, -4.0f);
    EXPECT_TRUE(body->SetXForm(b2Vec2(-7.0f, 8.0f), 0.25f));
    EXPECT_EQ(body->GetPosition().x, -7.0f);
    EXPECT_EQ(body->GetPosition().y, 8.0f);
    EXPECT_FLOAT_EQ(body->GetAngle(), 0.25f);
}

TEST_F(Box2DCompat, ACircleShapeKeepsItsDefinition)
{
    b2BodyDef def;
    def.isBullet = true;
    def.fixedRotation = true;
    def.allowSleep = false;
    b2Body* body = world.CreateBody(&def);
    EXPECT_TRUE(body->IsFixedRotation());
    EXPECT_FALSE(body->IsAllowSleeping());

    b2CircleDef circle;
    circle.radius = 20.0f;
    circle.localPosition.Set(1.0f, -12.0f);
    circle.friction = 0.7f;
    circle.restitution = 0.1f;
    circle.density = 1.0f;
    circle.isSensor = true;
    circle.filter.categoryBits = 0x10;
    circle.filter.maskBits = 0x0F;
    circle.filter.groupIndex = -2;
    int data = 0;
    circle.userData = &data;
    b2Shape* shape = body->CreateShape(&circle);
    ASSERT_NE(shape, nullptr);
    body->SetMassFromShapes();
    // The flag was asked for in the definition, when the body had no mass yet. It has to survive
    // until the shape's density makes the body movable.
    EXPECT_TRUE(body->IsBullet()) << "only a moving body can be a bullet";

    EXPECT_EQ(shape->GetType(), b2compat::e_circleShape);
    EXPECT_EQ(shape->GetBody(), body);
    EXPECT_EQ(shape->GetUserData(), &data);
    EXPECT_TRUE(shape->IsSensor());
    EXPECT_FLOAT_EQ(shape->GetFriction(), 0.7f);
    EXPECT_FLOAT_EQ(shape->GetRestitution(), 0.1f);
    EXPECT_FLOAT_EQ(shape->GetDensity(), 1.0f);
    EXPECT_EQ(shape->GetFilterData().categoryBits, 0x10);
    EXPECT_EQ(shape->GetFilterData().maskBits, 0x0F);
    EXPECT_EQ(shape->GetFilterData().groupIndex, -2);
    // The cast is valid because the shape was made from a circle definition, as the type checked
    // above confirms.
    const b2CircleShape* made = static_cast<b2CircleShape*>(shape);
    EXPECT_EQ(made->GetRadius(), 20.0f);
    EXPECT_EQ(made->GetLocalPosition().x, 1.0f);
    EXPECT_EQ(made->GetLocalPosition().y, -12.0f);
    EXPECT_EQ(body->GetShapeList(), shape);

    // Destroying the only shape must also unlink it from the body's list. A null definition is
    // answered with a null shape.
    body->DestroyShape(shape);
    EXPECT_EQ(body->GetShapeList(), nullptr);
    EXPECT_EQ(body->CreateShape(nullptr), nullptr);
}

TEST_F(Box2DCompat, BodiesAreListedUntilDestroyedAndTheWorldTakesTheRest)
{
    b2BodyDef def;
    b2Body* a = world.CreateBody(&def);
    b2Body* b = world.CreateBody(&def);
    b2Body* c = world.CreateBody(&def);
    EXPECT_EQ(world.GetBodyCount(), 3);
    world.DestroyBody(b);
    EXPECT_EQ(world.GetBodyCount(), 2);
    // The order of the list is not relied on: each entry must be one of the two survivors, and the
    // count shows that neither is left out, which the loop alone would not notice.
    int listed = 0;
    for (b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
        EXPECT_TRUE(body == a || body == c);
        ++listed;
    }
    EXPECT_EQ(listed, 2);

    // A body of another world is not this world's to destroy.
    b2World other(bounds(), b2Vec2(0.0f, 0.0f), false);
    world.DestroyBody(other.CreateBody(&def));
    EXPECT_EQ(other.GetBodyCount(), 1);
    world.DestroyBody(nullptr);
    EXPECT_EQ(world.GetWorldAABB().upperBound.x, 1000000.0f);

    // One body keeps a shape and the other has none, so the world's own cleanup meets both kinds.
    b2CircleDef circle;
    a->CreateShape(&circle);
    // The worlds delete what is left in them.
}


TEST_F(Box2DCompat, APolygonShapeIsMadeOnlyFromAValidPolygon)
{
    b2BodyDef def;
    b2Body* body = world.CreateBody(&def);
    struct Case
    {
        const char* name;
        std::vector<b2Vec2> vertices;
        bool made;
    };
    // The first two rows are the same square walked in opposite directions; with y downwards only
    // the first is accepted. The others fail for their form or their number of vertices, not for
    // their direction.
    const Case cases[] = {
        {"clockwise on the screen", {b2Vec2(0, 0), b2Vec2(10, 0), b2Vec2(10, 10), b2Vec2(0, 10)}, true},
        {"reversed", {b2Vec2(0, 0), b2Vec2(0, 10), b2Vec2(10, 10), b2Vec2(10, 0)}, false},
        // The library would quietly make the hull of these.
        {"concave", {b2Vec2(0, 0), b2Vec2(10, 0), b2Vec2(3, 3), b2Vec2(0, 10)}, false},
        {"two vertices", {b2Vec2(0, 0), b2Vec2(10, 0)}, false},
        {"nine vertices",
         {b2Vec2(20, 0), b2Vec2(40, 0), b2Vec2(55, 10), b2Vec2(60, 30), b2Vec2(55, 50), b2Vec2(40, 60),
          b2Vec2(20, 60), b2Vec2(0, 40), b2Vec2(0, 20)},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        b2PolygonDef polygon;
        polygon.vertexCount = static_cast<int>(c.vertices.size());
        // The copy stops at eight vertices to stay within the definition's array, while
        // vertexCount still says nine. That case must therefore be refused by its count.
        for (size_t i = 0; i < c.vertices.size() && i < 8; ++i)
            polygon.vertices[i] = c.vertices[i];
        polygon.isSensor = true;
        polygon.filter.categoryBits = 16;
        b2Shape* shape = body->CreateShape(&polygon);
        EXPECT_EQ(shape != nullptr, c.made);
        if (!shape)
            continue;
        EXPECT_EQ(shape->GetType(), b2compat::e_polygonShape);
        EXPECT_EQ(shape->GetFilterData().categoryBits, 16);
        const b2PolygonShape* made = static_cast<b2PolygonShape*>(shape);
        // This has to stop the test on failure, since the loop below reads four vertices.
        ASSERT_EQ(made->GetVertexCount(), 4);
        // Sums do not depend on which vertex the shape starts with. For the square, x gives 0 + 10
        // + 10 + 0 = 20, and y gives 0 + 0 + 10 + 10 = 20.
        float xs = 0, ys = 0;
        for (int i = 0; i < 4; ++i) {
            xs += made->GetVertex(i).x;
            ys += made->GetVertex(i).y;
        }
        EXPECT_EQ(xs, 20.0f);
        EXPECT_EQ(ys, 20.0f);
        body->DestroyShape(shape);
    }
}

// What a listener was told, in order.
class RecordingListener : public b2ContactListener
{
public:
    struct Report
    {
        std::string kind;
        // A copy, so that it can be read after the callback has returned. The shapes it points to
        // still belong to the world and are valid only while their bodies exist.
        b2ContactPoint point;
    };

    void Add(const b2ContactPoint* point) override { record("add", point); }
    void Persist(const b2ContactPoint* point) override { record("persist", point); }
    void Remove(const b2ContactPoint* point) override { record("remove", point); }

    std::vector<std::string> kinds() const
    {
        std::vector<std::string> out;
        for (const Report& report : Reports)
            out.push_back(report.kind);
        return out;
    }

    std::vector<Report> Reports;
    // When this and ToDestroy are both set, the next report destroys that body from within the
    // callback, in the middle of the world's step.
    b2World* DestroyIn = nullptr;
    b2Body* ToDestroy = nullptr;

private:
    void record(const char* kind, const b2ContactPoint* point)
    {
        Reports.push_back({kind, *point});
        // The report is stored before the body goes. Clearing ToDestroy makes this happen once, so
        // a later report cannot pass a pointer to a destroyed body.
        if (DestroyIn && ToDestroy) {
            DestroyIn->DestroyBody(ToDestroy);
            ToDestroy = nullptr;
        }
    }
};

class Box2DContacts : public Box2DCompat
{
protected:
    Box2DContacts() { world.SetContactListener(&listener); }

    b2Body* sensorCircle(float x, float y, float radius, float density = 1.0f)
    {
        // The density gives the body mass, so the circle can move, and as a sensor it reports
        // overlaps without being pushed apart.
        b2BodyDef def;
        def.position.Set(x, y);
        b2Body* body = world.CreateBody(&def);
        b2CircleDef circle;
        circle.radius = radius;
        circle.density = density;
        circle.isSensor = true;
        body->CreateShape(&circle);
        body->SetMassFromShapes();
        return body;
    }

    b2Body* box(float left, float top, float right, float bottom, bool sensor)
    {
        // The body stays at the origin, so the corners are world coordinates. Without density it
        // has no mass and stays fixed. The corners run clockwise on the screen, the order a
        // polygon needs to be accepted.
        b2BodyDef def;
        b2Body* body = world.CreateBody(&def);
        b2PolygonDef polygon;
        polygon.vertexCount = 4;
        polygon.vertices[0].Set(left, top);
        polygon.vertices[1].Set(right, top);
        polygon.vertices[2].Set(right, bottom);
        polygon.vertices[3].Set(left, bottom);
        polygon.isSensor = sensor;
        body->CreateShape(&polygon);
        return body;
    }

    void step() { world.Step(1.0f / 30.0f, 10, 10); }

    RecordingListener listener;
};

TEST_F(Box2DContacts, SensorsReportTheirPointsWithNormalAndSeparation)
{
    // The centres are 15 apart and the radii add up to 20, so the circles overlap by 5 and the
    // separation is -5. The first step adds the contact and the second finds it still there.
    b2Body* a = sensorCircle(0.0f, 0.0f, 10.0f);
    b2Body* b = sensorCircle(15.0f, 0.0f, 10.0f);
    step();
    step();
    ASSERT_EQ(listener.kinds(), (std::vector<std::string>{"add", "persist"}));
    for (const RecordingListener::Report& report : listener.Reports) {
        const b2ContactPoint& point = report.point;
        EXPECT_NEAR(point.separation, -5.0f, 1e-4f);
        // From shape1 towards shape2.
        const float direction = point.shape1->GetBody() == a ? 1.0f : -1.0f;
        // Either circle may come first, so the sign expected of the normal depends on which body
        // owns shape1.
        EXPECT_TRUE(point.shape1->GetBody() == a || point.shape1->GetBody() == b);
        EXPECT_NE(point.shape1->GetBody(), point.shape2->GetBody());
        EXPECT_NEAR(point.normal.x, direction, 1e-5f);
        EXPECT_NEAR(point.normal.y, 0.0f, 1e-5f);
    }

    // At 100 the circles are 80 apart. The first step reports the end of the contact and the
    // second must add nothing.
    listener.Reports.clear();
    b->SetXForm(b2Vec2(100.0f, 0.0f), 0.0f);
    step();
    step();
    EXPECT_EQ(listener.kinds(), (std::vector<std::string>{"remove"}));
}

TEST_F(Box2DContacts, ABoxIsTheFirstShapeOfItsContactWithACircle)
{
    b2Body* ground = box(0.0f, 600.0f, 1000.0f, 700.0f, true);
    // The circle's lowest point is at 595 + 20 = 615 and the box begins at 600, hence a separation
    // of -15.
    sensorCircle(100.0f, 595.0f, 20.0f);
    step();
    ASSERT_EQ(listener.Reports.size(), 1u);
    const b2ContactPoint& point = listener.Reports[0].point;
    EXPECT_EQ(point.shape1->GetBody(), ground);
    EXPECT_NEAR(point.normal.y, -1.0f, 1e-5f) << "up, from the box below to the circle";
    EXPECT_NEAR(point.separation, -15.0f, 0.05f) << "the circle reaches 15 into the box";
}

// The game places a body where it is to touch and gives it its velocity;
// the step then moves it, but its contacts are those of where it was placed,
// every step.
TEST_F(Box2DContacts, ContactsAreThoseOfWhereTheBodiesWerePlaced)
{
    box(0.0f, 600.0f, 1000.0f, 700.0f, true);
    b2Body* resting = sensorCircle(100.0f, 595.0f, 20.0f);
    // Each round places the circle 10 further right, so the reported x tells this round's contact
    // from one left over from the round before.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        listener.Reports.clear();
        // Placed 15 into the floor, moving up fast enough to leave it within
        // the step.
        resting->SetXForm(b2Vec2(100.0f + 10.0f * static_cast<float>(i), 595.0f), 0.0f);
        // At 1200 a second, a step of 1/30 s covers 40. The circle would end at 555 with its
        // lowest point at 575, clear of the floor at 600, so contacts taken after the move would
        // be missing.
        resting->SetLinearVelocity(b2Vec2(0.0f, -1200.0f));
        step();
        ASSERT_EQ(listener.Reports.size(), 1u) << "a point every step";
        EXPECT_NEAR(listener.Reports[0].point.separation, -15.0f, 0.05f);
        EXPECT_NEAR(listener.Reports[0].point.position.x, 100.0f + 10.0f * static_cast<float>(i), 0.05f);
    }
}

TEST_F(Box2DContacts, SolidShapesAreReportedToo)
{
    box(0.0f, 600.0f, 1000.0f, 700.0f, false);
    b2BodyDef def;
    def.position.Set(100.0f, 595.0f);
    b2Body* ball = world.CreateBody(&def);
    b2CircleDef circle;
    circle.radius = 20.0f;
    circle.density = 1.0f;
    ball->CreateShape(&circle);
    ball->SetMassFromShapes();
    step();
    // Stops here if there are no reports, because the first one is read next.
    ASSERT_FALSE(listener.Reports.empty());
    EXPECT_EQ(listener.Reports[0].kind, "add");
    EXPECT_LT(listener.Reports[0].point.separation, 0.0f);
}

TEST_F(Box2DContacts, ABodyDestroyedByTheListenerGoesAfterTheReports)
{
    // The circle a overlaps both others, while b and the third are 30 apart with radii adding up
    // to 20. Destroying a therefore ends both contacts.
    b2Body* a = sensorCircle(0.0f, 0.0f, 10.0f);
    b2Body* b = sensorCircle(15.0f, 0.0f, 10.0f);
    sensorCircle(-15.0f, 0.0f, 10.0f);
    listener.DestroyIn = &world;
    listener.ToDestroy = a;
    step();
    // The first report destroyed a: its other contact is not reported.
    EXPECT_EQ(listener.Reports.size(), 1u);
    EXPECT_EQ(world.GetBodyCount(), 2);
    // The next step must stay silent, without even a "remove" for the contacts that went with the
    // destroyed body.
    listener.Reports.clear();
    step();
    EXPECT_TRUE(listener.Reports.empty()) << "b and the third circle do not touch";
    // Now b is 5 from the third circle and overlaps it. The single "add" shows that contacts still
    // work after a body was destroyed during a step.
    b->SetXForm(b2Vec2(-10.0f, 0.0f), 0.0f);
    step();
    EXPECT_EQ(listener.kinds(), (std::vector<std::string>{"add"}));
}

class RecordingDraw : public b2DebugDraw
{
public:
    void DrawPolygon(const b2Vec2*, int, const b2Color&) override {}
    void DrawSolidPolygon(const b2Vec2* vertices, int count, const b2Color&) override
    {
        // Copies the vertices, so they can be examined after the step that drew them.
        Polygons.emplace_back(vertices, vertices + count);
    }
    void DrawCircle(const b2Vec2&, float, const b2Color&) override {}
    void DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2&, const b2Color&) override
    {
        // Packs two values into one vector: x is the centre's x, but y holds the radius, not the
        // centre's y.
        Circles.push_back(b2Vec2(center.x, radius));
    }
    void DrawSegment(const b2Vec2&, const b2Vec2&, const b2Color&) override {}

    std::vector<std::vector<b2Vec2>> Polygons;
    std::vector<b2Vec2> Circles;
};

TEST_F(Box2DCompat, TheStepDrawsTheShapesInWorldCoordinatesWhenAsked)
{
    RecordingDraw draw;
    world.SetDebugDraw(&draw);
    b2BodyDef def;
    def.position.Set(100.0f, 50.0f);
    b2Body* body = world.CreateBody(&def);
    b2PolygonDef polygon;
    polygon.vertexCount = 3;
    polygon.vertices[0].Set(0, 0);
    polygon.vertices[1].Set(10, 10);
    polygon.vertices[2].Set(0, 10);
    body->CreateShape(&polygon);
    b2CircleDef circle;
    circle.radius = 4.0f;
    circle.localPosition.Set(1.0f, 0.0f);
    body->CreateShape(&circle);

    // Drawing happens inside the step, so a registered drawer with no flags set must receive
    // nothing.
    world.Step(0.01f, 10, 10);
    EXPECT_TRUE(draw.Polygons.empty()) << "the shape flag is off";
    draw.SetFlags(b2DebugDraw::e_shapeBit);
    world.Step(0.01f, 10, 10);
    ASSERT_EQ(draw.Polygons.size(), 1u);
    float xs = 0;
    for (const b2Vec2& v : draw.Polygons[0])
        xs += v.x;
    // The local x values 0, 10 and 0 are each shifted by the body's 100: 100 + 110 + 100 = 310.
    EXPECT_EQ(xs, 310.0f);
    ASSERT_EQ(draw.Circles.size(), 1u);
    // The body's x of 100 plus the circle's local offset of 1.
    EXPECT_EQ(draw.Circles[0].x, 101.0f);
    EXPECT_EQ(draw.Circles[0].y, 4.0f);
}

} // namespace

namespace {

// A 100 x 20 box with its body at (50, 10): world 0..100 x 0..20.
b2Shape* placedBox(b2World& world)
{
    b2BodyDef def;
    def.position.Set(50.0f, 10.0f);
    b2Body* body = world.CreateBody(&def);
    b2PolygonDef box;
    box.vertexCount = 4;
    // Corners are relative to the body, so x runs from 50 - 50 = 0 to 50 + 50 = 100 in the world.
    box.vertices[0].Set(-50.0f, -10.0f);
    box.vertices[1].Set(50.0f, -10.0f);
    box.vertices[2].Set(50.0f, 10.0f);
    box.vertices[3].Set(-50.0f, 10.0f);
    return body->CreateShape(&box);
}

TEST_F(Box2DCompat, PointsAndSegmentsAreTestedWhereTheBodyIs)
{
    b2Shape* box = placedBox(world);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->TestPoint(b2Vec2(1.0f, 1.0f)));
    EXPECT_TRUE(box->TestPoint(b2Vec2(99.0f, 19.0f)));
    EXPECT_FALSE(box->TestPoint(b2Vec2(-1.0f, 10.0f)));
    EXPECT_FALSE(box->TestPoint(b2Vec2(50.0f, 21.0f)));

    // Starting values that no hit would give, so the checks below show that both outputs were
    // written.
    float lambda = -1.0f;
    b2Vec2 normal(9.0f, 9.0f);
    ASSERT_TRUE(box->TestSegment(&lambda, &normal, b2Vec2(50.0f, -40.0f), b2Vec2(50.0f, 60.0f), 1.0f));
    // The segment runs 100 down from y -40 and meets the top edge at y 0 after 40, a fraction of
    // 0.4. The normal points up, out of the box.
    EXPECT_NEAR(lambda, 0.4f, 1e-4f);
    EXPECT_NEAR(normal.x, 0.0f, 1e-6f);
    EXPECT_NEAR(normal.y, -1.0f, 1e-6f);

    // Short of the box, and from inside it: no hit, and no normal.
    EXPECT_FALSE(box->TestSegment(&lambda, &normal, b2Vec2(50.0f, -40.0f), b2Vec2(50.0f, 60.0f), 0.3f));
    // A limit of 0.3 ends the segment at y -10, short of the edge at 0. The miss must overwrite
    // the normal left by the earlier hit with zero.
    EXPECT_EQ(normal.x * normal.x + normal.y * normal.y, 0.0f);
    // Made non-zero again, so that the zero checked next must come from the second miss.
    normal.Set(9.0f, 9.0f);
    EXPECT_FALSE(box->TestSegment(&lambda, &normal, b2Vec2(50.0f, 10.0f), b2Vec2(50.0f, 60.0f), 1.0f));
    EXPECT_EQ(normal.x * normal.x + normal.y * normal.y, 0.0f);
}

} // namespace
