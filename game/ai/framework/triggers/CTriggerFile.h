#pragma once

#include "core/vuzArray.h"
#include "io/IXMLReader.h"

#include <string>
#include <vector>

class CTrigger;

namespace vuz {
namespace io {
class IXMLWriter;
}
} // namespace vuz

// The level's trigger file: a "Triggers" root holding one "Trigger" element
// per trigger, whose "Type" names the kind and whose child elements the kind
// reads itself.
class CTriggerFile
{
public:
    // What a read found wrong with a document.
    struct Faults
    {
        // Why the document was refused; empty when it was whole.
        const char* document = "";
        // "Trigger" elements whose Type names no kind: nothing was built for them.
        int unknownTypes = 0;
        // The first of them, its place among the file's triggers and why, as
        // <Trigger Type="99999"> (entry 4): type 99999 is none of the game's
        std::string firstRefused;
    };

    // Appends a trigger for every "Trigger" element whose Type names a kind,
    // in file order; the elements of an unknown Type are passed over. maxId,
    // when given, gets the largest id any trigger held after one of its
    // elements, or 0. A document that is empty or cut short, or one with
    // neither a "Triggers" root nor a "Trigger" element (a file of another
    // kind), adds nothing and gives false.
    static bool Read(vuz::io::IXMLReader* reader, vuz::core::array<CTrigger*>& triggers, int* maxId = nullptr,
                     Faults* faults = nullptr);
    // What a save keeps of the file it replaces: its text format and its
    // comments, each with the element it stood before or in.
    // Without an old file: the writer's own UTF-32 and no comments.
    struct Kept
    {
        vuz::io::ETEXT_FORMAT format = vuz::io::TF_UTF32_LE;
        std::vector<std::wstring> beforeRoot;
        // One per "Trigger" element, in file order, with the id of its Box.
        struct Entry
        {
            int id = 0;
            std::vector<std::wstring> before;
            std::vector<std::wstring> inside;
        };
        std::vector<Entry> entries;
        // After the last trigger, inside the root; then after the root.
        std::vector<std::wstring> beforeEnd;
        std::vector<std::wstring> afterRoot;
    };
    static void ReadKept(vuz::io::IXMLReader* reader, Kept& kept);

    // The whole document: the header and an empty line, the root and each
    // trigger's element around what the trigger saves of itself, then an
    // empty line and the closing tag without a line end. With what was kept
    // of the old file, its comments too: each before the trigger it stood
    // before (or the next one still there), or inside the trigger it stood
    // in (gone with it when the trigger was deleted).
    static void Write(vuz::io::IXMLWriter* writer, const vuz::core::array<CTrigger*>& triggers,
                      const Kept* kept = nullptr);
};
