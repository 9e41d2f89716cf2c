/*
 * Turns a stored position and rotation into a view matrix, projects world points to the screen and
 * loads the same camera into GL. The setters only store values and raise a dirty flag;
 * ComputeMatrix rebuilds the two cached matrices when the flag is up, and the projection methods
 * here call it first. GetMatrix does not, so its callers need ComputeMatrix after a change. Init
 * must come before ApplyTransform, because the constructor leaves the planes and the viewport size
 * at 0 and the aspect ratio divides by the height.
 */
#include "client/graphics/CLumoraGL3DCamera.h"

#include "client/graphics/LumoraGL.h"
#include "client/math/GLTFixed.h"

#include <cmath>
#include <limits>

namespace {
const std::int32_t DEFAULT_FOV = 5 * GLT_ONE;
const std::int32_t CLIENT_FOV = 21 * GLT_ONE;
const std::int32_t CLIENT_NEAR = 98304;   // 1.5
const std::int32_t CLIENT_FAR = 8454144;  // 129.0
const std::int32_t CLIENT_WIDTH = 480;    // pixels
const std::int32_t CLIENT_HEIGHT = 320;
// The focal length is measured on a 320-pixel opening whatever the viewport.
const std::int32_t FOCAL_OPENING = 320;
// 16.16 degrees per GLT angle unit.
const std::int32_t DEGREES_PER_ANGLE = 5760;
const std::int32_t DEGREES_90 = 5898240;
const std::int32_t ASIN_LIMIT = 65535;
// A ratio clamped to 65535 and divided by 64 gives table indices 0 to 1023.
const int ASIN_STEP = 64;
const double RADIANS_TO_DEGREES = 180.0 / 3.1415926535798;

// An arcsine in 16.16 degrees, through double precision.
std::int32_t arcsineDegrees(std::int32_t ratio)
{
    // Fixed-point rounding can push a ratio just past 1.0, where std::asin returns NaN and the
    // cast to an integer would be undefined.
    if (ratio > GLT_ONE)
        ratio = GLT_ONE;
    if (ratio < -GLT_ONE)
        ratio = -GLT_ONE;
    return static_cast<std::int32_t>(std::asin(ratio / 65536.0) * RADIANS_TO_DEGREES * 65536.0);
}
} // namespace

CLumoraGL3DCamera::CLumoraGL3DCamera(bool)
    : m_position(0, 0, 0), m_rotation(0, 0, 0), m_fov(DEFAULT_FOV), m_scale(GLT_ONE), m_near(0), m_far(0),
      m_centreX(0), m_centreY(0), m_width(0), m_height(0), m_dirty(true)
{
    m_view.SetIdentity();
    m_inverseRotation.SetIdentity();
    for (GLTvec3D& plane : m_sidePlanes)
        plane = GLTvec3D(0, 0, 0);
}

// Both parameters are ignored. Position and rotation keep their values; only the lens, the
// viewport and the matrices are reset.
void CLumoraGL3DCamera::Init(void*, bool)
{
    m_fov = CLIENT_FOV;
    m_scale = GLT_ONE;
    m_near = CLIENT_NEAR;
    m_far = CLIENT_FAR;
    m_centreX = 0;
    m_centreY = 0;
    m_width = CLIENT_WIDTH;
    m_height = CLIENT_HEIGHT;
    m_view.SetIdentity();
    m_inverseRotation.SetIdentity();
    m_dirty = true;
}

void CLumoraGL3DCamera::SetFov(std::int32_t degrees)
{
    m_fov = degrees;
    m_dirty = true;
}

void CLumoraGL3DCamera::SetNearFarPlane(std::int32_t nearPlane, std::int32_t farPlane)
{
    m_near = nearPlane;
    m_far = farPlane;
    m_dirty = true;
}

void CLumoraGL3DCamera::Set(const GLTvec3D& position, const GLTvec3D& rotation)
{
    m_position = position;
    m_rotation = rotation;
    m_dirty = true;
}

void CLumoraGL3DCamera::SetLookAt(const GLTvec3D& eye, const GLTvec3D& target)
{
    const GLTvec3D d = target - eye;
    const std::int32_t q = GLTMul(d.x, d.x) + GLTMul(d.z, d.z);
    const std::int32_t h = GLTSqrt(q);
    // Nothing is stored in this case, not even the new eye, and the divisions by h below are
    // avoided.
    if (h == 0)
        return;
    std::int32_t yaw = arcsineDegrees(GLTDiv(d.x, h));
    const std::int32_t pitch = arcsineDegrees(GLTDiv(d.y, GLTSqrt(q + GLTMul(d.y, d.y))));
    // The arcsine alone cannot tell front from back, so the sign of d.z picks the half turn. Yaw 0
    // faces -z: d = (1, 0, 0) gives -90 degrees, d = (1, 0, 1) gives 45 + 180 = 225.
    yaw = d.z > 0 ? yaw + GLT_DEGREES_180 : -yaw;
    Set(eye, GLTvec3D(pitch, yaw, DEGREES_90));
}

std::int32_t CLumoraGL3DCamera::GetFocalLength() const
{
    const std::int32_t angle = GLTDeg2FixedAngle(m_fov);
    // The cosine is at most 65536, so the product with 320 stays within 32 bits. At 21 degrees the
    // result is about 160 x 2.605 = 416.8 pixels.
    return GLTDiv(GLTCos(angle) * FOCAL_OPENING / 2, GLTSin(angle));
}

// The division truncates: 21 degrees is 1376256 / 5760 = 238 units, with 4096 units to a full
// turn.
std::int32_t CLumoraGL3DCamera::GetFoVAtScale() const { return m_fov / DEGREES_PER_ANGLE; }

void CLumoraGL3DCamera::ComputeMatrix()
{
    if (!m_dirty)
        return;
    GLTmatrix roll, pitch, yaw, move;
    roll.SetRotate(-m_rotation.z, 0, 0, GLT_ONE);
    pitch.SetRotate(-m_rotation.x, GLT_ONE, 0, 0);
    yaw.SetRotate(-m_rotation.y, 0, GLT_ONE, 0);
    move.SetTranslate(-m_position.x, -m_position.y, -m_position.z);
    GLTmatrix identity;
    identity.SetIdentity();
    // The factors apply from right to left: the world is first moved so that the eye is the
    // origin, then turned by the negated yaw, pitch and roll. Another order would turn it about
    // the wrong point.
    m_view = identity * roll * pitch * yaw * move;

    // Kept: these take the stored degrees as GLT angles, as the toolkit always has.
    m_inverseRotation.SetIdentity();
    m_inverseRotation.RotateY(m_rotation.y);
    m_inverseRotation.RotateX(m_rotation.x);
    m_inverseRotation.RotateZ(m_rotation.z);
    m_dirty = false;
}

void CLumoraGL3DCamera::ApplyTransform()
{
    const std::int32_t angle = GetFoVAtScale();
    const std::int32_t tangent = GLTDiv(GLTSin(angle), GLTCos(angle));
    const std::int32_t top = GLTMul(tangent, m_near);
    // GLTDiv of two plain pixel counts gives a 16.16 ratio, here 480 / 320 = 1.5. With the near
    // plane at 1.5, top is about 0.576 and right about 0.864.
    const std::int32_t right = GLTMul(top, GLTDiv(m_width, m_height));

    lumora::gl::LoadFrustum(-right, right, -top, top, m_near, m_far);
    ComputeMatrix();
    ComputeFrustrumBTLR(0, top, 0, 0);
    lumora::gl::LoadView(m_rotation, m_position);
}

void CLumoraGL3DCamera::ComputeFrustrumBTLR(std::int32_t, std::int32_t top, std::int32_t, std::int32_t)
{
    GLTvec3D h(GLT_ONE, GLTMul(top, GLTDiv(m_height, m_width)), 0);
    GLTvec3D v(GLT_ONE, top, 0);
    h.Normalize();
    v.Normalize();
    m_sidePlanes[0] = GLTvec3D(0, -v.x, v.y);
    m_sidePlanes[1] = GLTvec3D(0, v.x, v.y);
    m_sidePlanes[2] = GLTvec3D(-h.x, 0, h.y);
    m_sidePlanes[3] = GLTvec3D(h.x, 0, h.y);
}

void CLumoraGL3DCamera::GetScreenPosition(const GLTvec3D& world, GLTvec3D& screen)
{
    GetScreenPosition(1, &world, &screen);
}

void CLumoraGL3DCamera::GetScreenPosition(int count, const GLTvec3D* world, GLTvec3D* screen)
{
    ComputeMatrix();
    const std::int32_t focal = GetFocalLength();
    for (int i = 0; i < count; ++i) {
        GLTvec3D v;
        m_view.Mul(world[i], v);
        // The camera looks down -z, so only points more than one unit ahead are projected. This
        // also keeps s no larger than the focal length.
        if (v.z < -GLT_ONE) {
            const std::int32_t s = GLTDiv(focal, v.z);
            // s is negative here, so subtracting it keeps x to the right while adding it turns y
            // downwards: with focal length 416, v = (1, 1, -2) lands 208 right of the centre and
            // 208 above it.
            screen[i] = GLTvec3D(m_centreX - GLTMul(s, v.x), m_centreY + GLTMul(s, v.y), v.z);
        } else {
            screen[i] = GLTvec3D(v.x, v.y, 0);
        }
    }
}

int CLumoraGL3DCamera::ScreenPositionToWorld(const GLTvec3D& screen, GLTvec3D& world)
{
    const std::int32_t focal = GetFocalLength();
    // The pixel becomes a view-space vector at the depth of the focal length; screen.z is not
    // read.
    const GLTvec3D v(screen.x - m_centreX, m_centreY - screen.y, -focal);
    ComputeMatrix();
    GLTvec3D turned;
    m_inverseRotation.Mul(v, turned);
    world = turned + m_position;
    return 1;
}

void CLumoraGL3DCamera::GetDirectionFromRot(GLTvec3D& out) const
{
    GLTmatrix m;
    m.SetIdentity();
    m.RotateX(m_rotation.x);
    m.RotateY(m_rotation.y);
    m.Mul(GLTvec3D(0, 0, -GLT_ONE), out);
}

std::int32_t CLumoraGL3DCamera::GetAlignmentRotation(const GLTvec3D& from, const GLTvec3D& to)
{
    const GLTvec3D d = to - from;
    const std::int32_t q = GLTMul(d.x, d.x) + GLTMul(d.z, d.z);
    if (q == 0)
        return 0;
    const std::int32_t a = ASin(GLTDiv(d.x, GLTSqrt(q)));
    // Same choice of half turn as in SetLookAt, but from the table's arcsine.
    return d.z > 0 ? a + GLT_DEGREES_180 : -a;
}

std::int32_t CLumoraGL3DCamera::ASin(std::int32_t value)
{
    if (value > ASIN_LIMIT)
        value = ASIN_LIMIT;
    if (value < -ASIN_LIMIT)
        value = -ASIN_LIMIT;
    // Arcsine is odd, so the table needs only the positive half: 32768 (0.5) reads entry 512, and
    // -32768 the same entry negated.
    return value >= 0 ? kASinTable[value / ASIN_STEP] : -kASinTable[-value / ASIN_STEP];
}

std::int32_t CLumoraGL3DCamera::FX_MUL(std::int32_t a, std::int32_t b)
{
    // 4096 stands for 1.0: 8192 x 2048 is 2.0 x 0.5 and gives 4096. A float holds 24 significant
    // bits, so large products lose their low ones.
    const float product = (a / 4096.0f) * (b / 4096.0f) * 4096.0f;
    // Out of range, the cast would be undefined: hold the product at the ends.
    if (!(product < 2147483648.0f))
        return std::numeric_limits<std::int32_t>::max();
    if (!(product > -2147483648.0f))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(product);
}
