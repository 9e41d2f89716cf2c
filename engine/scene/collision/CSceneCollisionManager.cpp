/*
 * Answers three kinds of geometric question: how screen pixels and world positions map to each
 * other, which node's bounding box a ray meets, and where a line or a moving ellipsoid hits a
 * selector's triangles. Picking by pixel builds a ray through the camera's frustum and walks the
 * scene tree with it. The ellipsoid is handled as a unit sphere in a space scaled by its radii,
 * moved and slid in repeated passes. Triangle queries share one member buffer, so its contents
 * last just until the next fetch.
 */
#include "scene/collision/CSceneCollisionManager.h"

#include "core/vuzMath.h"
#include "scene/ISceneManager.h"
#include "scene/cameras/ICameraSceneNode.h"
#include "scene/collision/ITriangleSelector.h"
#include "scene/collision/SegmentMeetsBox.h"
#include "video/IVideoDriver.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace vuz {
namespace scene {

namespace {
core::vector3df farCorner(const SViewFrustum& frustum, SViewFrustum::VFPLANES a, SViewFrustum::VFPLANES b)
{
    // Starts at the origin, which remains the answer when the three planes have no common point.
    core::vector3df point(0.0f, 0.0f, 0.0f);
    frustum.planes[SViewFrustum::VF_FAR_PLANE].getIntersectionWithPlanes(frustum.planes[a], frustum.planes[b], point);
    return point;
}

// Rounds a projected offset from the viewport's middle. Points far off
// screen are held at a billion pixels, so that adding the half viewport
// cannot overflow.
s32 roundedPixel(f32 value)
{
    const f32 limit = 1e9f;
    // Adding a half before the floor rounds halves upwards: 2.5 becomes 3 and -2.5 becomes -2.
    return static_cast<s32>(std::min(limit, std::max(-limit, std::floor(0.5f + value))));
}

// Reads the sign from the bits, so -0.0 counts as negative, which a comparison with zero would not
// show.
bool signBit(f32 value)
{
    u32 bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return (bits & 0x80000000u) != 0;
}

// Works on its own copy, so the caller's vector keeps its length.
core::vector3df normalized(core::vector3df v)
{
    return v.normalize();
}

// Compares axis by axis, not by length.
bool nearlyZero(const core::vector3df& v)
{
    return std::fabs(v.X) <= core::ROUNDING_ERROR_f32 && std::fabs(v.Y) <= core::ROUNDING_ERROR_f32
        && std::fabs(v.Z) <= core::ROUNDING_ERROR_f32;
}

// The smallest root of a*x^2 + b*x + c in (0, maxR).
bool getLowestRoot(f32 a, f32 b, f32 c, f32 maxR, f32& root)
{
    // For a = 1, b = -5, c = 6 and maxR = 10 the determinant is 1 and the roots are 2 and 3, so 2
    // is returned. Callers pass their best time so far as maxR; since that bound is excluded, a
    // root found later is strictly earlier.
    const f32 determinant = b * b - 4.0f * a * c;
    if (determinant < 0.0f)
        return false;
    const f32 sqrtD = std::sqrt(determinant);
    f32 r1 = (-b - sqrtD) / (2 * a);
    f32 r2 = (-b + sqrtD) / (2 * a);
    // With a negative a, as the edge test passes, the two quotients come out in reverse order.
    if (r1 > r2)
        std::swap(r1, r2);
    if (r1 > 0 && r1 < maxR) {
        root = r1;
        return true;
    }
    if (r2 > 0 && r2 < maxR) {
        root = r2;
        return true;
    }
    return false;
}

// The three low bits of the counter choose the minimum or maximum edge per axis: corner 5, binary
// 101, takes the maximum X, the minimum Y and the maximum Z.
f32 farthestCornerSQ(const core::aabbox3df& box, const core::vector3df& from)
{
    f32 farthest = 0.0f;
    for (u32 corner = 0; corner < 8; ++corner) {
        const core::vector3df p((corner & 1) ? box.MaxEdge.X : box.MinEdge.X,
                                (corner & 2) ? box.MaxEdge.Y : box.MinEdge.Y,
                                (corner & 4) ? box.MaxEdge.Z : box.MinEdge.Z);
        farthest = std::max(farthest, (p - from).getLengthSQ());
    }
    return farthest;
}

// Strict, so a triangle that just touches the limit is not ruled out; allAbove does the same on
// the other side.
bool allBelow(f32 a, f32 b, f32 c, f32 limit)
{
    return a < limit && b < limit && c < limit;
}

bool allAbove(f32 a, f32 b, f32 c, f32 limit)
{
    return a > limit && b > limit && c > limit;
}

// Whether p lies on the inner side of the edge a-b, the side of c.
bool onInnerSide(const core::vector3df& p, const core::vector3df& a, const core::vector3df& b,
                 const core::vector3df& c)
{
    const core::vector3df edge = b - a;
    // Both cross products are perpendicular to the edge and point the same way when p and c lie on
    // the same side. A point on the edge gives zero and counts as inside.
    return edge.crossProduct(p - a).dotProduct(edge.crossProduct(c - a)) >= 0.0f;
}
} // namespace

// Either pointer may be null: the methods that need one test it first and return their fallback
// value.
CSceneCollisionManager::CSceneCollisionManager(ISceneManager* manager, video::IVideoDriver* driver)
    : Manager(manager), Driver(driver)
{}

// A null camera means the active one. Failure gives a line of zero length at the origin, which
// getSceneNodeFromScreenCoordinatesBB recognises by its length.
core::line3df CSceneCollisionManager::getRayFromScreenCoordinates(core::position2d<s32> pos, ICameraSceneNode* camera)
{
    const core::line3df none(0, 0, 0, 0, 0, 0);
    if (!Manager || !Driver)
        return none;
    if (!camera)
        camera = Manager->getActiveCamera();
    if (!camera)
        return none;
    const core::rect<s32>& viewport = Driver->getViewPort();
    if (viewport.getWidth() <= 0 || viewport.getHeight() <= 0)
        return none;

    // The ray runs through the pixel's centre, on the driver's upright
    // viewport where the frustum's sides are. The driver turns whole-pixel
    // corners: the centre lies halfway between the pixel's two opposite
    // ones, whichever way the screen is turned. Far-off positions are held
    // where the corner after them still counts.
    const s32 limit = 1 << 28;
    // The clamp comes before the + 1 below, so the second corner cannot overflow.
    s32 x0 = core::clamp(pos.X, -limit, limit);
    s32 y0 = core::clamp(pos.Y, -limit, limit);
    s32 x1 = x0 + 1;
    s32 y1 = y0 + 1;
    Driver->Orientation3D_ScreenPos2Internal(x0, y0);
    Driver->Orientation3D_ScreenPos2Internal(x1, y1);
    const SViewFrustum& frustum = *camera->getViewFrustum();
    // Three corners of the far plane are enough: the steps across and down from the upper left one
    // reach any point on it.
    const core::vector3df leftUp = farCorner(frustum, SViewFrustum::VF_TOP_PLANE, SViewFrustum::VF_LEFT_PLANE);
    const core::vector3df rightUp = farCorner(frustum, SViewFrustum::VF_TOP_PLANE, SViewFrustum::VF_RIGHT_PLANE);
    const core::vector3df leftDown = farCorner(frustum, SViewFrustum::VF_BOTTOM_PLANE, SViewFrustum::VF_LEFT_PLANE);
    const core::vector3df across = rightUp - leftUp;
    const core::vector3df down = leftDown - leftUp;

    // Half the sum of both corners is the pixel's centre, whichever of them ended up larger after
    // turning. Corners 400 and 401 on a width of 800 give 0.500625. The sum is formed in f64 to
    // keep the half pixel exact.
    const f32 dx = static_cast<f32>(0.5 * (static_cast<f64>(x0) + x1) / viewport.getWidth());
    const f32 dy = static_cast<f32>(0.5 * (static_cast<f64>(y0) + y1) / viewport.getHeight());
    core::line3df ray;
    // With perspective all rays start at the camera itself. In the orthogonal case below, the
    // start shifts by the offset from the middle, so a fraction of 0.5 on both axes still starts
    // at the camera.
    ray.start = frustum.cameraPosition;
    // Without perspective the rays run parallel, each from its own point of the camera plane.
    if (camera->isOrthogonal())
        ray.start += across * (dx - 0.5f) + down * (dy - 0.5f);
    ray.end = leftUp + across * dx + down * dy;
    return ray;
}

// Two marker results tell failures apart: (-1000, -1000) when manager, driver or camera is
// missing, and (-10000, -10000) when the point lies behind the camera.
core::position2d<s32> CSceneCollisionManager::getScreenCoordinatesFrom3DPosition(core::vector3df pos,
                                                                                 ICameraSceneNode* camera)
{
    const core::position2d<s32> nowhere(-1000, -1000);
    if (!Manager || !Driver)
        return nowhere;
    if (!camera)
        camera = Manager->getActiveCamera();
    if (!camera)
        return nowhere;

    // The point must go through the view first and the projection second. It is multiplied as a
    // row, so elements 3, 7, 11 and 15 yield w, and the translation sits in 12 to 14.
    const core::matrix4 m = camera->getProjectionMatrix() * camera->getViewMatrix();
    const f32 w = pos.X * m[3] + pos.Y * m[7] + pos.Z * m[11] + m[15];
    if (w < 0.0f)
        return core::position2d<s32>(-10000, -10000);

    // A w of zero cannot be divided by; the factor 1 then leaves the clip coordinates as they are.
    const f32 f = w == 0.0f ? 1.0f : 1.0f / w;
    const core::rect<s32>& viewport = Driver->getViewPort();
    const s32 halfWidth = viewport.getWidth() / 2;
    const s32 halfHeight = viewport.getHeight() / 2;
    const f32 clipX = pos.X * m[0] + pos.Y * m[4] + pos.Z * m[8] + m[12];
    const f32 clipY = pos.X * m[1] + pos.Y * m[5] + pos.Z * m[9] + m[13];
    // On an 800 by 600 viewport, clip position (0.5, 0.5) with w = 1 gives x = 400 + 200 = 600 and
    // y = 300 - 150 = 150. The y term is subtracted because clip space grows upwards and pixel
    // rows grow downwards.
    s32 x = halfWidth + roundedPixel(f * (static_cast<f32>(halfWidth) * clipX));
    s32 y = halfHeight - roundedPixel(static_cast<f32>(halfHeight) * (f * clipY));
    // Comes last, since the sums above are for the upright viewport and this call turns the
    // finished pixel to the screen's orientation, the reverse of the step in
    // getRayFromScreenCoordinates.
    Driver->Orientation3D_Internal2ScreenPos(x, y);
    return core::position2d<s32>(x, y);
}

ISceneNode* CSceneCollisionManager::getSceneNodeFromScreenCoordinatesBB(core::position2d<s32> pos, s32 idBitMask,
                                                                        bool noDebugObjects)
{
    const core::line3df ray = getRayFromScreenCoordinates(pos, nullptr);
    // Covers the fallback line as well, so no node is picked when no ray could be built.
    if (nearlyZero(ray.end - ray.start))
        return nullptr;
    return getSceneNodeFromRayBB(ray, idBitMask, noDebugObjects, nullptr);
}

// The search covers the descendants of root but not root itself. A null root means the scene's
// root node.
ISceneNode* CSceneCollisionManager::getSceneNodeFromRayBB(core::line3df ray, s32 idBitMask, bool noDebugObjects,
                                                          ISceneNode* root)
{
    if (!root && Manager)
        root = Manager->getRootSceneNode();
    if (!root)
        return nullptr;
    ISceneNode* best = nullptr;
    f32 bestDistance = FLT_MAX;
    getPickedNodeBB(root, ray, idBitMask, noDebugObjects, bestDistance, best);
    return best;
}

// Casts along the line of sight, from the camera's absolute position towards its target, as far as
// the far value. Unlike the screen methods it does not fall back to the active camera when given
// null.
ISceneNode* CSceneCollisionManager::getSceneNodeFromCameraBB(ICameraSceneNode* camera, s32 idBitMask,
                                                             bool noDebugObjects)
{
    if (!camera)
        return nullptr;
    const core::vector3df start = camera->getAbsolutePosition();
    const core::vector3df direction = normalized(camera->getTarget() - start);
    return getSceneNodeFromRayBB(core::line3df(start, start + direction * camera->getFarValue()), idBitMask,
                                 noDebugObjects, nullptr);
}

// Goes depth first and carries the best distance and node through the recursion by reference, so
// the caller must start them at FLT_MAX and null.
void CSceneCollisionManager::getPickedNodeBB(ISceneNode* root, const core::line3df& ray, s32 bits,
                                             bool noDebugObjects, f32& outBestDistance,
                                             ISceneNode*& outBestNode) const
{
    const ISceneNode::ChildList& children = root->getChildren();
    for (ISceneNode::ChildList::ConstIterator it = children.begin(); it != children.end(); ++it) {
        ISceneNode* current = *it;
        // Skips the whole subtree, so children of a hidden node cannot be picked.
        if (!current->isVisible())
            continue;
        // A node refused here is passed over alone; its children are still visited below. A mask
        // of 0 accepts any ID, while a mask of 6 accepts IDs 2, 3 and 4 but not 1 or 8.
        if ((!noDebugObjects || !current->isDebugObject()) && (bits == 0 || (bits & current->getID()) != 0)) {
            // A flattened node has no inside to meet, nor have its children.
            core::matrix4 toNode(core::matrix4::EM4CONST_NOTHING);
            if (!current->getAbsoluteTransformation().getInverse(toNode))
                continue;
            // The segment is moved into the node's space because the bounding box is given there,
            // which lets a turned node be tested against its own axes.
            core::line3df local = ray;
            toNode.transformVect(local.start);
            toNode.transformVect(local.end);
            const core::aabbox3df& box = current->getBoundingBox();
            if (segmentMeetsBox(local, box)) {
                // Ranking by the farthest corner favours a small box over a large one around it.
                // Seen from 0 along one axis, a box from 1 to 2 scores 4 and one from 0 to 10
                // scores 100. On equal scores the node visited first stays.
                const f32 distance = farthestCornerSQ(box, local.start);
                if (distance < outBestDistance) {
                    outBestDistance = distance;
                    outBestNode = current;
                }
            }
        }
        getPickedNodeBB(current, ray, bits, noDebugObjects, outBestDistance, outBestNode);
    }
}

// Sizes the shared buffer to the selector's own count, lets the query fill it and returns how many
// entries are usable. Callers must finish with Triangles before the next fetch overwrites it.
template <class Query>
u32 CSceneCollisionManager::fetchTriangles(ITriangleSelector* selector, const Query& query)
{
    const s32 wanted = selector->getTriangleCount();
    Triangles.set_used(wanted > 0 ? static_cast<u32>(wanted) : 0u);
    s32 written = 0;
    query(Triangles.pointer(), static_cast<s32>(Triangles.size()), written);
    if (written <= 0)
        return 0;
    // The reported count is capped at the buffer's size, so the callers' loops stay inside it.
    return std::min(static_cast<u32>(written), Triangles.size());
}

// Finds the hit closest to the start of the ray. Both outputs are written just when a hit is
// accepted, so they keep their old values when the result is false.
bool CSceneCollisionManager::getCollisionPoint(const core::line3df& ray, ITriangleSelector* selector,
                                               core::vector3df& outCollisionPoint, core::triangle3df& outTriangle)
{
    if (!selector)
        return false;
    const u32 count = fetchTriangles(selector, [&](core::triangle3df* out, s32 size, s32& written) {
        selector->getTriangles(out, size, written, ray, nullptr);
    });

    const core::vector3df dir = normalized(ray.end - ray.start);
    const f32 lengthSQ = (ray.end - ray.start).getLengthSQ();
    core::aabbox3df bounds(ray.start);
    bounds.addInternalPoint(ray.end);
    f32 nearest = FLT_MAX;
    bool found = false;

    for (u32 i = 0; i < count; ++i) {
        const core::triangle3df& triangle = Triangles[i];
        const core::vector3df& a = triangle.pointA;
        const core::vector3df& b = triangle.pointB;
        const core::vector3df& c = triangle.pointC;
        // A triangle wholly beyond one side of the box around the ray cannot touch it, which saves
        // the plane arithmetic below.
        if (allBelow(a.X, b.X, c.X, bounds.MinEdge.X) || allAbove(a.X, b.X, c.X, bounds.MaxEdge.X)
            || allBelow(a.Y, b.Y, c.Y, bounds.MinEdge.Y) || allAbove(a.Y, b.Y, c.Y, bounds.MaxEdge.Y)
            || allBelow(a.Z, b.Z, c.Z, bounds.MinEdge.Z) || allAbove(a.Z, b.Z, c.Z, bounds.MaxEdge.Z))
            continue;
        if ((a - ray.start).getLengthSQ() >= nearest && (b - ray.start).getLengthSQ() >= nearest
            && (c - ray.start).getLengthSQ() >= nearest)
            continue;
        const core::vector3df normal = normalized(triangle.getNormal());
        const f32 facing = normal.dotProduct(dir);
        // A ray parallel to the triangle's plane has no single crossing point, and the division
        // below would be by almost zero.
        if (std::fabs(facing) <= core::ROUNDING_ERROR_f32)
            continue;
        // The quotient is the distance along the ray to the plane. From height 10 straight down
        // onto a plane at height 0 with an upward normal it is (0 - 10) / -1 = 10.
        const core::vector3df hit =
            ray.start + dir * ((normal.dotProduct(a) - normal.dotProduct(ray.start)) / facing);
        if (!onInnerSide(hit, a, b, c) || !onInnerSide(hit, b, c, a) || !onInnerSide(hit, c, a, b))
            continue;
        const f32 fromStart = (hit - ray.start).getLengthSQ();
        // A hit closer than the ray's length to both ends lies between them. On a ray of length
        // 10, a crossing 3 behind the start is 13 from the end and is refused. The two end points
        // themselves do not count.
        if (fromStart >= lengthSQ || (hit - ray.end).getLengthSQ() >= lengthSQ || fromStart >= nearest)
            continue;
        nearest = fromStart;
        outTriangle = triangle;
        outCollisionPoint = hit;
        found = true;
    }
    return found;
}

core::vector3df CSceneCollisionManager::getCollisionResultPosition(
    ITriangleSelector* selector, const core::vector3df& ellipsoidPosition, const core::vector3df& ellipsoidRadius,
    const core::vector3df& ellipsoidDirectionAndSpeed, core::triangle3df& triout, bool& outFalling,
    f32 slidingSpeed, const core::vector3df& gravityDirectionAndSpeed)
{
    // The radii are divisors further on, so a zero on one axis returns the position unchanged.
    if (!selector || ellipsoidRadius.X == 0.0f || ellipsoidRadius.Y == 0.0f || ellipsoidRadius.Z == 0.0f)
        return ellipsoidPosition;
    return collideEllipsoidWithWorld(selector, ellipsoidPosition, ellipsoidRadius, ellipsoidDirectionAndSpeed,
                                     slidingSpeed, gravityDirectionAndSpeed, triout, outFalling);
}

// Divides by the radii so that the ellipsoid becomes a sphere of radius 1: with radii (2, 4, 2),
// position (10, 8, 6) becomes (5, 2, 3). The object's own motion is resolved first, then gravity
// from wherever that ended. The result is scaled back on return.
core::vector3df CSceneCollisionManager::collideEllipsoidWithWorld(ITriangleSelector* selector,
                                                                  const core::vector3df& position,
                                                                  const core::vector3df& radius,
                                                                  const core::vector3df& velocity, f32 slidingSpeed,
                                                                  const core::vector3df& gravity,
                                                                  core::triangle3df& triout, bool& outFalling)
{
    SCollisionData colData;
    colData.eRadius = radius;
    colData.R3Velocity = velocity;
    colData.R3Position = position;
    colData.nearestDistance = FLT_MAX;
    colData.slidingSpeed = slidingSpeed;
    colData.selector = selector;

    core::vector3df result = collideWithWorld(0, colData, position / radius, velocity / radius);
    outFalling = false;

    if (!nearlyZero(gravity)) {
        // The R3 fields stay in unscaled units, because collideWithWorld builds its search box
        // from them; they must follow the new start and direction.
        colData.R3Position = result * radius;
        colData.R3Velocity = gravity;
        // Cleared so that the count below reflects the gravity pass alone: falling means that
        // gravity met no triangle.
        colData.triangleHits = 0;
        result = collideWithWorld(0, colData, result, gravity / radius);
        outFalling = colData.triangleHits == 0;
    }

    // The stored triangle was fetched in scaled space, so its corners are multiplied back before
    // the caller sees them.
    if (colData.triangleHits) {
        triout = colData.intersectionTriangle;
        triout.pointA *= radius;
        triout.pointB *= radius;
        triout.pointC *= radius;
    }
    return result * radius;
}

// Moves the unit sphere as far as the nearest contact, turns the rest of the motion into a slide
// along the surface and calls itself with that. Returns the final position, still in scaled space.
core::vector3df CSceneCollisionManager::collideWithWorld(s32 recursionDepth, SCollisionData& colData,
                                                         core::vector3df pos, core::vector3df vel)
{
    // Ends the sliding after six passes, depths 0 to 5, for instance in a corner where surfaces
    // keep deflecting the motion.
    if (recursionDepth > 5)
        return pos;

    // The search results start afresh for each pass, while triangleHits is left alone and adds up
    // over the recursion.
    colData.velocity = vel;
    colData.normalizedVelocity = normalized(vel);
    colData.basePoint = pos;
    colData.foundCollision = false;
    colData.nearestDistance = FLT_MAX;

    // The box spans the start and end of the move and grows by the radii, so it encloses the
    // ellipsoid along the whole way.
    core::aabbox3df box(colData.R3Position);
    box.addInternalPoint(colData.R3Position + colData.R3Velocity);
    box.MinEdge -= colData.eRadius;
    box.MaxEdge += colData.eRadius;

    core::matrix4 scaleMatrix;
    scaleMatrix.setScale(core::vector3df(1.0f / colData.eRadius.X, 1.0f / colData.eRadius.Y,
                                         1.0f / colData.eRadius.Z));
    // The box selects triangles in unscaled units, while the matrix brings the results into the
    // sphere's space, where testTriangleIntersection works.
    const u32 count = fetchTriangles(colData.selector, [&](core::triangle3df* out, s32 size, s32& written) {
        colData.selector->getTriangles(out, size, written, box, &scaleMatrix);
    });
    for (u32 i = 0; i < count; ++i)
        testTriangleIntersection(colData, Triangles[i]);

    if (!colData.foundCollision)
        return pos + vel;

    // The sliding speed also serves as the gap kept from surfaces and as the shortest slide worth
    // following.
    const f32 veryCloseDistance = colData.slidingSpeed;
    const core::vector3df destinationPoint = pos + vel;
    core::vector3df newBasePoint = pos;
    // With a contact 3 away and a gap of 0.1 the sphere advances 2.9, and the contact point is
    // pulled back by the same 0.1. If the sphere is already nearer than the gap, it stays where it
    // is.
    if (colData.nearestDistance >= veryCloseDistance) {
        const core::vector3df step = normalized(vel) * (colData.nearestDistance - veryCloseDistance);
        newBasePoint = colData.basePoint + step;
        colData.intersectionPoint -= normalized(step) * veryCloseDistance;
    }

    // The slide plane passes through the contact point and faces the sphere's centre. Removing the
    // destination's offset along the normal projects it onto that plane: for a plane at height 0
    // facing up, (4, -2, 0) has offset -2 and becomes (4, 0, 0).
    const core::vector3df slidePlaneOrigin = colData.intersectionPoint;
    const core::vector3df slidePlaneNormal = normalized(newBasePoint - colData.intersectionPoint);
    const f32 aboveSlidingPlane = slidePlaneNormal.dotProduct(destinationPoint - slidePlaneOrigin);
    const core::vector3df newDestinationPoint = destinationPoint - slidePlaneNormal * aboveSlidingPlane;
    const core::vector3df newVelocityVector = newDestinationPoint - colData.intersectionPoint;

    if (newVelocityVector.getLength() < veryCloseDistance)
        return newBasePoint;
    return collideWithWorld(recursionDepth + 1, colData, newBasePoint, newVelocityVector);
}

// Finds when the unit sphere, moving from basePoint by velocity, first touches the triangle's
// face, and failing that its corners and edges. Times run from 0 at the start of the move to 1 at
// its end. The result goes into colData if it is nearer than what is stored there.
void CSceneCollisionManager::testTriangleIntersection(SCollisionData& colData, const core::triangle3df& triangle)
{
    const core::vector3df normal = normalized(triangle.getNormal());
    // A face whose normal points along the motion is being left from behind and does not block; a
    // normal at right angles goes on to the tests.
    if (normal.dotProduct(colData.normalizedVelocity) > 0.0f)
        return;

    const core::vector3df& base = colData.basePoint;
    const core::vector3df& velocity = colData.velocity;
    const f32 signedDistance = normal.dotProduct(base) - normal.dotProduct(triangle.pointA);
    const f32 normalDotVelocity = normal.dotProduct(velocity);

    bool embedded = false;
    f32 t0 = 0.0f;
    // Moving parallel to the plane, the sphere keeps its distance: at 1 or more it cannot touch,
    // and below that it cuts the plane all the way, so just corners and edges can be met.
    if (std::fabs(normalDotVelocity) <= core::ROUNDING_ERROR_f32) {
        if (std::fabs(signedDistance) >= 1.0f)
            return;
        embedded = true;
    } else {
        // These are the times at which the sphere touches the plane from either side. At distance
        // 3 with a normal speed of -4 they are 1 and 0.5, swapped to 0.5 and 1.
        t0 = (-1.0f - signedDistance) / normalDotVelocity;
        f32 t1 = (1.0f - signedDistance) / normalDotVelocity;
        if (t0 > t1)
            std::swap(t0, t1);
        // The sphere meets the plane only after this move ends, or had already left it before the
        // start.
        if (t0 > 1.0f || t1 < 0.0f)
            return;
        t0 = std::min(1.0f, std::max(0.0f, t0));
    }

    core::vector3df collisionPoint;
    bool found = false;
    // Holds the latest time still of interest; the corner and edge tests look for roots below it.
    f32 t = 1.0f;

    if (!embedded) {
        // The sphere's point nearest the plane is one unit from the centre against the normal,
        // taken here at the moment of first contact.
        const core::vector3df planeIntersectionPoint = base - normal + velocity * t0;
        const core::vector3df e1 = triangle.pointB - triangle.pointA;
        const core::vector3df e2 = triangle.pointC - triangle.pointA;
        const core::vector3df p = planeIntersectionPoint - triangle.pointA;
        const f32 a = e1.dotProduct(e1);
        const f32 b = e1.dotProduct(e2);
        const f32 c = e2.dotProduct(e2);
        const f32 d = p.dotProduct(e1);
        const f32 e = p.dotProduct(e2);
        // x and y are the point's weights along e1 and e2, scaled by a * c - b * b to avoid a
        // division. Weights of 0.25 each on a right triangle with unit legs give z = 0.5 - 1 =
        // -0.5.
        const f32 x = c * d - b * e;
        const f32 y = a * e - b * d;
        const f32 z = x + y - (a * c - b * b);
        // Inside means that neither weight is negative and their sum stays below the scale. A
        // point on the side opposite pointA gives z = 0 and is left to the edge test.
        if (signBit(z) && !signBit(x) && !signBit(y)) {
            found = true;
            t = t0;
            collisionPoint = planeIntersectionPoint;
        }
    }

    // A contact within the face comes at the first touch of the plane, so no corner or edge can be
    // met earlier.
    if (!found) {
        const f32 velocitySQ = velocity.getLengthSQ();
        f32 root = 0.0f;
        for (const core::vector3df* corner : {&triangle.pointA, &triangle.pointB, &triangle.pointC}) {
            // Solves for the time at which the centre is exactly 1 from the corner. Starting 3
            // away and closing in by 4, the terms are 16, -24 and 8, with roots 0.5 and 1, so
            // contact is at 0.5.
            const f32 b = 2.0f * velocity.dotProduct(base - *corner);
            const f32 c = (*corner - base).getLengthSQ() - 1.0f;
            if (getLowestRoot(velocitySQ, b, c, t, root)) {
                t = root;
                found = true;
                collisionPoint = *corner;
                break;
            }
        }

        const core::vector3df* edges[3][2] = {{&triangle.pointA, &triangle.pointB},
                                              {&triangle.pointB, &triangle.pointC},
                                              {&triangle.pointC, &triangle.pointA}};
        for (const auto& edge : edges) {
            const core::vector3df& p1 = *edge[0];
            const core::vector3df edgeVector = *edge[1] - p1;
            const core::vector3df baseToVertex = p1 - base;
            const f32 edgeSQ = edgeVector.getLengthSQ();
            const f32 edgeDotVelocity = edgeVector.dotProduct(velocity);
            const f32 edgeDotBaseToVertex = edgeVector.dotProduct(baseToVertex);
            // Same idea with the distance to the endless line through the edge; a is never
            // positive in exact arithmetic.
            const f32 a = edgeSQ * -velocitySQ + edgeDotVelocity * edgeDotVelocity;
            const f32 b = edgeSQ * (2.0f * velocity.dotProduct(baseToVertex))
                - 2.0f * edgeDotVelocity * edgeDotBaseToVertex;
            const f32 c = edgeSQ * (1.0f - baseToVertex.getLengthSQ()) + edgeDotBaseToVertex * edgeDotBaseToVertex;
            if (getLowestRoot(a, b, c, t, root)) {
                // Where along the edge the contact lies, 0 at p1 and 1 at the other end. Outside
                // that range the sphere touches the line beyond the edge, so the root is ignored.
                const f32 f = (edgeDotVelocity * root - edgeDotBaseToVertex) / edgeSQ;
                if (f >= 0.0f && f <= 1.0f) {
                    t = root;
                    found = true;
                    collisionPoint = p1 + edgeVector * f;
                }
            }
        }
    }

    if (!found)
        return;
    // Turns the time into a length in scaled space, which collideWithWorld compares with its gap:
    // time 0.5 at speed 6 is 3.
    const f32 distanceToCollision = t * velocity.getLength();
    if (!colData.foundCollision || distanceToCollision < colData.nearestDistance) {
        colData.nearestDistance = distanceToCollision;
        colData.intersectionPoint = collisionPoint;
        colData.foundCollision = true;
        colData.intersectionTriangle = triangle;
        // Counts how often a nearer triangle took over, not how many were touched; here it matters
        // just whether it is zero.
        ++colData.triangleHits;
    }
}

} // namespace scene
} // namespace vuz
