#pragma once

// How deep a tree of the XMPP library nests, the tag itself the first
// level; measured without recursion, so that a tree too deep fails a
// check instead of crashing it.

#include <gloox/tag.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace test {

inline int tagDepth(const gloox::Tag* tag)
{
    int deepest = 0;
    std::vector<std::pair<const gloox::Tag*, int>> open{{tag, 1}};
    while (!open.empty()) {
        const auto [at, depth] = open.back();
        open.pop_back();
        deepest = std::max(deepest, depth);
        for (const gloox::Tag* child : at->children())
            open.emplace_back(child, depth + 1);
    }
    return deepest;
}

} // namespace test
