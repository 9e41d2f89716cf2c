/*
 * Lets a test confirm that a shut-down left nothing behind: one function compares the singletons'
 * instance pointers and some global and static pointers with null, and checks that no task error
 * is still held.
 */
#pragma once

// Everything the program creates on demand or at start-up, and must be gone
// after the shut-down.

#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/Physics.h"
#include "app/IGMEditor.h"
#include "common/draw2d/ASpriteManager.h"
#include "common/draw2d/TextureCache.h"
#include "common/files/BinaryPackageManager.h"
#include "common/input/InputManager.h"
#include "common/runtime/LuaScript.h"
#include "common/runtime/Root.h"
#include "common/sound/CSoundManager.h"
#include "common/sound/InGameMediaPlayer.h"
#include "common/text/FontManager.h"
#include "states/GSManager.h"
#include "states/Game.h"

#include <gtest/gtest.h>

namespace test {

// EXPECT rather than ASSERT, so one leftover does not hide the next: a single call reports them
// all. Only the pointers are compared, so one left set after its object was deleted fails just
// like an object never deleted.
inline void expectNothingAlive()
{
    EXPECT_EQ(Root::Instance(), nullptr);
    EXPECT_EQ(CSoundManager::Instance(), nullptr);
    EXPECT_EQ(InputManager::Instance(), nullptr);
    EXPECT_EQ(ASpriteManager::Instance(), nullptr);
    EXPECT_EQ(FontManager::Instance(), nullptr);
    EXPECT_EQ(Physics::Instance(), nullptr);
    EXPECT_EQ(BinaryPackageManager::Instance(), nullptr);
    EXPECT_EQ(TextureCache::Instance(), nullptr);
    EXPECT_EQ(InGameMediaPlayer::Instance(), nullptr);
    EXPECT_EQ(GSManager::Instance(), nullptr);
    EXPECT_EQ(CAttachActorManager::Instance(), nullptr);
    EXPECT_EQ(g_editor, nullptr);
    EXPECT_EQ(L, nullptr);
    // Static members outlive any Game object, so what one run leaves in them would still be there
    // for the next in the same process.
    EXPECT_EQ(Game::m_pAllLevelNames, nullptr);
    EXPECT_EQ(Game::m_mainLevelStartIndex, nullptr);
    EXPECT_EQ(Game::m_pCurrentTask, nullptr);
    EXPECT_TRUE(Game::m_tasksError.empty());
}

} // namespace test
