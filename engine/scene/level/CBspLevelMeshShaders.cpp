#include "scene/level/CBspLevelMesh.h"

#include "core/os.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"

#include <cstring>

namespace vuz {
namespace scene {

namespace {

bool isBlank(c8 c) { return c == '\t' || c == ' '; }
// Scripts end their lines with CR LF, LF or a lone CR, often mixed in one file.
bool isLineEnd(c8 c) { return c == '\r' || c == '\n'; }
// A line end ends a word as a blank does, but stays to end the line.
bool endsWord(c8 c) { return isBlank(c) || isLineEnd(c); }

// Reads up to size bytes of the file from offset into a zero-filled block
// of two bytes more; count tells how many arrived.
c8* readWhole(io::IReadFile* file, s32 offset, u32 size, u32& count)
{
    c8* text = new c8[size + 2];
    std::memset(text, 0, size + 2);
    count = 0;
    if (size > 0 && file->seek(offset)) {
        const s32 read = file->read(text, size);
        count = read > 0 ? static_cast<u32>(read) : 0;
    }
    return text;
}

const bspshader::SShader* findShader(const core::array<bspshader::SShader>& shaders, const core::stringc& name)
{
    for (u32 i = 0; i < shaders.size(); ++i)
        if (shaders[i].name == name)
            return &shaders[i];
    return nullptr;
}

// A block starts with its group 0, the lines before its first brace.
bspshader::SVarGroupList* newGroupList()
{
    bspshader::SVarGroupList* groupList = new bspshader::SVarGroupList();
    groupList->Groups.push_back(bspshader::SVarGroup());
    return groupList;
}

} // namespace

void CBspLevelMesh::InitShader()
{
    ReleaseShader();
    bspshader::SShader none;
    none.id = 0;
    none.name = "noshader";
    none.Block = new bspshader::SVarGroupList();
    none.Block->Groups.push_back(bspshader::SVarGroup());
    bspshader::SVariable variable;
    variable.name = "noshader";
    none.Block->Groups[0].Variables.push_back(variable);
    Shaders.push_back(none);

    getShader("scripts/common.shader", true);
}

void CBspLevelMesh::ReleaseShader()
{
    Shaders.clear();
    ShaderFiles.clear();
}

void CBspLevelMesh::ReleaseEntity()
{
    Entities.clear();
}

const bspshader::SShader* CBspLevelMesh::getShader(u32 index) const
{
    index &= 0xFFFF;
    return index < Shaders.size() ? &Shaders[index] : nullptr;
}

const bspshader::SShader* CBspLevelMesh::getShader(const c8* name, bool fileNameIsValid)
{
    if (!name)
        return nullptr;
    core::stringc search(name);
    for (u32 i = 0; i < search.size(); ++i)
        if (search[i] == '\\')
            search[i] = '/';

    if (const bspshader::SShader* found = findShader(Shaders, search))
        return found;

    core::stringc fileName;
    if (fileNameIsValid) {
        fileName = search;
    } else {
        // "textures/base_wall/concrete" is described in "scripts/base_wall.shader".
        const s32 last = search.findLast('/');
        s32 before = -1;
        for (s32 i = last - 1; i >= 0; --i) {
            if (search[static_cast<u32>(i)] == '/') {
                before = i;
                break;
            }
        }
        fileName = "scripts";
        if (before >= 0)
            fileName += search.subString(static_cast<u32>(before), last - before);
        fileName += ".shader";
    }

    // Each script file is tried once, found or not.
    if (!ShaderFiles.insert(std::string(fileName.c_str(), fileName.size())).second)
        return nullptr;

    if (!FileSystem || !FileSystem->existFile(fileName))
        return nullptr;
    io::IReadFile* file = FileSystem->createAndOpenFile(fileName.c_str());
    if (!file)
        return nullptr;

    const core::stringc message = fileName + " for " + search;
    os::Printer::log("Loaded shader", message.c_str(), ELL_INFORMATION);
    const s32 size = file->getSize();
    u32 count = 0;
    c8* text = readWhole(file, 0, size > 0 ? static_cast<u32>(size) : 0, count);
    file->drop();
    parser_parse(text, count, &CBspLevelMesh::scriptcallback_shader);
    delete[] text;
    return findShader(Shaders, search);
}

const core::array<bspshader::SShader>& CBspLevelMesh::getEntityList()
{
    Entities.sort();
    return Entities;
}

void CBspLevelMesh::loadEntities(tBSPLump* lump, io::IReadFile* file)
{
    if (!lump || !file || lump->offset < 0 || lump->length <= 0)
        return;
    // Only the bytes the file holds are read, whatever the lump claims.
    const s32 fileSize = file->getSize();
    if (lump->offset >= fileSize)
        return;
    const s32 available = fileSize - lump->offset;
    const u32 length = static_cast<u32>(lump->length < available ? lump->length : available);
    u32 count = 0;
    c8* text = readWhole(file, lump->offset, length, count);
    parser_parse(text, count, &CBspLevelMesh::scriptcallback_entity);
    delete[] text;
}

void CBspLevelMesh::scriptcallback_shader(bspshader::SVarGroupList*& groupList)
{
    const core::array<bspshader::SVariable>& head = groupList->Groups[0].Variables;
    if (head.empty())
        return;
    bspshader::SShader shader;
    shader.id = Shaders.size();
    shader.name = head[0].name;
    shader.Block = groupList;
    groupList->grab();
    Shaders.push_back(shader);
}

void CBspLevelMesh::scriptcallback_entity(bspshader::SVarGroupList*& groupList)
{
    if (groupList->Groups.size() != 2)
        return;
    bspshader::SShader entity;
    entity.id = Entities.size();
    entity.name = groupList->Groups[1].get("classname");
    entity.Block = groupList;
    groupList->grab();
    Entities.push_back(entity);
}

void CBspLevelMesh::parser_nextToken()
{
    Parser_token = "";
    const c8* in = Parser_source;
    const u32 size = Parser_sourcesize;
    u32& at = Parser_index;

    while (at < size && isBlank(in[at]))
        ++at;
    // A NUL ends the data wherever it lies, so no token holds one.
    if (at >= size || in[at] == 0) {
        Parser_tokenresult = Q3_TOKEN_EOF;
        return;
    }

    // Past the line end at the position: CR LF counts as one.
    const auto skipLineEnd = [&]() {
        if (in[at++] == '\r' && at < size && in[at] == '\n')
            ++at;
    };

    // The bytes up to a stop byte, which is consumed unless it ends the
    // line; without one the data ends first and the token is lost.
    const auto takeToken = [&](auto isStop, eToken kind) {
        const u32 start = at;
        while (at < size && in[at] != 0 && !isStop(in[at]))
            ++at;
        if (at >= size || in[at] == 0) {
            Parser_tokenresult = Q3_TOKEN_EOF;
            return;
        }
        Parser_token = core::stringc(in + start, at - start);
        if (!isLineEnd(in[at]))
            ++at;
        Parser_tokenresult = kind;
    };

    if (isLineEnd(in[at])) {
        skipLineEnd();
        Parser_tokenresult = Q3_TOKEN_EOL;
        return;
    }
    const c8 c = in[at++];
    switch (c) {
    case '{':
        Parser_tokenresult = Q3_TOKEN_START_LIST;
        return;
    case '}':
        Parser_tokenresult = Q3_TOKEN_END_LIST;
        return;
    case '"':
        takeToken([](c8 b) { return b == '"'; }, Q3_TOKEN_ENTITY);
        return;
    case '/':
        if (at >= size || in[at] == 0) {
            Parser_tokenresult = Q3_TOKEN_EOF;
            return;
        }
        if (in[at] == '/') {
            // The comment takes its line end with it.
            while (at < size && !isLineEnd(in[at]))
                ++at;
            if (at >= size) {
                Parser_tokenresult = Q3_TOKEN_EOF;
                return;
            }
            skipLineEnd();
            Parser_tokenresult = Q3_TOKEN_COMMENT;
            return;
        }
        if (endsWord(in[at])) {
            if (isBlank(in[at]))
                ++at;
            Parser_tokenresult = Q3_TOKEN_MATH_DIVIDE;
            return;
        }
        // A word that starts after the slash.
        break;
    default:
        // A word that starts with this byte.
        --at;
        break;
    }

    takeToken(endsWord, Q3_TOKEN_TOKEN);
}

void CBspLevelMesh::parser_parse(const void* data, u32 size, tParserCallback callback)
{
    Parser_source = static_cast<const c8*>(data);
    Parser_sourcesize = size;
    Parser_index = 0;

    bspshader::SVarGroupList* groupList = newGroupList();
    bspshader::SVariable entry;
    u32 active = 0;
    u32 last = 0;

    for (;;) {
        parser_nextToken();
        switch (Parser_tokenresult) {
        case Q3_TOKEN_TOKEN:
        case Q3_TOKEN_ENTITY:
            Parser_token.make_lower();
            if (entry.name.empty()) {
                entry.name = Parser_token;
                entry.content = "";
            } else {
                if (!entry.content.empty())
                    entry.content.append(' ');
                entry.content.append(Parser_token);
            }
            break;
        case Q3_TOKEN_EOL:
            if (!entry.name.empty()) {
                groupList->Groups[active].Variables.push_back(entry);
                entry = bspshader::SVariable();
            }
            break;
        case Q3_TOKEN_START_LIST:
            groupList->Groups.push_back(bspshader::SVarGroup());
            last = active;
            active = groupList->Groups.size() - 1;
            entry = bspshader::SVariable();
            break;
        case Q3_TOKEN_END_LIST:
            if (active == 1) {
                (this->*callback)(groupList);
                groupList->drop();
                groupList = newGroupList();
                last = 0;
            }
            entry = bspshader::SVariable();
            // Only one enclosing group is remembered: shaders nest two deep.
            active = last;
            break;
        case Q3_TOKEN_EOF:
            groupList->drop();
            Parser_source = nullptr;
            Parser_sourcesize = 0;
            return;
        default:
            break;
        }
    }
}

} // namespace scene
} // namespace vuz
