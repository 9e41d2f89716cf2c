-- The level table, in play order: the game's level index is the position here
-- minus one, and every function below takes that position. Levels are added
-- here together with their level files.
--
-- An entry holds the keys the game reads (en_name, menu_title, menu_animID,
-- ltype, phy_map, trigger, actor, bg, far_bg, far_bg_type, far_bg_anim,
-- qel_textures, bonus, camera_offset_y, worm_jump_modifier_x, bg_sound,
-- sound_file, rightFringe, bottomFringe, pass_time_threshold, settings), plus
-- difficulty = { easy, normal, hard, original } and an optional list
-- foreground of foreground animations.
LEVELS = {}

function GetLevelNumber()
    return #LEVELS
end

function GetLevelInfo(index)
    return LEVELS[index]
end

function GetLevelDifficulty(index)
    return LEVELS[index].difficulty
end

function GetForegroundAnimNum(index)
    local foreground = LEVELS[index].foreground
    if foreground then
        return #foreground
    end
    return 0
end

function GetForegroundProperty(index, number)
    return LEVELS[index].foreground[number]
end
