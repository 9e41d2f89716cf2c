-- The level table, in play order: the game's level index is the position here
-- minus one, and every function below takes that position. Levels are added
-- here together with their level files.
--
-- An entry holds the keys the game reads (en_name, menu_title, menu_animID,
-- card_colour, ltype, phy_map, trigger, actor, bg, far_bg, far_bg_type,
-- far_bg_anim, qel_textures, bonus, camera_offset_y, worm_jump_modifier_x,
-- bg_sound, sound_file, rightFringe, bottomFringe, pass_time_threshold,
-- settings), plus
-- difficulty = { easy, normal, hard, original } and an optional list
-- foreground of foreground animations.
local MINDROOK = "data/level/mindrook/"
local SCRAPVALE = "data/level/scrapvale/"
local FYRN1 = "data/level/fyrn1/"
local FYRN2 = "data/level/fyrn2/"
local UNDERWATER1 = "data/level/underwater1/"
local UNDERWATER2 = "data/level/underwater2/"
local SKARNIXBOSS = "data/level/skarnixboss/"
local BUNGEE = "data/level/bungee/"
local TIBBET = "data/level/tibbet/"
local THORN_01 = "data/level/thorn_01/"
local THORN_SHAFT = "data/level/thorn_shaft/"
local THORN_02 = "data/level/thorn_02/"
local LAB_03 = "data/level/lab_03/"
local ELECT_01 = "data/level/elect_01/"
local ELECT_02 = "data/level/elect_02/"
local LAB_01 = "data/level/lab_01/"
local LAB_02 = "data/level/lab_02/"
local END = "data/level/end/"
local ORGAN = "data/level/organ/"
local SPACE1 = "data/level/space1/"
local SPACE2 = "data/level/space2/"
local SPACE3 = "data/level/space3/"
local SPACE4 = "data/level/space4/"
local SPACE5 = "data/level/space5/"
local SPACE6 = "data/level/space6/"
local SPACE7 = "data/level/space7/"

-- Each world's colour (ARGB): the level menu draws a level's card in it
-- when the card's picture cannot be shown.
local JUNKYARD_COLOUR = 0xFFB0683C
local SPACE_COLOUR = 0xFF4A9CE8
local FIRE_COLOUR = 0xFFA8301C
local UNDERWATER_COLOUR = 0xFF1E6CA8
local BUNGEE_COLOUR = 0xFFD08A48
local LAB_COLOUR = 0xFF4C9C9C
local PLANET_COLOUR = 0xFF5CA446
local INTESTINE_COLOUR = 0xFFC0405C
local THORN_COLOUR = 0xFF6A2A5C

-- Difficulty factors multiply the enemies' hit points.
local EVEN_DIFFICULTY = { easy = 1.0, normal = 1.0, hard = 1.0, original = 1.0 }

-- Hurt boxes do their whole damage on every difficulty.
local NO_HURT_BOX_REDUCTION = {
    easy = { hurt_box_damage_reduce_percent = 0 },
    normal = { hurt_box_damage_reduce_percent = 0 },
    hard = { hurt_box_damage_reduce_percent = 0 },
    original = { hurt_box_damage_reduce_percent = 0 },
}

-- A foreground animation (kind, sprite, layer) with the values it gives
-- over these: one sprite animation drawn at random, none played at first,
-- standing still at the bottom of the picture, spaced by a second.
local function Scenery(ground_type, anim, layer, own)
    local entry = {
        ground_type = ground_type,
        anim = anim,
        layer = layer,
        animID = -1,
        initAnimNum = 0,
        vx_near = 0,
        vy = 0,
        pos_min = 0,
        pos_max = 0,
        pos_v_0 = 1,
        interval_time_min = 1000,
        interval_time_max = 1000,
    }
    for key, value in pairs(own) do
        entry[key] = value
    end
    return entry
end

-- A level of its own folder: every key the game reads, the files from the
-- folder, and the values most levels share unless the level gives its own.
local function LevelOf(folder, en_name, menu_title, own)
    local level = {
        en_name = en_name,
        menu_title = menu_title,
        menu_animID = 0,
        card_colour = JUNKYARD_COLOUR,
        ltype = 1,
        phy_map = folder .. "physics.bin",
        trigger = folder .. "triggers.xml",
        actor = folder .. "actors.bin",
        bg = folder .. "background.bin",
        far_bg = "data/2d/far_scrapvale.bsprite",
        far_bg_type = 1,
        far_bg_anim = "",
        qel_textures = "*",
        bonus = "",
        camera_offset_y = 0,
        worm_jump_modifier_x = 0,
        bg_sound = "m_junkyard",
        sound_file = "newScrapvale",
        rightFringe = 2400,
        bottomFringe = 1000,
        pass_time_threshold = 60000,
        settings = NO_HURT_BOX_REDUCTION,
        difficulty = EVEN_DIFFICULTY,
    }
    for key, value in pairs(own or {}) do
        level[key] = value
    end
    return level
end

-- A space race: the rocket flies down the tube on the race's far background,
-- with the race's sound bank.
local function SpaceRace(folder, en_name, menu_title)
    return LevelOf(folder, en_name, menu_title, {
        ltype = 2,
        card_colour = SPACE_COLOUR,
        far_bg = "data/2d/lv02/bg_space.bsprite",
        bg_sound = "m_space",
        sound_file = en_name,
        rightFringe = 1280,
        bottomFringe = 720,
        pass_time_threshold = 120000,
    })
end

-- A round of the bungee canyon: a bungee level on the canyon's files, with
-- the round's own sound bank.
local function BungeeRound(en_name, menu_title)
    return LevelOf(BUNGEE, en_name, menu_title, {
        ltype = 3,
        card_colour = BUNGEE_COLOUR,
        bg_sound = "m_bungee",
        sound_file = en_name:gsub("^@", ""),
        rightFringe = 2020,
        bottomFringe = 9300,
        pass_time_threshold = 180000,
    })
end

LEVELS = {
    -- Index 0 is the fight after a lost space race: the game counts it as
    -- part of the main level of the race lost last, so it is a sub-level
    -- and the first main level follows it. The rival bird fights the heroes
    -- in its arena, where a spring pad throws a hero onto a high ledge; the
    -- bird's flight ends the level towards the level after that race.
    LevelOf(MINDROOK, "@mindrook", "Rival Showdown", {
        -- The view centre sits 48 px below the hero, who so stays above the
        -- pad's stick as he turns back on the floor or rests by the left
        -- wall; the bird, which keeps itself within the view, still flies
        -- over him.
        camera_offset_y = -48,
        bg_sound = "m_boss",
        sound_file = "mindrook",
        bonus = MINDROOK .. "bonus.xml",
        pass_time_threshold = 120000,
    }),
    -- The junkyard: past the start's tyre, pit and step, dogs and ravens,
    -- balloon creatures, the conveyor belt, two wheels over pits and the
    -- refrigerator over the cow; steps lead down to the garbage truck's
    -- arena and the junk pile's, whose flight ends the level.
    LevelOf(SCRAPVALE, "newScrapvale", "The Junkyard", {
        -- The view centre sits 64 px below the hero, who so stands in the
        -- upper half of the screen, above the pad's stick and buttons in
        -- its lower corners, wherever the view stops, wherever a bite
        -- throws him and as he falls off the ceiling at the start while the
        -- view turns after him; it goes down far enough below the bosses'
        -- floor for that.
        camera_offset_y = -64,
        bonus = SCRAPVALE .. "bonus.xml",
        rightFringe = 18500,
        bottomFringe = 2240,
        pass_time_threshold = 420000,
    }),
    -- A world's later parts are sub-levels ('@'): the level menu lists only
    -- the part it starts from, and GetLevelName drops the '@', so the bungee
    -- rounds are still "bungee_01" and the two after it by name.
    -- The races: each race's next level follows it, and a lost race's boss
    -- level (index 0) continues with that same next level.
    SpaceRace(SPACE1, "space_1", "Space Race 1"),
    -- The first fire cave: a spout, a hidden vent, a line fire and a
    -- rolling fire on its floor, shadows, office workers, gates and a bomb
    -- cat further on, lift gems up to its ledges, and a transfer gem and
    -- the level's end at its right end that both lead to the snowman.
    LevelOf(FYRN1, "fyrn_1", "Fire Caves", {
        bg_sound = "m_fire",
        sound_file = "fyrn_1",
        card_colour = FIRE_COLOUR,
        bonus = FYRN1 .. "bonus.xml",
        rightFringe = 11200,
        pass_time_threshold = 180000,
    }),
    -- The snowman's arena: its death leaves the reward gem and the transfer
    -- trigger to the cat's arena.
    LevelOf(FYRN2, "@fyrn_2", "Lava Falls", {
        -- The view centre sits 48 px below the hero, who so starts above
        -- the pad's stick beside the level's left wall; the view keeps to
        -- that wall, for the snowman's gem wakes only within the view.
        camera_offset_y = -48,
        bg_sound = "m_boss",
        sound_file = "fyrn_2",
        card_colour = FIRE_COLOUR,
        bonus = FYRN2 .. "bonus.xml",
        rightFringe = 1800,
        pass_time_threshold = 120000,
        foreground = {
            -- Lava bubbles swelling and bursting along the bottom of the
            -- picture, in front of the arena, drifting slowly left.
            Scenery(1, "data/2d/scenery/lava.bsprite", 0, {
                initAnimNum = 6, vx_near = -25, pos_min = 0.03, pos_max = 0.08,
                interval_time_min = 600, interval_time_max = 1400,
            }),
        },
    }),
    -- The cat shoots from its pillar until its own fire balls burn the
    -- pillar down; a second cat hunts the hero further on, and its last
    -- life leads to the next level.
    LevelOf(SKARNIXBOSS, "@skarnixBoss", "The Cat's Arena", {
        bg_sound = "m_boss",
        sound_file = "skarnixBoss",
        card_colour = FIRE_COLOUR,
        bonus = SKARNIXBOSS .. "bonus.xml",
        rightFringe = 6000,
        pass_time_threshold = 180000,
    }),
    SpaceRace(SPACE2, "space_2", "Space Race 2"),
    -- The first underwater level: the heroes walk off the shore onto the
    -- submarine and steer it along a rocky channel, past two valves that
    -- charge its time, to the far landing, where a vehicle exit sets them
    -- down before a muscle cat and the level's end.
    LevelOf(UNDERWATER1, "underWater_1", "Under the Sea", {
        bg_sound = "m_underwater",
        sound_file = "underWater_1",
        card_colour = UNDERWATER_COLOUR,
        bonus = UNDERWATER1 .. "bonus.xml",
        rightFringe = 6400,
        bottomFringe = 1400,
        pass_time_threshold = 180000,
    }),
    -- The rat's level: a boss trigger lets the rat out of its den, and it
    -- carries a hero left until a balloon creature or a squirrel stops it;
    -- on foot a second squirrel and a muscle cat before the level's end.
    LevelOf(UNDERWATER2, "underWater_2", "The Deep", {
        bg_sound = "m_underwater",
        sound_file = "underWater_2",
        card_colour = UNDERWATER_COLOUR,
        bonus = UNDERWATER2 .. "bonus.xml",
        rightFringe = 6200,
        pass_time_threshold = 180000,
    }),
    SpaceRace(SPACE3, "space_3", "Space Race 3"),
    -- The bungee canyon: three rounds on the same files, one level each, so
    -- that a restart begins the round being played. The opponent's third
    -- lost rope wins the world and leads to the next race.
    BungeeRound("bungee_01", "Bungee: Round 1"),
    BungeeRound("@bungee_02", "Bungee: Round 2"),
    BungeeRound("@bungee_03", "Bungee: Round 3"),
    SpaceRace(SPACE4, "space_4", "Space Race 4"),
    -- The lab: green organs, a jumping brain and an electric ball on the
    -- floor, eye windows letting out flying eyes with a pump monkey working
    -- one of them, and a bottle monkey on its catwalk; then the storm hall
    -- under a thunderstorm: a belt, a checkpoint post, a door opened by the
    -- whip, a switch, seesaws, roof platforms, the fan that knocks the suit
    -- off the hero and throws him, a stopped stair and its switch, and the
    -- level's end before an invisible wall and a tower, leading into the
    -- lab corridors. Clouds drift in front of the sky.
    LevelOf(LAB_01, "lab_01", "The Lab", {
        -- The view centre sits 48 px below the hero, who so starts above
        -- the pad's stick beside the level's left wall; the view keeps to
        -- that wall, for the cage finds its rail only within the view.
        camera_offset_y = -48,
        far_bg = "data/2d/far_storm.bsprite",
        far_bg_type = 3,
        bg_sound = "m_lab",
        sound_file = "lab_01",
        card_colour = LAB_COLOUR,
        bonus = LAB_01 .. "bonus.xml",
        rightFringe = 9800,
        bottomFringe = 1100,
        pass_time_threshold = 240000,
        foreground = {
            -- Clouds over the sky and its lightning, behind the hall, in the
            -- upper part of the picture, the higher ones slower.
            Scenery(0, "data/2d/scenery/cloud.bsprite", 1, {
                initAnimNum = 3, vx_near = -60, pos_min = 0.6, pos_max = 0.95, pos_v_0 = 1.5,
                interval_time_min = 3000, interval_time_max = 6000,
            }),
            -- A dark frame around the picture: the one overlay comes in on
            -- the first frame.
            Scenery(4, "data/2d/scenery/overlay.bsprite", -1, {}),
        },
    }),
    -- The lab corridors: the heroes ride the iron cage over a trench of
    -- volts, which it switches off while they ride; at its long halt a
    -- launcher rains balls at them, and past the cage's landing the level
    -- ends into the lab's core.
    LevelOf(LAB_02, "@lab_02", "Lab Corridors", {
        -- The view centre sits 48 px below the hero, who so starts above
        -- the pad's stick beside the level's left wall; the view keeps to
        -- that wall, for the cage finds its rail only within the view.
        camera_offset_y = -48,
        bg_sound = "m_lab",
        sound_file = "lab_02",
        card_colour = LAB_COLOUR,
        bonus = LAB_02 .. "bonus.xml",
        rightFringe = 3000,
        bottomFringe = 1100,
        pass_time_threshold = 180000,
        foreground = {
            -- In front of the corridors' start a see-through lift's
            -- lattice runs up through the picture, right of the middle
            -- (the range is measured from the middle of the picture) ...
            Scenery(2, "data/2d/scenery/lab_frame.bsprite", 0, {
                initAnimNum = 8, vy = -40, pos_min = 0.3, pos_max = 0.32,
            }),
            -- ... and glass balls of glowing liquid float up, one after
            -- another, left of it.
            Scenery(3, "data/2d/scenery/lab_ball.bsprite", 0, {
                initAnimNum = 1, vy = -100, pos_min = 0.35, pos_max = 0.48,
                interval_time_min = 1500, interval_time_max = 2500,
            }),
        },
    }),
    -- The lab core: the egg cock, hurt only by the balls a whipped stair
    -- switch sends down on it; its death carries the heroes into the fly
    -- chicken's hall, whose crash ends the lab into the circuit board.
    LevelOf(LAB_03, "@lab_03", "Lab Core", {
        bg_sound = "m_boss",
        sound_file = "lab_03",
        card_colour = LAB_COLOUR,
        bonus = LAB_03 .. "bonus.xml",
        rightFringe = 4400,
        pass_time_threshold = 180000,
    }),
    -- The circuit board, the electric world's first part, into which the
    -- lab core ends: a spider swinging on its thread over the upper floor
    -- drops venom on the heroes, laser cameras sweep their beams over the
    -- floor and a roller whose drum sinks them onto the lower floor, a fan
    -- blows them up a shaft onto a ledge, and a trigger starts a stopped
    -- fan and its switch, whose wind a wall laid over it cuts short, before
    -- the end, which leads into the board's second part. It plays on the lab's music and the electric world's bank.
    LevelOf(ELECT_01, "@elect_01", "Circuit Board", {
        bg_sound = "m_lab",
        sound_file = "elect_01",
        card_colour = LAB_COLOUR,
        bonus = ELECT_01 .. "bonus.xml",
        rightFringe = 5200,
        bottomFringe = 1000,
        pass_time_threshold = 180000,
    }),
    -- The circuit board's second part, into which the first ends: two
    -- flashes of lightning, two capacitors under a spider and by a stopped
    -- fan that a shot sets off together, a stack of disk towers leaping
    -- along a ledge and shooting their disks, two bees, a USB snake's perch,
    -- and at the end the goldfish tank, whose breaking grants its trophy and
    -- leads into the next space race. It plays on the lab's music and the electric world's second bank.
    LevelOf(ELECT_02, "@elect_02", "Circuit Board II", {
        bg_sound = "m_lab",
        sound_file = "elect_02",
        card_colour = LAB_COLOUR,
        bonus = ELECT_02 .. "bonus.xml",
        rightFringe = 5200,
        bottomFringe = 1000,
        pass_time_threshold = 180000,
    }),
    SpaceRace(SPACE5, "space_5", "Space Race 5"),
    -- The green planet: the heroes lead the companion past a plank that
    -- flings it, a hook over a pit, a machine, a plant that swallows it, a
    -- UFO and a meteor shower to its door, where it says goodbye and the
    -- level ends. A cow flies across the sky near the start.
    LevelOf(TIBBET, "tibbet", "The Green Planet", {
        -- The view centre sits 48 px below the hero, who so starts above
        -- the pad's stick beside the level's left wall; the view keeps to
        -- that wall, so that its sky shows beside the hero.
        camera_offset_y = -48,
        bg_sound = "m_planet",
        sound_file = "tibbet",
        card_colour = PLANET_COLOUR,
        bonus = TIBBET .. "bonus.xml",
        -- The planet's sky is the far background, behind the level's open
        -- sky, where the cow flies.
        far_bg = "data/2d/lv_planet/far_planet.bsprite",
        -- Spores drift in that sky, in front of it and behind the level.
        far_bg_anim = "data/2d/lv_planet/far_spores.bsprite",
        rightFringe = 7100,
        bottomFringe = 1400,
        pass_time_threshold = 240000,
        foreground = {
            -- Clouds hang in the planet's sky behind the level, each at
            -- its own height in the world, drifting in from the left.
            Scenery(5, "data/2d/scenery/cloud.bsprite", 1, {
                vx_near = 60, pos_min = 0.65, pos_max = 0.9, pos_v_0 = 1.5,
                interval_time_min = 3000, interval_time_max = 6000,
            }),
        },
    }),
    SpaceRace(SPACE6, "space_6", "Space Race 6"),
    -- The intestine: the heroes climb a gut 9200 deep past iron fish, gold
    -- balls hopping down its slopes and organ wheels rolling down its
    -- ramps, to the arena at its top, where the organ boss's death ends
    -- the level into the next one. A hero fallen into the pocket under the
    -- chute is rolled back up by the gas along the left wall.
    LevelOf(ORGAN, "organ", "The Intestine", {
        bg_sound = "m_intestine",
        sound_file = "organ",
        card_colour = INTESTINE_COLOUR,
        bonus = ORGAN .. "bonus.xml",
        rightFringe = 3400,
        bottomFringe = 9200,
        pass_time_threshold = 300000,
    }),
    SpaceRace(SPACE7, "space_7", "Space Race 7"),
    -- The thorn world's levels play before its drifting thorny sky (far
    -- background type 4), which shows through their hazy backs.
    -- The thorn forest: centipedes on a step and a ledge, a tongue hiding in
    -- the floor and one that stands and turns, and two honeycombs hatching
    -- swarms over the plain floor; its end drops into the hive shaft.
    LevelOf(THORN_01, "thorn_01", "Thorn Forest", {
        far_bg_type = 4,
        bg_sound = "m_thorn",
        sound_file = "thorn_01",
        card_colour = THORN_COLOUR,
        bonus = THORN_01 .. "bonus.xml",
        rightFringe = 4400,
        bottomFringe = 1000,
        pass_time_threshold = 240000,
    }),
    -- The hive shaft, the thorn world's falling level: the hero is steered
    -- down from the forest's floor past bramble strips, honeycombs hatching
    -- swarms and pickups to the shaft's end, which leads into the queen's
    -- hive. It plays on the forest's sound bank.
    LevelOf(THORN_SHAFT, "@thorn_shaft", "The Hive Shaft", {
        far_bg_type = 4,
        -- Falling, the hero looks ahead: the view centre sits below him.
        camera_offset_y = -120,
        ltype = 4,
        bonus = THORN_SHAFT .. "bonus.xml",
        bg_sound = "m_thorn",
        sound_file = "thorn_01",
        card_colour = THORN_COLOUR,
        rightFringe = 1800,
        bottomFringe = 4200,
        pass_time_threshold = 120000,
    }),
    -- Winning the last main level finishes the game and leads to the ending.
    -- The queen's hive: a maggot on a shelf guards a wall; its death opens
    -- the way past two wounds to the queen's arena, where she hatches her
    -- swarms between circling platforms until she dies.
    LevelOf(THORN_02, "thorn_02", "The Queen's Hive", {
        far_bg_type = 4,
        bg_sound = "m_thorn",
        sound_file = "thorn_02",
        card_colour = THORN_COLOUR,
        bonus = THORN_02 .. "bonus.xml",
        rightFringe = 3800,
        bottomFringe = 1000,
        pass_time_threshold = 240000,
    }),
    -- The ending: the hero figure courts the princess on her rock, a cow
    -- falls on her, the credits roll over the scene, the rock sinks with her
    -- and the figure takes her crown; the game goes back to the main menu.
    LevelOf(END, "end", "The End", {
        ltype = 5,
        qel_textures = "*qel_all*",
        bg_sound = "m_ending",
        sound_file = "end",
        rightFringe = 1080,
        bottomFringe = 720,
        pass_time_threshold = 180000,
    }),
}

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
