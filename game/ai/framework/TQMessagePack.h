#pragma once

#include "ai/framework/TQMessageTag.h"

// The sub mask that matches a message of any sub-kind.
const int ANY_SUB = -1;

// One message, posted into a receiver's mailbox. What sub, param1 and param2
// mean is agreed between each sender and receiver.
struct TQ_MESSAGE_PACK
{
    // By convention the sender's own type tag.
    TQ_MESSAGE_TAG tag = TQ_MESSAGE_TAG_NONE;
    // A bit mask of sub-kinds; -1 is every bit.
    int sub = -1;
    int param1 = 0;
    int param2 = 0;
    // The sending actor or trigger; receivers that know the sender's kind
    // read its members through it.
    void* sender = nullptr;
};
