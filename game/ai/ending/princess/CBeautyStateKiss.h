/*
 * Declares the kissing state as a singleton without fields of its own: its progress is kept in the
 * actor that each call receives.
 */
#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Animation 1, then three kisses (animation 2, each with "SFX/KISS1").
class CBeautyStateKiss : public CActorState, public NoParamSingleton<CBeautyStateKiss>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    static CState* ChangeToNextState(CStateMachine* machine);
};
