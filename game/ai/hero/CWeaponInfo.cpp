/*
 * Reads the damage tables from the Lua configuration, keeps the hero's ammunition with its timed
 * refill, and tests whether an attack reaches a target. RefreshLua fills the global tables, which
 * GetDamage looks up by attack kind and target type and which hold zeros until then.
 * UpdateShootCount takes rounds away and may start a refill, which Refill pays out as time passes.
 * CheckAttackedShoot lays a band along the shot and lets the geometry helpers find the side of the
 * target's box it meets. The hit list remembers who was struck until it is cleared.
 */
#include "ai/hero/CWeaponInfo.h"

#include "ai/framework/CBigShootEffect.h"
#include "ai/framework/CEffectManager.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/LuaTuning.h"
#include "ai/hero/CWorm.h"
#include "common/base/GameAssert.h"
#include "common/draw2d/ASprite.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/LuaScript.h"
#include "common/runtime/Root.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>

// Despite the prefix these are globals, shared by every CWeaponInfo. The four factors stand in the
// order easy, normal, hard, original.
float m_nDifficultyTable[4] = {};
std::uint16_t m_nActorAttackTable[ACTOR_ATTACK_NUM] = {};
float ENEMY_MULTIPLE = 0.0f;
std::uint16_t m_nWormAttackTable[WORM_ATTACK_NUM][ENEMY_KIND_NUM] = {};
std::int32_t HERO_MULTIPLE = 0;
// Half the width of the gun's band in px, measured from its middle line to either edge.
std::int32_t WEAPON_SHOOT_H = 0;
// Length of the gun's band in px.
std::int32_t WEAPON_SHOOT_W = 0;

namespace {

const int GUN_START_ROUNDS = 1000;
// The side numbers CheckAttackedShoot returns; 0 is kept for no hit.
const int SHOT_SIDE_LEFT = 1;
const int SHOT_SIDE_RIGHT = 2;
const int SHOT_SIDE_TOP = 3;
const int SHOT_SIDE_BOTTOM = 4;
// Components of a unit vector this small count as zero, so a shot within about 0.6 degrees of an
// axis is treated as level or upright.
const float DIRECTION_EPSILON = 0.01f;

struct KeyedIndex
{
    const char* key;
    int index;
};

// Enemies with a whip damage of their own. A column not named here keeps the row's general value,
// and the same goes for the two lists below.
const KeyedIndex WHIP_KEYS[] = {
    {"crow", ENEMY_KIND_CROW},          {"dog", ENEMY_KIND_DOG},           {"centipede", ENEMY_KIND_CENTIPEDE},
    {"maggot", ENEMY_KIND_MAGGOT},      {"shadow", ENEMY_KIND_SHADOW},     {"queen", ENEMY_KIND_QUEEN},
    {"machine", ENEMY_KIND_MACHINE},    {"snowman", ENEMY_KIND_SNOWMAN},   {"dvdtower", ENEMY_KIND_DVDTOWER},
    {"granny", ENEMY_KIND_GRANNY},      {"organboss", ENEMY_KIND_ORGANBOSS}, {"music_cat", ENEMY_KIND_MUSIC_CAT},
    {"locust", ENEMY_KIND_LOCUST},
};

const KeyedIndex SHOOT_KEYS[] = {
    {"crow", ENEMY_KIND_CROW},     {"dog", ENEMY_KIND_DOG},         {"centipede", ENEMY_KIND_CENTIPEDE},
    {"maggot", ENEMY_KIND_MAGGOT}, {"queen", ENEMY_KIND_QUEEN},     {"machine", ENEMY_KIND_MACHINE},
    {"snowman", ENEMY_KIND_SNOWMAN}, {"granny", ENEMY_KIND_GRANNY}, {"organboss", ENEMY_KIND_ORGANBOSS},
    {"locust", ENEMY_KIND_LOCUST},
};

const KeyedIndex PLASMA_KEYS[] = {
    {"crow", ENEMY_KIND_CROW},          {"dog", ENEMY_KIND_DOG},         {"garbagetruck", ENEMY_KIND_GARBAGETRUCK},
    {"centipede", ENEMY_KIND_CENTIPEDE}, {"maggot", ENEMY_KIND_MAGGOT},  {"shadow", ENEMY_KIND_SHADOW},
    {"queen", ENEMY_KIND_QUEEN},        {"machine", ENEMY_KIND_MACHINE}, {"snowman", ENEMY_KIND_SNOWMAN},
    {"officework", ENEMY_KIND_OFFICEWORK}, {"granny", ENEMY_KIND_GRANNY}, {"organboss", ENEMY_KIND_ORGANBOSS},
    {"locust", ENEMY_KIND_LOCUST},
};

// The index is the attack kind passed to GetDamage for a hero target. Numbers without a key, such
// as 20 and 24, keep a damage of 0.
const KeyedIndex ATTACK_HERO_KEYS[] = {
    {"doghop", 0},          {"crowattack", 1},      {"general", 2},           {"ground_hurtbox", 3},
    {"dogbite", 4},         {"crowpeck", 5},        {"chunk", 6},             {"trump", 7},
    {"fish", 8},            {"hook", 9},            {"mindrook", 10},         {"officework", 11},
    {"garbage_shake", 12},  {"gate", 13},           {"convey_belt_stuff", 14}, {"fire", 15},
    {"shadow", 16},         {"skarnix", 17},        {"hercules", 18},         {"squirrel", 19},
    {"shitball", 21},       {"organboss_attack", 22}, {"organboss_acid", 23}, {"longtongue", 25},
    {"swarm", 26},          {"electric", 27},       {"machine", 28},          {"tower", 29},
    {"egg", 30},            {"chickenbomb", 31},    {"plant", 32},            {"rock_medium", 33},
    {"rock_big", 34},       {"woffel", 35},         {"ufo", 36},              {"spider", 40},
    {"venom", 41},          {"electbee", 42},       {"granny", 43},           {"granny_silk", 44},
    {"granny_needle", 45},  {"locust", 49},         {"space_rock", 50},
};

// Leads from a target's type to its column in the hero's damage table. A new enemy needs an entry
// here as well as a key above, or its own damage is never looked up.
const struct
{
    TQ_MESSAGE_TAG tag;
    int column;
} ENEMY_COLUMNS[] = {
    {TQ_MESSAGE_TAG_RAVEN, ENEMY_KIND_CROW},
    {TQ_MESSAGE_TAG_DOG, ENEMY_KIND_DOG},
    {TQ_MESSAGE_TAG_GARBAGE_TRUCK, ENEMY_KIND_GARBAGETRUCK},
    {TQ_MESSAGE_TAG_CENTIPEDE, ENEMY_KIND_CENTIPEDE},
    {TQ_MESSAGE_TAG_MAGGOT, ENEMY_KIND_MAGGOT},
    {TQ_MESSAGE_TAG_SHADOW, ENEMY_KIND_SHADOW},
    {TQ_MESSAGE_TAG_QUEEN, ENEMY_KIND_QUEEN},
    {TQ_MESSAGE_TAG_MACHINE, ENEMY_KIND_MACHINE},
    {TQ_MESSAGE_TAG_SNOWMAN, ENEMY_KIND_SNOWMAN},
    {TQ_MESSAGE_TAG_DVD_TOWER, ENEMY_KIND_DVDTOWER},
    {TQ_MESSAGE_TAG_GRANNY, ENEMY_KIND_GRANNY},
    {TQ_MESSAGE_TAG_ORGAN_BOSS, ENEMY_KIND_ORGANBOSS},
    {TQ_MESSAGE_TAG_MUSIC_CAT, ENEMY_KIND_MUSIC_CAT},
    {TQ_MESSAGE_TAG_LOCUST, ENEMY_KIND_LOCUST},
};

// The Lua binding's unsigned short read wraps negatives; damages below 0
// mean none.
std::uint16_t ReadU16(lua_tinker::table& table, const char* key)
{
    const double value = table.get<double>(key);
    // Written as a negation so that NaN ends here too.
    if (!(value > 0.0))
        return 0;
    // Checked before the cast, which is undefined for values beyond 32 bits. Below this limit only
    // the low 16 bits survive: 70000 becomes 4464.
    if (value >= 4294967296.0)
        return 0xFFFF;
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(value));
}

lua_tinker::table DamageTable(const char* name)
{
    return getConfigValue<lua_tinker::table>(name, "weapon_damage_table");
}

// Fills the whole row with the general damage first and then overwrites the columns that have a
// key; the other order would wipe the special values. Products wrap at 16 bits, so 40000 times 2
// is stored as 14464.
void ReadHeroRow(int row, const char* name, const KeyedIndex* keys, size_t count)
{
    lua_tinker::table table = DamageTable(name);
    // Kept to 16 bits like the table itself.
    const std::uint16_t general = static_cast<std::uint16_t>(ReadU16(table, "general") * HERO_MULTIPLE);
    for (int column = 0; column < ENEMY_KIND_NUM; ++column)
        m_nWormAttackTable[row][column] = general;
    for (size_t i = 0; i < count; ++i)
        m_nWormAttackTable[row][keys[i].index] = static_cast<std::uint16_t>(ReadU16(table, keys[i].key) * HERO_MULTIPLE);
}

void ReadTables()
{
    lua_tinker::table general = DamageTable("general");
    WEAPON_SHOOT_H = general.get<int>("shoot_h");
    // The configured width is a share of the screen: 0.5 on a screen 800 px wide gives 400.
    WEAPON_SHOOT_W = static_cast<std::int32_t>(general.get<float>("shoot_w") * static_cast<float>(SCREEN_WIDTH));

    lua_tinker::table param = DamageTable("damageparam");
    m_nDifficultyTable[0] = param.get<float>("easy");
    m_nDifficultyTable[1] = param.get<float>("normal");
    m_nDifficultyTable[2] = param.get<float>("hard");
    m_nDifficultyTable[3] = param.get<float>("original");
    // Must be read before the hero rows below, which are stored already multiplied by it. The
    // enemies' factor is applied only at lookup, in GetDamage.
    HERO_MULTIPLE = param.get<int>("hero_multiple");
    ENEMY_MULTIPLE = param.get<float>("enemy_multiple");

    ReadHeroRow(WORM_ATTACK_WHIP, "whip", WHIP_KEYS, sizeof(WHIP_KEYS) / sizeof(WHIP_KEYS[0]));
    ReadHeroRow(WORM_ATTACK_SHOOT, "shoot", SHOOT_KEYS, sizeof(SHOOT_KEYS) / sizeof(SHOOT_KEYS[0]));
    ReadHeroRow(WORM_ATTACK_PLASMA, "plasma", PLASMA_KEYS, sizeof(PLASMA_KEYS) / sizeof(PLASMA_KEYS[0]));

    lua_tinker::table attackHero = DamageTable("attackhero");
    for (const KeyedIndex& entry : ATTACK_HERO_KEYS)
        m_nActorAttackTable[entry.index] = ReadU16(attackHero, entry.key);
}

int EnemyColumn(TQ_MESSAGE_TAG tag)
{
    for (const auto& entry : ENEMY_COLUMNS)
        if (entry.tag == tag)
            return entry.column;
    // No key list names this column, so it holds the row's general damage.
    return ENEMY_KIND_GENERAL;
}

typedef vuz::core::vector2df Point;

// For the edges of a shot's band, a is the end at the weapon and b the far end; SpansX relies on
// that order.
struct Segment
{
    Point a;
    Point b;
};

// Both factors have the same sign when p lies between a and b, whichever of the two is larger: 10,
// 4, 0 gives 6 * 4 = 24, while 0, 12, 10 gives -12 * 2 = -24. The small negative limit forgives
// rounding at the end points.
bool Within(double a, double p, double b)
{
    return (a - p) * (p - b) >= -1e-6;
}

double Slope(const Segment& s)
{
    const double dx = static_cast<double>(s.b.X) - s.a.X;
    // An upright line gets a huge slope instead of a division by zero. Two upright lines then
    // compare equal and count as parallel.
    return dx == 0.0 ? 1e15 : (static_cast<double>(s.b.Y) - s.a.Y) / dx;
}

// Crossing of the two segments' lines, written to point; true when it lies on both.
bool Intersect(const Segment& s, const Segment& t, Point& point)
{
    const double k1 = Slope(s);
    const double k2 = Slope(t);
    // Parallel lines leave point untouched, even if they lie on each other.
    if (k1 == k2)
        return false;
    // For a line from (0,0) to (10,10) and a level one at y = 4 this gives (0 - 0 + 4 - 0) / (1 -
    // 0) = 4, and the level line then supplies y = 4.
    const double x = (k1 * s.a.X - k2 * t.a.X + t.a.Y - s.a.Y) / (k1 - k2);
    // The flatter line gives y with the smaller error.
    const double y = std::fabs(k1) <= std::fabs(k2) ? k1 * (x - s.a.X) + s.a.Y : k2 * (x - t.a.X) + t.a.Y;
    // Written before the range check, so after a false result point may hold a crossing that lies
    // outside the segments.
    point = Point(static_cast<float>(x), static_cast<float>(y));
    return Within(s.a.X, x, s.b.X) && Within(s.a.Y, y, s.b.Y) && Within(t.a.X, x, t.b.X) &&
           Within(t.a.Y, y, t.b.Y);
}

// Y grows downwards, so top is the smaller value.
struct Box
{
    float left, top, right, bottom;
    Segment Top() const { return {Point(left, top), Point(right, top)}; }
    Segment Bottom() const { return {Point(left, bottom), Point(right, bottom)}; }
    Segment Left() const { return {Point(left, top), Point(left, bottom)}; }
    Segment Right() const { return {Point(right, top), Point(right, bottom)}; }
    Point Centre() const
    {
        // Whole px, with the half dropped: edges at 10 and 15 give 12.
        return Point(static_cast<float>((static_cast<int>(left) + static_cast<int>(right)) / 2),
                     static_cast<float>((static_cast<int>(top) + static_cast<int>(bottom)) / 2));
    }
};

// A horizontal band edge that runs across the vertical line at x between
// the box's top and bottom.
bool SpansX(const Segment& s, float x, const Box& box, bool rightwards)
{
    // Strict on both ends: a band that starts exactly at x does not run across it.
    const bool across = rightwards ? (s.a.X < x && s.b.X > x) : (s.a.X > x && s.b.X < x);
    return across && s.a.Y > box.top && s.a.Y < box.bottom;
}

// A vertical band edge that runs across the horizontal line at y inside the box's x range.
bool SpansY(const Segment& s, float y, const Box& box)
{
    // An upright band may run up or down, so its ends are sorted first.
    const float lo = s.a.Y < s.b.Y ? s.a.Y : s.b.Y;
    const float hi = s.a.Y < s.b.Y ? s.b.Y : s.a.Y;
    return s.a.X > box.left && s.a.X < box.right && lo < y && y < hi;
}

Segment Edge(const Box& box, int side)
{
    switch (side) {
    case SHOT_SIDE_LEFT:
        return box.Left();
    case SHOT_SIDE_RIGHT:
        return box.Right();
    case SHOT_SIDE_TOP:
        return box.Top();
    default:
        return box.Bottom();
    }
}

// The first side in the order that L1 or L2 crosses (L1 first), or 0.
int FirstCrossing(const Segment& l1, const Segment& l2, const Box& box, std::initializer_list<int> order, Point& point)
{
    // The callers list the sides that face the shot first, so a band passing right through the box
    // reports where it enters. The sides behind matter for a band that starts inside the box.
    for (int side : order) {
        const Segment edge = Edge(box, side);
        if (Intersect(l1, edge, point) || Intersect(l2, edge, point))
            return side;
    }
    // Point may have been overwritten by failed tries, so it means something only together with a
    // side.
    return 0;
}

// A level band: the near edge it runs across, or else the far one, where it
// counts at the box's centre.
int HorizontalSide(const Segment& l1, const Segment& l2, const Box& box, bool rightwards, Point& point)
{
    const float nearX = rightwards ? box.left : box.right;
    const float farX = rightwards ? box.right : box.left;
    for (const Segment* s : {&l1, &l2}) {
        if (SpansX(*s, nearX, box, rightwards)) {
            // A shot to the left reports L1's height on either of its edges.
            point = Point(nearX, rightwards ? s->a.Y : l1.a.Y);
            return rightwards ? SHOT_SIDE_LEFT : SHOT_SIDE_RIGHT;
        }
    }
    // Reached when neither line crosses the near edge, as when the shot starts inside. With a box
    // from 100 to 140 and a shot going right from 120, only the edge at 140 is crossed: the right
    // side is reported, with the box's centre as the point.
    if (SpansX(l1, farX, box, rightwards) || SpansX(l2, farX, box, rightwards)) {
        point = box.Centre();
        return rightwards ? SHOT_SIDE_RIGHT : SHOT_SIDE_LEFT;
    }
    return 0;
}

// The side the band enters, or 0; see CheckAttackedShoot.
int BandSide(const Segment& l1, const Segment& l2, const Box& box, const Point& d, Point& point)
{
    // The limits assume that d has length 1.
    const bool horizontal = std::fabs(d.Y) <= DIRECTION_EPSILON;
    const bool vertical = std::fabs(d.X) <= DIRECTION_EPSILON;
    const bool up = d.Y < -DIRECTION_EPSILON;
    const bool down = d.Y > DIRECTION_EPSILON;
    if (d.X > DIRECTION_EPSILON) {
        if (horizontal)
            return HorizontalSide(l1, l2, box, true, point);
        if (up)
            return FirstCrossing(l1, l2, box, {SHOT_SIDE_LEFT, SHOT_SIDE_BOTTOM, SHOT_SIDE_TOP, SHOT_SIDE_RIGHT}, point);
        return FirstCrossing(l1, l2, box, {SHOT_SIDE_TOP, SHOT_SIDE_LEFT, SHOT_SIDE_BOTTOM, SHOT_SIDE_RIGHT}, point);
    }
    if (d.X < -DIRECTION_EPSILON) {
        if (horizontal)
            return HorizontalSide(l1, l2, box, false, point);
        if (up)
            return FirstCrossing(l1, l2, box, {SHOT_SIDE_BOTTOM, SHOT_SIDE_RIGHT, SHOT_SIDE_TOP, SHOT_SIDE_LEFT}, point);
        return FirstCrossing(l1, l2, box, {SHOT_SIDE_TOP, SHOT_SIDE_RIGHT, SHOT_SIDE_BOTTOM, SHOT_SIDE_LEFT}, point);
    }
    if (vertical && (up || down)) {
        // An upright shot meets the edge facing it first; the second pass catches a band that
        // starts inside the box and only leaves it.
        const float first = up ? box.bottom : box.top;
        const float second = up ? box.top : box.bottom;
        const int firstSide = up ? SHOT_SIDE_BOTTOM : SHOT_SIDE_TOP;
        const int secondSide = up ? SHOT_SIDE_TOP : SHOT_SIDE_BOTTOM;
        for (int pass = 0; pass < 2; ++pass) {
            const float y = pass == 0 ? first : second;
            for (const Segment* s : {&l1, &l2}) {
                if (SpansY(*s, y, box)) {
                    point = Point(s->a.X, y);
                    return pass == 0 ? firstSide : secondSide;
                }
            }
        }
    }
    // A zero direction also ends here, as no branch above accepts it.
    return 0;
}

} // namespace

CWeaponInfo::CWeaponInfo()
    : m_ammo(), m_bRefilling(false), m_bBonusRefill(false), m_refillPending(0), m_refillTimer(0),
      m_refillInterval(0), m_bShootFlag1(false), m_bShootFlag2(false), m_hitList(), m_shotQuad()
{
    Reset();
}

// Leaves the hit list, the last quad and m_refillInterval as they are. The old interval does no
// harm, since Refill stops at once when nothing is pending.
void CWeaponInfo::Reset()
{
    // The refill and UpdateShootCount touch only the gun's entry, so this -1 stays.
    m_ammo[WORM_ATTACK_WHIP] = -1;
    m_ammo[WORM_ATTACK_SHOOT] = GUN_START_ROUNDS;
    m_ammo[WORM_ATTACK_PLASMA] = 0;
    m_bRefilling = false;
    m_bBonusRefill = false;
    m_refillPending = 0;
    m_refillTimer = 0;
    m_bShootFlag1 = false;
    m_bShootFlag2 = false;
}

void CWeaponInfo::RefreshLua()
{
    // Without the scripts there is nothing to read: the tables stay as they
    // are and are read once the scripts run.
    if (!L)
        return;
    // One flag for all objects, as the tables are shared too.
    static bool loaded = false;
    ReadClassTuning(loaded, ReadTables);
}

std::uint16_t CWeaponInfo::GetDamage(WP_ATTACK_TYPE kind, CAttackable* target)
{
    // The target decides which table kind indexes: a hero is struck by an actor's attack, anything
    // else by one of the hero's weapons. The same number therefore means different attacks.
    // Without a target the general column is used.
    const TQ_MESSAGE_TAG tag = target ? target->GetType() : TQ_MESSAGE_TAG_NONE;
    if (tag == TQ_MESSAGE_TAG_WORM || tag == TQ_MESSAGE_TAG_FLY_WORM) {
        GAME_ASSERT_TEXT_AT(0 <= kind && kind < ACTOR_ATTACK_NUM, "0 <= attackType && attackType < ACTOR_ATTACK_NUM",
                            __LINE__);
        const IActorLevel* level = IActorLevel::Current();
        // A table value of 10 with a difficulty factor of 1.5 and an enemy multiple of 2 makes 30.
        // Without a level the first difficulty counts.
        const float factor = GetDifficulty(level ? level->GetDifficulty() : 0) * ENEMY_MULTIPLE;
        const float damage = static_cast<float>(m_nActorAttackTable[kind]) * factor;
        if (!(damage > 0.0f))
            return 0;
        return static_cast<std::uint16_t>(static_cast<std::uint32_t>(damage >= 4294967296.0f ? 4294967295.0f : damage));
    }
    GAME_ASSERT_TEXT_AT(0 <= kind && kind < WORM_ATTACK_NUM, "0 <= attackType && attackType < WORM_ATTACK_NUM",
                        __LINE__);
    return m_nWormAttackTable[kind][EnemyColumn(tag)];
}

float CWeaponInfo::GetDifficulty(int difficulty)
{
    // An unknown difficulty falls back on the easy factor rather than reading past the table.
    if (difficulty < 0 || difficulty > 3)
        return m_nDifficultyTable[0];
    return m_nDifficultyTable[difficulty];
}

int CWeaponInfo::GetActualRemaing(WP_ATTACK_TYPE kind) const
{
    if (kind < 0 || kind >= WORM_ATTACK_NUM)
        return 0;
    // Rounds still to be paid out count as present: 40 loaded and 60 pending are reported as 100.
    if (kind == WORM_ATTACK_SHOOT && m_refillPending > 0)
        return m_ammo[kind] + m_refillPending;
    return m_ammo[kind];
}

void CWeaponInfo::SetRefilling(bool on, bool bonus)
{
    // Stopping drops the rounds still pending; those already added stay.
    if (!on) {
        m_refillPending = 0;
        m_bBonusRefill = false;
        m_bRefilling = false;
        return;
    }
    if (bonus) {
        // A pickup replaces what the automatic refill had left to add.
        if (m_bRefilling && m_refillInterval == AUTO_REFILL_INTERVAL_MS)
            m_refillPending = BONUS_REFILL_ROUNDS;
        else
            m_refillPending += BONUS_REFILL_ROUNDS;
        // Set after the test above, which needs the old interval to tell an automatic refill from
        // a bonus. Bonuses taken during a bonus refill add up.
        m_refillInterval = BONUS_REFILL_INTERVAL_MS;
    } else {
        // Worked out from the rounds loaded now, so the earlier pending count is replaced and not
        // added to.
        m_refillPending = AUTO_REFILL_TARGET - m_ammo[WORM_ATTACK_SHOOT];
        m_refillInterval = AUTO_REFILL_INTERVAL_MS;
    }
    m_refillTimer = 0;
    m_bBonusRefill = bonus;
    m_bRefilling = true;
}

void CWeaponInfo::UpdateShootCount(int used)
{
    const int left = m_ammo[WORM_ATTACK_SHOOT] - used;
    // Stored before SetRefilling, which measures the shortage from it. With 2 rounds loaded and 5
    // used, left is -3 but 0 is stored, and the refill adds exactly its target.
    m_ammo[WORM_ATTACK_SHOOT] = left > 0 ? left : 0;
    // A running bonus refill is not replaced by the slower or smaller plan of an automatic one.
    // Otherwise each further shot below the target starts the refill's timer again.
    if (left <= AUTO_REFILL_TARGET - 1 && !m_bBonusRefill)
        SetRefilling(true, false);
}

void CWeaponInfo::Refill()
{
    // Also keeps the division below from meeting an interval of 0.
    if (m_refillPending <= 0 || m_refillInterval <= 0)
        return;
    m_refillTimer += static_cast<std::int32_t>(FrameIntervalTime());
    if (m_refillTimer <= m_refillInterval)
        return;
    // A long frame can pay out several rounds: 250 ms at an interval of 100 gives 2, and the
    // remaining 50 ms carry over to the next call.
    const int rounds = m_refillTimer / m_refillInterval;
    const int added = rounds < m_refillPending ? rounds : m_refillPending;
    m_ammo[WORM_ATTACK_SHOOT] += added;
    m_refillPending -= added;
    // Clearing the bonus flag lets UpdateShootCount start automatic refills again.
    if (m_refillPending == 0) {
        m_bRefilling = false;
        m_bBonusRefill = false;
    }
    m_refillTimer %= m_refillInterval;
}

void CWeaponInfo::ClearHitList()
{
    m_hitList.clear();
}

// True only for a target not yet in the list, so a caller can tell a first hit from a repeated
// one. A known target just gets the newer point, and stays known until ClearHitList.
bool CWeaponInfo::AddToHitList(CAttackable* target, const vuz::core::vector2df& point)
{
    for (vuz::u32 i = 0; i < m_hitList.size(); ++i) {
        if (m_hitList[i].target == target) {
            m_hitList[i].point = point;
            return false;
        }
    }
    m_hitList.push_back(HitEntry{target, point});
    return true;
}

bool CWeaponInfo::CheckAttackedWhip(CWorm* hero, CAttackable* target)
{
    if (!hero || !target || !hero->HasAttackBox())
        return false;
    const vuz::core::rect<int> attack = hero->GetAttackBoxInWorld();
    const vuz::core::rect<int> body = target->GetActorColBoxInWorld();
    // All comparisons are strict: an attack box ending at x = 100 misses a body that starts at
    // 100.
    return body.UpperLeftCorner.Y < attack.LowerRightCorner.Y && attack.UpperLeftCorner.Y < body.LowerRightCorner.Y &&
           body.UpperLeftCorner.X < attack.LowerRightCorner.X && attack.UpperLeftCorner.X < body.LowerRightCorner.X;
}

namespace {

// Module 0 of the first frame of the hero's animation, where the gun's band starts.
Point GunMuzzle(CWorm* hero)
{
    // Without a sprite or a valid animation the hero's own position, cut to whole px, serves as
    // the start.
    int x = static_cast<int>(hero->m_pos.X);
    int y = static_cast<int>(hero->m_pos.Y);
    if (hero->m_pSprite && hero->m_curAnim >= 0)
        hero->m_pSprite->GetModulePosInAFrame(x, y, hero->m_curAnim, 0, 0, x, y, hero->m_drawFlags,
                                              &hero->m_renderFX);
    return Point(static_cast<float>(x), static_cast<float>(y));
}

} // namespace

// Builds a rectangle of the given length along the shot's direction, half of its width to either
// side, and returns the side of the target's box it meets, or 0. Point starts at (0,0) and is
// meaningful only with a side other than 0. The corners are kept in m_shotQuad, but an early
// return leaves the previous ones there.
int CWeaponInfo::CheckAttackedShoot(CWorm* hero, CAttackable* target, vuz::core::vector2df& point,
                                    WP_ATTACK_TYPE kind)
{
    point = Point(0.0f, 0.0f);
    if (!hero || !target)
        return 0;
    Point start;
    Point d(0.0f, 0.0f);
    float half = 0.0f;
    float length = 0.0f;
    if (kind == WORM_ATTACK_SHOOT) {
        start = GunMuzzle(hero);
        d = hero->m_shootDir;
        // Brought to length 1 so that half and length below are true distances in px.
        d.normalize();
        half = static_cast<float>(WEAPON_SHOOT_H);
        length = static_cast<float>(WEAPON_SHOOT_W);
    } else if (kind == WORM_ATTACK_PLASMA) {
        CEffectManager* effects = hero->GetEffectManager();
        // The cast is unchecked and relies on this effect id standing for this class.
        CBigShootEffect* shot =
            effects ? static_cast<CBigShootEffect*>(effects->GetEffect(CEffect::TQ_EFFECT_BIG_SHOOT)) : nullptr;
        Point m0;
        Point m1;
        // Without a beam to measure there is nothing to hit with.
        if (!shot || !shot->GetBeamModules(m0, m1))
            return 0;
        d = shot->GetDirection();
        d.normalize();
        // The beam begins as far from the muzzle as its first module is from the effect's position
        // in x: modules at 130 and an effect at 100 move the start 30 px along the shot.
        const float along = static_cast<float>(static_cast<int>(m0.X - shot->GetPosition().X));
        start = GunMuzzle(hero) + d * along;
        // Twice the gun's reach to either side.
        half = 2.0f * static_cast<float>(WEAPON_SHOOT_H);
        length = static_cast<float>(std::abs(static_cast<int>(m1.X - m0.X)));
    }

    const Point end = start + d * length;
    // The direction turned by a quarter. For d = (1,0), half 10, start (50,200) and length 300 it
    // is (0,10), so L1 runs from (50,190) to (350,190) and L2 lies at y = 210. For a shot to the
    // left L1 is the lower line instead.
    const Point offset(-d.Y * half, d.X * half);
    const Segment l1 = {start - offset, end - offset};
    const Segment l2 = {start + offset, end + offset};
    // Start and end of L1, then start and end of L2; joining them in this order does not trace the
    // outline.
    const Point corners[4] = {l1.a, l1.b, l2.a, l2.b};
    for (int i = 0; i < 4; ++i)
        m_shotQuad[i] = QuadCorner{static_cast<int>(corners[i].X), static_cast<int>(corners[i].Y)};

    const vuz::core::rect<int> body = target->GetActorColBoxInWorld();
    const Box box = {static_cast<float>(body.UpperLeftCorner.X), static_cast<float>(body.UpperLeftCorner.Y),
                     static_cast<float>(body.LowerRightCorner.X), static_cast<float>(body.LowerRightCorner.Y)};
    int side = BandSide(l1, l2, box, d, point);
    // A band that starts inside the snowman counts on its near side.
    if (target->GetType() == TQ_MESSAGE_TAG_SNOWMAN) {
        // Only the side is exchanged; the point stays as BandSide set it.
        if (d.X > DIRECTION_EPSILON && side == SHOT_SIDE_RIGHT)
            side = SHOT_SIDE_LEFT;
        else if (d.X < -DIRECTION_EPSILON && side == SHOT_SIDE_LEFT)
            side = SHOT_SIDE_RIGHT;
    }
    return side;
}
