-- Sound banks of the game.
--
-- A sound's name is its file below data/sounds/ without ".wav": "SFX/BROWSE"
-- is data/sounds/SFX/BROWSE.wav. Effects are loaded a bank at a time and
-- played by name; music ("MUSIC/...") is streamed by name into the music slot
-- and never loaded through a bank.
--
-- The game asks:
--   GetSFXCount(bank)           number of sounds in the bank (0 for an unknown bank)
--   GetSFXFileNames(bank, i)    the i-th sound of the bank, i from 1
--   GetInfoByName(name)         { BankID, SoundID, Duration }: the first bank holding
--                               the sound, its place there (both from 1, -1 when the
--                               name is unknown) and its length in milliseconds

-- Every sound file with its length in milliseconds; the build synthesises each
-- file to this length.
SOUND_FILES = {
    { "SFX/AAOW", 450 },
    { "SFX/ATOM", 200 },
    { "SFX/BENJI", 400 },
    { "SFX/BIGMON2", 700 },
    { "SFX/BLACKMONSTER", 650 },
    { "SFX/BOINK", 220 },
    { "SFX/BONEBITE", 300 },
    { "SFX/BONK8", 200 },
    { "SFX/BROWSE", 90 },
    { "SFX/BROWSELEVEL", 120 },
    { "SFX/BUBBLES1", 500 },
    { "SFX/BUBBLES2", 500 },
    { "SFX/BUBBLES3", 550 },
    { "SFX/BUBBLES4", 450 },
    { "SFX/BUZZ1", 600 },
    { "SFX/BUZZ2", 600 },
    { "SFX/BUZZARD2", 500 },
    { "SFX/CACKLE2", 700 },
    { "SFX/CAGE", 400 },
    { "SFX/CAT", 500 },
    { "SFX/CHICKEN1", 450 },
    { "SFX/CHICKEN2", 500 },
    { "SFX/CLOSE2", 300 },
    { "SFX/CRASH1", 600 },
    { "SFX/CRASH2", 700 },
    { "SFX/CRASH3", 650 },
    { "SFX/DEMON", 800 },
    { "SFX/DEVILPOP", 250 },
    { "SFX/DIZZY", 700 },
    { "SFX/DOGGIE", 500 },
    { "SFX/DRIP1", 150 },
    { "SFX/DRIP2", 150 },
    { "SFX/DRIP3", 160 },
    { "SFX/DRIP4", 170 },
    { "SFX/DRIP5", 180 },
    { "SFX/ELECTRICBUZZ", 600 },
    { "SFX/EXPLOSION", 900 },
    { "SFX/FALL", 700 },
    { "SFX/FAN", 500 },
    { "SFX/FART4", 400 },
    { "SFX/FAT1", 350 },
    { "SFX/FIDO", 450 },
    { "SFX/FIRE", 600 },
    { "SFX/GIGGLE", 600 },
    { "SFX/GLASS1", 400 },
    { "SFX/GLASS2", 450 },
    { "SFX/GLASS3", 500 },
    { "SFX/GREENAPPEARS", 500 },
    { "SFX/GROOVY1", 600 },
    { "SFX/GRUNT2", 300 },
    { "SFX/GUN1", 150 },
    { "SFX/HEART", 400 },
    { "SFX/HEART2", 450 },
    { "SFX/HELICOPTER", 500 },
    { "SFX/HONKHIT", 200 },
    { "SFX/KISS1", 300 },
    { "SFX/LASSIE", 500 },
    { "SFX/LAUGH3", 800 },
    { "SFX/MENUBAR", 70 },
    { "SFX/MENUOK", 180 },
    { "SFX/METALHIT", 250 },
    { "SFX/METALHIT2", 250 },
    { "SFX/METALHIT3", 300 },
    { "SFX/MOO3", 700 },
    { "SFX/MOOX", 650 },
    { "SFX/OHYEAH1", 700 },
    { "SFX/OUCH1", 350 },
    { "SFX/OW1", 300 },
    { "SFX/OW5", 350 },
    { "SFX/PAPER", 300 },
    { "SFX/PLASMA1", 300 },
    { "SFX/PLASMAGUN", 250 },
    { "SFX/PUKE5", 600 },
    { "SFX/PYOONG", 350 },
    { "SFX/RINTINTN", 450 },
    { "SFX/ROCKET", 800 },
    { "SFX/RUBRSNP2", 250 },
    { "SFX/SCOOTER2", 600 },
    { "SFX/SCREAM4X", 800 },
    { "SFX/SCREAMLOW", 700 },
    { "SFX/SHINE", 500 },
    { "SFX/SLIP", 350 },
    { "SFX/SONAR", 600 },
    { "SFX/SPLOCH", 350 },
    { "SFX/TELEPORT1", 500 },
    { "SFX/TELEPORT2", 500 },
    { "SFX/TIBBETCRY", 600 },
    { "SFX/TRASH", 500 },
    { "SFX/TUBE", 400 },
    { "SFX/WARNING", 700 },
    { "SFX/WHIP2", 180 },
    { "SFX/WOAHNELI", 600 },
    { "SFX/WORMHOP", 200 },
    { "SFX/WORMHOP2", 160 },
    { "SFX/YEEHAW1", 700 },
    { "SFX/YIPP", 300 },
    { "SFX/YIPPEE2", 600 },

    { "MUSIC/m_menu", 4000 },
    { "MUSIC/m_win", 3000 },
    { "MUSIC/m_lose", 3000 },
    { "MUSIC/m_ending", 4000 },
    { "MUSIC/m_junkyard", 4000 },
    { "MUSIC/m_fire", 4000 },
    { "MUSIC/m_bungee", 4000 },
    { "MUSIC/m_underwater", 4000 },
    { "MUSIC/m_planet", 4000 },
    { "MUSIC/m_thorn", 4000 },
    { "MUSIC/m_lab", 4000 },
    { "MUSIC/m_intestine", 4000 },
    { "MUSIC/m_space", 4000 },
    { "MUSIC/m_boss", 4000 },
}

-- Menus, the hero, pickups and the level mechanisms: loaded by the splash, the
-- main menu, the continue and summary screens and every level.
local COMMON = {
    "SFX/AAOW", "SFX/ATOM", "SFX/BOINK", "SFX/BONK8", "SFX/BROWSE", "SFX/BROWSELEVEL", "SFX/CLOSE2",
    "SFX/CRASH2", "SFX/DEVILPOP", "SFX/DOGGIE", "SFX/DRIP1", "SFX/DRIP5", "SFX/FAN", "SFX/GROOVY1",
    "SFX/GUN1", "SFX/HELICOPTER", "SFX/HONKHIT", "SFX/MENUBAR", "SFX/MENUOK", "SFX/METALHIT",
    "SFX/OHYEAH1", "SFX/OUCH1", "SFX/OW1", "SFX/OW5", "SFX/PLASMA1", "SFX/PLASMAGUN", "SFX/PYOONG",
    "SFX/ROCKET", "SFX/RUBRSNP2", "SFX/SCOOTER2", "SFX/SCREAM4X", "SFX/TELEPORT1", "SFX/TELEPORT2",
    "SFX/TUBE", "SFX/WARNING", "SFX/WHIP2", "SFX/WOAHNELI", "SFX/WORMHOP", "SFX/WORMHOP2",
    "SFX/YEEHAW1", "SFX/YIPPEE2",
}

-- The creatures of each world.
local JUNKYARD = {
    "SFX/BENJI", "SFX/BONEBITE", "SFX/BONK8", "SFX/BUZZARD2", "SFX/CRASH1", "SFX/CRASH2",
    "SFX/FART4", "SFX/FAT1", "SFX/HONKHIT", "SFX/LASSIE", "SFX/METALHIT", "SFX/METALHIT2",
    "SFX/METALHIT3", "SFX/MOO3", "SFX/MOOX", "SFX/PUKE5", "SFX/PYOONG", "SFX/RINTINTN",
    "SFX/SCOOTER2", "SFX/SPLOCH", "SFX/TIBBETCRY", "SFX/TRASH", "SFX/WORMHOP",
}

local FIRE_AND_BUNGEE = {
    "SFX/AAOW", "SFX/BIGMON2", "SFX/BLACKMONSTER", "SFX/BONEBITE", "SFX/BONK8", "SFX/BUBBLES1",
    "SFX/BUBBLES2", "SFX/CACKLE2", "SFX/CAT", "SFX/CRASH2", "SFX/DIZZY", "SFX/DRIP5", "SFX/FART4",
    "SFX/FAT1", "SFX/FIRE", "SFX/GRUNT2", "SFX/LAUGH3", "SFX/OUCH1", "SFX/OW1", "SFX/OW5",
    "SFX/PAPER", "SFX/PLASMAGUN", "SFX/SCREAM4X", "SFX/SCREAMLOW", "SFX/SPLOCH", "SFX/WORMHOP",
}

local UNDERWATER_AND_PLANET = {
    "SFX/BIGMON2", "SFX/BONEBITE", "SFX/BONK8", "SFX/BUBBLES2", "SFX/BUBBLES4", "SFX/CACKLE2",
    "SFX/CAGE", "SFX/CLOSE2", "SFX/CRASH1", "SFX/CRASH2", "SFX/DRIP5", "SFX/FALL", "SFX/FART4",
    "SFX/FIDO", "SFX/GLASS1", "SFX/GLASS2", "SFX/METALHIT", "SFX/PYOONG", "SFX/SCREAM4X",
    "SFX/SLIP", "SFX/SONAR", "SFX/SPLOCH", "SFX/WOAHNELI", "SFX/WORMHOP", "SFX/YIPP",
}

local THORN_AND_ENDING = {
    "SFX/BLACKMONSTER", "SFX/BONK8", "SFX/BUBBLES2", "SFX/BUBBLES3", "SFX/BUBBLES4", "SFX/BUZZ1",
    "SFX/BUZZ2", "SFX/CAGE", "SFX/CRASH2", "SFX/DEMON", "SFX/DRIP2", "SFX/DRIP3", "SFX/DRIP5",
    "SFX/FART4", "SFX/GIGGLE", "SFX/GREENAPPEARS", "SFX/HEART", "SFX/HEART2", "SFX/KISS1",
    "SFX/LASSIE", "SFX/MOO3", "SFX/RUBRSNP2", "SFX/SHINE", "SFX/SPLOCH", "SFX/WORMHOP",
}

local LAB_AND_INTESTINE = {
    "SFX/CAGE", "SFX/CHICKEN1", "SFX/CHICKEN2", "SFX/CRASH1", "SFX/CRASH2", "SFX/CRASH3",
    "SFX/ELECTRICBUZZ", "SFX/EXPLOSION", "SFX/FART4", "SFX/GLASS3", "SFX/LAUGH3", "SFX/METALHIT",
    "SFX/PUKE5", "SFX/PYOONG", "SFX/SPLOCH",
}

local SPACE = {
    "SFX/BONK8", "SFX/BUZZARD2", "SFX/DRIP1", "SFX/DRIP2", "SFX/DRIP3", "SFX/DRIP4",
    "SFX/ELECTRICBUZZ", "SFX/EXPLOSION", "SFX/GROOVY1", "SFX/PYOONG", "SFX/SCOOTER2",
    "SFX/WOAHNELI",
}

-- The electric world: the spider's death, the laser cameras' hum, the
-- granny's splash as she goes, the honeycomb's hit, the baby spiders' spit.
local ELECT = { "SFX/CRASH2", "SFX/ELECTRICBUZZ", "SFX/SPLOCH", "SFX/FART4", "SFX/BUBBLES3" }
-- Its second part: the capacitors' blasts, the goldfish tank's glass, the
-- bees' death, the honeycomb's hit, the baby spiders' spit.
local ELECT_2 = { "SFX/CRASH2", "SFX/ELECTRICBUZZ", "SFX/EXPLOSION", "SFX/GLASS3", "SFX/SPLOCH", "SFX/FART4",
    "SFX/BUBBLES3" }

-- Level music is chosen by each level's "bg_sound".
local MUSIC = {
    "MUSIC/m_menu", "MUSIC/m_win", "MUSIC/m_lose", "MUSIC/m_ending", "MUSIC/m_junkyard",
    "MUSIC/m_fire", "MUSIC/m_bungee", "MUSIC/m_underwater", "MUSIC/m_planet", "MUSIC/m_thorn",
    "MUSIC/m_lab", "MUSIC/m_intestine", "MUSIC/m_space", "MUSIC/m_boss",
}

-- Banks in id order. A level loads "ALL_LEVEL" and the bank its "sound_file" names.
local BANKS = {
    { "ALL_LEVEL", COMMON },
    { "MUSIC", MUSIC }, -- never loaded: gives every track an id and a length
    { "mindrook", SPACE },
    { "newScrapvale", JUNKYARD },
    { "space_1", SPACE },
    { "fyrn_1", FIRE_AND_BUNGEE },
    { "fyrn_2", FIRE_AND_BUNGEE },
    { "skarnixBoss", FIRE_AND_BUNGEE },
    { "space_2", SPACE },
    { "underWater_1", UNDERWATER_AND_PLANET },
    { "underWater_2", UNDERWATER_AND_PLANET },
    { "space_3", SPACE },
    { "bungee_01", FIRE_AND_BUNGEE },
    { "bungee_02", FIRE_AND_BUNGEE },
    { "bungee_03", FIRE_AND_BUNGEE },
    { "space_4", SPACE },
    { "lab_01", LAB_AND_INTESTINE },
    { "lab_02", LAB_AND_INTESTINE },
    { "lab_03", LAB_AND_INTESTINE },
    { "space_5", SPACE },
    { "tibbet", UNDERWATER_AND_PLANET },
    { "space_6", SPACE },
    { "organ", LAB_AND_INTESTINE },
    { "space_7", SPACE },
    { "thorn_01", THORN_AND_ENDING },
    { "thorn_02", THORN_AND_ENDING },
    { "end", THORN_AND_ENDING },
    { "elect_01", ELECT },
    { "elect_02", ELECT_2 },
}

local lengths = {}
for _, sound in ipairs(SOUND_FILES) do
    lengths[sound[1]] = sound[2]
end

-- A bank naming a sound without a file, or a file in no bank, is a content
-- error: stop here rather than play silence.
local banksByName = {}
local inSomeBank = {}
for id, bank in ipairs(BANKS) do
    for _, name in ipairs(bank[2]) do
        if not lengths[name] then
            error("sound bank " .. bank[1] .. " lists " .. name .. ", which has no file")
        end
        inSomeBank[name] = true
    end
    banksByName[bank[1]] = { id = id, sounds = bank[2] }
end
for _, sound in ipairs(SOUND_FILES) do
    if not inSomeBank[sound[1]] then
        error("the sound " .. sound[1] .. " is in no bank")
    end
end

function GetSFXCount(bank)
    local found = banksByName[bank]
    if found then
        return #found.sounds
    end
    return 0
end

function GetSFXFileNames(bank, index)
    local found = banksByName[bank]
    if found then
        return found.sounds[index]
    end
    return nil
end

function GetInfoByName(name)
    for bankId, bank in ipairs(BANKS) do
        for soundId, sound in ipairs(bank[2]) do
            if sound == name then
                return { BankID = bankId, SoundID = soundId, Duration = lengths[name] }
            end
        end
    end
    return { BankID = -1, SoundID = -1, Duration = 0 }
end
