/*
 * Stores copies of posted messages in arrival order and finds them by tag, sub bits or position.
 * Queries return pointers into the list, which later posts do not invalidate.
 */
#include "ai/framework/CMessagePool.h"

void CMessagePool::ReceiveMsg(const TQ_MESSAGE_PACK& pack)
{
    m_messages.push_back(pack);
}

TQ_MESSAGE_PACK* CMessagePool::GetMsg(int index, TQ_MESSAGE_TAG tag, int mask)
{
    for (TQ_MESSAGE_PACK& pack : m_messages) {
        // A message whose sub is 0 matches no mask, so it is not found here although GetMsgCount
        // counts it.
        if (!MessageTagMatches(tag, pack.tag) || (pack.sub & mask) == 0)
            continue;
        if (index-- == 0)
            return &pack;
    }
    return nullptr;
}

int CMessagePool::GetMsgCount(TQ_MESSAGE_TAG tag)
{
    int count = 0;
    for (const TQ_MESSAGE_PACK& pack : m_messages)
        count += MessageTagMatches(tag, pack.tag) ? 1 : 0;
    return count;
}

TQ_MESSAGE_PACK* CMessagePool::GetAnyMsg(int index)
{
    for (TQ_MESSAGE_PACK& pack : m_messages) {
        if (index-- == 0)
            return &pack;
    }
    return nullptr;
}

void CMessagePool::CleanMsgPool()
{
    m_messages.clear();
}
