#pragma once

#include <string>

class GSLevel;

// The run's trace of a level started by name, on standard error: one line
// per frame while the level loads and shows its tutorial, with the frame's
// step, frame limit and measured interval, and a line with the level's index
// in the level table when play begins.
// With the play trace on (scripted runs), every frame of play after that gets
// a line naming the steps its update and drawing ran, in order, and where the
// camera stands, a line on the first main player (its state number,
// animation, position, speed, ground kinds, standing, lives, whether it is
// drawn, the game clock, its spent cartridges in flight and the level's
// pickups left to take), in a bungee level a line on the bungee hero, the
// opponent and the water monster, in a level with the companion a line on it
// and the planet world's actors, in a level with the iron cage or a ball
// launcher a line on them and the volts, in a level with the lab's birds a
// line on them and their weapons, in a level with the lab's organs, brains or
// electric balls a line on them and the organs' worms, in a level with a
// maggot or the queen a line on the thorn world's actors, in the intestine a
// line on its fish, balls, wheels and boss, in the ending a line on its
// figure, princess and rock, and a line for each sound effect started; a
// change of the game state on top gets a line with the game clock, the level
// played and the level to be played next (-1 for none), and each start and
// stop of the music a line with the game clock.
//
// A run from the start screens (fromStart) counts every frame, level or not;
// otherwise only the frames that have a level are counted.
class LevelRunTrace
{
public:
    explicit LevelRunTrace(bool playTrace, bool fromStart = false);
    ~LevelRunTrace();
    LevelRunTrace(const LevelRunTrace&) = delete;
    LevelRunTrace& operator=(const LevelRunTrace&) = delete;

    // After each drawn frame.
    void FrameDrawn();

private:
    void TraceHero(const GSLevel* level) const;
    // In a level with pump monkeys, eye windows or bottle monkeys: each pump
    // monkey's animation, place and whether the actor it works still plays,
    // each window's kind, animation, HP and eyes out, and each bottle
    // monkey's state, place, HP, line end and bottles in flight.
    void TraceLabMonkeys(const GSLevel* level) const;
    // In a bungee level: the bungee hero's rope, the opponent and the water
    // monster.
    void TraceBungee(const GSLevel* level) const;
    // In a level with the intestine world's actors: the fish in play and
    // destroyed, the organ boss's state, animation, hit points and place,
    // its acid jets, splash and blood drops shown, and each ball and wheel
    // shown with its place, speed and animation.
    void TraceIntestine(const GSLevel* level) const;
    // In a level with the companion: its state, animation, place and speed,
    // and the state of the planet world's mechanisms and enemies.
    void TracePlanet(const GSLevel* level) const;
    // In a level with a maggot, the queen or the thorn forest's actors: the
    // maggot's state, animation, HP and blobs in play, each wound's state,
    // blobs and swarms, the wall and the roof platform, the queen's state,
    // animation, HP, swarms and drops, each circling platform's place and
    // each drifting platform's state, kind and place.
    void TraceThorn(const GSLevel* level) const;
    // The thorn forest's centipedes, tongues and honeycombs, on the thorn line.
    void TraceThornForest(const GSLevel* level) const;
    // In a level with the hero figure of the ending: its state, animation
    // and place, the princess's with her cow and crown, the rock's fall and
    // whether the credits show and have ended.
    void TraceEnding(const GSLevel* level) const;
    // In a space race: the game clock, the first rocket's state, animation,
    // place, whether it shows (blinking included), track angle, distance and
    // speed, flame animation, shield shown, invulnerable time, arrival, win
    // and finish step; the objects in play, those shown whole with the
    // nearest one's kind, scale and place, the fragments shown; the HUD's
    // bubbles and shield charges of player 0; in a split race the second
    // rocket's state, animation, place, whether it shows, distance and angle.
    void TraceSpace(const GSLevel* level) const;
    // In a level with the iron cage or a ball launcher: the cage's state,
    // segment, timer, place and riders, the volts live and off, and the
    // launcher's mode, time, balls still to throw, last point, balls in
    // flight and the newest one's place and speed.
    void TraceLab(const GSLevel* level) const;
    // In a level with the egg cock or the fly chicken: the cock's state,
    // animation, HP, place, eggs and first missile (its age, place and
    // distance from the point it circles) and its transfer trigger, the
    // first launcher ball's place, and the chicken's state, animation, HP,
    // place, missiles, bomb and gun refill.
    void TraceLabBosses(const GSLevel* level) const;
    // In a level with green organs, jumping brains or electric balls: the
    // state of the active organ nearest the view's centre, its visibility,
    // whether weapons may aim at it, its place and worms out with the first
    // one's state, place and speed, the first brain's animation, place,
    // speed and HP, and the first ball's visibility, trigger and charge time.
    void TraceLabCreatures(const GSLevel* level) const;
    void TraceStateChange();
    void TraceMusic();

    int m_frame;
    // The id of the game state on top when last seen; -1 for none.
    int m_stateId;
    // The level seen last, and whether its play has begun: each level that
    // follows loads and begins anew.
    const GSLevel* m_level;
    bool m_playing;
    bool m_playTrace;
    bool m_fromStart;
    bool m_musicPlaying;
    // The steps run since the last drawn frame, comma-separated.
    std::string m_steps;
};
