#pragma once

#include "common/base/Singleton.h"

// Stands for the phone's music player during play: created on first use by
// the interrupt handler, the sound manager and the level, deleted at exit.
// It has nothing to do on this platform.
class InGameMediaPlayer : public Singleton<InGameMediaPlayer>
{
public:
    virtual ~InGameMediaPlayer() = default;
};
