#pragma once

// Damaged copies of a valid mesh file for the readers' bad-input tests: each
// cut and each single-byte flip over the first 4 KB, and beyond them only
// around the record or chunk boundaries the caller lists; then each 32-bit
// count the caller lists set to 0, -1 and 0x7FFFFFFF. A reader may answer
// null or a mesh (dropped at once); the sweep asks only that it returns.

#include "engine/io/ByteWriter.h"

#include "scene/meshes/IAnimatedMesh.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace test {

struct SweepPoints
{
    // Offsets past the first 4 KB where the structure changes.
    std::vector<size_t> boundaries;
    // Offsets of little-endian 32-bit counts, anywhere in the file.
    std::vector<size_t> counts;
};

struct SweepResult
{
    // Files read, the intact one included.
    size_t variants = 0;
    // Of them, those that gave a mesh.
    size_t meshes = 0;
    bool intactGaveMesh = false;
};

// The reader under test: a mesh with one reference for the caller, or null.
using MeshFromBytes = std::function<vuz::scene::IAnimatedMesh*(const std::string&)>;

// Every cut and flip happens in the header; beyond it, only this close to a
// boundary: the header of the chunk before and of the chunk after.
constexpr size_t SWEEP_HEADER_BYTES = 4096;
constexpr size_t SWEEP_BEFORE_BOUNDARY = 4;
constexpr size_t SWEEP_AFTER_BOUNDARY = 8;
constexpr uint32_t SWEEP_COUNTS[] = {0u, 0xFFFFFFFFu, 0x7FFFFFFFu};

// The offsets where the file is cut and where a byte is flipped, ascending.
inline std::vector<size_t> sweepOffsets(size_t fileSize, const std::vector<size_t>& boundaries)
{
    std::vector<size_t> offsets;
    for (size_t at = 0; at < std::min(fileSize, SWEEP_HEADER_BYTES); ++at)
        offsets.push_back(at);
    for (size_t boundary : boundaries) {
        const size_t from = std::max(SWEEP_HEADER_BYTES, boundary - std::min(boundary, SWEEP_BEFORE_BOUNDARY));
        for (size_t at = from; at < boundary + SWEEP_AFTER_BOUNDARY && at < fileSize; ++at)
            offsets.push_back(at);
    }
    std::sort(offsets.begin(), offsets.end());
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    return offsets;
}

inline SweepResult sweepReader(const std::string& bytes, const MeshFromBytes& read, const SweepPoints& points = {})
{
    SweepResult result;
    const auto tryFile = [&](const std::string& file) {
        ++result.variants;
        vuz::scene::IAnimatedMesh* mesh = read(file);
        if (mesh) {
            ++result.meshes;
            mesh->drop();
        }
        return mesh != nullptr;
    };

    result.intactGaveMesh = tryFile(bytes);
    for (size_t at : sweepOffsets(bytes.size(), points.boundaries)) {
        tryFile(bytes.substr(0, at));
        std::string flipped = bytes;
        flipped[at] = static_cast<char>(~static_cast<unsigned char>(flipped[at]));
        tryFile(flipped);
    }
    for (size_t at : points.counts) {
        if (at > bytes.size() || bytes.size() - at < 4)
            continue;
        for (uint32_t count : SWEEP_COUNTS) {
            std::string patched = bytes;
            patchLE32(patched, at, count);
            tryFile(patched);
        }
    }
    return result;
}

} // namespace test
