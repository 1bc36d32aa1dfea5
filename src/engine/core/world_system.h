#pragma once
// A facility that takes part in a runtime's frame (physics, navigation, animation, audio,
// input, the store...). A world creates each kind once, on first use or when added.
namespace fh {

class World;

class WorldSystem {
public:
    explicit WorldSystem(World& world) : world_(world) {}
    virtual ~WorldSystem() = default;
    WorldSystem(const WorldSystem&) = delete;
    WorldSystem& operator=(const WorldSystem&) = delete;

    World& world() const { return world_; }

    virtual void on_input() {}
    virtual void on_fixed_step_begin() {}            // before the step's fixed_updates
    virtual void on_fixed_step(float /*dt*/) {}      // after every fixed_update of the step
    virtual void on_contacts() {}                    // after the step: contact callbacks
    virtual void on_late_update() {}                 // animation, agents, camera rig
    virtual void on_gui() {}                         // immediate GUI pass
    virtual void on_render() {}
    virtual void on_end_frame() {}                   // scene switch
    virtual void on_commit() {}                      // store commit, last of the frame

private:
    World& world_;
};

}  // namespace fh
