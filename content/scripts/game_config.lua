-- Tuning tables of the game. Each table is returned by a global function named
-- after it, and every value is read by an upper-case key. The actor, hero,
-- camera and interface tables are added here as those parts are built.

-- Hit points of the enemies: each kind's entry of actor_maxhp (by its class
-- key) times the factor of the difficulty; a level of its own factors
-- replaces these. No enemy kind exists yet, so the table is empty.
function maxhp_reduce_percent()
    return {
        easy = 0.6,
        normal = 1.0,
        hard = 1.4,
        original = 1.8,
    }
end

function actor_maxhp()
    return {}
end

-- The level camera. SHAKE_INTERVAL in ms between shake steps;
-- CAMERA_TARGET_OFFSET_Y in px: the view centre sits this far above the
-- followed hero, and several heroes spread higher than the view keep their
-- top one this far below the view's top. Speeds in px/s; the coefficients
-- (1/s) turn the distance to the target into speed.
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
