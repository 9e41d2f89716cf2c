#include "common/files/XMLDocumentTracker.h"

bool XMLDocumentTracker::Read()
{
    if (!m_reader || !m_reader->read())
        return false;
    Note();
    return true;
}

void XMLDocumentTracker::Note()
{
    vuz::io::IXMLReader* reader = m_reader;
    switch (reader->getNodeType()) {
    case vuz::io::XN_ELEMENT:
        m_sawElement = true;
        // An empty element reports its own end next.
        m_open.push_back(reader->getNodeName());
        break;
    case vuz::io::XN_ELEMENT_END:
        // A tag cut inside its name still ends the reader; only an end tag
        // that matches what is open counts.
        if (m_open.empty() || m_open.back() != reader->getNodeName())
            m_strayEnd = true;
        else
            m_open.pop_back();
        break;
    default:
        break;
    }
}

bool XMLDocumentTracker::IsWhole() const
{
    return *Fault() == '\0';
}

const char* XMLDocumentTracker::Fault() const
{
    if (!m_sawElement)
        return "empty: no element in it";
    // A cut through an end tag leaves a name that closes nothing.
    if (m_strayEnd || !m_open.empty())
        return "cut short: an element is left open or closed out of order";
    return "";
}

std::string XMLDocumentTracker::Quoted(const wchar_t* text)
{
    const std::size_t MOST = 40;
    std::string quoted;
    for (const wchar_t* c = text ? text : L""; *c; ++c) {
        if (quoted.size() == MOST)
            return quoted + "...";
        quoted += *c >= 0x20 && *c < 0x7F ? static_cast<char>(*c) : '?';
    }
    return quoted;
}
