-- Tuning tables of the game. Each table is returned by a global function named
-- after it, and every value is read by an upper-case key. The actor, hero,
-- camera and interface tables are added here as those parts are built.

-- Hit points of the enemies: each kind's entry of actor_maxhp (by its class
-- key) times the factor of the difficulty; a level of its own factors
-- replaces these.
function maxhp_reduce_percent()
    return {
        easy = 0.6,
        normal = 1.0,
        hard = 1.4,
        original = 1.8,
    }
end

-- The junkyard dog falls to three lashes of the whip, the raven to two.
function actor_maxhp()
    return {
        DOG = 90,
        CROW = 80,
        -- The lab's small worms: two lashes (their hit points are not scaled).
        ATTACHWORM = 60,
        -- The thorn levels' swarm dies to any hit and its blobs take none;
        -- a wound closes at one hit, whatever its hit points.
        SWARM = 1,
        EXUDANT = 1,
        VULNUS = 10,
        -- The thorn levels' centipede: its first lash squirts, the second
        -- kills; a honeycomb takes two lashes.
        CENTIPEDE = 40,
        HONEYCOMB = 50,
        BALLOON = 10,
        -- The lab's fly chicken: twenty lashes; its own bombs take 120.
        FLYCHICKEN = 600,
        -- The intestine's organ boss: twelve hits of any weapon, each
        -- costing it the enemy table's 100 (gun and plasma then pause it).
        ORGAN_BOSS_MAX_HP = 1200,
        -- The lab's egg cock falls to five balls of a launcher; each ball
        -- bursts at one lash or shot (its hit points are not scaled).
        EGG_COCK = 100,
        BIT_BLOOD = 10,
        -- The lab's bottle monkey runs away after two lashes.
        BOTTELE_MONKEY = 60,
        GARBAGE_TRUCK = 100,
        SNOWMAN = 9,
        CHUNK = 10,
        SHADOW = 60,
        OFFICEWORK = 100,
        PILLAR = 100,
        -- The bungee opponent loses one per frame against a wall, as its
        -- rope takes one of its nine damages.
        SNOT = 9,
        -- The planet levels' machine: five lashes of the whip.
        MACHINE = 100,
        -- The thorn levels' maggot: four lashes, or twenty shots.
        MAGGOT = 160,
        -- The thorn levels' queen: sixteen lashes, or eighty shots.
        QUEEN = 400,
        -- The intestine world's iron fish breaks at any hit, whatever these.
        IRONFISH = 10,
        -- The electric world's spider: three lashes; its venom drops take
        -- none.
        SPIDER = 90,
        VENOM = 1,
        -- The electric world's disk towers take no hits at all.
        DVD_TOWER = 60,
        -- The electric world's bee: two lashes.
        ELECT_BEE = 60,
        -- The USB snake's perch: three lashes; its snake takes none.
        USB_SNAKE_MAX_HP = 90,
        -- The electric world's locust swarm: sixty shots shared by the
        -- whole ribbon, a stage every ten; its dive-bomber falls to one.
        LOCUST_MANAGER = 600,
        BUMP_LOCUST = 10,
        -- The electric world's granny: ten lashes from behind.
        GRANNY = 300,
        -- The electric honeycomb: four lashes.
        ELECT_HONEYCOMB = 120,
        -- The mother spider's young: two lashes, taken only while it spits.
        BABYSPIDER = 60,
        -- The music cat: twenty lashes over its three stages.
        MUSIC_CAT = 600,
    }
end

-- The level camera. SHAKE_INTERVAL in ms between shake steps;
-- CAMERA_TARGET_OFFSET_Y in px: the view centre sits this far above the
-- followed hero (a level may give its own, camera_offset_y in the level
-- table), and several heroes spread higher than the view keep their top one
-- this far below the view's top. Speeds in px/s; the coefficients (1/s) turn
-- the distance to the target into speed.
function CameraCfg()
    return {
        SHAKE_INTERVAL = 50,
        CAMERA_TARGET_OFFSET_Y = 120,
        CAMERA_SPEED_MAX_X = 1000,
        CAMERA_SPEED_MAX_Y = 900,
        CAMERA_SPEED_MIN_X = 100,
        CAMERA_SPEED_MIN_Y = 60,
        CAMERA_SPEED_COEFFICIENT_X = 2,
        CAMERA_SPEED_COEFFICIENT_Y = 4,
        CAMERA_SPEED_FOLLOW_ACTOR_X = 600,
        CAMERA_SPEED_FOLLOW_ACTOR_Y = 600,
    }
end

-- The hero's tuning, read once by every walking hero. Level pixels with y
-- growing downward (a negative y speed rises): speeds in px/s, accelerations
-- in px/s^2, times in ms unless a key says otherwise. The hero is about 100 px
-- tall and the view 1080 x 720 px.
function wormcfg01()
    return {
        -- Gravity and the fall limit: a jump of 1000 px/s rises about 210 px.
        WORM_G = 2400,
        WORM_MAX_FALL_SPEED_Y = 1200,
        -- Ground layers 1 to 3 of layered Ground boxes; 0 would make every
        -- Ground box a layer switch.
        WORM_GROUND_LAYER_RANGE = 3,
        WORM_RUN_SPEED = 380,
        WORM_BARE_MOVE_SPEED = 300,
        WORM_HANG_SPEED_X = 200,
        -- px: the hand of the hanging hero is this far above its feet.
        WORM_KEY_POINT_Y_OFFSET_SLOPE = 118,
        -- Seconds of blinking invincibility after a hit.
        WORM_INVINCIBLE_TIME = 2,
        -- px from the vehicle's position to the riding hero's feet.
        WORM_SUBMARINE_STAND_OFFSET_X = 0,
        WORM_SUBMARINE_STAND_OFFSET_Y = -60,
        -- Thrown by the muscle cat: away and up, braked and pulled down.
        WORM_HERCULES_PUNCH_OUT_SPEED_X = 700,
        WORM_HERCULES_PUNCH_OUT_SPEED_Y = -600,
        WORM_HERCULES_PUNCH_OUT_ACCE_X = -700,
        WORM_HERCULES_PUNCH_OUT_ACCE_Y = 2400,
        -- ms standing still before an idle fidget.
        WORM_START_IDLE_ANIM_MIN_TIME = 4000,
        WORM_START_IDLE_ANIM_MAX_TIME = 8000,
        -- Bounces: off a Hurt box; off a Tyre box (the factor times the
        -- box normal, at least 700 up); INC_X and DEC_X are px/s per frame
        -- (DEC_X brakes, so it is negative); INC_Y is added to the bounce
        -- when jump is held.
        WORM_BOUNCE_HURT_SPEED = 700,
        WORM_BOUNCE_SPEED_MOD = 1100,
        WORM_BOUNCE_SPEED_INC_X = 30,
        WORM_BOUNCE_SPEED_INC_Y = -300,
        WORM_BOUNCE_SPEED_DEC_X = -15,
        WORM_BOUNCE_SPEED_X_MAX = 450,
        -- Take-off speeds (negative: up).
        WORM_JUMP_SPEED_Y = -1000,
        WORM_BARE_JUMP_SPEED_Y = -850,
        WORM_SUPER_JUMP_SPEED_Y = -1800,
        WORM_SUPER_JUMP_SPEED_Y_NORMAL = -1400,
        WORM_SUPER_JUMP_SPEED_Y_FAST = -1900,
        -- Steering in the air.
        WORM_RUN_JUMP_SPEED_X = 380,
        WORM_JUMP_SPEED_X = 300,
        WORM_BARE_JUMP_SPEED_X = 260,
        -- The glide starts once falling faster than this, and sinks slowly.
        WORM_HELICOPTER_START_SPEED_Y = 100,
        WORM_HELICOPTER_SPEED_Y = 140,
        -- The speed carried through a jump and the steering bound around it;
        -- the rates are px/s^2.
        WORM_JUMP_CENTER_SPEED_OFFSET_LIMIT_DEFAULT = 400,
        WORM_JUMP_CENTER_SPEED_CONSTANT = 50,
        WORM_JUMP_CENTER_SPEED_OFFSET_LIMIT_START = 120,
        WORM_JUMP_CENTER_SPEED_OFFSET_LIMIT_A = 300,
        WORM_JUMP_LINEAR_ADJUST_AX_SLOW = 200,
        WORM_JUMP_LINEAR_ADJUST_AX_NORMAL = 600,
        WORM_JUMP_LINEAR_ADJUST_AX_FAST = 1500,
        WORM_JUMP_SLIDE_FAST_SPEED_X = 500,
        WORM_JUMP_SLIDE_FAST_SPEED_Y = -900,
        WORM_JUMP_SLIDE_FAST_OFFSET_LIMIT = 150,
        -- Slides: working up and being knocked down (HIT_DOWN_TIME in ms).
        WORM_SLIDE_UP_MAX_SPEED = 150,
        WORM_SLIDE_UP_A = 1200,
        WORM_SLIDE_HIT_DOWN_SPEED = 600,
        WORM_SLIDE_HIT_DOWN_TIME = 500,
        WORM_SLIDE_X_SPEED = 150,
        -- Slide Down ground: running, and the friction (plain factors).
        WORM_SLIDE_GROUND_RUN_ACCELERATE = 1500,
        WORM_SLIDE_FRICTION_COEFFICIENT_BASE = 1.0,
        WORM_SLIDE_FRICTION_COEFFICIENT_MAX = 2.0,
        WORM_SLIDE_FRICTION_COEFFICIENT_SPEED_FACTOR_A = 100,
        WORM_SLIDE_FRICTION_COEFFICIENT_SPEED_FACTOR_B = 100,
        WORM_SLIDE_FRICTION_COEFFICIENT_SPEED_FACTOR_MAX = 1.0,
        WORM_SLIDE_PAUSE_SLIDE_TIME = 300,
        WORM_SLIDE_PAUSE_MAX_SPEED_Y = 200,
        -- Fast slides.
        WORM_SLIDE_FAST_DEFAULT_SPEED_OFFSET_LIMIT = 200,
        WORM_SLIDE_FAST_DEFAULT_ACCELERATE = 1500,
        WORM_SLIDE_FAST_OFFSET_LIMIT_A = 100,
        WORM_SLIDE_FAST_RUN_A = 600,
        WORM_BARE_SLIDE_FAST_RUN_A = 400,
        -- Letting go of a swing.
        WORM_SWING_LEAVING_SPEED_X = 500,
        WORM_SWING_LEAVING_SPEED_OFFSET_LIMIT = 200,
        WORM_SWING_LEAVING_SPEED_Y_NORMAL = -700,
        WORM_SWING_LEAVING_SPEED_Y_FAST = -1000,
        -- ms between two gun bullets.
        WORM_SHOOT_INTERVAL = 80,
        -- Hit points: 100 x 10 = 1000; a small HP pickup gives 40.
        WORM_MAX_HP = 100,
        WORM_MAX_HP_MULTIPLE = 10,
        -- The race's rocket: degrees of its sprite's angle bands from the
        -- tube's ends toward the bottom (the last is read, not used) and the
        -- flame's rotation in each band.
        WORM_FLY_ANGLE_0 = 37.7,
        WORM_FLY_ANGLE_1 = 48.6,
        WORM_FLY_ANGLE_2 = 56,
        WORM_FLY_ANGLE_3 = 66.5,
        WORM_FLY_ANGLE_4 = 73,
        WORM_FLY_ANGLE_5 = 82,
        WORM_FLY_ANGLE_6 = 90,
        WORM_ROCKET_ROTATION_0 = 100,
        WORM_ROCKET_ROTATION_1 = 82,
        WORM_ROCKET_ROTATION_2 = 70,
        WORM_ROCKET_ROTATION_3 = 65,
        WORM_ROCKET_ROTATION_4 = 40,
        WORM_ROCKET_ROTATION_5 = 25,
        WORM_ROCKET_ROTATION_6 = 15,
        -- Kept in the table; nothing reads them.
        WORM_HELICOPTER_START_CHECK_KEY_TIME = 200,
        WORM_SLIDE_START_FALL_SPEED = 300,
        WORM_VALVE_SPEED_Y = -600,
    }
end

-- The space race. Speeds and distances are signed: forward is negative.
-- Distances are track units (a record's POSY x 40); HUD_WHOLE_DISTANCE and
-- SPACE_RINGS_LAST_DIS are record depths (POSY x 4). Every key is read: the
-- build refuses the table when one is missing.
function SpaceObjectCfg()
    return {
        HUD_WHOLE_DISTANCE = -37000,
        -- Objects come into play this far ahead of the camera.
        SPACE_CAMERA_MAX_DISTANCE = 20000,
        -- Seconds of the lightning shield and of an accelerator's boost.
        WORM_INVINCIBLE_DURATION = 3,
        WORM_INSANE_SPEED_DURATION = 3,
        -- The rocket: start speed, acceleration to top speed, the slowing
        -- after a boost (NORMAL_DECELERATE is read, not used).
        SPACE_WORM_NORMAL_SPEED = -3000,
        SPACE_WORM_NORMAL_ACCELERATE = -1400,
        SPACE_WORM_NORMAL_DECELERATE = -2800,
        SPACE_WORM_ACCEBALL_DECELERATE = -2800,
        SPACE_WORM_MAX_SPEED = -8000,
        SPACE_WORM_INSANE_SPEED = -12000,
        -- The rival: a third of its normal speed at the start, gaining 2000
        -- a second up to its cap; its share of the distance by difficulty.
        SPACE_MINDROOK_NORMAL_SPEED = -6000,
        SPACE_MINDROOK_NORMAL_ACCELERATE = -2000,
        SPACE_MINDROOK_MAX_SPEED = -6000,
        SPACE_MINDROOK_SPEED_PERCENT_EASY = 0.6,
        SPACE_MINDROOK_SPEED_PERCENT_NORMAL = 0.75,
        SPACE_MINDROOK_SPEED_PERCENT_HARD = 0.9,
        -- How far ahead the rival looks for rocks and balls.
        SPACE_ROCK_AVOID_DISTANCE = 1000,
        SPACE_BALL_AVOID_DISTANCE = 2000,
        SPACE_BALL_COLLIDE_DISTANCE = 500,
        -- The finish lies this far beyond the farthest object.
        SPACE_RINGS_LAST_DIS = -2000,
        -- The race HUD's layout, px. The shield counter ends left of the hint
        -- button and the pad's pause button in the top right corner (x 937
        -- on), which would cover it.
        HUD_ROOK_DISTANCE_TO_LEFT_EDGE = 116,
        HUD_BONUS_DISTANCE_TO_TOP_EDGE = 104,
        HUD_RULER_TOP = 74,
        HUD_BONUS_LEFT = 329,
        HUD_SHEILD_RIGHT = 840,
    }
end

-- Damage. general: the gun's shot band, shoot_h its half thickness in px and
-- shoot_w its length as a share of the 1280 px screen width. damageparam:
-- the enemies' damage factor per difficulty, a whole-number factor on every
-- hero damage and a factor on every enemy damage. whip, shoot and plasma:
-- hero damage per hit (a gun bullet, a lash, a plasma ball), general for
-- every enemy without its own key. attackhero: the hero's HP (1000 at full)
-- taken by each enemy attack kind.
function weapon_damage_table()
    return {
        general = {
            shoot_h = 8,
            shoot_w = 0.6,
        },
        damageparam = {
            easy = 0.5,
            normal = 1.0,
            hard = 1.5,
            original = 2.0,
            hero_multiple = 1,
            enemy_multiple = 1.0,
        },
        whip = {
            general = 30,
            crow = 40,
            dog = 30,
            centipede = 25,
            maggot = 40,
            shadow = 20,
            queen = 25,
            machine = 20,
            snowman = 30,
            dvdtower = 20,
            granny = 25,
            organboss = 25,
            music_cat = 25,
            locust = 40,
        },
        shoot = {
            general = 6,
            crow = 8,
            dog = 6,
            centipede = 5,
            maggot = 8,
            queen = 5,
            machine = 4,
            snowman = 6,
            granny = 5,
            organboss = 5,
            locust = 8,
        },
        plasma = {
            general = 80,
            crow = 100,
            dog = 80,
            garbagetruck = 60,
            centipede = 70,
            maggot = 100,
            shadow = 80,
            queen = 60,
            machine = 60,
            snowman = 80,
            officework = 80,
            granny = 60,
            organboss = 60,
            locust = 100,
        },
        attackhero = {
            doghop = 100,
            crowattack = 100,
            general = 100,
            ground_hurtbox = 100,
            dogbite = 150,
            crowpeck = 150,
            chunk = 150,
            trump = 100,
            fish = 100,
            hook = 100,
            mindrook = 150,
            officework = 100,
            garbage_shake = 150,
            gate = 150,
            convey_belt_stuff = 100,
            fire = 120,
            shadow = 120,
            skarnix = 200,
            hercules = 150,
            squirrel = 120,
            shitball = 80,
            organboss_attack = 150,
            organboss_acid = 100,
            longtongue = 120,
            swarm = 60,
            electric = 150,
            machine = 150,
            tower = 120,
            egg = 80,
            chickenbomb = 120,
            plant = 100,
            rock_medium = 100,
            rock_big = 200,
            woffel = 100,
            ufo = 120,
            spider = 100,
            venom = 80,
            electbee = 100,
            granny = 150,
            granny_silk = 60,
            granny_needle = 80,
            locust = 80,
            space_rock = 150,
        },
    }
end

-- The HUD and the loading screen, in design pixels of the 1280 x 720 UI
-- screen (y down; the phone shows x 100 to 1180). Player 1's group is at the
-- top left: lives, the hit points beside them, the rounds under both; player
-- 2's mirrors it left of the boss hint button (x 939 to 1029) and the pause
-- button (x 1065 to 1155), which, like the stick and the action buttons in
-- the bottom half, no value may cover. The weapon y is the icons' bottom.
-- HP_FLASH_LOW_BOUND: hit points below it blink (the hero has 100).
-- SUBMARINE_LOW_BOUND: seconds of oxygen below which a countdown blinks,
-- every SUBMARINE_FLASH_INTERVAL ms; a one-player game shows its countdown
-- at the second x, near the middle. The loading title is centred on
-- LOADING_TITLE_X, its first line's top at LOADING_TITLE_Y, under the hero's
-- picture centred on QEL_POS; the spinner stands left of the picture. Bungee
-- levels: the lives icons, the damage gauges, and the right end of the
-- monster's gauge below the pause button. LOADING_MSG, BLUE_CIRCLE,
-- GAME_COMPLETE_INTERVAL and the SNOT lives are read and not used.
function user_interface()
    return {
        LIFE_1_POS_X = 130,
        LIFE_2_POS_X = 880,
        LIFE_POS_Y = 20,
        HP_1_POS_X = 270,
        HP_2_POS_X = 690,
        HP_POS_Y = 20,
        WEAPON_1_POS_X = 130,
        WEAPON_2_POS_X = 760,
        WEAPON_POS_Y = 125,
        HP_FLASH_LOW_BOUND = 25,
        SUBMARINE_TIME_REMAINING_1_X = 440,
        SUBMARINE_TIME_REMAINING_2_X = 580,
        SUBMARINE_TIME_REMAINING_Y = 10,
        SUBMARINE_LOW_BOUND = 10,
        SUBMARINE_FLASH_INTERVAL = 500,
        LOADING_TITLE_X = 640,
        LOADING_TITLE_Y = 470,
        LOADING_MSG_X = 640,
        LOADING_MSG_Y = 660,
        QEL_POS_X = 760,
        QEL_POS_Y = 250,
        BLUE_CIRCLE_POS_X = 420,
        BLUE_CIRCLE_POS_Y = 170,
        GAME_COMPLETE_INTERVAL = 3000,
        LIFE_1_BUNGEE_OFFSET_X = 130,
        LIFE_2_BUNGEE_OFFSET_X = 880,
        LIFE_SNOT_BUNGEE_OFFSET_X = 1000,
        LIFE_1_BUNGEE_OFFSET_Y = 20,
        LIFE_2_BUNGEE_OFFSET_Y = 20,
        LIFE_SNOT_BUNGEE_OFFSET_Y = 140,
        HP_1_BUNGEE_OFFSET_X = 200,
        HP_2_BUNGEE_OFFSET_X = 720,
        HP_SNOT_BUNGEE_OFFSET_X = 1160,
        HP_1_BUNGEE_OFFSET_Y = 20,
        HP_2_BUNGEE_OFFSET_Y = 20,
        HP_SNOT_BUNGEE_OFFSET_Y = 140,
        -- The menu pages (design units; *_MAX_VISIBLE in rows). Rows are
        -- centred on ITEM_X, the first one's top at ITEM_Y, clear of the
        -- figures in the corners, the information button (x 130 to 207,
        -- y 620 to 697) and the online button (x 940 to 1167, y 10 to 71).
        SCALE_BETWEEN_CHARS = 1.0,
        SELECT_LEVEL_ITEM_X_CAP = 320,
        SELECT_LEVEL_ITEM_Z_CAP = 200,
        MM_MAINMENU_TITLE_X = 640,
        MM_MAINMENU_TITLE_Y = 150,
        MM_MAINMENU_ITEM_VGAP = 55,
        MM_MAINMENU_ITEM_X = 640,
        MM_MAINMENU_ITEM_Y = 300,
        MM_MAINMENU_MAX_VISIBLE = 3,
        MM_LEVELSELECT_TITLE_X = 640,
        MM_LEVELSELECT_TITLE_Y = 90,
        MM_LEVELSELECT_ITEM_X = 640,
        MM_LEVELSELECT_ITEM_Y = 220,
        MM_LEVELSELECT_MAX_VISIBLE = 4,
        -- The option pages: the title at the top left, as the information
        -- page's; each slider's label a row above it, the sliders at fixed
        -- heights (250 and 450 for the volumes, 210 for tilt).
        MM_OPTION_TITLE_X = 105,
        MM_OPTION_TITLE_Y = 68,
        MM_OPTION_ITEM_VGAP = 100,
        MM_OPTION_ITEM_X = 640,
        MM_OPTION_ITEM_Y = 160,
        MM_OPTION_MAX_VISIBLE = 5,
        MM_DIFFICULTY_TITLE_X = 510,
        MM_DIFFICULTY_TITLE_Y = 120,
        MM_DIFFICULTY_ITEM_VGAP = 60,
        MM_DIFFICULTY_ITEM_X = 640,
        MM_DIFFICULTY_ITEM_Y = 230,
        MM_DIFFICULTY_MAX_VISIBLE = 4,
        MM_NEWOPTION_TITLE_X = 640,
        MM_NEWOPTION_TITLE_Y = 110,
        MM_NEWOPTION_ITEM_VGAP = 20,
        MM_NEWOPTION_ITEM_X = 640,
        MM_NEWOPTION_ITEM_Y = 210,
        MM_NEWOPTION_MAX_VISIBLE = 5,
        MM_MULTIPLAYER_TITLE_X = 640,
        MM_MULTIPLAYER_TITLE_Y = 120,
        MM_ONLINE_TITLE_X = 640,
        MM_ONLINE_TITLE_Y = 120,
        -- The pause menu, over the level: its rows in the middle of the view.
        IGM_MAIN_TITLE_X = 640,
        IGM_MAIN_TITLE_Y = 130,
        IGM_MAIN_ITEM_X = 640,
        IGM_MAIN_ITEM_Y = 240,
        IGM_MAIN_ITEM_VGAP = 45,
        IGM_MAIN_MAX_VISIBLE = 4,
    }
end

-- The move hook that carries the companion round an obstacle: up, right,
-- down and left back. MOVEHOOK_MOVE_SPEED in px/s, MOVEHOOK_MOVE_RANGE_UP the
-- loop's height in px (its width comes from each hook's record).
function movehook_params()
    return {
        MOVEHOOK_MOVE_SPEED = 150,
        MOVEHOOK_MOVE_RANGE_UP = 300,
    }
end

-- The seesaw. SEESAW_SWAY_SPEED_ANGLE: a sway plank's swing in degrees per
-- second; SEESAW_SWAY_FLITTER_ANGLE: its bounce back at the end of a swing,
-- degrees; SEESAW_PHYSICS_RECTIFICATION: how far its ground shape reaches
-- below the sprite's box, px.
function seesaw_params()
    return {
        SEESAW_SWAY_SPEED_ANGLE = 360,
        SEESAW_SWAY_FLITTER_ANGLE = 5,
        SEESAW_PHYSICS_RECTIFICATION = 50,
    }
end

-- The conveyor belt of the junkyard, drawn in perspective: SLICE_NUM flat
-- slices of SLICE_HEIGHT px between two rollers of CYLINDER_RADIO px (each of
-- CYLINDER_SLICE segments), BELT_WIDTH px wide at its near edge and narrowing
-- by INCLINE_RATE px per px towards its far edge; the left end of its near
-- edge is at x POSITION_X and the top of its far roller at y POSITION_Y.
-- It runs ROLL_SPEED px/s towards the viewer and throws a piece of junk
-- every STUFF_INTERVAL_SLICE_NUM slices of travel, up at
-- STUFF_INIT_VELOCITY_Y px/s from one roller radius above its far edge. A
-- piece knocked off below the belt flies off at STUFF_BROKEN_VELOCITY_X and
-- -STUFF_BROKEN_VELOCITY_Y px/s; pieces are thrown again once they fell
-- below the picture and below STUFF_INACTIVE_POS_Y.
function conveybelt_property()
    return {
        SLICE_NUM = 36,
        CYLINDER_SLICE = 10,
        INCLINE_RATE = 0.2,
        CYLINDER_RADIO = 20,
        SLICE_HEIGHT = 32,
        BELT_WIDTH = 870,
        POSITION_X = 8600,
        POSITION_Y = 300,
        ROLL_SPEED = 100,
        STUFF_INIT_VELOCITY_Y = -800,
        STUFF_BROKEN_VELOCITY_X = 500,
        STUFF_BROKEN_VELOCITY_Y = -200,
        STUFF_INTERVAL_SLICE_NUM = 10,
        STUFF_INACTIVE_POS_Y = 1800,
    }
end

-- The junkyard dog. Speeds in px/s, distances in px from the dog to the
-- hero: it runs at a hero within the run distances and hops at one within
-- the hop's reach. The acceleration and the bite distances are read and not
-- used.
function dog_params()
    return {
        DOG_RUN_SPEED_X = 500,
        DOG_RUN_SPEED_Y = 0,
        DOG_RUN_ACCELERATE_X = 200,
        DOG_RUN_ACCELERATE_Y = 0,
        DOG_DISTANCE_START_TO_HOP = 50,
        DOG_DISTANCE_START_TO_BITE_X = 20,
        DOG_DISTANCE_START_TO_BITE_Y = 20,
        DOG_DISTANCE_START_TO_RUN_X = 500,
        DOG_DISTANCE_START_TO_RUN_Y = 500,
    }
end

-- The raven. It aims at a point RAVEN_TARGET_OFFSET_Y above the hero;
-- speeds in px/s, accelerations in px/s^2, distances in px from that point,
-- times in ms. A pecking raven stands on the hero's head, on the target
-- point (its sprite draws it standing below its position). A peck lasts
-- RAVEN_PECK_TIME (the hero's pecked hurt lasts as long) and deals the
-- crowpeck damage once per RAVEN_PECK_INTERVAL, two pecks' worth in all.
-- A hurt sheds FEATHER_HURT_NUM of the raven's FEATHER_NUM feathers, its
-- death the rest. RAVEN_TARGET_OFFSET_X,
-- RAVEN_STOP_SWOOP_DOWN_MIN_TIME and the feathers' redirection times and fly
-- speeds are read and not used.
function raven_property()
    return {
        RAVEN_TARGET_OFFSET_X = 0,
        RAVEN_TARGET_OFFSET_Y = 100,
        RAVEN_FLY_SPEED_X = 300,
        RAVEN_FLY_SPEED_Y = 300,
        RAVEN_FLY_UP_Y_DISTANCE = 70,
        RAVEN_TURN_DISTANCE = 35,
        RAVEN_START_SWOOP_DOWN_MAX_X_DISTANCE = 50,
        RAVEN_START_SWOOP_DOWN_MAX_Y_DISTANCE = 240,
        RAVEN_START_SWOOP_DOWN_MIN_Y_DISTANCE = 50,
        RAVEN_FORCE_START_SWOOP_DOWN_X_DISTANCE = 15,
        RAVEN_PREPARE_SWOOP_DOWN_SPEED_X = 300,
        RAVEN_PREPARE_SWOOP_DOWN_SPEED_Y = 300,
        RAVEN_PREPARE_SWOOP_DOWN_ACCELERATE_X = 1000,
        RAVEN_PREPARE_SWOOP_DOWN_ACCELERATE_Y = 1000,
        RAVEN_SWOOP_DOWN_SPEED_X = 200,
        RAVEN_SWOOP_DOWN_SPEED_Y = 200,
        RAVEN_SWOOP_DOWN_ACCELERATE_X = 250,
        RAVEN_SWOOP_DOWN_ACCELERATE_Y = 250,
        RAVEN_STOP_SWOOP_DOWN_MIN_TIME = 200,
        RAVEN_STOP_SWOOP_DOWN_Y_DISTANCE = 25,
        RAVEN_PECK_RANGE = 40,
        RAVEN_PECK_OFFSET_X = 0,
        RAVEN_PECK_OFFSET_Y = 0,
        RAVEN_FLY_AWAY_SPEED_X = 300,
        RAVEN_FLY_AWAY_SPEED_Y = 300,
        RAVEN_HURT_SPEED = 100,
        RAVEN_HURT_TIME = 700,
        RAVEN_PECK_TIME = 3001,
        RAVEN_PECK_INTERVAL = 1500,
        FEATHER_REDIRECTION_TIME_1 = 100,
        FEATHER_REDIRECTION_TIME_2 = 500,
        FEATHER_FLY_SPEED_1 = 0.8,
        FEATHER_FLY_SPEED_2 = 0.3,
        FEATHER_NUM = 20,
        FEATHER_HURT_NUM = 5,
    }
end

-- The pulley wheel: its grab box about its position (px) widened by the
-- hero's speed times COEFFICIENT_V (s); speeds px/s, accelerations px/s^2;
-- the line runs KEY_POINT_Y_OFFSET_SLOPE px above the wheel's position.
function wheel_params()
    return {
        WHEEL_CHECK_HAND_X1 = -20,
        WHEEL_CHECK_HAND_X2 = 20,
        WHEEL_CHECK_HAND_Y1 = -20,
        WHEEL_CHECK_HAND_Y2 = 20,
        WHEEL_CHECK_HAND_COEFFICIENT_V = 0.02,
        WHEEL_AUTO_ACCELERATE = 200,
        WHEEL_AUTO_DECELERATE = -300,
        WHEEL_AUTO_SPEED_MIN = 60,
        WHEEL_AUTO_SPEED_MAX = 300,
        WHEEL_SPEED_X = 250,
        WHEEL_SLOW_SPEED_X = 100,
        WHEEL_ACCELERATE = 300,
        WHEEL_G = 1500,
        WHEEL_KEY_POINT_Y_OFFSET_SLOPE = 24,
    }
end

-- The fire world's fires. ROLL_FIRE_ACTIVATE_RANGE: px between a hero and a
-- rolling fire's spawn point that wake it; the rest in ms: a line fire's
-- emission interval, a spout's idle time between bursts, and the range of a
-- random vent's pause.
function fire_params()
    return {
        ROLL_FIRE_ACTIVATE_RANGE = 50.0,
        LINE_FIRE_INTERVAL_TIME = 450,
        SPOUT_FIRE_INTERVAL_TIME = 1000,
        RANDOM_FIRE_INTERVAL_TIME_RANGE = 10000,
    }
end

-- The cat boss of the fire world. ROLL_FIRE_SPEED: px/s each of its fire
-- balls rolls at once landed (positive: to the right, back to the pillar it
-- shoots from). After a lost life two balls drop from FINAL_FIRE_POS_Y
-- (world y) at FINAL_FIRE_LEFT_OFFSET from the view's left edge and
-- FINAL_FIRE_RIGHT_OFFSET from its right one, and roll towards each other.
-- The rock keys are read and not used.
function skarnix_params()
    return {
        SMALL_ROCK_FLY_V_X = -300.0,
        SMALL_ROCK_FLY_V_Y = -600.0,
        BIG_ROCK_FLY_V_X = -200.0,
        BIG_ROCK_FLY_V_Y = -400.0,
        ROCK_RESTITUTION = 0.3,
        ROLL_FIRE_SPEED = 300.0,
        FINAL_FIRE_LEFT_OFFSET = 40.0,
        FINAL_FIRE_RIGHT_OFFSET = -40.0,
        FINAL_FIRE_POS_Y = 200.0,
    }
end

-- The office worker paces 500 px each side of its spawn point unless its
-- record says otherwise, turns to a hero behind it within BACK_X and throws
-- a bundle of money at a hero in front between 50 px and SHOOT_X, once per
-- SHOOT_INTERVAL (ms). Past FLY_DISPERSE_DISTANCE from him the bundle sheds
-- a note every FLY_MONEY_INTERVAL ms; notes fly off in steps of the
-- DISPERSE speeds, braked by RESISTANCE_X and falling by RESISTANCE_Y.
-- Speeds px/s, accelerations px/s^2, y down.
function officework_params()
    return {
        OFFICEWORK_SPEED_X = 300,
        OFFICEWORK_MONEY_MOVE_SPEED_X = 1000,
        OFFICEWORK_GRAVITY_Y = 2000,
        OFFICEWORK_SHOOT_X = 300,
        OFFICEWORK_BACK_X = 300,
        OFFICEWORK_SHOOT_INTERVAL = 3000.0,
        OFFICEWORK_FLY_MONEY_INTERVAL = 300.0,
        OFFICEWORK_FLY_DISPERSE_DISTANCE = 300,
        OFFICEWORK_MONEY_DISPERSE_SPEED_X = 80,
        OFFICEWORK_MONEY_DISPERSE_SPEED_Y = 80,
        OFFICEWORK_MONEY_RESISTANCE_X = 800,
        OFFICEWORK_MONEY_RESISTANCE_Y = 500,
    }
end

-- The fire world's gates rise at GATE_MOVE_UP_SPEED (px/s) while a whipped
-- wheel turns, at most GATE_MOVE_HEIGHT px above where they rest, and drop
-- back at GATE_MOVE_DOWN_SPEED once it stops.
function gate_params()
    return {
        GATE_MOVE_UP_SPEED = 300,
        GATE_MOVE_DOWN_SPEED = 1000,
        GATE_MOVE_HEIGHT = 400,
    }
end

-- The balloon creature circles its spawn point: ROTATE_SPEED in degrees per
-- second, RADIUS in px. A lash or a shot makes it drop, starting at
-- FALLING_SPEED (px/s) and speeding up by ACCELERATION (px/s^2).
function pink_organ_params()
    return {
        BALLOON_ROTATE_SPEED = 90,
        BALLOON_RADIUS = 45,
        BALLOON_FALLING_SPEED = 500,
        BALLOON_ACCELERATION = 1000,
    }
end

-- The garbage truck boss. The phases start at HP at or below the STAMP, JUMP
-- and RUN values (of 100 max HP; each times the difficulty's factor). A lash
-- on the man lifts the truck POSITION_ADJUST_Y px and hops it at
-- JUMP_SPEED_Y. Thrown junk leaves at the STITHY_INIT speeds from
-- STITHY_INIT_POS_ADJUST_Y above the truck and pops up at STITHY_BROKEN_SPEED_Y
-- when hit; a hit dropped box flies off at the TRUMP_BROKEN speeds. Speeds in
-- px/s, y down; STITHY_BROKEN_SPEED_X is read and not used.
function garbageboss_property()
    return {
        BOSS_STAMP_HP = 80,
        BOSS_JUMP_HP = 60,
        BOSS_RUN_HP = 30,
        JUMP_SPEED_Y = -500,
        POSITION_ADJUST_Y = 10,
        STITHY_INIT_SPEED_X = 700,
        STITHY_INIT_SPEED_Y = -300,
        STITHY_INIT_POS_ADJUST_Y = -30,
        STITHY_BROKEN_SPEED_X = 0,
        STITHY_BROKEN_SPEED_Y = -200,
        TRUMP_BROKEN_SPEED_X = 500,
        TRUMP_BROKEN_SPEED_Y = -500,
        TRUCK_RUN_SPEED = 50,
    }
end

-- The junk-pile boss; each box smashed into it costs enemy_multiple of its
-- CHUNK HP. Positions in level px: the arena's reference x (the pile's
-- place; heroes right of it - 1200 are targets), where the magnet picks up
-- its load and its home, the spring board, the pile's turning points, where
-- the magnet lets the box go and below which a thrown box is gone. Speeds
-- px/s and accelerations px/s^2, y down. The pile moves once it lost
-- CHUNK_MOVE_HIT_NUMBER squared HP and spits without end once it lost
-- CHUNK_SHOOT_HIT_NUMBER smashes' worth. CHUNK_INIT_POS_Y, GOODS_MOVE_SPEED_Y,
-- GOODS_DOWN_SPEED_X, CHUNK_DEAD_HIT_NUMBER and CHUNK_TIME_BETWEEN_SHOOT are
-- read and not used.
function chunk_params()
    return {
        CHUNK_INIT_POS_X = 17800,
        CHUNK_INIT_POS_Y = 1200,
        GOODS_INIT_POS_X = 18100,
        GOODS_INIT_POS_Y = 1200,
        MAGNET_INIT_POS_X = 18100,
        MAGNET_INIT_POS_Y = 1125,
        SPRING_INIT_POS_X = 17850,
        SPRING_INIT_POS_Y = 1760,
        GOODS_MOVE_SPEED_X = 300,
        GOODS_MOVE_SPEED_Y = 0,
        GOODS_DOWN_SPEED_X = 0,
        GOODS_GRAVITY_Y = 2000,
        CHUNK_MOVE_SPEED_X = 100,
        CHUNK_MOVE_SPEED_Y = 0,
        BOX_ROLL_SPEED_X = 500,
        BOX_ROLL_SLOW_DOWN_X = 800,
        BOX_SPRING_SPEED_Y = 1500,
        TRUMP_MOVE_SPEED_X = 800,
        TRUMP_MOVE_SPEED_Y = -400,
        CHUNK_MOVE_RIGHT_X = 17800,
        CHUNK_MOVE_LEFT_X = 17400,
        BOX_MOVE_LEFT_X = 17500,
        BOX_MOVE_DOWN_Y = 1950,
        FISH_MOVE_SPEED_X = -1000,
        FISH_MOVE_SPEED_Y = -200,
        FISH_ACCE_SPEED_X = 5000,
        FISH_ACCE_SPEED_Y = 1500,
        CHUNK_DEAD_HIT_NUMBER = 6,
        CHUNK_MOVE_HIT_NUMBER = 3,
        CHUNK_SHOOT_HIT_NUMBER = 5,
        CHUNK_TIME_BETWEEN_SHOOT = 500,
    }
end

-- The floating gem the hero stands on: speeds px/s (negative: up), times ms,
-- rates the share of GEM_ROLL_SPEED a standing hero is carried sideways.
function gem_transfer_params()
    return {
        GEM_TRANSFER_UP_SPEED = -100.0,
        GEM_TRANSFER_DOWN_SPEED = 150.0,
        GEM_ROLL_UP_SPEED = -100.0,
        GEM_ROLL_DOWN_SPEED = 20.0,
        GEM_ROLL_TRIGGER_TIME = 800,
        GEM_ROLL_MOVE_INIT_V_RATE = 0.3,
        GEM_TRANSFER_INIT_V_RATE = 0.7,
        GEM_ROLL_SPEED = 480.0,
        GEM_TRANSFER_TRIGGER_TIME = 500,
        GEM_ROLL_DELAY_TIME = 200,
    }
end

-- The bomb cat: sinkers per sweep of a bombardment (six sweeps), ms between
-- two drops, px between two drops of a sweep, ms the cat stays away, and the
-- bomb's start from the cat (px) and launch speed (px/s, y down).
function bomb_cat_params()
    return {
        FALL_SINKER_NUMBER = 10,
        SINKER_INTERVAL_TIME = 200,
        SINKER_OFFSET = 100.0,
        CAT_THROW_INTERVAL_TIME = 15000,
        BOMB_INIT_OFFSET_X = 80.0,
        BOMB_INIT_OFFSET_Y = -50.0,
        BOMB_INIT_VELOCITY_X = 100.0,
        BOMB_INIT_VELOCITY_Y = -1000.0,
    }
end

-- The fire world's snowman. Times in ms: the first fireball of a volley
-- leaves SNOWMAN_FIRE_TIME after the throw starts, the next ones
-- FIRE_INTERVAL_TIME apart; it stands WAIT_TIME_ONE, _TWO or _THREE before a
-- volley of that many. Fireball speeds px/s, offsets px from the snowman
-- (y down); it pops up at a world x between RANDOM_POS_MIN and _MAX, at
-- RANDOM_POS_Y.
function snowman_params()
    return {
        SNOWMAN_FIRE_TIME = 100,
        FIRE_INTERVAL_TIME = 100,
        FIREBALL_VELOCITY_X = 500.0,
        FIREBALL_VELOCITY_Y = 0,
        FIRST_FIREBALL_OFFSET = 0,
        SECOND_FIREBALL_OFFSET = -30.0,
        THIRD_FIREBALL_OFFSET = 20.0,
        SNOWMAN_WAIT_TIME_ONE = 1000,
        SNOWMAN_WAIT_TIME_TWO = 500,
        SNOWMAN_WAIT_TIME_THREE = 0,
        SNOWMAN_RANDOM_POS_MIN = 280.0,
        SNOWMAN_RANDOM_POS_MAX = 1400.0,
        SNOWMAN_RANDOM_POS_Y = 400.0,
    }
end

-- The muscle cat of the underwater levels: its walking speed (px/s) at each
-- difficulty (PATROL_SPEED at the original one), how far (px) it walks to
-- either side of its spawn point, how long (ms) it blocks after the last
-- hit, its gravity (px/s^2, y down), and where it holds a grabbed hero (px
-- in front of it, and below its position when positive).
function hercules_params()
    return {
        HERCULES_PATROL_SPEED = 90.0,
        HERCULES_PATROL_SPEED_EASY = 60.0,
        HERCULES_PATROL_SPEED_NORMAL = 80.0,
        HERCULES_PATROL_SPEED_HARD = 110.0,
        HERCULES_PATROL_RANGE = 250.0,
        HERCULES_DEFENCE_TIME = 1500.0,
        HERCULES_G = 2000.0,
        HERCULES_PUNCH_OFFSET_X = 75.0,
        HERCULES_PUNCH_OFFSET_Y = -40.0,
    }
end

-- The squirrel (the red monster) of the underwater levels: the speed (px/s)
-- it would throw a slammed hero at. Read and kept; the throw uses the hero's
-- own punch-out speed.
function squirrel()
    return {
        SQUIRREL_THROW_WORM_V = 600.0,
    }
end

-- The companion of the planet levels: its walk, the jump away from the whip,
-- the throws of a seesaw (px/s), its flying form's speeds (px/s), how high
-- above its start it transforms and the band it hovers in above the hero
-- (px), the world y the carrying flight levels out at, where it says goodbye
-- from the door (px), how long a shot lays it down (ms), and the world x it
-- carries the hero back to, rising, the largest one left of it.
function woffel_params()
    return {
        WOFFEL_MOVE_SPEED_X = 100.0,
        WOFFEL_JUMP_SPEED_X = 200.0,
        WOFFEL_JUMP_SPEED_Y = 1300.0,
        WOFFEL_SPRING_SPEED_Y = 1500.0,
        WOFFEL_SEESAW_SPEED_X = 150.0,
        WOFFEL_SEESAW_SPEED_Y = 1500.0,
        WOFFEL_CHANGE_UP_SPEED_Y = 800.0,
        WOFFEL_CHANGE_MOVE_SPEED_X = 800.0,
        WOFFEL_CHANGE_MOVE_SPEED_Y = 400.0,
        WOFFEL_SPIT_MOVE_SPEED_Y = 200.0,
        WOFFEL_CHANGE_RANGE_Y = 150.0,
        WOFFEL_MOVE_RANGE_UP = 40.0,
        WOFFEL_MOVE_RANGE_DOWN = 5.0,
        WOFFEL_GRAB_RANGE_UP = 200.0,
        WOFFEL_BYE_POS_X = 0.0,
        WOFFEL_BYE_POS_Y = -100.0,
        WOFFEL_FALL_DOWN_TIME = 2000.0,
        -- The green planet: before the hook's pit, the plant, the UFO and
        -- the meteor shower's trigger.
        WOFFEL_GRAB_BACK_X_1 = 1700.0,
        WOFFEL_GRAB_BACK_X_2 = 3800.0,
        WOFFEL_GRAB_BACK_X_3 = 4700.0,
        WOFFEL_GRAB_BACK_X_4 = 5500.0,
    }
end

-- The big rat of the underwater levels: its speed walking out from its door
-- and carrying a rider (px/s), its speed running off at the end of its run
-- (px/s), and how long (ms) it stays behind its door once it is opened.
function big_mouse()
    return {
        BIGMOUSE_MOVE_SPEED = 480,
        BIGMOUSE_LEAVING_SPEED = 600,
        BIGMOUSE_MOVE_AFTER_DOOROPEN_TIME = 1000,
    }
end

-- The submarine of the underwater levels: its jets' x beside its position
-- (px); its thrust and the water's drag (px/s^2); how fast its engine turns
-- (degrees/s); its top speed on each axis (px/s); its time at the start and
-- the most a valve without a limit of its own charges (ms); the time gained
-- per ms docked; its push off a valve once charged (px/s); the change of
-- velocity in a knock above which it loses SUBMARINE_COLLISION_DAMAGE of its
-- 100 HP (px/s); where its riders' bubbles rise (px from its hull's centre).
function submarine_params()
    return {
        SUBMARINE_ENGINE_LEFT_X_OFFSET = -96,
        SUBMARINE_ENGINE_RIGHT_X_OFFSET = 96,
        SUBMARINE_ENGINE_ACC = 600,
        SUBMARINE_WATER_ACC = 200,
        SUBMARINE_ENGINE_ANGLE_INC = 120,
        SUBMARINE_SPEED_MAX = 300,
        SUBMARINE_START_TICKER = 30000,
        SUBMARINE_MAX_TICKER = 30000,
        SUBMARINE_CHARGE_MULTIPLIER = 10,
        SUBMARINE_CHARGE_END_SPEED_X = 200,
        SUBMARINE_COLLISION_MIN_SPEED_DIFFERENCE = 250,
        SUBMARINE_COLLISION_DAMAGE = 10,
        SUBMARINE_WORM_BUBBLE_OFFSET_X = 0,
        SUBMARINE_WORM_BUBBLE_OFFSET_Y = -70,
    }
end

-- The planet levels' carnivorous plant: how long a hit makes it flinch (ms).
function plant_params()
    return {
        PLANT_HURT_TIME = 2000,
    }
end

-- The planet levels' UFO: its chasing speed at the start of each chase and
-- while it touches its target, and its growth per second (px/s, px/s^2);
-- where it chases, px below its target's feet (negative: above him); its
-- climb after the beam and its fall after a hit (px/s); how far above its
-- target the climb ends (px).
function ufo_params()
    return {
        UFO_PURSUE_SPEED = 200,
        UFO_PURSUE_OFFSET_Y = -150,
        UFO_PURSUE_ACCE_SPEED = 300,
        UFO_RISE_SPEED = 80,
        UFO_FALLDOWN_SPEED = 700,
        UFO_RISE_HEIGHT = 300,
    }
end

-- The thorn levels' bee swarm: its speed caps rightward and downward (px/s);
-- its steering (px/s^2); the band around the first hero in which it wanders,
-- nearer and farther it homes in (px); its longest flight before a turn (ms).
function swarm_params()
    return {
        SWARM_SPEED_X = 160,
        SWARM_SPEED_Y = 160,
        SWARM_ACCELERATE_X = 700,
        SWARM_ACCELERATE_Y = 700,
        SWARM_FLY_MID_RANGE = 80,
        SWARM_FLY_RANGE = 260,
        SWARM_FLY_TURN_INTERVAL = 1500,
    }
end

-- The thorn levels' blobs (px/s, px/s^2): a wound's venom and egg throws;
-- the maggot's random speeds between X1 and X2 (X2 also the half-width of its
-- death burst); the fall of the maggot's and the wound's blobs; the queen's
-- fall, half-width of her random x speed and her random rise, Y1 to Y2
-- (negative: upwards). The keys keep their spelling.
function exudant_params()
    return {
        EXUDANT_VENOM_SPEED_X = 260,
        EXUDANT_VENOM_SPEED_X1 = 200,
        EXUDANT_VENOM_SPEED_X2 = 500,
        EXUDANT_EGG_SPEED_X = 180,
        EXUDANT_EGG_SPEED_X1 = 150,
        EXUDANT_EGG_SPEED_X2 = 400,
        EXUDANT_ACCELERATE_Y = 1200,
        EXUDANT_ACCELERATE_Y_QUEEN = 1500,
        EXUDANT_VENOM_SPPED_X_QUEEN = 400,
        EXUDANT_VENOM_SPPED_Y1_QUEEN = -900,
        EXUDANT_VENOM_SPPED_Y2_QUEEN = -500,
    }
end

-- The thorn levels' wound: its rest between throws (ms) and how many swarms
-- its eggs hatch from.
function vulnus_params()
    return {
        VULNUS_INTERVAL = 2500,
        VULNUS_MAX_SWARM = 3,
    }
end

-- The thorn levels' centipede: how near a hero makes it strike (px, half
-- the width and the height of the box around it) and how near the camera
-- centre keeps it in play.
function centipede_params()
    return {
        CENTIPEDE_ATTACK_RANGE_X = 120,
        CENTIPEDE_ATTACK_RANGE_Y = 100,
        CENTIPEDE_ACTIVATE_RANGE_X = 700,
        CENTIPEDE_ACTIVATE_RANGE_Y = 600,
    }
end

-- The thorn levels' long tongue: how near a hero keeps it out of the ground
-- and how near it lashes (px); its time underground after a hit (ms); how
-- its lash throws the hero: up and away (px/s) and the braking of his
-- sideways flight (a factor of his speed, per second).
function longtongue_params()
    return {
        LONGTONGUE_INOUT_GROUND = 360,
        LONGTONGUE_ATTACK_RANGE = 150,
        LONGTONGUE_HURT_DELAY = 2000,
        LONGTONGUE_QEL_HURT_BOUNCE_SPEED_Y = 700,
        LONGTONGUE_QEL_HURT_BOUNCE_SPEED_X = 500,
        LONGTONGUE_QEL_HURT_BOUNCE_RESISTENCE_RATE = -0.8,
    }
end

-- The thorn levels' honeycomb: its time between hatches (ms), how near a
-- hero must be (px), how many swarms it owns, its wince after a hit (ms)
-- and its fall when dead (px/s).
function honeycomb_params()
    return {
        HONEYCOMB_INTERVAL = 1500,
        HONEYCOMB_ATTACK_RANGE = 400,
        HONEYCOMB_MAX_SWARM = 3,
        HONEYCOMB_HURT_TIME = 600,
        HONEYCOMB_DROP_SPEED = 500,
    }
end

-- The lab levels' actors, one table for all. The green organ worm: its wait
-- between lunges (ms), its lunge (px/s), the small worms' leaps (px/s, x
-- drawn between the least and the most) and their crawl. The jumping brain's
-- leap (px/s). The electric ball's delay after its trigger (ms). The flying
-- eyes' speed (px/s) and their waits and flights (ms). The iron cage's speed
-- (px/s), its rest at a stop and its rest before an event (ms). A launcher's
-- time between balls (ms) and their speed (px/s). The bottle monkey: how near
-- it throws, how near it pursues (px), its pursuit, its recoil and its run
-- away (px/s) and its time between bottles (ms).
function lab_params()
    return {
        GREEN_ORGAN_WAITTIME = 2000,
        GREEN_ORGAN_ATTACK_VX = 300,
        GREEN_ORGAN_ATTACK_VY = 50,
        GREEN_ORGAN_WORM_JUMP_V_X_MIN = 400,
        GREEN_ORGAN_WORM_JUMP_V_X_MAX = 800,
        GREEN_ORGAN_WORM_JUMP_V_Y = -600,
        GREEN_ORGAN_WORM_MOVE_V_X = 400,
        JUMP_BRAIN_INIT_V_X = 300,
        JUMP_BRAIN_INIT_V_Y = -1000,
        LEVIN_BALL_TRIGGER_DELAY_TIME = 1000,
        EYEBALL_V_X = 100,
        EYEBALL_V_Y = 173,
        EYEBALL_WAIT_TIME = 100,
        EYEBALL_FLY_TIME = 300,
        IRON_CAGE_MOVE_SPEED = 80,
        IRON_CAGE_PAUSE_TIME = 1000,
        IRON_CAGE_EVENT_TIME = 15000,
        SEND_INTERVAL_TIME = 1000,
        LAUNCHER_BALL_SPEED = 1200,
        ATTACK_DISTANCE = 150,
        PURSUE_DISTANCE = 400,
        PURSUE_VELOCITY = 600,
        HURT_BACK_VELOCITY = 400,
        RUNAWAY_VELOCITY_X = 600,
        RUNAWAY_VELOCITY_Y = -1500,
        THROW_INTERVAL_TIME = 500,
    }
end

-- The planet levels' meteor shower (ms): its length; the first time between
-- two stones, its shrinking at each stone and its least; the waves of
-- little, middle and big stones, each a start and a length, the second
-- waves of middle and little ones; a new stone's speed (px/s).
function meteor_params()
    return {
        METEOR_STONE_TIME = 9000,
        METEOR_STONE_INTERVAL = 500,
        METEOR_STONE_INTERVAL_DAMPING = 50,
        METEOR_STONE_MIN_INTERVAL = 50,
        METEOR_STONE_SIN_PARAM_LITTLE = 4000,
        METEOR_MIDDLE_STONE_START = 1000,
        METEOR_STONE_SIN_PARAM_MIDDLE = 5000,
        METEOR_BIG_STONE_START = 3000,
        METEOR_STONE_SIN_PARAM_BIG = 5000,
        METEOR_MIDDLE_STONE_SECOND_START = 6000,
        METEOR_STONE_SIN_SCONED_MIDDLE = 2000,
        METEOR_LITTLE_STONE_SECOND_START = 7000,
        METEOR_STONE_SIN_SCONED_LITTLE = 2000,
        METEOR_STONE_SPEED = 1500,
    }
end

-- The thorn levels' maggot: how long it rears after a throw, taking no hits
-- (ms); how far away along x a hero must be for a hit to make it throw (px).
function maggot_params()
    return {
        MAGGOT_HURT_TIME = 1200,
        MAGGOT_ATTACK_RANGE = 300,
    }
end

-- The thorn levels' ring of drifting platforms. The conveyor's clock (ms of
-- its head platform in play) ends the slow band at LOW_INTERVAL and the
-- middle band at MID_INTERVAL; a run of NORMAL plain platforms and THORN
-- thorny ones is taken from the band it starts in (none thorny before
-- LOW_INTERVAL, the longest thorny runs from HIGH_INTERVAL). SPEEDs drift
-- them left (px/s); a platform gone on the left comes back DISTANCE_X px
-- right of its previous one; the wave lifts each MAX_DISTANCE_Y px and more
-- under ACCELERATE_Y (px/s^2); dead, they fall at DEAD_ACCELERATE_Y.
function maggot_platform_params()
    return {
        MAGGOT_PLATFORM_LOW_INTERVAL = 6000,
        MAGGOT_PLATFORM_LOW_SPEED = 70,
        MAGGOT_PLATFORM_LOW_NORMAL = 3,
        MAGGOT_PLATFORM_LOW_THORN = 1,
        MAGGOT_PLATFORM_MID_INTERVAL = 20000,
        MAGGOT_PLATFORM_MID_SPEED = 100,
        MAGGOT_PLATFORM_MID_NORMAL = 2,
        MAGGOT_PLATFORM_MID_THORN = 1,
        MAGGOT_PLATFORM_HIGH_INTERVAL = 40000,
        MAGGOT_PLATFORM_HIGH_SPEED = 130,
        MAGGOT_PLATFORM_HIGH_NORMAL = 2,
        MAGGOT_PLATFORM_HIGH_THORN = 2,
        MAGGOT_PLATFORM_DISTANCE_X = 300,
        MAGGOT_PLATFORM_MAX_DISTANCE_Y = 50,
        MAGGOT_PLATFORM_ACCELERATE_Y = 150,
        MAGGOT_PLATFORM_DEAD_ACCELERATE_Y = 1500,
    }
end

-- The thorn levels' queen (ms): her rest between hatches, while a swarm of
-- her pool is free; how many swarms her pool holds; her flinch, taking no
-- hits; the shortest and the longest swelling before a hatch.
function queen_params()
    return {
        QUEEN_INTERVAL = 3000,
        QUEEN_MAX_SWARM = 8,
        QUEEN_HURT_TIME = 600,
        QUEEN_PREPARE_MIN = 800,
        QUEEN_PREPARE_MAX = 1600,
    }
end

-- The electric world's spider: how long it shrugs off hits after one (ms),
-- its fall once dead (px/s^2), and its young's venom count.
function spider_params()
    return {
        SPIDER_HURT_TIME = 600,
        SPIDER_FALL_G = 1600,
        SPIDER_VENOM_NUM = 3,
    }
end

-- The electric world's elements: the fall of the spider's venom drops
-- (px/s^2). The disk towers: their disks' speed (px/s), an unused jump
-- factor, how high a leap rises over its higher end (px); the stack's pause
-- before its leaps, rounds of shots before leaping, its waits after leaping
-- and after shooting (ms), and how near a hero wakes it (px).
function elect_elements_params()
    return {
        VENOM_G = 1200,
        DISK_FLY_V_X = 350,
        JUMP_VELOCITY_PARAM = 4,
        JUMP_HEIGHT = 50,
        JUMP_INTERVAL_TIME = 100,
        SHOOT_TIMES_BEFORE_JUMP = 1,
        JUMP_WAIT_STATE_TIME = 800,
        SHOOT_WAIT_STATE_TIME = 300,
        DVDTOWER_ACTIVE_RANGE_X = 600,
        DVDTOWER_ACTIVE_RANGE_Y = 600,
    }
end

-- The electric world's locust swarm. LOCUST_NUM flying locusts (ten at
-- least); the sweep line starts at the swarm's spawn point plus the offsets
-- (px) and spans LOCUST_SPLINE_WIDTH, with a straight entry of
-- LOCUST_SPLINE_LEFT, a zig-zag up to LOCUST_SPLINE_RIGHT whose swings reach
-- up to |LOCUST_SPLINE_TOP| and end loops of LOCUST_SPLINE_RADIUS; the
-- bottom and height are not used. Speeds in px/s from the first to the last
-- stages, the bomber's drop period in ms from the first stage (MAX) to the
-- last (MIN); the drifting cloud keeps between the origin line and
-- LOCUST_FLOAT_Y_MIN (first stages) .. MAX (last) above it, negative being
-- up. LOCUST_DISTANCE px between two locusts; hits closer than
-- LOCUST_HURT_TIME ms count once; every LOCUST_HITS_TO_DROP-th hit a
-- locust falls.
function locust_params()
    return {
        LOCUST_NUM = 30,
        LOCUST_SPLINE_OFFSET_X = -900,
        LOCUST_SPLINE_OFFSET_Y = 20,
        LOCUST_SPEED_MIN = 500,
        LOCUST_SPEED_MAX = 700,
        LOCUST_BUMP_SPEED_MIN = 700,
        LOCUST_BUMP_SPEED_MAX = 1000,
        LOCUST_BUMP_TIME_MIN = 1700,
        LOCUST_BUMP_TIME_MAX = 2400,
        LOCUST_FLOAT_Y_MIN = -150,
        LOCUST_FLOAT_Y_MAX = -350,
        LOCUST_SPLINE_LEFT = 550,
        LOCUST_SPLINE_RIGHT = 1450,
        LOCUST_SPLINE_WIDTH = 1700,
        LOCUST_SPLINE_TOP = -300,
        LOCUST_SPLINE_BOTTOM = 300,
        LOCUST_SPLINE_HEIGHT = 600,
        LOCUST_SPLINE_RADIUS = 100,
        LOCUST_DISTANCE = 20,
        LOCUST_HURT_TIME = 200,
        LOCUST_HITS_TO_DROP = 6,
    }
end

-- The electric world's granny. She walks at GRANNY_MOVE_SPEED (px/s) within
-- GRANNY_MOVE_RANGE of her spawn point, turns when the hero is
-- GRANNY_MOVE_TURNBACK_OFFSET behind her and shoots her silk at a hero
-- within GRANNY_RUN_ATTACK_SPEED px ahead, GRANNY_SILK_NUMBER pieces of it;
-- a bound hero is hurt every GRANNY_SILK_HURT_DELAY_TIME ms and escapes
-- with GRANNY_BUNDLE_ESCAPE_KEY_NUM jump presses. She guards for
-- GRANNY_DEFENCE_TIME ms after a hit from the front. Her gravity in
-- px/s^2; the needles' and the run's values serve attacks she does not make
-- yet; the remaining keys are read and not used.
function granny_params()
    return {
        GRANNY_MOVE_SPEED = 120,
        GRANNY_MOVE_RANGE = 500,
        GRANNY_GRAVITY_Y = 1600,
        GRANNY_MOVE_TURNBACK_OFFSET = 80,
        GRANNY_DEFENCE_TIME = 600,
        GRANNY_ATTACKABLE_RANGE = 300,
        GRANNY_RUN_ATTACK_SPEED = 420,
        GRANNY_RUN_HARD_MODE_START_HP = 100,
        GRANNY_SILK_DELAY_TIME = 300,
        GRANNY_BUNDLE_TO_NEEDLE_TIME = 1500,
        GRANNY_BUNDLE_ESCAPE_KEY_NUM = 8,
        GRANNY_NEEDLE_X_SPEED = 700,
        GRANNY_NEEDLE_Y_FALL_ACC = 1600,
        GRANNY_NEEDLE_X_FALL_ACC = 600,
        GRANNY_RUN_SPEED_AFTER_HURT = 400,
        GRANNY_SILK_DELAY_TIME_DISAPEAR = 200,
        GRANNY_HURT_1_TIME = 400,
        GRANNY_SILK_NUMBER = 5,
        GRANNY_SILK_HURT_DELAY_TIME = 800,
        GRANNY_NEEDLE_DELAY_TIME = 600,
        GRANNY_RUN_ATTACK_SPEED_HARD_MODE = 600,
    }
end

-- The electric world's rollers: how fast a hero sinks into a drum (px/s),
-- and the top (px below the roller's position) and height of its box.
function roller_params()
    return {
        ROLLER_FALL_SPEED = 400,
        ROLLER_PHYSICS_TOP = 34,
        ROLLER_PHYSICS_HEIGHT = 200,
    }
end

-- The electric world's bee: its hover point beside and above the hero (px),
-- the chase's start speed (px/s) and its growth (px/s^2), the climb after a
-- dive (px/s) and where it ends (px from the hero), the ready radius about
-- the hover point and the reach that wakes it (px), how long it hovers and
-- flinches (ms). The ATTACK and READY speeds are read but fly nothing.
function electbee_params()
    return {
        ELECTBEE_TARGET_OFFSET_X = 80,
        ELECTBEE_TARGET_OFFSET_Y = -150,
        ELECTBEE_CHASE_SPEED = 600,
        ELECTBEE_CHASE_ACC = 50,
        ELECTBEE_FLYUP_SPEED_X = 400,
        ELECTBEE_FLYUP_SPEED_Y = 400,
        ELECTBEE_FLYUP_DISTANCE = 300,
        ELECTBEE_READY_DISTANCE = 300,
        ELECTBEE_RANGE_X = 500,
        ELECTBEE_RANGE_Y = 1000,
        ELECTBEE_WAIT_TIME = 200,
        ELECTBEE_HURT_TIME = 200,
        ELECTBEE_ATTACK_SPEED = 800,
        ELECTBEE_ATTACK_ACC = 1000,
        ELECTBEE_READY_SPEED = 300,
        ELECTBEE_READY_ACC = 100,
    }
end

-- The USB snake: how long its perch waits after waking before it drops the
-- snake (ms).
function usbsnake_params()
    return {
        time_from_awake_to_fall = 2000,
    }
end

-- The bug colony: how many bugs and how long a trail (read, unused), and
-- how long it idles between attacks (ms).
function bugColony_params()
    return {
        BUG_AMOUNT = 20,
        BUG_LENGTH = 4,
        BUG_IDLETIME = 3000,
    }
end

-- The music cat: the time between note shots and the longest wait between
-- ring waves (ms), ring waves in a series, the slots across the screen that
-- falling notes take, the notes alive at once and their speed factor in its
-- calm and quick states, how long the linked fan rests and runs (ms), the
-- HP fractions where it turns quick and crazy, and the percent of a stage's
-- HP whose loss sends a side wave.
function musiccat_params()
    return {
        SHOOT_NOTE_INTERVAL_TIME = 2000,
        SHOOT_RAY_WAVE_INTERVAL_TIME = 1000,
        SHOOT_RAY_WAVE_TIMES = 12,
        FALL_POS_NUM = 12,
        NORMAL_SHOOT_NUM = 4,
        NORMAL_SHOOT_V_RATE = 1.0,
        QUICK_SHOOT_NUM = 6,
        QUICK_SHOOT_V_RATE = 2.0,
        FAN_WAIT_TIME = 2000,
        FAN_WORK_TIME = 1000,
        QUICK_STATE_HP = 0.7,
        CRAZY_STATE_HP = 0.2,
        TRIGGER_WAVE_HP = 20,
    }
end

-- The ending level: the cow's spawn point from the princess's and where it
-- counts as on top of her (px), its fall (px/s^2) and the time between its
-- moos (ms); the crown's spawn height over her, its knock-off speed and fall;
-- her fall into the water with the cow (px/s, px/s^2); the hero figure's run
-- and walk (px/s), how near it comes to her and where it takes the crown (px).
function level_final_params()
    return {
        COW_INIT_OFFSET_X = -60,
        COW_INIT_OFFSET_Y = -700,
        COW_FALL_OFFSET_Y = -500,
        COW_FALL_ACC_Y = 2000,
        COW_MOO_INTERVAl_TIME = 30000,
        CROWN_INIT_OFFSET_Y = -150,
        CROWN_FALL_SPEED_X = -500,
        CROWN_FALL_SPEED_Y = -500,
        CROWN_FALL_ACC_Y = 2000,
        BEAUTY_FALL_DOWN_SPEED_Y = 600,
        BEAUTY_FALL_DOWN_ACC_Y = 200,
        QEL_FINAL_RUN_SPEED_X = 600,
        QEL_FINAL_WALK_SPEED_X = -300,
        QEL_FINAL_BEAUTY_DISTANCE = 400,
        QEL_FINAL_STAND_OFFSET_X = 75,
    }
end

-- The computer mouse: how high it rises above its spawn point (px), how long
-- it waits at first and after landing before it looks at a hero again (ms),
-- and the warning and attack ranges it has unless its maker gives others (px).
function computer_mouse_params()
    return {
        JUMP_HEIGHT = 200,
        LAND_WAIT_TIME = 500,
        DEFAULT_WARNING_RANGE = 2000,
        DEFAULT_ATTACKING_RANGE = 2000,
    }
end
