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
