#pragma once

// The road of levels of the generated data (contentgen/LevelRoad.h): the
// level table the build generated, with what each level's files hold, walked
// once per test process.

#include "contentgen/LevelRoad.h"
#include "contentgen/LuaScripts.h"

#include "GeneratedFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test {

inline const contentgen::LevelRoad& projectRoad()
{
    static const contentgen::LevelRoad road = [] {
        contentgen::LevelRoad walked;
        const auto script = projectData().find("level_config.lua");
        EXPECT_NE(script, projectData().end());
        if (script == projectData().end())
            return walked;
        contentgen::ScriptRunner runner;
        std::string error;
        std::vector<contentgen::TableLevel> table;
        EXPECT_TRUE(runner.run("level_config.lua", std::string(script->second.begin(), script->second.end()), error)
                    && contentgen::readLevelTable(runner, table, error))
            << error;
        EXPECT_TRUE(contentgen::walkLevelRoad(table, projectData(), walked, error)) << error;
        return walked;
    }();
    return road;
}

} // namespace test
