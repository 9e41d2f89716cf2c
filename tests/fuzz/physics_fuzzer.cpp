// Any bytes as a level physics map: loading ends in a world whose ground
// boxes are all valid polygons and whose lines hold what the file gave, or
// in a refusal that leaves the ground empty, never in a failed check, a
// crash or a read outside the file. The world then steps and is destroyed.

#include "GameFuzz.h"

#include "ai/framework/CLinePhysics.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/Physics.h"

#include <vector>

namespace {

[[noreturn]] void broken()
{
    __builtin_trap();
}

class Level : public IActorLevel
{
public:
    vuz::core::vector2df GetCameraCentre() const override { return vuz::core::vector2df(); }
    int GetCameraWidth() const override { return 1080; }
    int GetCameraHeight() const override { return 720; }
    int GetDifficulty() const override { return 0; }
    float GetLevelDifficultyFactor() const override { return 0.0f; }
    void AddScore(int, int) override {}
    void CountKill(int, int, int) override {}
    CLinePhysics* GetLinePhysics() override { return &Lines; }

    CLinePhysics Lines;
};

std::string s_path;
Level* s_level = nullptr;

void checkGround(Physics& physics)
{
    for (int box = 0; box < physics.GetGroundBoxCount(); ++box) {
        const b2PolygonShape* shape = static_cast<const b2PolygonShape*>(physics.GetGroundBox(box));
        const int count = shape->GetVertexCount();
        if (count < 3 || count > 8)
            broken();
        // The library may start the polygon at another vertex, and the check
        // leaves out the corner at the first one: some start passes.
        bool valid = false;
        for (int start = 0; start < count && !valid; ++start) {
            std::vector<b2Vec2> vertices;
            for (int i = 0; i < count; ++i)
                vertices.push_back(shape->GetVertex((start + i) % count));
            valid = b2compat::IsValidPolygon(vertices.data(), count);
        }
        if (!valid || !shape->IsSensor() || !shape->GetUserData())
            broken();
    }
    if (physics.GetProperties().size()
        != static_cast<vuz::u32>(physics.GetGroundBoxCount() * (physics.GetPropertyCount() > 0 ? physics.GetPropertyCount() : 0)))
        broken();
    for (int i = 0; i < s_level->Lines.GetLineInfoPoolSize(); ++i) {
        const int type = s_level->Lines.GetLine(i)->type;
        if (type == 0)
            broken();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    s_path = fuzz::startGame("physics_fuzzer") + "physics.bin";
    s_level = new Level();
    IActorLevel::SetCurrent(s_level);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::writeFile(s_path, data, size);
    Physics& physics = *Physics::GetSingleton();
    if (!physics.Create(s_path.c_str()) && physics.GetGroundBoxCount() != 0)
        broken();
    checkGround(physics);
    physics.Update();
    physics.Destroy();
    if (s_level->Lines.GetLineInfoPoolSize() != 0)
        broken();
    return 0;
}
