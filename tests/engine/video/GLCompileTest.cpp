/*
 * Checks what the GL driver does between beginCompile and endCompile, when draws are collected
 * into batch buffers for a target instead of going to GL. A recording target numbers the segments
 * the driver opens, notes the ranges and mesh buffers reported to it and keeps the buffers handed
 * over; the tests compare those notes with the draws they issued. A segment's buffer arrives when
 * the segment is closed, by a flush or by endCompile. The global call counter shows whether GL was
 * reached, and is reset before the part being measured. The last tests cover data and drivers that
 * start no compile.
 */
#include "QuadMeshBuffer.h"
#include "GLDriverFixture.h"

#include "scene/meshes/IMeshBuffer.h"
#include "video/CBatchBuffer.h"
#include "video/IBatchCompileTarget.h"

#include <map>
#include <utility>
#include <vector>

namespace {

using namespace vuz;
using scene::CBatchBuffer;
using video::glCallCounter;
using video::S3DVertexComponentArrays;
using video::SColor;

// The corners run round the edge: (x,0), (x,1), (x+1,1), (x+1,0). Different x values keep quads
// apart, so a test can tell whose vertices it reads back.
std::vector<video::S3DVertex> quadAt(f32 x)
{
    const SColor white(0xFFFFFFFF);
    return {video::S3DVertex(x, 0, 0, 0, 0, 1, white, 0, 0), video::S3DVertex(x, 1, 0, 0, 0, 1, white, 0, 1),
            video::S3DVertex(x + 1, 1, 0, 0, 0, 1, white, 1, 1), video::S3DVertex(x + 1, 0, 0, 0, 0, 1, white, 1, 0)};
}

using test::QUAD_INDICES;

// Two triangles at x, through whatever driver is given.
void drawQuadVia(video::IVideoDriver* driver, f32 x, video::IDriverBinding** binding = nullptr)
{
    const std::vector<video::S3DVertex> v = quadAt(x);
    // The counts must match quadAt and QUAD_INDICES: 4 vertices and 2 triangles, which makes 6
    // indices per quad in the checks below.
    driver->drawVertexPrimitiveList(v.data(), QUAD_INDICES, 0, 4, 2, video::EVT_STANDARD, video::EPT_TRIANGLES,
                                    video::EIT_16BIT, binding);
}

using test::QuadMeshBuffer;

// The arguments of one addRange call. The ends are exclusive: a quad at the start of a segment is
// vertices 0 to 4 and indices 0 to 6.
struct Range
{
    s32 Segment;
    u32 VertexStart, VertexEnd, IndexStart, IndexEnd;
};

// Buffer is kept without a grab, so it serves for comparing addresses and must not be followed
// once the mesh is dropped.
struct MeshReport
{
    const scene::IMeshBuffer* Buffer;
    s32 Segment, SubRange;
};

// Records everything the driver hands it.
class RecordingTarget : public video::IBatchCompileTarget
{
public:
    // Gives back the references taken in setBatchBuffer, so stored buffers can be read until the
    // target itself goes.
    ~RecordingTarget() override
    {
        for (auto& stored : Stored)
            stored.second->drop();
    }

    // Segment ids start at 10 while range ids start at 0, so a driver that mixed up the two would
    // fail the checks. The first segment is 10, the second 11.
    s32 beginSegment() override { return Segments++ + 10; }
    s32 addRange(s32 segmentId, u32 vertexStart, u32 vertexEnd, u32 indexStart, u32 indexEnd) override
    {
        Ranges.push_back({segmentId, vertexStart, vertexEnd, indexStart, indexEnd});
        // The id is the index into Ranges, counted across all segments. It does not restart with a
        // new segment, and getRange relies on that.
        return static_cast<s32>(Ranges.size()) - 1;
    }
    // True from the first addRange on, even while the segment's buffer has not been handed over
    // yet.
    bool hasData(s32 segmentId) const override
    {
        for (const Range& r : Ranges)
            if (r.Segment == segmentId)
                return true;
        return false;
    }
    void setBatchBuffer(s32 segmentId, CBatchBuffer* buffer) override
    {
        // Grab before dropping the old buffer: if the same one is set twice, dropping first could
        // destroy it.
        buffer->grab();
        if (Stored.count(segmentId))
            Stored[segmentId]->drop();
        Stored[segmentId] = buffer;
    }
    const CBatchBuffer* getBatchBuffer(s32 segmentId) const override
    {
        // Looks up with find, since operator[] would add a null entry, which the destructor would
        // then try to drop.
        auto it = Stored.find(segmentId);
        return it == Stored.end() ? nullptr : it->second;
    }
    bool getRange(s32 segmentId, s32 subRangeId, u32& vertexStart, u32& vertexEnd) const override
    {
        // An id that exists but belongs to another segment is refused as well. On refusal the two
        // outputs keep their old values.
        if (subRangeId < 0 || subRangeId >= static_cast<s32>(Ranges.size()) ||
            Ranges[subRangeId].Segment != segmentId)
            return false;
        vertexStart = Ranges[subRangeId].VertexStart;
        vertexEnd = Ranges[subRangeId].VertexEnd;
        return true;
    }
    void addMeshBuffer(const scene::IMeshBuffer* meshBuffer, s32 segmentId, s32 subRangeId) override
    {
        Meshes.push_back({meshBuffer, segmentId, subRangeId});
    }

    s32 Segments = 0;
    std::vector<Range> Ranges;
    std::map<s32, CBatchBuffer*> Stored;
    std::vector<MeshReport> Meshes;
};

class GLCompile : public test::GLDriverTest
{
protected:
    void drawQuad(f32 x, video::IDriverBinding** binding = nullptr) { drawQuadVia(Driver, x, binding); }

    // n vertices of one triangle list (n a multiple of 3).
    void drawVertices(u32 n)
    {
        // All vertices share one point, so the triangles have no area. Only the counts matter to
        // the tests that use this.
        std::vector<video::S3DVertex> v(n, video::S3DVertex(0, 0, 0, 0, 0, 1, SColor(0xFFFFFFFF), 0, 0));
        std::vector<u16> indices(n);
        for (u32 i = 0; i < n; ++i)
            indices[i] = static_cast<u16>(i);
        Driver->drawVertexPrimitiveList(v.data(), indices.data(), 0, n, n / 3, video::EVT_STANDARD,
                                        video::EPT_TRIANGLES, video::EIT_16BIT, nullptr);
    }

    // The fixture is built anew for each test, so ids and records start from scratch every time.
    RecordingTarget Target;
};

TEST_F(GLCompile, DrawsGoToTheTargetAsRangesAndACopyNotToGL)
{
    Driver->beginScene();
    // Batching is off before the compile, so the checks after endCompile can tell a restored
    // option from one left on by beginCompile.
    Driver->setOption(video::OPTION_BATCH_2D, false);
    glCallCounter().reset();

    Driver->beginCompile({&Target, 4096, 512});
    EXPECT_TRUE(Driver->getOption(video::OPTION_BATCH_2D));
    EXPECT_EQ(Driver->getBatchBuffer()->getVertexCapacity(), 4096u);
    EXPECT_EQ(Driver->getBatchBuffer()->getIndexCapacity(), 512u);

    // Switching batching off is refused while compiling; its flush hands the
    // segment over instead of drawing it.
    drawQuad(0);
    Driver->setOption(video::OPTION_BATCH_2D, false);
    EXPECT_TRUE(Driver->getOption(video::OPTION_BATCH_2D));
    // The refused switch has already closed segment 10, so its buffer is here long before
    // endCompile.
    ASSERT_NE(Target.getBatchBuffer(10), nullptr);
    EXPECT_EQ(Target.getBatchBuffer(10)->getIndexCount(), 6u);
    // Segment 10 is closed, so this draw opens segment 11.
    drawQuad(2);
    // 30 vertices: above the default limit of 16, below 4096 / 12.
    drawVertices(30);
    // Unbatched draws (lines) are dropped.
    const std::vector<video::S3DVertex> v = quadAt(0);
    Driver->drawVertexPrimitiveList(v.data(), QUAD_INDICES, 0, 4, 2, video::EVT_STANDARD, video::EPT_LINES,
                                    video::EIT_16BIT, nullptr);
    EXPECT_EQ(glCallCounter().draws, 0u);

    ASSERT_EQ(Target.Segments, 2);
    ASSERT_EQ(Target.Ranges.size(), 3u);
    // Positions restart with each segment. In segment 11 the quad takes vertices 0 to 4 and
    // indices 0 to 6, then the 30 vertices follow: 4 + 30 = 34 and 6 + 30 = 36.
    const Range expected[3] = {{10, 0, 4, 0, 6}, {11, 0, 4, 0, 6}, {11, 4, 34, 6, 36}};
    for (u32 i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Target.Ranges[i].Segment, expected[i].Segment);
        EXPECT_EQ(Target.Ranges[i].VertexStart, expected[i].VertexStart);
        EXPECT_EQ(Target.Ranges[i].VertexEnd, expected[i].VertexEnd);
        EXPECT_EQ(Target.Ranges[i].IndexStart, expected[i].IndexStart);
        EXPECT_EQ(Target.Ranges[i].IndexEnd, expected[i].IndexEnd);
    }

    // Segment 11 is still open here, so it is endCompile that hands over its buffer.
    Driver->endCompile();
    EXPECT_EQ(glCallCounter().draws, 0u);
    ASSERT_EQ(Target.Stored.size(), 2u);
    const CBatchBuffer* stored = Target.getBatchBuffer(11);
    ASSERT_NE(stored, nullptr);
    // The target must not be given the driver's working buffer, which later batches fill again.
    EXPECT_NE(stored, Driver->getBatchBuffer());
    EXPECT_EQ(stored->getVertexCount(), 34u);
    EXPECT_EQ(stored->getIndexCount(), 36u);
    // Indices are rebased on appending: the first index of the second draw was 0 and is stored as
    // 4, because four quad vertices come before it.
    EXPECT_EQ(stored->getIndexStorage()[6], 4u);
    EXPECT_EQ(Driver->getBatchBuffer()->getIndexCount(), 0u);

    // Option, storage and segment limit are as before the compile.
    EXPECT_FALSE(Driver->getOption(video::OPTION_BATCH_2D));
    EXPECT_EQ(Driver->getBatchBuffer()->getVertexCapacity(), 8192u);
    EXPECT_EQ(Driver->getBatchBuffer()->getIndexCapacity(), 1024u);
    Driver->setOption(video::OPTION_BATCH_2D, true);
    // The limit of 16 is back, so 30 vertices are drawn at once even with batching on. The quad
    // below, with 4, waits in the batch until the option is switched off, which gives the second
    // draw.
    drawVertices(30);
    EXPECT_EQ(glCallCounter().draws, 1u);
    drawQuad(0);
    EXPECT_EQ(glCallCounter().draws, 1u);
    Driver->setOption(video::OPTION_BATCH_2D, false);
    EXPECT_EQ(glCallCounter().draws, 2u);
    Driver->endScene();
}

TEST_F(GLCompile, EndCompileKeepsBatchingOnWhenItWasOnAndFullBatchStartsANewSegment)
{
    Driver->beginScene();
    Driver->setOption(video::OPTION_BATCH_2D, true);
    // Ending a compile that never began, or beginning one without a target,
    // leaves the frame's storage alone.
    Driver->endCompile();
    Driver->beginCompile({nullptr, 4096, 24});
    EXPECT_FALSE(Driver->isCompiling());
    EXPECT_EQ(Driver->getBatchBuffer()->getVertexCapacity(), 8192u);
    EXPECT_EQ(Driver->getBatchBuffer()->getIndexCapacity(), 1024u);
    glCallCounter().reset();
    // Index room for two quads: the third flushes, which closes the segment.
    Driver->beginCompile({&Target, 4096, 24});
    drawQuad(0);
    drawQuad(2);
    drawQuad(4);
    EXPECT_EQ(glCallCounter().draws, 0u);
    ASSERT_EQ(Target.Segments, 2);
    ASSERT_EQ(Target.Ranges.size(), 3u);
    // The third quad lands in a fresh segment, so its vertices start at 0 again instead of 8.
    EXPECT_EQ(Target.Ranges[2].Segment, 11);
    EXPECT_EQ(Target.Ranges[2].VertexStart, 0u);
    ASSERT_NE(Target.getBatchBuffer(10), nullptr);
    // Two quads of 6 indices each went into the closed segment.
    EXPECT_EQ(Target.getBatchBuffer(10)->getIndexCount(), 12u);
    // A range has been reported for segment 11, but its buffer is held back while the segment is
    // open.
    EXPECT_EQ(Target.getBatchBuffer(11), nullptr);
    Driver->endCompile();
    ASSERT_NE(Target.getBatchBuffer(11), nullptr);
    EXPECT_EQ(Target.getBatchBuffer(11)->getIndexCount(), 6u);
    EXPECT_TRUE(Driver->getOption(video::OPTION_BATCH_2D));
    EXPECT_EQ(glCallCounter().draws, 0u);
    Driver->endScene();
}

TEST_F(GLCompile, MeshBuffersAreReportedAndTheirBindingsReadBackFromTheTarget)
{
    Driver->beginScene();
    QuadMeshBuffer* mesh = new QuadMeshBuffer(quadAt(5));
    Driver->beginCompile({&Target, 4096, 512});
    // Drawn first so that the mesh does not start at 0: it gets range 1, beginning at vertex 4.
    drawQuad(0);
    Driver->drawMeshBuffer(mesh);
    ASSERT_EQ(Target.Meshes.size(), 1u);
    EXPECT_EQ(Target.Meshes[0].Buffer, mesh);
    EXPECT_EQ(Target.Meshes[0].Segment, 10);
    EXPECT_EQ(Target.Meshes[0].SubRange, 1);

    video::IDriverBinding** binding = mesh->getDriverBinding();
    ASSERT_NE(*binding, nullptr);
    // The cast is unchecked and holds only for a binding made by a GL driver, as this one was.
    auto* held = static_cast<video::CCommonGLDriver::SBinding*>(*binding);
    EXPECT_EQ(held->CompileTarget, &Target);
    EXPECT_EQ(held->SegmentId, 10);
    EXPECT_EQ(held->SubRangeId, 1);

    // Before the segment is handed over there is nothing to point into.
    S3DVertexComponentArrays arrays;
    // The answer is 16 while segment 10 has no stored buffer and 5 once endCompile has stored it,
    // with the same arguments both times.
    EXPECT_EQ(Driver->getProcessBuffer(0, 4, video::EVA_POSITION, video::EPBT_BINDING, arrays, binding, true), 16);
    Driver->endCompile();

    const CBatchBuffer* stored = Target.getBatchBuffer(10);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(Driver->getProcessBuffer(0, 4, video::EVA_POSITION, video::EPBT_BINDING, arrays, binding, true), 5);
    // The binding owns no buffer of its own. The vertices are found through the target, by segment
    // and sub-range id.
    EXPECT_EQ(held->Buffer, nullptr);
    const u32 stride = stored->getStride();
    EXPECT_EQ(arrays.Position.Stride, stride);
    // The mesh's range starts at vertex 4, after the quad, hence the offset of four strides.
    EXPECT_EQ(arrays.Position.Pointer, stored->getVertexStorage() + 4 * stride);
    // The mesh's vertices, as they were appended after the first quad.
    for (u32 i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Strides count bytes, so the step is made on the byte pointer before the cast to floats.
        const f32* p = reinterpret_cast<const f32*>(arrays.Position.Pointer + i * arrays.Position.Stride);
        EXPECT_FLOAT_EQ(p[0], mesh->getPosition(i)->X);
        EXPECT_FLOAT_EQ(p[1], mesh->getPosition(i)->Y);
    }

    // Outside the compile a mesh buffer is drawn and reported to nobody.
    glCallCounter().reset();
    Driver->drawMeshBuffer(mesh);
    EXPECT_EQ(glCallCounter().draws, 1u);
    EXPECT_EQ(Target.Meshes.size(), 1u);
    mesh->drop();
    Driver->endScene();
}

TEST_F(GLCompile, TheDriverInterfaceReachesCompileMode)
{
    // Goes through the base interface, where the compile data is passed by pointer, instead of the
    // braced values used above.
    video::IVideoDriver* driver = Driver;
    driver->beginScene();
    driver->setOption(video::OPTION_BATCH_2D, false);
    glCallCounter().reset();

    video::SBatchCompileData data(&Target, 4096, 512);
    driver->beginCompile(&data);
    EXPECT_TRUE(driver->getOption(video::OPTION_BATCH_2D));
    drawQuadVia(driver, 0);
    driver->endCompile();

    EXPECT_EQ(glCallCounter().draws, 0u);
    ASSERT_EQ(Target.Ranges.size(), 1u);
    ASSERT_NE(Target.getBatchBuffer(10), nullptr);
    EXPECT_EQ(Target.getBatchBuffer(10)->getIndexCount(), 6u);
    EXPECT_FALSE(driver->getOption(video::OPTION_BATCH_2D));
    EXPECT_EQ(Driver->getBatchBuffer()->getVertexCapacity(), 8192u);
    driver->endScene();
}

TEST_F(GLCompile, DataWithoutABatchTargetStartsNoCompile)
{
    // A valid ICompileData of another kind: the driver has to notice that it carries no batch
    // target.
    class OtherData : public video::IVideoDriver::ICompileData
    {
    public:
        void clear() override {}
    };
    OtherData other;
    // Starts out with a usable target, so the refusal shows that clear() took it away.
    video::SBatchCompileData cleared(&Target, 4096, 512);
    cleared.clear();
    const std::pair<const char*, video::IVideoDriver::ICompileData*> refused[] = {
        {"other kind", &other}, {"none", nullptr}, {"cleared", &cleared}};

    video::IVideoDriver* driver = Driver;
    driver->beginScene();
    for (const auto& data : refused) {
        SCOPED_TRACE(data.first);
        glCallCounter().reset();
        driver->beginCompile(data.second);
        EXPECT_FALSE(Driver->isCompiling());
        EXPECT_FALSE(driver->getOption(video::OPTION_BATCH_2D));
        // Batching stays off, so the quad reaches GL at once.
        drawQuad(0);
        EXPECT_EQ(glCallCounter().draws, 1u);
        // Must do no harm without a running compile, as the next round starts on the same driver.
        driver->endCompile();
    }
    EXPECT_EQ(Target.Segments, 0);
    EXPECT_TRUE(Target.Ranges.empty());
    driver->endScene();
}

// The null driver draws nothing, so it has nothing to compile either.
TEST(NullDriverCompile, BeginsNoCompileAndReportsNothing)
{
    video::IVideoDriver* driver = video::createNullDriver(nullptr, {320, 480});
    ASSERT_NE(driver, nullptr);
    RecordingTarget target;
    video::SBatchCompileData data(&target, 4096, 512);
    driver->beginCompile(&data);
    EXPECT_FALSE(driver->getOption(video::OPTION_BATCH_2D));
    drawQuadVia(driver, 0);
    QuadMeshBuffer* mesh = new QuadMeshBuffer(quadAt(5));
    driver->drawMeshBuffer(mesh);
    driver->endCompile();
    EXPECT_EQ(target.Segments, 0);
    EXPECT_TRUE(target.Ranges.empty());
    EXPECT_TRUE(target.Stored.empty());
    EXPECT_TRUE(target.Meshes.empty());
    // Drawing a mesh through the null driver leaves its binding slot empty, unlike the GL driver,
    // which fills it.
    EXPECT_EQ(*mesh->getDriverBinding(), nullptr);
    mesh->drop();
    driver->drop();
}

} // namespace
