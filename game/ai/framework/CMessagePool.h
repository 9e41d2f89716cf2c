#pragma once

#include "ai/framework/TQMessagePack.h"

#include <list>

// An actor's mailbox: copies of the messages posted to it since its last
// update, in arrival order. Its owner's transition checks query it, and the
// owner empties it after its state machine has run, so each message is seen
// by exactly one pass of those checks.
class CMessagePool
{
public:
    // Keeps a copy: the pack may be the sender's temporary.
    void ReceiveMsg(const TQ_MESSAGE_PACK& pack);

    // The index-th stored message (from 0) whose tag answers `tag` and whose
    // sub shares a bit with `mask`, or null. Valid until the mailbox is emptied.
    TQ_MESSAGE_PACK* GetMsg(int index, TQ_MESSAGE_TAG tag, int mask);
    // Every stored message whose tag answers `tag`, whatever its sub.
    int GetMsgCount(TQ_MESSAGE_TAG tag);
    // The index-th stored message of any kind, or null.
    TQ_MESSAGE_PACK* GetAnyMsg(int index);
    int GetCount() const { return static_cast<int>(m_messages.size()); }

    void CleanMsgPool();

private:
    std::list<TQ_MESSAGE_PACK> m_messages;
};
