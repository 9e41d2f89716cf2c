#include "scene/KeyframeNormals.h"

#include <cmath>

namespace vuz {
namespace scene {

namespace {

// The first and last rows are fixed by the format; models are authored
// against them.
const core::vector3df FIRST_KEYFRAME_NORMAL(-0.525731f, 0.000000f, 0.850651f);
const core::vector3df LAST_KEYFRAME_NORMAL(-0.688191f, -0.587785f, -0.425325f);

// The other rows follow a golden-angle spiral from pole to pole, which covers
// the sphere evenly.
struct KeyframeNormalTable
{
    core::vector3df rows[KEYFRAME_NORMAL_COUNT];

    KeyframeNormalTable()
    {
        const f64 goldenAngle = 3.14159265358979323846 * (3.0 - std::sqrt(5.0));
        for (u32 i = 0; i < KEYFRAME_NORMAL_COUNT; ++i) {
            const f64 z = 1.0 - (2.0 * i + 1.0) / KEYFRAME_NORMAL_COUNT;
            const f64 ring = std::sqrt(1.0 - z * z);
            const f64 angle = goldenAngle * i;
            rows[i] = core::vector3df(static_cast<f32>(ring * std::cos(angle)), static_cast<f32>(ring * std::sin(angle)),
                                      static_cast<f32>(z));
        }
        rows[0] = FIRST_KEYFRAME_NORMAL;
        rows[KEYFRAME_NORMAL_COUNT - 1] = LAST_KEYFRAME_NORMAL;
    }
};

const KeyframeNormalTable KEYFRAME_NORMAL_TABLE;

} // namespace

const core::vector3df (&KEYFRAME_NORMALS)[KEYFRAME_NORMAL_COUNT] = KEYFRAME_NORMAL_TABLE.rows;

} // namespace scene
} // namespace vuz
