#pragma once

// What the chat server's stream may hold before the XMPP library reads it.
// The library builds each stanza into a tree and prints, copies and frees
// the tree by recursion: a stanza nested some tens of thousands deep ends
// the game on its stack, at once or when the client is deleted, and a
// stanza that never ends grows the client's memory for as long as it
// lasts. So the raw stream is read here first, a byte at a time and without
// recursion, for how deep its elements nest (the stream's own element
// counted) and how many bytes the stanza under way holds. Start tags, end
// tags, self-closing tags, comments, processing instructions, CDATA
// sections, declarations and quoted attribute values are told apart. Where
// the stream is not well-formed the library refuses it anyway; this reading
// may then count deeper than the library would, never shallower.

#include <cstddef>
#include <string>

namespace lumora {

class ChatStreamGuard
{
public:
    // Far above anything XMPP nests.
    static constexpr int MAX_DEPTH = 256;
    // Four times what a chat server commonly takes from a client in one
    // stanza: above anything a player or the server sends.
    static constexpr size_t MAX_STANZA_BYTES = 1024 * 1024;

    // How many of the bytes, from the first, keep within the bounds: all of
    // them, or those before the byte that breaks one. From then on nothing
    // is taken.
    size_t Take(const char* data, size_t size);
    bool Broken() const { return m_broken; }
    int Depth() const { return m_depth; }

    // Whether a start tag's text (between "<" and ">") opens an XMPP stream:
    // its element is "stream" in the streams namespace, which the library
    // takes as a new stream, not as an element holding the stanzas.
    static bool OpensStream(const std::string& tag);

private:
    enum State
    {
        TEXT,
        MARKUP,      // after "<"
        START_TAG,
        ATTRIBUTE,   // after "=" in a start tag, before its value
        VALUE,       // in a quoted attribute value
        END_TAG,
        BANG,        // after "<!"
        COMMENT,
        CDATA,
        DECLARATION,
        INSTRUCTION, // after "<?"
    };

    // Counts the byte into the stanza; false when it breaks a bound.
    bool Step(char c);
    // Moves the reading on by the byte; false when it nests too deep.
    bool Read(char c);
    void EndStartTag();
    // Between stanzas: the level that holds them.
    bool BetweenStanzas() const { return m_state == TEXT && m_depth == (m_inStream ? 1 : 0); }

    State m_state = TEXT;
    int m_depth = 0;
    // Level 1 is a stream's own element, not a stanza.
    bool m_inStream = false;
    size_t m_stanzaBytes = 0;
    bool m_broken = false;
    // The start tag's text, kept for tags between stanzas only.
    bool m_keepTag = false;
    std::string m_tag;
    // The byte before, inside the markup under way.
    char m_last = 0;
    // After "<!", the opening it may be and how much of it came so far; in
    // a comment or CDATA section, the run of dashes or brackets before.
    const char* m_opening = nullptr;
    size_t m_matched = 0;
};

} // namespace lumora
