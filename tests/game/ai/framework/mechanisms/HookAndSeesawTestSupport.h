#pragma once

// The move hook and the seesaw in tests: the escorted companion as a
// stand-in whose box the tests place and whose messages it keeps, in a level
// that has it.

#include "ai/framework/CActor.h"
#include "ai/framework/TQMessagePack.h"

#include "game/ai/framework/mechanisms/MechanismTestSupport.h"

#include <vector>

namespace test {

class Companion : public TaggedActor
{
public:
    Companion() : TaggedActor(TQ_MESSAGE_TAG_WOFFEL) { m_playing = true; }
    vuz::core::rect<int> GetActorColBoxInWorld() override { return Box; }
    void ReceiveMsg(TQ_MESSAGE_PACK& pack) override { Messages.push_back(pack); }

    vuz::core::rect<int> Box{-1000, -1000, -990, -990};
    std::vector<TQ_MESSAGE_PACK> Messages;
};

class CompanionLevel : public MechanismLevel
{
public:
    CActor* GetCompanion() const override { return TheCompanion; }

    // Null: a level without one.
    CActor* TheCompanion = nullptr;
};

} // namespace test
