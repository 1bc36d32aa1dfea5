#pragma once
// A facility that takes part in a runtime's frame (physics, navigation, animation, audio,
// input, the store...). A world creates each kind once, on first use or when added.
//
// In every phase of the frame the systems run in their declared order, whatever order they
// were created in: a class declares `static constexpr SystemOrder frame_order`. Classes that
// declare none (facilities with no part in the frame) run after the declared ones.
namespace fh {

class World;

enum class SystemOrder : int {
    input,       // touches, keys and the mouse become this frame's picture
    ui_events,   // pointer routing to widgets, after input
    desk_keys,   // the desk's keys working the on-screen controls
    physics,
    navigation,
    animation,
    camera_rig,
    audio,       // after the camera rig, so the listener hears from this frame's view
    services,    // network polling, remote settings, analytics, ads
    gui,         // the immediate GUI pass
    render,
    scene,       // scene switches at the end of the frame
    store,       // the saved data's commit, last
    unordered,
};

template <class S>
constexpr SystemOrder frame_order_of() {
    if constexpr (requires { S::frame_order; })
        return S::frame_order;
    else
        return SystemOrder::unordered;
}

class WorldSystem {
public:
    explicit WorldSystem(World& world) : world_(world) {}
    virtual ~WorldSystem() = default;
    WorldSystem(const WorldSystem&) = delete;
    WorldSystem& operator=(const WorldSystem&) = delete;

    World& world() const { return world_; }
    SystemOrder frame_order() const { return order_; }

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
    friend class World;
    World& world_;
    SystemOrder order_ = SystemOrder::unordered;
};

}  // namespace fh
