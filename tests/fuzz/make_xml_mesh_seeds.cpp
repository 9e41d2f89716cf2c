// Writes the seed inputs of xml_mesh_fuzzer: XML mesh files with buffers of
// the three vertex types and a material:
//   make_xml_mesh_seeds fuzz-build/corpus/xml_mesh_fuzzer
// (scripts/fuzz.sh runs it into the fuzzer's corpus).

#include "SeedFile.h"

#include <cstdio>
#include <string>

// Joins one XML mesh document from string literals and stores it as a single seed. It exits with 2
// when there is no folder to write to and with 1 when the write fails.
int main(int argc, char** argv)
{
    const std::string folder = test::corpusFolder(argc, argv);
    if (folder.empty())
        return 2;
    const std::string material = "<material>\n<enum name=\"Type\" value=\"solid\" />\n"
                                 "<color name=\"Diffuse\" value=\"ff00ff00\" />\n"
                                 "<bool name=\"Lighting\" value=\"false\" />\n</material>\n";
    // Vertex rows grow with the type: 9 values for standard, 11 for 2tcoords, 15 for tangents. The
    // material comes before the vertices in the first buffer, after them in the third and is
    // absent from the second. A nested mesh element precedes the real one, and one index is 0.5.
    const std::string mesh =
        "<?xml version=\"1.0\"?>\n<other><mesh/></other>\n<mesh>\n<boundingBox minEdge=\"0 0 0\" maxEdge=\"1 1 1\"/>\n"
        "<buffer>\n" + material + "<vertices type=\"standard\" vertexCount=\"3\">\n"
        "0 0 0 0 0 1 ff00ff00 0 0\n1 0 0 0 0 1 ffff0000 1 0\n0 1 0 0 0 1 ff0000ff 0 1\n</vertices>\n"
        "<indices indexCount=\"3\">\n0 1 2\n</indices>\n</buffer>\n"
        "<buffer>\n<vertices type=\"2tcoords\" vertexCount=\"3\">\n"
        "0 0 0 0 0 1 ffffffff 0 0 0 0\n1 0 0 0 0 1 ffffffff 1 0 1 0\n0 1 0 0 0 1 ffffffff 0 1 0 1\n</vertices>\n"
        "<indices indexCount=\"3\">2 1 0.5</indices>\n</buffer>\n"
        "<buffer>\n<vertices type=\"tangents\" vertexCount=\"1\">\n"
        "1.5e2 -2 3 0 0 1 80808080 0.5 0.25 1 0 0 0 1 0\n</vertices>\n" + material +
        "<indices indexCount=\"3\">0 0 0</indices>\n</buffer>\n</mesh>\n";
    return test::writeSeedFile(folder, "three_types.vuzmesh", mesh) ? 0 : 1;
}
