#pragma once

namespace vuz {
namespace gui {

// The buttons a message box shows, as bits of one word.
enum EMESSAGE_BOX_FLAG {
    EMBF_OK = 0x1,
    EMBF_CANCEL = 0x2,
    EMBF_YES = 0x4,
    EMBF_NO = 0x8,
};

} // namespace gui
} // namespace vuz
