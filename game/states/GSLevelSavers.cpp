// The debug editor's savers: the level as it stands, in the layout its
// loaders read.

#include "states/GSLevel.h"

#include "ai/framework/CActor.h"
#include "ai/framework/Physics.h"
#include "ai/framework/triggers/CTrigger.h"
#include "ai/framework/triggers/CTriggerFile.h"
#include "common/files/CFileStream.h"
#include "common/files/GameFileSystem.h"
#include "common/runtime/GameGlobals.h"
#include "core/os.h"
#include "core/vuzMath.h"
#include "io/CMemoryWriteFile.h"
#include "io/IXMLWriter.h"
#include "states/ActorRecordFields.h"
#include "states/BonusManager.h"
#include "states/Game.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <functional>

namespace {

using ActorRecords::ActorParamName;
using ActorRecords::BonusParamName;

const char* const SAVED_XML_SUFFIX = "_saved.xml";
// The actor reader keeps no more trigger ids than this per actor.
const int MAX_SAVED_BANDED_IDS = ActorRecords::MAX_XML_BANDED_IDS;

// The engine log is silent in the game, so the maintainer who asked for the
// save reads why it failed on standard error too.
void LogNotSaved(const char* why, const char* name)
{
    vuz::os::Printer::log(why, name, vuz::ELL_ERROR);
    std::fprintf(stderr, "editor: %s %s: not saved, the old file is kept\n", why, name);
}

// The document is built in memory and stored whole, through a temporary file
// that replaces the old one only when every byte is on disk.
bool SaveXml(const vuz::core::stringc& name, const std::function<void(vuz::io::IXMLWriter*)>& write,
             vuz::io::ETEXT_FORMAT format = vuz::io::TF_UTF32_LE)
{
    vuz::io::IFileSystem* files = GetGameFileSystem();
    if (!files) {
        LogNotSaved("Level saver: no file system for", name.c_str());
        return false;
    }
    vuz::io::CMemoryWriteFile* memory = new vuz::io::CMemoryWriteFile(name.c_str());
    vuz::io::IXMLWriter* writer = files->createXMLWriter(memory, format);
    if (writer) {
        write(writer);
        writer->drop();
    }
    // A file the level's reader would refuse is not written over the old one.
    const bool fits = memory->getSize() <= GSLevel::MOST_XML_FILE_BYTES;
    const bool saved = writer && memory->getSize() > 0 && fits &&
                       CFileStream::RequestWrite(name.c_str(), const_cast<vuz::u8*>(memory->getData()),
                                                 memory->getSize());
    memory->drop();
    if (!fits)
        LogNotSaved(("Level saver: larger than the " + std::to_string(GSLevel::MOST_XML_FILE_BYTES)
                     + " bytes a level's XML file holds:").c_str(),
                    name.c_str());
    else if (!saved)
        LogNotSaved("Level saver: file not written:", name.c_str());
    return saved;
}

void WriteStart(vuz::io::IXMLWriter* writer, const wchar_t* root)
{
    writer->writeXMLHeader();
    writer->writeLineBreak();
    writer->writeElement(root);
    writer->writeLineBreak();
}

// An empty line, then the closing tag without a line end.
void WriteEnd(vuz::io::IXMLWriter* writer, const wchar_t* root)
{
    writer->writeLineBreak();
    writer->writeClosingTag(root);
}

void WriteData(vuz::io::IXMLWriter* writer, const wchar_t* element, int value)
{
    writer->writeElement(element, true, L"data", vuz::core::stringw(value).c_str());
    writer->writeLineBreak();
}

// A live coordinate as a record field: truncated, held within the 0..65535
// that actors read the field as, and stored as its 16-bit pattern.
short RecordCoordinate(float value)
{
    return static_cast<short>(vuz::core::truncateSaturated<unsigned short>(value));
}

void WriteActor(vuz::io::IXMLWriter* writer, const CActor& actor)
{
    const int banded = std::min<int>(static_cast<int>(actor.m_bandTriggerIds.size()), MAX_SAVED_BANDED_IDS);
    int paramNum = banded > 0 ? banded + 1 : 0;
    for (int field = 0; field < ActorRecords::FIELD_BANDED_TRIGGERS; ++field)
        paramNum += actor.m_params[field] != -1 ? 1 : 0;

    writer->writeElement(L"Actor", false, L"ParamNum", vuz::core::stringw(paramNum).c_str());
    writer->writeLineBreak();
    // A field the record leaves out stays out, wherever the actor stands.
    for (int field = 0; field < ActorRecords::FIELD_BANDED_TRIGGERS; ++field)
        if (actor.m_params[field] != -1)
            WriteData(writer, ActorParamName[field], GSLevel::SavedActorField(actor, field));
    if (banded > 0) {
        const wchar_t* name = ActorParamName[ActorRecords::FIELD_BANDED_TRIGGERS];
        WriteData(writer, name, banded);
        for (int k = 0; k < banded; ++k)
            WriteData(writer, (vuz::core::stringw(name) + vuz::core::stringw(k)).c_str(),
                      actor.m_bandTriggerIds[static_cast<unsigned>(k)]);
    }
    writer->writeClosingTag(L"Actor");
    writer->writeLineBreak();
}

vuz::core::stringc BaseName(const vuz::core::stringc& path)
{
    vuz::io::IFileSystem* files = GetGameFileSystem();
    return files ? files->getFileBasename(path, false) : vuz::core::stringc();
}

vuz::core::stringc SavedXmlName(const char* name, const vuz::core::stringc& levelFile)
{
    return (name ? vuz::core::stringc(name) : BaseName(levelFile)) + SAVED_XML_SUFFIX;
}

// The program's folder is the working folder while the triggers are written,
// and the one before it afterwards, so later relative loads still find their
// files.
class AppFolderScope
{
public:
    AppFolderScope() : m_files(GetGameFileSystem())
    {
        if (!m_files || appPath[0] == 0)
            return;
        m_previous = m_files->getWorkingDirectory();
        m_changed = m_files->changeWorkingDirectoryTo(appPath);
    }
    ~AppFolderScope()
    {
        if (m_changed)
            m_files->changeWorkingDirectoryTo(m_previous.c_str());
    }
    AppFolderScope(const AppFolderScope&) = delete;
    AppFolderScope& operator=(const AppFolderScope&) = delete;

private:
    vuz::io::IFileSystem* m_files;
    vuz::core::stringc m_previous;
    bool m_changed = false;
};

} // namespace

short GSLevel::SavedActorField(const CActor& actor, int field)
{
    if (field == CActor::RECORD_POSX)
        return RecordCoordinate(actor.m_pos.X);
    if (field == CActor::RECORD_POSY)
        return RecordCoordinate(actor.m_pos.Y);
    return actor.m_params[field];
}

int GSLevel::NextTriggerId()
{
    // An id read at the top of the range is given again rather than wrapped.
    if (m_maxTriggerId < INT_MAX)
        ++m_maxTriggerId;
    return m_maxTriggerId;
}

void GSLevel::SaveActors(const char* name)
{
    SaveXml(SavedXmlName(name, Game::m_curLevelLayerFile), [this](vuz::io::IXMLWriter* writer) {
        WriteStart(writer, L"Actors");
        for (unsigned i = 0; i < m_actors.size(); ++i)
            if (m_actors[i])
                WriteActor(writer, *m_actors[i]);
        WriteEnd(writer, L"Actors");
    });
}

void GSLevel::SaveTriggers(const char* path)
{
    // The ids stay with the triggers, so a second save writes the same ones.
    for (unsigned i = 0; i < m_triggers.size(); ++i) {
        if (m_triggers[i] && m_triggers[i]->m_id == 0)
            m_triggers[i]->m_id = NextTriggerId();
    }
    const AppFolderScope inAppFolder;
    // The level's own file gives the text format and the comments, to
    // whichever file the triggers go.
    CTriggerFile::Kept kept;
    const vuz::core::stringc& levelFile = Game::m_curLevelTriggersFile;
    if (levelFile.size() > 0)
        if (vuz::io::IXMLReader* reader = OpenLevelXml(levelFile.c_str(), nullptr)) {
            CTriggerFile::ReadKept(reader, kept);
            reader->drop();
        }
    SaveXml(
        path ? vuz::core::stringc(path) : levelFile,
        [this, &kept](vuz::io::IXMLWriter* writer) { CTriggerFile::Write(writer, m_triggers, &kept); }, kept.format);
}

void GSLevel::SaveBonusManager(const char* name)
{
    if (!m_bonusManager) {
        LogNotSaved("Level saver: no pickups to save as", SavedXmlName(name, Game::m_curLevelBonusFile).c_str());
        return;
    }
    SaveXml(SavedXmlName(name, Game::m_curLevelBonusFile), [this](vuz::io::IXMLWriter* writer) {
        WriteStart(writer, L"Bonuses");
        for (unsigned i = 0; i < m_bonusManager->GetBonusCount(); ++i) {
            const stBonus& bonus = m_bonusManager->GetBonus(i);
            writer->writeElement(L"Bonus");
            writer->writeLineBreak();
            WriteData(writer, BonusParamName[0], bonus.type);
            WriteData(writer, BonusParamName[1], bonus.x);
            WriteData(writer, BonusParamName[2], bonus.y);
            writer->writeClosingTag(L"Bonus");
            writer->writeLineBreak();
        }
        WriteEnd(writer, L"Bonuses");
    });
}

void GSLevel::debug_SaveCurrLevel()
{
    // The map is named after the level's own, whichever map was loaded since.
    if (!Physics::GetSingleton()->SaveEditorData(nullptr, BaseName(Game::m_curLevelPhyFile).c_str()))
        LogNotSaved("Level saver: physics map not written for", Game::m_curLevelPhyFile.c_str());
    SaveActors(BaseName(Game::m_curLevelLayerFile).c_str());
    SaveTriggers((BaseName(Game::m_curLevelTriggersFile) + SAVED_XML_SUFFIX).c_str());
    SaveBonusManager(nullptr);
}
