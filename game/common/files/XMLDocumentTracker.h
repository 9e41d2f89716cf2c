#pragma once

// Follows the elements an XML reader opens and closes, so that a loader can
// tell a whole document from one that is empty or cut short. The engine's
// reader ends a cut document quietly, as if it were complete.

#include "io/IXMLReader.h"

#include <string>
#include <vector>

class XMLDocumentTracker
{
public:
    // A null reader reads nothing: its document is empty.
    explicit XMLDocumentTracker(vuz::io::IXMLReader* reader) : m_reader(reader) {}

    // The reader's read(), following the node it reaches.
    bool Read();

    // After the last read: at least one element, and every element closed by
    // its own end tag.
    bool IsWhole() const;
    // What is wrong with the document, for the log; empty when it is whole.
    const char* Fault() const;

    // An attribute's text as the file has it, for a message: printable ASCII
    // kept, any other character '?', at most 40 characters (then "...").
    static std::string Quoted(const wchar_t* text);

private:
    void Note();

    vuz::io::IXMLReader* m_reader;
    std::vector<std::wstring> m_open;
    bool m_sawElement = false;
    bool m_strayEnd = false;
};
