/*
 * Builds the level's decoration kinds from type numbers, owns them and passes updates and draws on
 * to them. Load creates a kind, lets it load its sprite and keeps it only on success; its place in
 * the array is the index that GetForegroundAnim takes. Update reaches every kind, while Draw picks
 * those of one layer, so the caller draws once per layer.
 */
#include "states/scenery/CForegroundAnimManager.h"

#include "common/base/GameAssert.h"
#include "states/scenery/CCloudForeground.h"
#include "states/scenery/CFloatCloudForeground.h"
#include "states/scenery/CLabBallForeground.h"
#include "states/scenery/CLabFrameForeground.h"
#include "states/scenery/CLavaForeground.h"
#include "states/scenery/CStaticForeground.h"

CForegroundAnimManager::CForegroundAnimManager(const Camera* camera) : m_camera(camera)
{
}

CForegroundAnimManager::~CForegroundAnimManager()
{
    Release();
}

// The caller owns the result. A number outside the enum, cast from level data, matches no case and
// ends in null.
CForegroundAnim* CForegroundAnimManager::CreateForeground(FOREGROUND_TYPE type, const Camera* camera)
{
    switch (type) {
    case FOREGROUND_CLOUD:
        return new CCloudForeground(camera);
    case FOREGROUND_LAVA:
        return new CLavaForeground(camera);
    case FOREGROUND_LAB_FRAME:
        return new CLabFrameForeground(camera);
    case FOREGROUND_LAB_BALL:
        return new CLabBallForeground(camera);
    case FOREGROUND_STATIC:
        return new CStaticForeground(camera);
    case FOREGROUND_FLOAT_CLOUD:
        return new CFloatCloudForeground(camera);
    }
    return nullptr;
}

int CForegroundAnimManager::Load(FOREGROUND_TYPE type, const char* file, FOREGROUND_LAYER layer)
{
    CForegroundAnim* kind = CreateForeground(type, m_camera);
    if (!kind)
        return -1;
    if (!kind->Load(file, layer)) {
        // A failed kind is deleted before it enters the array, so it uses up no index: the next
        // success gets the number this one would have had.
        delete kind;
        return -1;
    }
    m_arrayForegrounds.push_back(kind);
    return static_cast<int>(m_arrayForegrounds.size()) - 1;
}

CForegroundAnim* CForegroundAnimManager::GetForegroundAnim(int index)
{
    // The cast turns a negative index into a huge one, so a single comparison covers both ends;
    // the -1 from a failed Load is caught too.
    GAME_ASSERT_TEXT_AT(static_cast<unsigned>(index) < m_arrayForegrounds.size(), "index < m_arrayForegrounds.size()",
                        __LINE__);
    return m_arrayForegrounds[static_cast<unsigned>(index)];
}

bool CForegroundAnimManager::HasLayer(FOREGROUND_LAYER layer) const
{
    for (unsigned i = 0; i < m_arrayForegrounds.size(); ++i)
        if (m_arrayForegrounds[i]->GetLayer() == layer)
            return true;
    return false;
}

void CForegroundAnimManager::Update()
{
    for (unsigned i = 0; i < m_arrayForegrounds.size(); ++i)
        m_arrayForegrounds[i]->Update();
}

void CForegroundAnimManager::Draw(FOREGROUND_LAYER layer)
{
    // Within a layer the kinds are drawn in load order, so later ones come over earlier ones.
    for (unsigned i = 0; i < m_arrayForegrounds.size(); ++i)
        if (m_arrayForegrounds[i]->GetLayer() == layer)
            m_arrayForegrounds[i]->Draw();
}

void CForegroundAnimManager::UnLoad()
{
    for (unsigned i = 0; i < m_arrayForegrounds.size(); ++i)
        delete m_arrayForegrounds[i];
    // Without this the destructor, which also unloads, would delete the same kinds twice after an
    // explicit UnLoad. Indices and pointers handed out earlier are invalid from here on.
    m_arrayForegrounds.clear();
}
