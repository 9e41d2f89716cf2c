#pragma once

// What the benchmarks share: the sprite layout (2,000 sprites from 4 textures
// on a 320 x 480 screen), CPU and wall timing per frame, and the raw GL ES 1
// loops they are measured against (one prebuilt vertex array per texture, one
// draw each): the plainest one, and one asking the same of each pixel as the
// game's quad material.
//
// The CPU column is the main thread's only. A software GL rasterises and
// shades on threads of its own, so the pixels' cost shows in the wall column;
// the CPU column holds the game's code, the driver and GL's vertex work.

#include "GLESContext.h"
#include "GLTestTexture.h"

#include "video/COpenGLESDriver.h"
#include "video/CProcessBufferHeap.h"
#include "video/GLCallCounter.h"

#include <GLES/gl.h>

#include <cstdio>
#include <ctime>
#include <vector>

namespace bench {

using namespace vuz;

const s32 WIDTH = 320;
const s32 HEIGHT = 480;
const u32 SPRITES = 2000;
const u32 TEXTURES = 4;
const s32 SPRITE_SIDE = 16;
const u32 WARMUP_FRAMES = 20;
const u32 FRAMES = 300;
const u32 COLOURS[TEXTURES] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFF00FFFF};

struct Sprite
{
    s32 X, Y;
};

// The sprites of one texture, grouped as a game draws a layer.
inline std::vector<Sprite> makeSprites(u32 seed)
{
    std::vector<Sprite> sprites(SPRITES / TEXTURES);
    for (Sprite& s : sprites) {
        seed = seed * 1103515245u + 12345u;
        s.X = static_cast<s32>((seed >> 8) % (WIDTH - SPRITE_SIDE));
        seed = seed * 1103515245u + 12345u;
        s.Y = static_cast<s32>((seed >> 8) % (HEIGHT - SPRITE_SIDE));
    }
    return sprites;
}

inline f64 threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<f64>(t.tv_sec) + static_cast<f64>(t.tv_nsec) * 1e-9;
}

inline f64 wallSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<f64>(t.tv_sec) + static_cast<f64>(t.tv_nsec) * 1e-9;
}

struct Result
{
    f64 cpuMs;  // main thread, per frame
    f64 wallMs; // per frame, including glFinish
    f64 draws;  // GL draws per frame
};

// Frames return their own draw count, or 0 to be counted by the GL call counter.
template <class Frame>
Result measure(Frame frame, bool countDraws)
{
    for (u32 i = 0; i < WARMUP_FRAMES; ++i)
        frame();
    glFinish();
    video::glCallCounter().reset();
    const f64 cpu0 = threadSeconds();
    const f64 wall0 = wallSeconds();
    u32 rawDraws = 0;
    for (u32 i = 0; i < FRAMES; ++i)
        rawDraws += frame();
    glFinish();
    const f64 cpu = threadSeconds() - cpu0;
    const f64 wall = wallSeconds() - wall0;
    const f64 draws = countDraws ? video::glCallCounter().draws : rawDraws;
    return {cpu * 1000.0 / FRAMES, wall * 1000.0 / FRAMES, draws / FRAMES};
}

// The GL ES 1 driver on the context, with the game's scratch heap; null, and
// a line on standard error, when either is missing.
inline video::IVideoDriver* startDriver(const test::GLESContext& context)
{
    if (!context.isCurrent()) {
        std::fprintf(stderr, "no EGL surfaceless display\n");
        return nullptr;
    }
    vuz::setProcessBufferHeapSize(128 * 1024);
    video::IVideoDriver* driver =
        video::createOpenGLES1Driver({WIDTH, HEIGHT}, 0, 32, false, nullptr, false, false);
    if (!driver)
        std::fprintf(stderr, "no driver\n");
    return driver;
}

// The textures and their sprites, made on the current context.
struct Scene
{
    Scene()
    {
        for (u32 t = 0; t < TEXTURES; ++t) {
            textures.push_back(test::GLTestTexture::solid(COLOURS[t], SPRITE_SIDE));
            sprites.push_back(makeSprites(t + 1));
        }
    }
    ~Scene()
    {
        for (test::GLTestTexture* t : textures)
            t->drop();
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    std::vector<test::GLTestTexture*> textures;
    std::vector<std::vector<Sprite>> sprites;
};

// A measure of nothing drawn would be no measure: after one frame, the
// first sprite of the scene must show on the screen.
inline bool firstSpriteDrawn(const Scene& scene)
{
    const Sprite& first = scene.sprites[0][0];
    u8 pixel[4] = {};
    glReadPixels(first.X + SPRITE_SIDE / 2, HEIGHT - 1 - (first.Y + SPRITE_SIDE / 2), 1, 1, GL_RGBA,
                 GL_UNSIGNED_BYTE, pixel);
    return pixel[0] + pixel[1] + pixel[2] != 0;
}

// What a raw loop asks of each pixel.
struct RawPixels
{
    // Texture times vertex colour through the combiner, blended over the frame
    // by source alpha (the game's material 27); else the modulate environment
    // and no blending.
    bool Blended;
    // Depth test and writes, as a node drawn by drawAll has them.
    bool Depth;
    GLint Filter; // GL_NEAREST or GL_LINEAR
};

const RawPixels PLAIN_PIXELS = {false, false, GL_NEAREST};

// Every state a raw frame depends on is set, so that it does not inherit
// what the engine left.
inline void setRawPixelState(const RawPixels& pixels)
{
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_ALPHA_TEST);
    if (pixels.Depth) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glActiveTexture(GL_TEXTURE1);
    glDisable(GL_TEXTURE_2D);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    if (!pixels.Blended) {
        glDisable(GL_BLEND);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        return;
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, GL_PRIMARY_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_RGB, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_ALPHA, GL_PRIMARY_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_SRC_ALPHA);
}

inline void setSceneFilters(const Scene& scene, GLint filter)
{
    for (test::GLTestTexture* t : scene.textures) {
        glBindTexture(GL_TEXTURE_2D, t->getOpenGLTextureName());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

// A raw loop: interleaved x, y, u, v and colour, two triangles a sprite. The
// scene's textures are left with their own nearest filters.
inline Result measureRawLoop(const Scene& scene, const RawPixels& pixels = PLAIN_PIXELS)
{
    struct RawVertex
    {
        f32 X, Y, U, V;
        u32 Color;
    };
    std::vector<std::vector<RawVertex>> arrays(TEXTURES);
    for (u32 t = 0; t < TEXTURES; ++t) {
        for (const Sprite& s : scene.sprites[t]) {
            const f32 l = static_cast<f32>(s.X), r = static_cast<f32>(s.X + SPRITE_SIDE);
            const f32 top = static_cast<f32>(s.Y), b = static_cast<f32>(s.Y + SPRITE_SIDE);
            const RawVertex quad[6] = {{l, b, 0, 1, 0xFFFFFFFF}, {l, top, 0, 0, 0xFFFFFFFF},
                                       {r, b, 1, 1, 0xFFFFFFFF}, {r, b, 1, 1, 0xFFFFFFFF},
                                       {l, top, 0, 0, 0xFFFFFFFF}, {r, top, 1, 0, 0xFFFFFFFF}};
            arrays[t].insert(arrays[t].end(), quad, quad + 6);
        }
    }
    auto rawFrame = [&]() -> u32 {
        glClearColor(0, 0, 0, 1);
        glClear(pixels.Depth ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrthof(0, WIDTH, HEIGHT, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        setRawPixelState(pixels);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        u32 draws = 0;
        for (u32 t = 0; t < TEXTURES; ++t) {
            glBindTexture(GL_TEXTURE_2D, scene.textures[t]->getOpenGLTextureName());
            const RawVertex* v = arrays[t].data();
            glVertexPointer(2, GL_FLOAT, sizeof(RawVertex), &v->X);
            glTexCoordPointer(2, GL_FLOAT, sizeof(RawVertex), &v->U);
            glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(RawVertex), &v->Color);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(arrays[t].size()));
            ++draws;
        }
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        glFlush();
        return draws;
    };
    setSceneFilters(scene, pixels.Filter);
    const Result result = measure(rawFrame, false);
    setSceneFilters(scene, GL_NEAREST);
    return result;
}

inline void printRatio(const char* baseline, const Result& engine, const Result& raw)
{
    std::printf("ratio engine / %s CPU %.2fx, wall %.2fx, draws %.2fx\n", baseline, engine.cpuMs / raw.cpuMs,
                engine.wallMs / raw.wallMs, engine.draws / raw.draws);
}

// The blended baseline, when given, asks GL for the engine path's per-pixel work.
inline void printResults(const char* engineName, const Result& engine, const Result& raw,
                         const Result* blended = nullptr)
{
    std::printf("%u sprites, %u textures, %u frames (after %u warm-up), %s\n", SPRITES, TEXTURES, FRAMES,
                WARMUP_FRAMES, reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    std::printf("%-26s %14s %14s %12s\n", "", "CPU ms/frame", "wall ms/frame", "draws/frame");
    std::printf("%-26s %14.3f %14.3f %12.1f\n", engineName, engine.cpuMs, engine.wallMs, engine.draws);
    std::printf("%-26s %14.3f %14.3f %12.1f\n", "raw GL ES loop", raw.cpuMs, raw.wallMs, raw.draws);
    if (blended)
        std::printf("%-26s %14.3f %14.3f %12.1f\n", "raw loop, blended", blended->cpuMs, blended->wallMs,
                    blended->draws);
    printRatio("raw:   ", engine, raw);
    if (blended)
        printRatio("blended raw:", engine, *blended);
}

} // namespace bench
