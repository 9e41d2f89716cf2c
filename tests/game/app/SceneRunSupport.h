#pragma once

// Scenes of the real game in a staged copy of its folder: a run script with
// pictures taken at regular times, the run's traces, and the pictures kept
// under names of their own once the traces show which one holds the scene.

#include "PictureChecks.h"
#include "ScriptedRunSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <utility>
#include <string>
#include <vector>

namespace test {

// A scene: its pictures, timed from `from` every `every` ms, in the tests'
// output folder under "<prefix><kind>_<i>.png"; the ones kept are copied to
// names of their own and the rest removed.
class Scene
{
public:
    Scene(const char* prefix, const char* kind, int shots, unsigned from, unsigned every)
        : Prefix(prefix), Kind(kind), Shots(shots), From(from), Every(every)
    {
    }
    ~Scene()
    {
        for (int i = 0; i < Shots; ++i)
            std::filesystem::remove(shotPath(i));
    }

    unsigned shotTime(int i) const { return From + Every * static_cast<unsigned>(i); }
    std::string shotPath(int i) const
    {
        return TempDir::outputDir() + "/" + Prefix + Kind + "_" + std::to_string(i) + ".png";
    }
    void takeShots(RunScript& script) const
    {
        for (int i = 0; i < Shots; ++i)
            script.at(shotTime(i), "screenshot " + shotPath(i));
    }
    Picture shot(int i) const
    {
        return Picture(loadPicture(shotPath(i)), [](vuz::video::IImage* p) {
            if (p)
                p->drop();
        });
    }
    void keep(int i, const char* name) const
    {
        std::filesystem::copy_file(shotPath(i), TempDir::outputDir() + "/" + name,
                                   std::filesystem::copy_options::overwrite_existing);
    }

    const std::string Prefix;
    const std::string Kind;
    const int Shots;
    const unsigned From;
    const unsigned Every;
};

// The trace of a run: the hero's frames, the views and the sounds.
struct SceneRun
{
    GameRun game;
    std::vector<HeroFrame> frames;
    std::vector<PlayFrame> views;

    const PlayFrame* viewOf(int frame) const
    {
        const auto v = std::find_if(views.begin(), views.end(), [frame](const PlayFrame& p) { return p.frame == frame; });
        return v == views.end() ? nullptr : &*v;
    }
    const HeroFrame* frameOf(int frame) const
    {
        const auto f = std::find_if(frames.begin(), frames.end(), [frame](const HeroFrame& h) { return h.frame == frame; });
        return f == frames.end() ? nullptr : &*f;
    }
    std::vector<int> sounds(const char* name) const { return soundFrames(game.errors, name); }
};

// A scene's run with a world's own trace lines (each with its `frame`)
// beside the hero's.
template <typename Frame>
struct TracedRun
{
    SceneRun scene;
    std::vector<Frame> world;

    // The first world frame after `from` that passes the test, or null.
    const Frame* first(const std::function<bool(const Frame&)>& test, int from = 0) const
    {
        for (const Frame& f : world)
            if (f.frame > from && test(f))
                return &f;
        return nullptr;
    }
    const Frame* at(int frame) const
    {
        return first([frame](const Frame& f) { return f.frame == frame; }, frame - 1);
    }
    // The hero's first frame after `from` that passes the test, or null.
    const HeroFrame* firstHero(const std::function<bool(const HeroFrame&)>& test, int from = 0) const
    {
        for (const HeroFrame& h : scene.frames)
            if (h.frame > from && test(h))
                return &h;
        return nullptr;
    }
    unsigned timeOf(int frame) const
    {
        const HeroFrame* h = scene.frameOf(frame);
        return h ? h->time : 0u;
    }
    // The first picture of the scene taken at a frame whose hero and world
    // lines pass the test, or -1.
    int firstShotWhere(const Scene& shots, const std::function<bool(const HeroFrame&, const Frame&)>& test) const
    {
        for (int i = 0; i < shots.Shots; ++i) {
            const HeroFrame* h = frameAt(scene.frames, shots.shotTime(i));
            const Frame* f = h ? at(h->frame) : nullptr;
            if (f && test(*h, *f))
                return i;
        }
        return -1;
    }
    // The same with the world line alone.
    int firstShotWhere(const Scene& shots, const std::function<bool(const Frame&)>& test) const
    {
        return firstShotWhere(shots, [&test](const HeroFrame&, const Frame& f) { return test(f); });
    }
    // The last picture of the scene taken in a frame that ran the level's
    // step, or -1.
    int lastShotWithStep(const Scene& shots, const char* step) const
    {
        for (int i = shots.Shots - 1; i >= 0; --i) {
            const HeroFrame* h = frameAt(scene.frames, shots.shotTime(i));
            const PlayFrame* v = h ? scene.viewOf(h->frame) : nullptr;
            if (v && std::find(v->update.begin(), v->update.end(), step) != v->update.end())
                return i;
        }
        return -1;
    }
};

// Runs the staged game in the level with the script, which quits 300 ms
// after its last line.
inline SceneRun playScene(TempDir& dir, const char* level, RunScript& script)
{
    script.at(script.lines.empty() ? 0 : std::max_element(script.lines.begin(), script.lines.end())->first + 300,
              "quit");
    dir.write("scene.run", script.text());
    SceneRun run;
    run.game = runGame({"--level", level, "--script", "scene.run"}, dir.root(), "dummy", dir.path("game").c_str());
    run.frames = heroTrace(run.game.errors);
    run.views = playTrace(run.game.errors);
    return run;
}

// A level in a copy of the game with the tuning changes and the staging:
// the pad shown, the tutorial tapped away, then the moves and the scenes'
// pictures.
inline SceneRun playStaged(const char* level, const std::vector<const Scene*>& scenes,
                           const std::function<void(TempDir&)>& stage, const std::function<void(RunScript&)>& moves,
                           const std::vector<std::pair<std::string, std::string>>& tuning = {})
{
    TempDir dir;
    stageGameWithTuning(dir, tuning);
    stage(dir);
    if (::testing::Test::HasFatalFailure())
        return SceneRun();
    RunScript s;
    s.at(0, "pad");
    s.press(1300, 1400, pad::TAP);
    moves(s);
    for (const Scene* scene : scenes)
        scene->takeShots(s);
    return playScene(dir, level, s);
}

// Moves the first actor of the class in the staged level's actor file to
// (x, y), y unchanged when negative: each record is a count byte and that
// many 16-bit fields, CLASS_ID first, POSX third, POSY fourth.
inline void moveActor(TempDir& dir, const char* levelFolder, int classId, int x, int y = -1)
{
    const std::string path = dir.path(std::string("data/level/") + levelFolder + "/actors.bin");
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::size_t at = 0;
    while (at + 7 <= bytes.size()) {
        const int fields = static_cast<unsigned char>(bytes[at]);
        const int recordClass = static_cast<unsigned char>(bytes[at + 1]) | (static_cast<signed char>(bytes[at + 2]) << 8);
        if (recordClass == classId)
            break;
        at += 1 + 2 * static_cast<std::size_t>(fields);
    }
    ASSERT_LE(at + 9, bytes.size()) << "no actor of class " << classId;
    const char place[4] = {static_cast<char>(x & 0xFF), static_cast<char>((x >> 8) & 0xFF),
                           static_cast<char>(y & 0xFF), static_cast<char>((y >> 8) & 0xFF)};
    file.clear();
    file.seekp(static_cast<std::streamoff>(at + 5));
    file.write(place, y < 0 ? 2 : 4);
    ASSERT_TRUE(file.good());
}

// Starts the staged level's hero, the first record, at x (and y).
inline void startHeroAt(TempDir& dir, const char* levelFolder, int x, int y = -1)
{
    moveActor(dir, levelFolder, 1, x, y);
}

// The frame of the first picture after a frame, and its index.
inline int firstShotAfter(const SceneRun& run, const Scene& scene, int frame)
{
    for (int i = 0; i < scene.Shots; ++i) {
        const HeroFrame* f = frameAt(run.frames, scene.shotTime(i));
        if (f && f->frame > frame)
            return i;
    }
    return -1;
}

// Pixels over a block of the world in picture i of the scene, as taken.
inline int countOver(const SceneRun& run, const Scene& scene, int i, float left, float top, float right,
                     float bottom, const std::function<bool(const vuz::video::SColor&)>& test)
{
    const HeroFrame* f = frameAt(run.frames, scene.shotTime(i));
    const PlayFrame* view = f ? run.viewOf(f->frame) : nullptr;
    Picture shot = scene.shot(i);
    if (!view || !shot)
        return -1;
    return pixelsOver(shot.get(), *view, left, top, right, bottom, test);
}

} // namespace test
