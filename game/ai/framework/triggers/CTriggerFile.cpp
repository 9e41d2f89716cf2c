/*
 * Reads and writes the trigger list of a level as one XML document. Reading is all or nothing:
 * triggers are collected in a private list and reach the caller's array only after the document
 * has proved whole. Comments take a separate path, since the triggers do not hold them: ReadKept
 * collects them from the old file in a pass of its own, and Write matches them to the triggers by
 * id. That pass must come before the old file is overwritten.
 */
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

// A whole document of another kind, a pickup or an actor file, would read
// as a level without triggers.
const char* const NOT_A_TRIGGER_FILE = "not a trigger file: no <Triggers> root and no <Trigger> element";

} // namespace

bool CTriggerFile::Read(vuz::io::IXMLReader* reader, vuz::core::array<CTrigger*>& triggers, int* maxId, Faults* faults)
{
    // Faults are gathered locally and copied out on both the refusing and the accepting path, so
    // nothing from an earlier read survives in the caller's object.
    Faults found;
    if (maxId)
        *maxId = 0;
    XMLDocumentTracker document(reader);
    vuz::core::array<CTrigger*> read;
    int largestId = 0;
    int entries = 0;
    bool rooted = false;
    bool sawElement = false;
    bool more = document.Read();
    // At the top of this loop the reader stands on a node not yet handled. Each branch must
    // therefore read on exactly once past what it consumed, or a node would be skipped or seen
    // twice.
    while (more) {
        if (!IsNode(reader, vuz::io::XN_ELEMENT, L"Trigger")) {
            // Only the first element can be the root; a "Triggers" element further in does not
            // count.
            if (!sawElement && reader->getNodeType() == vuz::io::XN_ELEMENT) {
                sawElement = true;
                rooted = IsNode(reader, vuz::io::XN_ELEMENT, L"Triggers");
            }
            more = document.Read();
            continue;
        }
        sawElement = true;
        ++entries;
        CTrigger* trigger = CTrigger::CreateByType(reader->getAttributeValueAsInt(L"Type"));
        if (!trigger && found.unknownTypes++ == 0) {
            const std::string type = XMLDocumentTracker::Quoted(reader->getAttributeValueSafe(L"Type"));
            found.firstRefused = "<Trigger Type=\"" + type + "\"> (entry " + std::to_string(entries) + "): type " +
                                 type + " is none of the game's";
        }
        // Must be asked before the next read moves the reader off this element. An empty trigger
        // has no children to collect, so the inner loop is passed over.
        const bool empty = reader->isEmptyElement();
        more = document.Read();
        // Every element up to the end tag is the trigger's, nested or not.
        while (more && !empty) {
            if (IsNode(reader, vuz::io::XN_ELEMENT_END, L"Trigger"))
                break;
            if (trigger && reader->getNodeType() == vuz::io::XN_ELEMENT) {
                trigger->Load(reader);
                // The id comes from one of the child elements, so it is compared after each of
                // them. Negative ids never raise the maximum, which starts at 0.
                if (trigger->m_id > largestId)
                    largestId = trigger->m_id;
            }
            more = document.Read();
        }
        // A trigger cut off by the end of the file is listed too, so that the refusal below can
        // delete it.
        if (trigger)
            read.push_back(trigger);
        if (more && !empty)
            more = document.Read();
    }
    found.document = document.Fault();
    // Entries of unknown type count here, so a file holding nothing else is still accepted. The
    // test for a whole document keeps an earlier fault from being overwritten.
    if (document.IsWhole() && entries == 0 && !rooted)
        found.document = NOT_A_TRIGGER_FILE;
    if (faults)
        *faults = found;
    if (*found.document != '\0') {
        for (unsigned i = 0; i < read.size(); ++i)
            delete read[i];
        return false;
    }
    // From here on the caller's array holds the only pointers to the new triggers.
    for (unsigned i = 0; i < read.size(); ++i)
        triggers.push_back(read[i]);
    if (maxId)
        *maxId = largestId;
    return true;
}

void CTriggerFile::ReadKept(vuz::io::IXMLReader* reader, Kept& kept)
{
    kept = Kept();
    if (!reader)
        return;
    kept.format = reader->getSourceFormat();
    // The comments seen since the last trigger element began or ended.
    std::vector<std::wstring> pending;
    // Open elements around the current node: the root's content is at 1, a trigger's at 2, a Box's
    // at 3. Falling back to 1 ends the trigger, and falling to 0 ends the root.
    int depth = 0;
    bool rootSeen = false;
    bool inTrigger = false;
    while (reader->read()) {
        switch (reader->getNodeType()) {
        case vuz::io::XN_COMMENT: {
            const std::wstring text = reader->getNodeData();
            if (inTrigger)
                kept.entries.back().inside.push_back(text);
            else if (!rootSeen)
                kept.beforeRoot.push_back(text);
            else if (depth == 0)
                kept.afterRoot.push_back(text);
            else
                pending.push_back(text);
            break;
        }
        case vuz::io::XN_ELEMENT:
            if (!rootSeen) {
                rootSeen = true;
            } else if (depth == 1 && std::wcscmp(reader->getNodeName(), L"Trigger") == 0) {
                kept.entries.emplace_back();
                // The swap hands the waiting comments to this entry and leaves the list empty for
                // the next one.
                kept.entries.back().before.swap(pending);
                inTrigger = true;
            } else if (inTrigger && std::wcscmp(reader->getNodeName(), L"Box") == 0) {
                kept.entries.back().id = reader->getAttributeValueAsInt(L"id");
            }
            // An empty element reports its end too.
            ++depth;
            break;
        case vuz::io::XN_ELEMENT_END:
            --depth;
            if (depth == 1)
                inTrigger = false;
            else if (depth == 0)
                kept.beforeEnd.swap(pending);
            break;
        default:
            break;
        }
    }
    // A root cut short keeps its comments before the end.
    kept.beforeEnd.insert(kept.beforeEnd.end(), pending.begin(), pending.end());
}

namespace {

void WriteComments(vuz::io::IXMLWriter* writer, const std::vector<std::wstring>& comments)
{
    for (const std::wstring& comment : comments) {
        writer->writeComment(comment.c_str());
        writer->writeLineBreak();
    }
}

} // namespace

void CTriggerFile::Write(vuz::io::IXMLWriter* writer, const vuz::core::array<CTrigger*>& triggers, const Kept* kept)
{
    if (!writer)
        return;
    // Stands in when nothing was kept. It must outlive the reference below, which may be bound to
    // it.
    const Kept none;
    const Kept& old = kept ? *kept : none;
    writer->writeXMLHeader();
    writer->writeLineBreak();
    WriteComments(writer, old.beforeRoot);
    writer->writeElement(L"Triggers");
    writer->writeLineBreak();
    // The old file's entries whose comments are written; each id is matched once.
    std::vector<bool> used(old.entries.size(), false);
    // Old entries below this index have had their leading comments written. It only moves forward,
    // so no comment is written twice, even if the triggers were reordered.
    size_t written = 0;
    for (unsigned i = 0; i < triggers.size(); ++i) {
        CTrigger* trigger = triggers[i];
        if (!trigger)
            continue;
        size_t entry = old.entries.size();
        // Id 0 is what an entry without a Box holds, so it matches nothing. Entries sharing an id
        // are taken in file order, one for each trigger.
        for (size_t e = 0; e < old.entries.size() && trigger->m_id != 0; ++e)
            if (!used[e] && old.entries[e].id == trigger->m_id) {
                entry = e;
                break;
            }
        if (entry < old.entries.size()) {
            // With old ids 1, 2, 3 and trigger 2 deleted, trigger 3 matches index 2 while the
            // count stands at 1, so the comments before both 2 and 3 are written here.
            used[entry] = true;
            // What stood before it, and before deleted triggers ahead of it.
            for (; written <= entry; ++written)
                WriteComments(writer, old.entries[written].before);
        }
        writer->writeElement(L"Trigger", false, L"Type", vuz::core::stringw(trigger->GetFileType()).c_str());
        writer->writeLineBreak();
        if (entry < old.entries.size())
            WriteComments(writer, old.entries[entry].inside);
        trigger->Save(writer);
        writer->writeClosingTag(L"Trigger");
        writer->writeLineBreak();
    }
    // Comments that stood before old entries no later trigger reached, such as deleted ones at the
    // end.
    for (; written < old.entries.size(); ++written)
        WriteComments(writer, old.entries[written].before);
    WriteComments(writer, old.beforeEnd);
    // The editor's layout: an empty line before the closing tag, none after it.
    writer->writeLineBreak();
    writer->writeClosingTag(L"Triggers");
    if (!old.afterRoot.empty()) {
        writer->writeLineBreak();
        for (size_t c = 0; c < old.afterRoot.size(); ++c) {
            if (c > 0)
                writer->writeLineBreak();
            writer->writeComment(old.afterRoot[c].c_str());
        }
    }
}
