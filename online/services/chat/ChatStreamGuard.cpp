/*
 * Reads raw stream bytes through a state machine and stops at the first byte that nests elements
 * too deep or makes a stanza too long. Take feeds each byte to Step, which counts it and passes it
 * to Read; Read follows the markup, and start and end tags move the depth. The state carries over
 * between calls, so the stream may be cut anywhere, but its bytes must come in order. OpensStream
 * tells a stream's own element from a stanza, which sets the level where the byte count starts
 * again.
 */
#include "services/chat/ChatStreamGuard.h"

#include <gloox/gloox.h>

namespace lumora {

namespace {

// After "<!": what opens a comment, and a CDATA section; anything else is a
// declaration.
const char* const COMMENT_OPENING = "--";
const char* const CDATA_OPENING = "[CDATA[";

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isQuote(char c)
{
    return c == '\'' || c == '"';
}

} // namespace

size_t ChatStreamGuard::Take(const char* data, size_t size)
{
    if (m_broken)
        return 0;
    for (size_t i = 0; i < size; ++i) {
        if (!Step(data[i])) {
            m_broken = true;
            return i;
        }
    }
    return size;
}

bool ChatStreamGuard::Step(char c)
{
    // The library keeps the text between stanzas too (white space) until the
    // next: it counts with the stanza that follows.
    if (++m_stanzaBytes > MAX_STANZA_BYTES)
        return false;
    // Taken before the byte is read, so that only a return to the stanza level clears the count;
    // white space already at that level keeps adding to it.
    const bool between = BetweenStanzas();
    if (!Read(c))
        return false;
    if (!between && BetweenStanzas())
        m_stanzaBytes = 0;
    return true;
}

bool ChatStreamGuard::Read(char c)
{
    switch (m_state) {
    case TEXT:
        if (c == '<')
            m_state = MARKUP;
        break;
    case MARKUP:
        if (c == '/') {
            m_state = END_TAG;
        } else if (c == '?') {
            m_state = INSTRUCTION;
            m_last = 0;
        } else if (c == '!') {
            m_state = BANG;
            m_matched = 0;
        } else {
            // With 256 elements open the next start tag fails at its first byte, a self-closing
            // one too.
            if (m_depth >= MAX_DEPTH)
                return false;
            m_state = START_TAG;
            // A tag can open a stream only at the stanza level, 0 before a stream and 1 inside it;
            // deeper tags are not stored.
            m_keepTag = m_depth == (m_inStream ? 1 : 0);
            m_tag.assign(m_keepTag ? 1 : 0, c);
            m_last = c;
        }
        break;
    case START_TAG:
    case ATTRIBUTE:
        if (c == '>') {
            EndStartTag();
            break;
        }
        if (m_keepTag)
            m_tag += c;
        // In a='x>y' the equals sign leads to ATTRIBUTE and the quote to VALUE, so the ">" inside
        // does not end the tag. A quote with no equals sign before it opens no value.
        if (m_state == START_TAG && c == '=')
            m_state = ATTRIBUTE;
        else if (m_state == ATTRIBUTE && isQuote(c))
            m_state = VALUE;
        else if (m_state == ATTRIBUTE && !isSpace(c))
            m_state = START_TAG;
        m_last = c;
        break;
    case VALUE:
        if (m_keepTag)
            m_tag += c;
        // The library ends a value at either quote (when it does not refuse
        // it): the value ends at the first.
        if (isQuote(c))
            m_state = START_TAG;
        m_last = c;
        break;
    case END_TAG:
        if (c == '>') {
            m_state = TEXT;
            // Names are not matched, and a stray end tag at depth 0 leaves the depth there.
            if (m_depth > 0)
                --m_depth;
            if (m_depth == 0)
                m_inStream = false;
        }
        break;
    case BANG:
        // The first byte picks the one opening to compare with: "<!-x" becomes a declaration at
        // the x, and "<!>" is over at once.
        if (m_matched == 0)
            m_opening = c == '[' ? CDATA_OPENING : COMMENT_OPENING;
        if (c != m_opening[m_matched]) {
            m_state = c == '>' ? TEXT : DECLARATION;
        } else if (m_opening[++m_matched] == 0) {
            m_state = m_opening == CDATA_OPENING ? CDATA : COMMENT;
            m_matched = 0;
        }
        break;
    case COMMENT:
    case CDATA: {
        // "-->" ends a comment, "]]>" a CDATA section; m_matched counts the
        // run of dashes or brackets before.
        const char run = m_state == COMMENT ? '-' : ']';
        // Tested before the run is updated: "-->" counts 1, 2 and ends at the ">"; "--->" ends
        // too, with 3.
        if (c == '>' && m_matched >= 2)
            m_state = TEXT;
        m_matched = c == run ? m_matched + 1 : 0;
        break;
    }
    case DECLARATION:
        if (c == '>')
            m_state = TEXT;
        break;
    case INSTRUCTION:
        if (c == '>' && m_last == '?')
            m_state = TEXT;
        m_last = c;
        break;
    }
    return true;
}

void ChatStreamGuard::EndStartTag()
{
    m_state = TEXT;
    // The byte just before ">" decides: in <a b='/'> it is the quote, so the element stays open.
    const bool selfClosing = m_last == '/';
    if (!selfClosing && m_keepTag && OpensStream(m_tag)) {
        // A new stream: the library starts afresh, as after the sign-in.
        m_depth = 1;
        m_inStream = true;
    } else if (!selfClosing) {
        ++m_depth;
    }
    m_keepTag = false;
    m_tag.clear();
}

bool ChatStreamGuard::OpensStream(const std::string& tag)
{
    size_t at = 0;
    while (at < tag.size() && !isSpace(tag[at]) && tag[at] != '/')
        ++at;
    const std::string name = tag.substr(0, at);
    const size_t colon = name.find(':');
    if (colon != std::string::npos && name.find(':', colon + 1) != std::string::npos)
        return false;
    const std::string prefix = colon == std::string::npos ? "" : name.substr(0, colon);
    if (name.substr(colon == std::string::npos ? 0 : colon + 1) != "stream")
        return false;
    // For s:stream the declaration looked for is xmlns:s, for a plain stream it is xmlns.
    const std::string declaration = prefix.empty() ? "xmlns" : "xmlns:" + prefix;
    // Every declaration of the prefix must name the streams namespace.
    bool declared = false;
    for (;;) {
        while (at < tag.size() && isSpace(tag[at]))
            ++at;
        if (at >= tag.size() || tag[at] == '/')
            return declared;
        const size_t nameStart = at;
        while (at < tag.size() && tag[at] != '=' && !isSpace(tag[at]))
            ++at;
        const std::string attribute = tag.substr(nameStart, at - nameStart);
        while (at < tag.size() && isSpace(tag[at]))
            ++at;
        // A malformed attribute makes the tag an ordinary element: opened at depth 0, it and all
        // it holds then count as one stanza.
        if (at >= tag.size() || tag[at] != '=')
            return false;
        ++at;
        while (at < tag.size() && isSpace(tag[at]))
            ++at;
        if (at >= tag.size() || !isQuote(tag[at]))
            return false;
        const size_t valueStart = ++at;
        while (at < tag.size() && !isQuote(tag[at]))
            ++at;
        if (at >= tag.size())
            return false;
        if (attribute == declaration) {
            if (tag.compare(valueStart, at - valueStart, gloox::XMLNS_STREAM) != 0)
                return false;
            declared = true;
        }
        ++at;
    }
}

} // namespace lumora
