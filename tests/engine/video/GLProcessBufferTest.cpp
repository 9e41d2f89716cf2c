// Process buffers, driver bindings and the hardware-buffer calls of the GL
// driver, on a headless GL ES 1 context.

#include "GLESContext.h"
#include "GraphicsRequired.h"
#include "GLPixels.h"
#include "QuadMeshBuffer.h"
#include "TestScreen.h"

#include "scene/meshes/IMeshBuffer.h"
#include "video/COpenGLESDriver.h"
#include "video/CProcessBufferHeap.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using namespace vuz;
using video::E_PROCESS_BUFFER_TYPE;
using video::EPBT_BINDING;
using video::EPBT_SCRATCH;
using video::S3DVertexComponentArrays;

using test::SCREEN;

// Counts binding releases so the destructor path can be seen.
class BufferDriver : public video::COpenGLESDriver
{
public:
    BufferDriver() : COpenGLESDriver(SCREEN, 0, false, nullptr, false) {}

    // Forwarding to the base class matters: the count is only an observation, and the binding's
    // memory still has to be given back by the real release.
    void releaseProcessBuffer(E_PROCESS_BUFFER_TYPE type, void* buffer, u32 vertexStart, u32 stride) override
    {
        if (type == EPBT_BINDING)
            ++BindingReleases;
        COpenGLESDriver::releaseProcessBuffer(type, buffer, vertexStart, stride);
    }

    u32 linkCount() const { return HWBufferLinks.size(); }

    u32 BindingReleases = 0;
};

using test::QuadMeshBuffer;

// Each test gets its own context and driver. The driver is dropped in TearDown, so it goes away
// while Context, a member of the fixture, still exists.
class GLProcessBuffer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VUZ_REQUIRE_GL_CONTEXT(Context);
        // The heap is sized before the driver exists. The largest scratch request in these tests,
        // four vertices of 44 bytes, takes 176 of these 16384 bytes.
        setProcessBufferHeapSize(0x4000);
        Driver = new BufferDriver();
        ASSERT_TRUE(Driver->initDriver(SCREEN, 0, 32, true, false));
    }

    void TearDown() override
    {
        // TearDown also runs when SetUp ends early, and then Driver is still null.
        if (Driver)
            Driver->drop();
    }

    test::GLESContext Context{320, 480};
    BufferDriver* Driver = nullptr;
};

// Reads the heap's top through a scratch request of one word and gives it back.
std::uintptr_t probeHeapTop()
{
    // The block is released at once, so a probe leaves the heap as it found it. Two probes that
    // return the same address show that nothing taken in between is still held.
    void* p = allocProcessBuffer(4);
    const std::uintptr_t top = reinterpret_cast<std::uintptr_t>(p);
    releaseProcessBuffer(p);
    return top;
}

struct MaskLayoutCase
{
    u32 mask;
    u32 stride;
    // Byte offsets in a vertex, -1 for absent components.
    s32 normal, color, tex0, tex1;
};

// Strides are sums of the components in the mask: 0x01 position 12 bytes, 0x02 normal 12, 0x04
// color 4, 0x10 and 0x20 a texture coordinate pair of 8 each. For 0x37 that gives offsets 0, 12,
// 24, 28, 36 and stride 44; 0x33 has no color, so the pairs move up to 24 and 32.
const MaskLayoutCase LAYOUTS[] = {
    {0x01, 12, -1, -1, -1, -1}, {0x03, 24, 12, -1, -1, -1}, {0x05, 16, -1, 12, -1, -1},
    {0x15, 24, -1, 12, 16, -1}, {0x37, 44, 12, 24, 28, 36}, {0x33, 40, 12, -1, 24, 32},
};

std::uintptr_t address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

TEST_F(GLProcessBuffer, ScratchBufferHasTheMaskLayoutAndReturnsToTheHeap)
{
    for (const MaskLayoutCase& c : LAYOUTS) {
        SCOPED_TRACE(c.mask);
        const std::uintptr_t topBefore = probeHeapTop();
        const u32 start = 3, end = 7;
        S3DVertexComponentArrays arrays;
        // In these tests 4 comes back when the arrays were filled, 8 for a request of no bytes, 16
        // when the binding has no buffer to give or rules out scratch memory, and 9 when a kept
        // buffer does not match.
        ASSERT_EQ(Driver->getProcessBuffer(start, end, c.mask, EPBT_SCRATCH, arrays, nullptr, false), 4);

        // Vertex 0 would be at the base; the block itself starts at vertex 3.
        const std::uintptr_t base = address(arrays.Position.Pointer);
        // The pointer is shifted back so that absolute vertex numbers index it. With stride 44 and
        // start 3 it lies 132 bytes below the block, and only vertices 3 to 6 may be touched
        // through it.
        EXPECT_EQ(base + start * c.stride, topBefore);
        EXPECT_EQ(arrays.Position.Stride, c.stride);
        const std::uintptr_t topAfter = probeHeapTop();
        // At least the requested bytes must be taken; the comparison is not exact, so the heap may
        // round a request up.
        EXPECT_GE(topAfter, topBefore + (end - start) * c.stride);

        auto expectAt = [&](const S3DVertexComponentArrays::SArray& a, s32 offset) {
            // An absent component is skipped before the cast, where -1 would turn into a huge
            // unsigned offset.
            if (offset < 0)
                return;
            EXPECT_EQ(address(a.Pointer), base + static_cast<u32>(offset));
            EXPECT_EQ(a.Stride, c.stride);
        };
        expectAt(arrays.Normal, c.normal);
        expectAt(arrays.Color0, c.color);
        expectAt(arrays.TexCoord[0], c.tex0);
        expectAt(arrays.TexCoord[1], c.tex1);

        // Every vertex of the range is writable and components do not overlap.
        for (u32 i = start; i < end; ++i) {
            f32* pos = reinterpret_cast<f32*>(arrays.Position.Pointer + i * c.stride);
            pos[0] = pos[1] = pos[2] = static_cast<f32>(i);
            if (c.normal >= 0) {
                f32* n = reinterpret_cast<f32*>(arrays.Normal.Pointer + i * c.stride);
                n[0] = n[1] = n[2] = -static_cast<f32>(i);
            }
        }
        // Reading back in a second loop, after all writes, also catches a later vertex overwriting
        // an earlier one. The last position float and the first normal float are compared because
        // they are neighbours, at bytes 8 and 12 of the vertex.
        for (u32 i = start; i < end; ++i) {
            EXPECT_EQ(reinterpret_cast<f32*>(arrays.Position.Pointer + i * c.stride)[2], static_cast<f32>(i));
            if (c.normal >= 0) {
                EXPECT_EQ(reinterpret_cast<f32*>(arrays.Normal.Pointer + i * c.stride)[0], -static_cast<f32>(i));
            }
        }

        // The release takes the shifted pointer together with start and stride, which are what
        // lead back to the real block at pointer + start * stride.
        Driver->releaseProcessBuffer(EPBT_SCRATCH, arrays.Position.Pointer, start, c.stride);
        EXPECT_EQ(probeHeapTop(), topBefore);
    }
}

TEST_F(GLProcessBuffer, ScratchRequestsThatCannotBeServed)
{
    const std::uintptr_t top = probeHeapTop();
    S3DVertexComponentArrays arrays;
    EXPECT_EQ(Driver->getProcessBuffer(5, 5, 0x37, EPBT_SCRATCH, arrays, nullptr, false), 8);
    // Four vertices with an empty mask have stride 0, so this is a request of no bytes as well.
    EXPECT_EQ(Driver->getProcessBuffer(0, 4, 0, EPBT_SCRATCH, arrays, nullptr, false), 8);
    // A reversed range is empty rather than a wrapped-around size.
    EXPECT_EQ(Driver->getProcessBuffer(6, 2, 0x1, EPBT_SCRATCH, arrays, nullptr, false), 8);
    EXPECT_EQ(probeHeapTop(), top);

    // A binding that keeps its own buffer refuses scratch memory.
    video::IDriverBinding* binding = nullptr;
    ASSERT_EQ(Driver->getProcessBuffer(0, 4, 0x3, EPBT_BINDING, arrays, &binding, true), 4);
    // Range and mask equal those of the kept buffer, and the request is still refused: the kind of
    // buffer decides, not whether the contents would fit.
    EXPECT_EQ(Driver->getProcessBuffer(0, 4, 0x3, EPBT_SCRATCH, arrays, &binding, false), 16);
    EXPECT_EQ(probeHeapTop(), top);
    delete binding;

    // So does one that records into a compile target.
    video::IDriverBinding* compiling = Driver->createBinding();
    int target = 0;
    // A new binding holds no buffer, so this refusal cannot come from kept memory as the one above
    // does. The local target outlives the binding that points to it.
    static_cast<video::CCommonGLDriver::SBinding*>(compiling)->CompileTarget = &target;
    EXPECT_EQ(Driver->getProcessBuffer(0, 4, 0x3, EPBT_SCRATCH, arrays, &compiling, false), 16);
    EXPECT_EQ(probeHeapTop(), top);
    delete compiling;
}

TEST_F(GLProcessBuffer, BindingKeepsOneBufferPerRangeAndMask)
{
    const std::uintptr_t top = probeHeapTop();
    video::IDriverBinding* binding = nullptr;
    S3DVertexComponentArrays arrays;

    // Without leave to create, a fresh binding is made but holds nothing.
    EXPECT_EQ(Driver->getProcessBuffer(2, 6, 0x15, EPBT_BINDING, arrays, &binding, false), 16);
    ASSERT_NE(binding, nullptr);
    EXPECT_EQ(binding->getDriverType(), video::EDT_COMMON_GL);
    // The cast relies on the driver type checked just before. The binding object stays the same
    // for the whole test while its buffer is replaced, so this pointer remains valid until the
    // delete.
    auto* held = static_cast<video::CCommonGLDriver::SBinding*>(binding);
    EXPECT_EQ(held->Driver, Driver);
    EXPECT_EQ(held->Buffer, nullptr);

    ASSERT_EQ(Driver->getProcessBuffer(2, 6, 0x15, EPBT_BINDING, arrays, &binding, true), 4);
    u8* const buffer = held->Buffer;
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(arrays.Position.Pointer, buffer);
    EXPECT_EQ(arrays.Color0.Pointer, buffer + 12);
    EXPECT_EQ(arrays.TexCoord[0].Pointer, buffer + 16);
    EXPECT_EQ(held->VertexStart, 2u);
    EXPECT_EQ(held->VertexEnd, 6u);
    EXPECT_EQ(held->Mask, 0x15u);
    EXPECT_EQ(held->Stride, 24u);
    // Kept memory is not scratch memory.
    EXPECT_EQ(probeHeapTop(), top);

    // The same request again uses the kept block, even for a fresh description.
    S3DVertexComponentArrays fresh;
    // Leave to create is withheld, so success here means that the kept block was enough.
    EXPECT_EQ(Driver->getProcessBuffer(2, 6, 0x15, EPBT_BINDING, fresh, &binding, false), 4);
    EXPECT_EQ(held->Buffer, buffer);
    EXPECT_EQ(fresh.Position.Pointer, buffer);
    EXPECT_EQ(fresh.TexCoord[0].Pointer, buffer + 16);

    // Another range or mask only with leave to create.
    EXPECT_EQ(Driver->getProcessBuffer(2, 7, 0x15, EPBT_BINDING, arrays, &binding, false), 9);
    EXPECT_EQ(Driver->getProcessBuffer(2, 6, 0x13, EPBT_BINDING, arrays, &binding, false), 9);
    EXPECT_EQ(held->Buffer, buffer);
    ASSERT_EQ(Driver->getProcessBuffer(0, 3, 0x3, EPBT_BINDING, arrays, &binding, true), 4);
    // Position and normal take 12 + 12 = 24 bytes, the same stride as 0x15 with 12 + 4 + 8. Stride
    // alone cannot tell the two layouts apart, which is why the mask is checked too.
    EXPECT_EQ(held->Stride, 24u);
    EXPECT_EQ(held->Mask, 0x3u);
    EXPECT_EQ(arrays.Normal.Pointer, held->Buffer + 12);

    // An empty request keeps nothing.
    EXPECT_EQ(Driver->getProcessBuffer(4, 4, 0x3, EPBT_BINDING, arrays, &binding, true), 8);
    EXPECT_EQ(held->Buffer, nullptr);
    EXPECT_EQ(held->Stride, 0u);

    ASSERT_EQ(Driver->getProcessBuffer(1, 5, 0x1, EPBT_BINDING, arrays, &binding, true), 4);
    // For this type the buffer argument is the binding itself, not its memory. The release clears
    // the binding's fields but leaves the object alive, so it is deleted separately.
    Driver->releaseProcessBuffer(EPBT_BINDING, binding, 0, 0);
    EXPECT_EQ(held->Buffer, nullptr);
    EXPECT_EQ(held->VertexEnd, 0u);
    EXPECT_EQ(held->Mask, 0u);
    delete binding;
}

TEST_F(GLProcessBuffer, CreatedBindingIsEmptyAndEnsureKeepsAnExistingOne)
{
    video::IDriverBinding* made = Driver->createBinding();
    ASSERT_NE(made, nullptr);
    auto* held = static_cast<video::CCommonGLDriver::SBinding*>(made);
    EXPECT_EQ(held->CompileTarget, nullptr);
    EXPECT_EQ(held->SegmentId, 0);
    EXPECT_EQ(held->SubRangeId, 0);
    EXPECT_EQ(held->Buffer, nullptr);
    EXPECT_EQ(held->Stride, 0u);

    video::IDriverBinding* slot = made;
    // A filled slot is returned unchanged, an empty slot is filled with a new binding, and a null
    // slot address yields null. The slots only alias made and created, so two deletes free
    // everything.
    EXPECT_EQ(Driver->ensureBinding(&slot), made);
    video::IDriverBinding* empty = nullptr;
    video::IDriverBinding* created = Driver->ensureBinding(&empty);
    EXPECT_NE(created, nullptr);
    EXPECT_EQ(empty, created);
    EXPECT_EQ(Driver->ensureBinding(nullptr), nullptr);
    delete made;
    delete created;
}

TEST_F(GLProcessBuffer, MeshBufferDeletesItsBindingAndItsBuffer)
{
    auto* mb = new QuadMeshBuffer(scene::EHM_NEVER, scene::EHM_NEVER);
    S3DVertexComponentArrays arrays;
    // The mesh buffer hands out the address of its own binding slot, so the driver stores the new
    // binding there and the mesh buffer becomes responsible for it.
    ASSERT_EQ(Driver->getProcessBuffer(0, 4, 0x37, EPBT_BINDING, arrays, mb->getDriverBinding(), true), 4);
    ASSERT_NE(*mb->getDriverBinding(), nullptr);
    // The counter is cleared so that releases made while the buffer was being set up do not count.
    Driver->BindingReleases = 0;
    mb->drop();
    EXPECT_EQ(Driver->BindingReleases, 1u);

    // A binding that holds nothing has nothing to give back.
    auto* bare = new QuadMeshBuffer(scene::EHM_NEVER, scene::EHM_NEVER);
    *bare->getDriverBinding() = Driver->createBinding();
    Driver->BindingReleases = 0;
    bare->drop();
    EXPECT_EQ(Driver->BindingReleases, 0u);
}

TEST_F(GLProcessBuffer, HardwareBuffersAreNeverCreated)
{
    EXPECT_EQ(Driver->createHardwareBuffer(nullptr), nullptr);
    EXPECT_FALSE(Driver->updateHardwareBuffer(nullptr));
    // These two calls return nothing; the test only shows that they come back when given null.
    Driver->drawHardwareBuffer(nullptr);
    Driver->deleteHardwareBuffer(nullptr);

    const scene::E_HARDWARE_MAPPING hints[][2] = {
        {scene::EHM_NEVER, scene::EHM_NEVER},   {scene::EHM_STATIC, scene::EHM_NEVER},
        {scene::EHM_NEVER, scene::EHM_DYNAMIC}, {scene::EHM_STREAM, scene::EHM_STATIC}};
    for (const auto& h : hints) {
        auto* mb = new QuadMeshBuffer(h[0], h[1]);
        EXPECT_EQ(Driver->createHardwareBuffer(mb), nullptr);
        EXPECT_EQ(Driver->linkCount(), 0u);
        // The failed link gave its reference back.
        EXPECT_EQ(mb->getReferenceCount(), 1);
        mb->drop();
    }
}

TEST_F(GLProcessBuffer, MeshBufferAskingForHardwareIsDrawnFromClientMemory)
{
    video::SMaterial material;
    material.setMaterialType(video::EMT_SOLID);
    material.setFlag(video::EMF_LIGHTING, false);
    material.setFlag(video::EMF_ZBUFFER, false);
    material.setFlag(video::EMF_BACK_FACE_CULLING, false);
    Driver->setMaterial(material);
    // Clearing to black means that a red pixel can only come from the draw below.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);

    auto* mb = new QuadMeshBuffer(scene::EHM_STATIC, scene::EHM_STATIC);
    Driver->drawMeshBuffer(mb);
    glFinish();
    // This is the centre of the 320 by 480 context. Red here with no link registered shows that
    // the quad was drawn without a hardware buffer.
    EXPECT_TRUE(test::isRed(test::readPixel(160, 240)));
    EXPECT_EQ(Driver->linkCount(), 0u);
    mb->drop();
}

} // namespace
