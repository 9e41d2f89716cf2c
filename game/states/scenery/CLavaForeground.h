#pragma once

#include "states/scenery/CCloudForeground.h"

// Lava bubbles along the bottom of the view: placed and moved as clouds,
// but kept in play by their place relative to the view.
class CLavaForeground : public CCloudForeground
{
public:
    explicit CLavaForeground(const Camera* camera) : CCloudForeground(camera) {}

protected:
    void UpdateAnimBuffer() override;
    bool CheckInactive(int i) override;
};
