#pragma once

// Everything the program creates on demand or at start-up, and must be gone
// after the shut-down.

#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/Physics.h"
#include "app/Game.h"
#include "app/IGMEditor.h"
#include "common/ASpriteManager.h"
#include "common/BinaryPackageManager.h"
#include "common/CSoundManager.h"
#include "common/FontManager.h"
#include "common/InGameMediaPlayer.h"
#include "common/InputManager.h"
#include "common/LuaScript.h"
#include "common/Root.h"
#include "common/TextureCache.h"
#include "states/GSManager.h"

#include <gtest/gtest.h>

namespace test {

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
    EXPECT_EQ(GetIGMEditor(), nullptr);
    EXPECT_EQ(L, nullptr);
    EXPECT_EQ(Game::m_pAllLevelNames, nullptr);
    EXPECT_EQ(Game::m_mainLevelStartIndex, nullptr);
    EXPECT_EQ(Game::m_pCurrentTask, nullptr);
    EXPECT_TRUE(Game::m_tasksError.empty());
}

} // namespace test
