#pragma once

// The race's track model: a thing lies at an angle around a half-tube
// (0 right, pi/2 bottom, pi left) and at a distance along it that falls as
// it flies. Each hero's view sees it from a camera 500 units behind that
// hero and projects it onto the 1280 x 720 design space around the view's
// centre.

// Where a track point lands in a view: the position relative to the view's
// centre and the scale (1 on the hero's plane).
struct SpacePoint
{
    float x = 0.0f;
    float y = 0.0f;
    float scale = 0.0f;
};

class SpaceTrack
{
public:
    // View depth of the hero plane, and the focal length.
    static constexpr float EYE_DISTANCE = 500.0f;
    // Nearer than this a thing is hidden.
    static constexpr float NEAR_LIMIT = 125.0f;
    static constexpr float TUBE_RADIUS = 320.0f;
    // The hero's own sprite circles the view's centre at this radius.
    static constexpr float HERO_RADIUS = 720.0f / 2.0f - 110.0f;
    // Another hero is drawn in a view only this far ahead at most.
    static constexpr float OTHER_HERO_MAX_AHEAD = 31415.928f;
    static constexpr float PI = 3.14159265f;
    // The rings come along an arc of this radius.
    static constexpr float RING_ARC_RADIUS = 30000.0f;

    // Record depth of a record's POSY: 4 x POSY; its track distance is ten
    // times that.
    static float RecordDepth(short posY);
    // The angle of a record's POSX (signed) about the manager's x0, clamped
    // to [0, pi].
    static float RecordAngle(short posX, float x0);

    // The projection at view depth d = camera distance - track distance;
    // false nearer than NEAR_LIMIT: scale 0, position untouched.
    static bool Project(float angle, float viewDepth, SpacePoint& point);
    // A ring's projection at view depth d (125 or more): its point on the
    // arc, at twice the object scale; returns the arc angle.
    static float ProjectArc(float viewDepth, SpacePoint& point);
    // The projection with u = view depth - 500 given directly.
    static SpacePoint ProjectOffset(float angle, float u);
};
