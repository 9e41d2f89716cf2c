#pragma once

// The fields of a level record and their names, shared by the level's
// readers and the content generator's writer. Self-contained on purpose.

namespace ActorRecords {

const int FIELD_COUNT = 128;
// Fields 0..67 have names; the trigger ids follow the count in 67.
const int NAMED_FIELD_COUNT = 68;
const int FIELD_BANDED_TRIGGERS = 67;
// The XML reader writes where the ids began here.
const int FIELD_BANDED_POSITION = 126;
const int FIELD_GIVEN_COUNT = 127;
// Packed records hold fields 0..126; the XML ones have ids up to 125.
const int MAX_PACKED_FIELDS = 127;
const int LAST_XML_ID_FIELD = 125;
const int MAX_PACKED_BANDED_IDS = FIELD_BANDED_POSITION - FIELD_BANDED_TRIGGERS;
const int MAX_XML_BANDED_IDS = LAST_XML_ID_FIELD - FIELD_BANDED_TRIGGERS;

// Names of fields 0..67 as the XML form and the editor write them.
inline const wchar_t* const ActorParamName[NAMED_FIELD_COUNT] = {
    L"CLASS_ID",
    L"ID",
    L"POSX",
    L"POSY",
    L"FLAGS",
    L"EX_FLAGS",
    L"FRAME_ID",
    L"HP_ID",
    L"WORM_PLAYER_ID",
    L"LEVEL",
    L"LEFT_END",
    L"RIGHT_END",
    L"RAVEN_PECK",
    L"GEM_TRANSFER_TYPE",
    L"GEM_TRANSFER_RANGE",
    L"POSZ",
    L"KILLSCORE",
    L"FIRE_TYPE",
    L"FIRELINE_RANGE",
    L"FIRELINE_OFFSET",
    L"FIREROLL_SPEED",
    L"LONG_TONGUE_TYPE",
    L"WORM_NAKED",
    L"TRANSFER_BELT_TYPE",
    L"TRANSFER_BELT_LENGTH",
    L"TRANSFER_BELT_SPEED",
    L"MAGGOT_PLATFORM_PREVIOUS",
    L"MAGGOT_PLATFORM_BACK",
    L"LUCENCYWALL_WIDTH",
    L"LUCENCYWALL_HEIGHT",
    L"QUEEN_PLATFORM_CENTER_X",
    L"QUEEN_PLATFORM_CENTER_Y",
    L"QUEEN_PLATFORM_VELOCITY",
    L"QUEEN_PLATFORM_ACCELERATION",
    L"QUEEN_PLATFORM_CLOCKWISE",
    L"ATTACH_ACTOR_ID",
    L"DOOR_DIRECTION",
    L"EYE_WINDOW_TYPE",
    L"SEESAW_ANGLE",
    L"SPIDER_GOSSAMER_MIN",
    L"SPIDER_GOSSAMER_MAX",
    L"SPIDER_GOSSAMER_ANGLE",
    L"SPIDER_FALL_VELOCITY",
    L"SPIDER_VELOCITY",
    L"SPIDER_ATTACK_NUM",
    L"SLIDE_PLATFORM_ACTIVATE",
    L"VALVE_MAX_CHARGE_COUNT",
    L"IDLE_TIME",
    L"MAX_ANGEL",
    L"MIN_ANGEL",
    L"SCAN_TIME",
    L"LEFT_RANGE",
    L"RIGHT_RANGE",
    L"IS_INTERMIT",
    L"SCAN_ORIENTATION",
    L"SHOOT_INTERVAL_TIME",
    L"TARGET_POS_OFFSET",
    L"ELECT_FAN_ANGLE",
    L"ELECT_FAN_SPEED",
    L"ELECT_FAN_RANGE",
    L"ELECT_FAN_RUN",
    L"ELECT_FAN_SMALL",
    L"ELECT_LIGHTENING_ANGLE",
    L"FAN_BUTTON_OPEN",
    L"WARNING_RANGE",
    L"DAMAGE_RANGE",
    L"MUSIC_CAT_LEVEL",
    L"BANDED_TRIGGERS",
};

// Names of a pickup record's fields in the pickup file: its kind and place.
const int BONUS_FIELD_COUNT = 3;
inline const wchar_t* const BonusParamName[BONUS_FIELD_COUNT] = {L"CLASS_ID", L"POSX", L"POSY"};

} // namespace ActorRecords
