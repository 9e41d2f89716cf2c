#pragma once

#include "states/GameState.h"

namespace vuz {
namespace video {
class ITexture;
} // namespace video
} // namespace vuz

// The base of the front-end states before the main menu: each shows one
// full-screen picture and leaves through a fade to black.
class GSPictureState : public GameState
{
protected:
    // The file stays the caller's.
    GSPictureState(GSManager::GameStateName id, const char* pictureFile);

    // Gets the picture from the driver unless it is loaded; false when it
    // cannot be had.
    bool LoadPicture();
    // As LoadPicture, for a state that plays on without its picture: one
    // that cannot be had is named on standard error, once a visit.
    bool LoadPictureOrName();
    // At (0, 0), unscaled; nothing while there is no picture.
    void DrawPicture() const;
    // Drops the picture from the driver's cache.
    void ReleasePicture();

    // The last frame's step in ms.
    static int FrameInterval();
    // From clear to opaque black over the front end's fade time.
    static void FadeToBlack();
    // Also true while no fade runs (or the application has no fader).
    static bool IsFadeDone();
    static void ResetFade();

public:
    // Null until entered, and when it cannot be had.
    vuz::video::ITexture* m_picture;
    const char* m_pictureFile;
    // This visit has named its missing picture.
    bool m_pictureNamed;
};
