/*
 * Decides whether a message tag answers a query. The top two bits must agree as a category; the
 * rest need one shared bit, except in the numbered category, where the whole tag must be equal
 * unless the query is the any-enemy tag.
 */
#include "ai/framework/TQMessageTag.h"

namespace {

const std::uint32_t CATEGORY_BITS = 0xC0000000u;
const std::uint32_t KIND_BITS = 0x3FFFFFFFu;
const std::uint32_t NUMBERED_CATEGORY = 0x40000000u;

} // namespace

bool MessageTagMatches(TQ_MESSAGE_TAG query, TQ_MESSAGE_TAG tag)
{
    const std::uint32_t q = query;
    const std::uint32_t t = tag;
    if ((q & CATEGORY_BITS) == NUMBERED_CATEGORY) {
        if (q == TQ_MESSAGE_TAG_ANY_ENEMY)
            return (t & CATEGORY_BITS) == NUMBERED_CATEGORY;
        return t == q;
    }
    return (t & CATEGORY_BITS) == (q & CATEGORY_BITS) && (t & q & KIND_BITS) != 0;
}
