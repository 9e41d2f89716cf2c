#pragma once

namespace vuz {
namespace video {

enum ECOLOR_FORMAT {
    ECF_A1R5G5B5 = 0,
    ECF_R5G6B5 = 1,
    ECF_R8G8B8 = 2,
    ECF_A8R8G8B8 = 3,
    ECF_R8G8B8A8 = 4,
    ECF_A8 = 5,
};

} // namespace video
} // namespace vuz
