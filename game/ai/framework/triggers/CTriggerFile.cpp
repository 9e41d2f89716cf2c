#include "ai/framework/triggers/CTriggerFile.h"

#include "ai/framework/triggers/CTrigger.h"
#include "common/files/XMLDocumentTracker.h"
#include "core/vuzString.h"
#include "io/IXMLWriter.h"

#include <cwchar>

namespace {

bool IsNode(vuz::io::IXMLReader* reader, vuz::io::EXML_NODE type, const wchar_t* name)
{
    return reader->getNodeType() == type && std::wcscmp(reader->getNodeName(), name) == 0;
}

} // namespace

bool CTriggerFile::Read(vuz::io::IXMLReader* reader, vuz::core::array<CTrigger*>& triggers, int* maxId, Faults* faults)
{
    Faults found;
    if (maxId)
        *maxId = 0;
    XMLDocumentTracker document(reader);
    vuz::core::array<CTrigger*> read;
    int largestId = 0;
    int entries = 0;
    bool more = document.Read();
    while (more) {
        if (!IsNode(reader, vuz::io::XN_ELEMENT, L"Trigger")) {
            more = document.Read();
            continue;
        }
        ++entries;
        CTrigger* trigger = CTrigger::CreateByType(reader->getAttributeValueAsInt(L"Type"));
        if (!trigger && found.unknownTypes++ == 0) {
            const std::string type = XMLDocumentTracker::Quoted(reader->getAttributeValueSafe(L"Type"));
            found.firstRefused = "<Trigger Type=\"" + type + "\"> (entry " + std::to_string(entries) + "): type " +
                                 type + " is none of the game's";
        }
        const bool empty = reader->isEmptyElement();
        more = document.Read();
        // Every element up to the end tag is the trigger's, nested or not.
        while (more && !empty) {
            if (IsNode(reader, vuz::io::XN_ELEMENT_END, L"Trigger"))
                break;
            if (trigger && reader->getNodeType() == vuz::io::XN_ELEMENT) {
                trigger->Load(reader);
                if (trigger->m_id > largestId)
                    largestId = trigger->m_id;
            }
            more = document.Read();
        }
        if (trigger)
            read.push_back(trigger);
        if (more && !empty)
            more = document.Read();
    }
    found.document = document.Fault();
    if (faults)
        *faults = found;
    if (!document.IsWhole()) {
        for (unsigned i = 0; i < read.size(); ++i)
            delete read[i];
        return false;
    }
    for (unsigned i = 0; i < read.size(); ++i)
        triggers.push_back(read[i]);
    if (maxId)
        *maxId = largestId;
    return true;
}

void CTriggerFile::Write(vuz::io::IXMLWriter* writer, const vuz::core::array<CTrigger*>& triggers)
{
    if (!writer)
        return;
    writer->writeXMLHeader();
    writer->writeLineBreak();
    writer->writeElement(L"Triggers");
    writer->writeLineBreak();
    for (unsigned i = 0; i < triggers.size(); ++i) {
        CTrigger* trigger = triggers[i];
        if (!trigger)
            continue;
        writer->writeElement(L"Trigger", false, L"Type", vuz::core::stringw(trigger->GetFileType()).c_str());
        writer->writeLineBreak();
        trigger->Save(writer);
        writer->writeClosingTag(L"Trigger");
        writer->writeLineBreak();
    }
    // The editor's layout: an empty line before the closing tag, none after it.
    writer->writeLineBreak();
    writer->writeClosingTag(L"Triggers");
}
