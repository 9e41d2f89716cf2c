/*
 * Leads from a class id to the file of the sprite that class uses, in two steps through two
 * constant tables. GetClassSpriteID gives the sprite id of a class, and GetSpriteName gives the
 * path for that id. Class 30, for example, maps to 22, which names data/2d/lv03/snowman.bsprite.
 * Both ids are plain positions in their tables, so new entries belong at the end: one put in the
 * middle shifts every id after it. The numbers in the row comments have no effect on the lookup
 * and must be kept in step by hand.
 */
#include "ai/framework/ActorSprites.h"

namespace {

// Every sprite file a class may load, by sprite id.
const char* const SPRITES_NAMES[] = {
    "data/2d/qel.bsprite", // 0
    "data/2d/lv_scrapvale/bg.bsprite", // 1
    "data/2d/lv_common/dummy_object.bsprite", // 2
    "data/2d/lv_thron/objects.bsprite", // 3
    "data/2d/lv_scrapvale/tyres.bsprite", // 4
    "data/2d/lv_common/wc.bsprite", // 5
    "data/2d/lv_scrapvale/objects.bsprite", // 6
    "data/2d/lv_scrapvale/spines.bsprite", // 7
    "data/2d/lv_scrapvale/chains.bsprite", // 8
    "data/2d/lv_scrapvale/fridge.bsprite", // 9
    "data/2d/lv_scrapvale/tyre_shadows.bsprite", // 10
    "data/2d/lv_scrapvale/dog.bsprite", // 11
    "data/2d/lv_scrapvale/bird.bsprite", // 12
    "data/2d/lv02/space.bsprite", // 13
    "data/2d/lv02/bg_space.bsprite", // 14
    "data/2d/lv02/mind_rook.bsprite", // 15
    "data/2d/lv_scrapvale/garbage_truck.bsprite", // 16
    "data/2d/lv_scrapvale/chunk.bsprite", // 17
    "data/2d/lv02/mindrook.bsprite", // 18
    "data/2d/lv_scrapvale/conveybelt.bsprite", // 19
    "data/2d/lv03/skarnix.bsprite", // 20
    "data/2d/lv02/qel_rocket.bsprite", // 21
    "data/2d/lv03/snowman.bsprite", // 22
    "data/2d/lv_common/pink_organ.bsprite", // 23
    "data/2d/lv_underwater/muscle_cat.bsprite", // 24
    "data/2d/lv03/shadow.bsprite", // 25
    "data/2d/lv_underwater/red_monster.bsprite", // 26
    "data/2d/lv_underwater/rat.bsprite", // 27
    "data/2d/lv03/office_worker.bsprite", // 28
    "data/2d/lv_common/pulley.bsprite", // 29
    "data/2d/lv02/effect_rocket.bsprite", // 30
    "data/2d/lv03/wheel.bsprite", // 31
    "data/2d/lv_bungee/suspension_monster.bsprite", // 32
    "data/2d/lv_scrapvale/cow.bsprite", // 33
    "data/2d/lv03/gem.bsprite", // 34
    "data/2d/lv_bungee/qel_fly.bsprite", // 35
    "data/2d/lv03/effect_fire.bsprite", // 36
    "data/2d/lv_underwater/submarine.bsprite", // 37
    "data/2d/lv03/bomb_cat.bsprite", // 38
    "data/2d/lv_bungee/water_monster.bsprite", // 39
    "data/2d/lv03/pillar.bsprite", // 40
    "data/2d/qel_body.bsprite", // 41
    "data/2d/indicator.bsprite", // 42
    "data/2d/lv03/objects.bsprite", // 43
    "data/2d/lv03/thorn.bsprite", // 44
    "data/2d/lv_underwater/valve.bsprite", // 45
    "data/2d/lv05/green_organ.bsprite", // 46
    "data/2d/lv03/gem_support.bsprite", // 47
    "data/2d/lv_thron/centipede.bsprite", // 48
    "data/2d/lv_thron/long_tongued.bsprite", // 49
    "data/2d/lv_thron/bee.bsprite", // 50
    "data/2d/lv_underwater/switch.bsprite", // 51
    "data/2d/lv_underwater/bluedoor.bsprite", // 52
    "data/2d/lv_thron/tentacle.bsprite", // 53
    "data/2d/lv_thron/blood.bsprite", // 54
    "data/2d/lv_thron/queen.bsprite", // 55
    "data/2d/lv05/track.bsprite", // 56
    "data/2d/lv05/brain_jump.bsprite", // 57
    "data/2d/lv05/elec_ball.bsprite", // 58
    "data/2d/lv05/eyeball.bsprite", // 59
    "data/2d/lv05/cage.bsprite", // 60
    "data/2d/lv05/volt.bsprite", // 61
    "data/2d/lv_planet/woffel.bsprite", // 62
    "data/2d/lv_planet/moving_hook.bsprite", // 63
    "data/2d/lv05/monkey.bsprite", // 64
    "data/2d/lv_planet/seesaw.bsprite", // 65
    "data/2d/lv05/cell.bsprite", // 66
    "data/2d/lv_organ/helicopter_fish.bsprite", // 67
    "data/2d/lv_organ/gold_ball.bsprite", // 68
    "data/2d/lv05/lab_elements.bsprite", // 69
    "data/2d/lv_common/continue.bsprite", // 70
    "data/2d/lv_organ/organ_wheel.bsprite", // 71
    "data/2d/lv_organ/organ_boss.bsprite", // 72
    "data/2d/lv_planet/machine.bsprite", // 73
    "data/2d/lv_planet/plant.bsprite", // 74
    "data/2d/lv05/cock.bsprite", // 75
    "data/2d/lv_planet/ufo.bsprite", // 76
    "data/2d/lv_planet/meteor.bsprite", // 77
    "data/2d/lv_thron/thorn_platform.bsprite", // 78
    "data/2d/lv_elect/elect_spider.bsprite", // 79
    "data/2d/lv_elect/elect_spider_mucus.bsprite", // 80
    "data/2d/lv_organ/bg_organ.bsprite", // 81
    "data/2d/lv_elect/elect_cam.bsprite", // 82
    "data/2d/lv_elect/laser.bsprite", // 83
    "data/2d/lv_elect/transistor.bsprite", // 84
    "data/2d/lv02/effect_rocket_smoke.bsprite", // 85
    "data/2d/lv_scrapvale/fan.bsprite", // 86
    "data/2d/lv_elect/effect_elect_lightening.bsprite", // 87
    "data/2d/lv_elect/object.bsprite", // 88
    "data/2d/lv_elect/elect_disk.bsprite", // 89
    "data/2d/lv_elect/elect_capacitance.bsprite", // 90
    "data/2d/lv_elect/dvdrom.bsprite", // 91
    "data/2d/lv_underwater/fish.bsprite", // 92
    "data/2d/lv_elect/fan_button.bsprite", // 93
    "data/2d/lv_elect/elect_fan.bsprite", // 94
    "data/2d/lv_elect/elect_bee.bsprite", // 95
    "data/2d/lv_common/star.bsprite", // 96
    "data/2d/lv_elect/elect_lm.bsprite", // 97
    "data/2d/lv_elect/elect_mm.bsprite", // 98
    "data/2d/lv_elect/elect_wall.bsprite", // 99
    "data/2d/lv_elect/elect_ms.bsprite", // 100
    "data/2d/lv_elect/elect_honeycomb.bsprite", // 101
    "data/2d/lv_common/effect_bstar.bsprite", // 102
    "data/2d/qel_shoot_effect.bsprite", // 103
    "data/2d/lv_elect/granny.bsprite", // 104
    "data/2d/lv_elect/keyboard_cat.bsprite", // 105
    "data/2d/lv_elect/elect_boss01.bsprite", // 106
    "data/2d/lv_elect/usbsnake.bsprite", // 107
    "data/2d/lv_elect/spider_web.bsprite", // 108
    "data/2d/lv_organ/organ_hook.bsprite", // 109
    "data/2d/level_end/sister.bsprite", // 110
    "data/2d/level_end/qel_final.bsprite", // 111
    "data/2d/level_end/lava.bsprite", // 112
    "data/2d/lv_common/arrow_road.bsprite", // 113
    "data/2d/level_end/rock.bsprite", // 114
    // The effects' sprites.
    "data/2d/lv_common/effect_smoke.bsprite", // 115
    "data/2d/lv_common/effect_bullet.bsprite", // 116
    "data/2d/lv_common/bonus.bsprite", // 117
    "data/2d/lv_common/effect_die.bsprite", // 118
    "data/2d/lv_common/effect_dust.bsprite", // 119
    "data/2d/lv_common/effect_bomb.bsprite", // 120
    "data/2d/lv_common/effect_whip.bsprite", // 121
    "data/2d/lv03/effect_snowman.bsprite", // 122
    "data/2d/lv_underwater/bubble.bsprite", // 123
};

// The sprite id of each CLASS_ID; -1 for none.
const int MapClassSprite[] = {
    -1, 0, 1, 2, 3, 4, 2, 5, 6, 7, // 0..
    8, 9, 10, 11, 12, -1, 13, 13, 13, 13, // 10..
    13, 14, 15, 13, 16, 17, 18, 19, 20, 21, // 20..
    22, 13, 23, 24, 13, 25, 26, 27, 28, 29, // 30..
    30, 13, 31, 31, 32, 9, 33, 34, 35, 36, // 40..
    37, 38, 39, 40, 41, 42, 20, 43, 44, 45, // 50..
    46, 47, 48, 49, 50, 50, 51, 52, 53, 53, // 60..
    54, 54, 55, 55, 56, 57, 58, 59, 60, 61, // 70..
    62, 63, 56, 64, 65, 66, 67, 68, 69, 69, // 80..
    70, 71, 72, 64, 62, 73, 74, 75, 75, 76, // 90..
    77, 53, 78, 79, 80, 81, 2, 2, 82, 83, // 100..
    84, 85, 86, 87, 88, 89, 90, 91, 92, 93, // 110..
    94, 91, 95, 96, 97, 98, 99, 100, 101, 2, // 120..
    102, 103, 100, 104, 13, 105, 106, 106, 106, 107, // 130..
    108, 109, 89, 110, 111, 112, 113, 114, // 140..
};

// Taken from the table itself, so an appended class is covered without a second edit. Fourteen
// rows of ten and a last one of eight make 148 entries, class ids 0 to 147. A row with an entry
// too few or too many still compiles, but gives the classes after it the wrong sprites.
const int CLASS_COUNT = static_cast<int>(sizeof MapClassSprite / sizeof MapClassSprite[0]);
// The 124 names make sprite ids 0 to 123. The largest id in the class table is 114, so no class
// leads to the effects' sprites from 115 on; they are reached by passing their id straight to
// GetSpriteName. The cast keeps the count a signed int like the ids compared with it. Nothing
// checks the class table against this count when compiling: an id beyond it would show up only as
// a null name.
const int SPRITE_COUNT = static_cast<int>(sizeof SPRITES_NAMES / sizeof SPRITES_NAMES[0]);

} // namespace

// Gives -1 both for an id outside the table and for a class listed without a sprite, such as 0 or
// 15, so a caller cannot tell the two apart. Several classes may share one result: 16 to 20 all
// give 13. The range is tested before the table is read, since an index of -1 or 148 would reach
// outside the array.
int GetClassSpriteID(int classId)
{
    return classId >= 0 && classId < CLASS_COUNT ? MapClassSprite[classId] : -1;
}

// Accepts the -1 of GetClassSpriteID and answers it with null, so the two calls can be chained
// with a single null test at the end: class 15 gives -1, then null, while class 147 gives 114,
// then data/2d/level_end/rock.bsprite. The path returned is a string literal that lives as long as
// the program; the caller neither frees nor changes it.
const char* GetSpriteName(int spriteId)
{
    return spriteId >= 0 && spriteId < SPRITE_COUNT ? SPRITES_NAMES[spriteId] : nullptr;
}
