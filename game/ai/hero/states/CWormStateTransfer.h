#pragma once

#include "ai/hero/states/CWormState.h"
#include "common/base/NoParamSingleton.h"

// The hero beamed by a transfer trigger. So far it only hands the hero on to
// the wait state; the beam itself arrives with the transfer's own Part.
class CWormStateTransfer : public CWormState, public NoParamSingleton<CWormStateTransfer>
{
public:
    bool Init() override;
    bool Release() override;
};
