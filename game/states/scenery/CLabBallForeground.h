#pragma once

#include "states/scenery/CLabFrameForeground.h"

// Laboratory balls rising through the view, one brought in below the
// newest whenever that one has come up far enough.
class CLabBallForeground : public CLabFrameForeground
{
public:
    explicit CLabBallForeground(const Camera* camera) : CLabFrameForeground(camera) {}

    // A negative count keeps the level free of balls until it plays again;
    // any other count brings one ball in below the view.
    void Play(int count) override;

protected:
    void UpdateAnimBuffer() override;
    bool CheckInactive(int i) override;
};
