#pragma once

// A small level and its scripts: two entities, a scripted and a plain
// texture, triangles of each kind of routing, a curved 3 x 3 patch, a
// billboard, one half-dark lightmap and an effect script.
//
// Seen with the file's x to the right and its z up (the engine's x and y),
// 1 unit = 1/20 of the view: the lightmapped triangle on the left, the
// colour-taking triangle at the bottom right, the patch above it as an arch.

#include "BspWriter.h"

#include <map>
#include <string>

namespace test {

constexpr const char* BSP_SCRIPTED_TEXTURE = "textures/base_wall/concrete";
constexpr const char* BSP_PLAIN_TEXTURE = "textures/x/plain";

// Faces of the fixture, in file order.
enum BspFixtureFace : size_t {
    BSP_LIT_POLYGON = 0,      // texture 1, lightmap 0
    BSP_SCRIPTED_POLYGON = 1, // texture 0, lightmap 0
    BSP_BARE_POLYGON = 2,     // no texture, no lightmap
    BSP_FAR_POLYGON = 3,      // texture 1, lightmap 200
    BSP_FIXTURE_PATCH = 4,    // texture 1, no lightmap
    BSP_FIXTURE_BILLBOARD = 5 // texture 0
};

constexpr int32_t BSP_FIXTURE_PATCH_FIRST = 12;

// The patch's control rows run along x (2, 10, 18), its columns up z from
// the bottom edge at z = -6, 8 apart; the middle row stands 8 higher.
constexpr float BSP_PATCH_LEFT = 2;
constexpr float BSP_PATCH_BOTTOM = -6;
constexpr float BSP_PATCH_STEP = 8;
constexpr float BSP_PATCH_RAISE = 8;

inline std::vector<BspVertex> bspArchPatch()
{
    std::vector<BspVertex> grid;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const float x = BSP_PATCH_LEFT + row * BSP_PATCH_STEP;
            const float z = BSP_PATCH_BOTTOM + col * BSP_PATCH_STEP + (row == 1 ? BSP_PATCH_RAISE : 0.0f);
            BspVertex v = bspVertex(x, 0.0f, z, row * 0.5f, col * 0.5f);
            v.lightmapSt = v.st;
            v.color = {{64, 64, 64, 64}};
            grid.push_back(v);
        }
    return grid;
}

inline BspFace bspTriangle(int32_t texture, int32_t lightmap, int32_t firstVertex)
{
    BspFace face;
    face.texture = texture;
    face.lightmap = lightmap;
    face.firstVertex = firstVertex;
    face.vertexCount = 3;
    face.firstMeshVertex = 0;
    face.meshVertexCount = 3;
    return face;
}

inline BspLevel bspFixture()
{
    BspLevel level;
    level.entities = "{\n\"classname\" \"b\"\n}\n{\n\"classname\" \"a\"\n}\n";
    level.textures = {BSP_SCRIPTED_TEXTURE, BSP_PLAIN_TEXTURE};
    level.meshVertices = {0, 1, 2};
    level.effects = {"scripts/effect.shader"};
    level.lightmaps = {halfDarkLightmap()};

    // The lightmapped triangle: lightmap s runs 0 to 1 from x = -19 to -1.
    BspVertex lit[3] = {bspVertex(-19, 0, -19, 0, 0), bspVertex(-1, 0, -19, 1, 0), bspVertex(-19, 0, 19, 0, 1)};
    for (BspVertex& v : lit)
        v.lightmapSt = v.st;
    level.vertices.insert(level.vertices.end(), lit, lit + 3);
    // The scripted triangle and the bare one: drawn by neither mesh 0 nor here.
    level.vertices.push_back(bspVertex(-19, 4, 19, 0, 0));
    level.vertices.push_back(bspVertex(-10, 4, 19, 1, 0));
    level.vertices.push_back(bspVertex(-19, 4, 10, 0, 1));
    level.vertices.push_back(bspVertex(-5, 2, 19));
    level.vertices.push_back(bspVertex(-1, 2, 19));
    level.vertices.push_back(bspVertex(-5, 2, 15));
    // The colour-taking triangle: halves round upward (2.5 to 3, -2.5 to -2),
    // colour bytes count four times, up to 255.
    BspVertex far[3] = {bspVertex(2.5f, -2.5f, -19, 0, 0), bspVertex(18, 0, -19, 1, 0), bspVertex(18, 0, -10, 1, 1)};
    far[0].color = {{64, 64, 64, 64}};
    far[1].color = {{63, 63, 63, 63}};
    far[2].color = {{255, 255, 255, 255}};
    level.vertices.insert(level.vertices.end(), far, far + 3);
    const std::vector<BspVertex> patch = bspArchPatch();
    level.vertices.insert(level.vertices.end(), patch.begin(), patch.end());
    level.vertices.push_back(bspVertex(0, 0, 0));

    level.faces.push_back(bspTriangle(1, 0, 0));
    level.faces.push_back(bspTriangle(0, 0, 3));
    level.faces.push_back(bspTriangle(-1, -1, 6));
    level.faces.push_back(bspTriangle(1, 200, 9));
    BspFace arch;
    arch.texture = 1;
    arch.type = BSP_PATCH;
    arch.firstVertex = BSP_FIXTURE_PATCH_FIRST;
    arch.vertexCount = 9;
    arch.width = 3;
    arch.height = 3;
    level.faces.push_back(arch);
    BspFace billboard;
    billboard.texture = 0;
    billboard.type = BSP_BILLBOARD;
    billboard.firstVertex = 21;
    billboard.vertexCount = 1;
    level.faces.push_back(billboard);
    return level;
}

// The fixture's scripts, with carriage-return line ends.
inline std::map<std::string, std::string> bspFixtureScripts()
{
    const auto crlf = [](const std::string& lines) {
        std::string out;
        for (char c : lines) {
            if (c == '\n')
                out += '\r';
            out += c;
        }
        return out;
    };
    std::map<std::string, std::string> scripts;
    scripts["scripts/base_wall.shader"] = crlf("textures/base_wall/concrete\n"
                                               "{\n"
                                               "\tsurfaceparm nomarks\n"
                                               "\t{\n"
                                               "\t\tmap $lightmap\n"
                                               "\t\trgbgen identity\n"
                                               "\t}\n"
                                               "\t{\n"
                                               "\t\tmap textures/base_wall/concrete.tga\n"
                                               "\t\tblendfunc gl_dst_color gl_zero\n"
                                               "\t\trgbgen wave sin 0.5 0.5 0 1\n"
                                               "\t\ttcmod scroll 0.5 0\n"
                                               "\t}\n"
                                               "\t{\n"
                                               "\t\tanimmap 2 textures/x/plain.tga textures/base_wall/concrete.tga\n"
                                               "\t}\n"
                                               "}\n");
    scripts["scripts/effect.shader"] = crlf("effects/glow\n"
                                            "{\n"
                                            "\tcull none\n"
                                            "}\n");
    return scripts;
}

} // namespace test
