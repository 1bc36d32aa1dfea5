#pragma once
// The autoplay pilot for the whole game: it answers the consent, picks a language on the
// first run, presses Play, takes the weapon on show, picks the newest unlocked chapter and
// level, and lets the level pilot play each level (which presses Next after a win and Retry
// after a loss). Like the level pilot it sees only the screen and presses only what a player
// can press: active buttons, at their place on the screen.
#include <cstdint>
#include <memory>
#include <string>

#include "app/pilot.h"

namespace fh {

class World;
class GameObject;

class FlowPilot {
public:
    FlowPilot(PilotSkill skill, std::uint64_t seed);
    ~FlowPilot();

    // Looks at the screen and moves its fingers; call before each frame.
    void drive(World& world);

private:
    // One tap on the screen that is up; false when nothing on it is to be pressed.
    bool press_menu(World& world);
    bool answer_ads(World& world);
    bool answer_level_prompt(World& world);
    bool tap_if_shown(World& world, const std::string& path);

    PilotSkill skill_;
    std::uint64_t seed_;
    std::unique_ptr<Pilot> level_pilot_;  // a fresh one for each level scene
    int scene_loads_ = -1;
    int chapter_bound_ = 5;   // chapters from this one up were found with nothing to play
    int chapter_pressed_ = 0;
    double next_tap_ = 0;  // real time: screens get a moment between presses
};

}  // namespace fh
