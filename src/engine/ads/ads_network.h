#pragma once
// The ads network the game talks to: a simulated ads service with the operations and
// callbacks of a mobile ads SDK. Initialise with a game id; load a placement (it arrives after
// `ads.load_seconds` of real time, or fails, as often as `ads.fill_rate` says, drawn from the
// runtime's seeded random); show it as a full-screen panel with a countdown; banners as a bar
// at an edge of the screen. A video completes only when watched to its end: closing it early
// reports it skipped. Callbacks come from the frame, never from inside the call that caused
// them. Every step is traced as `ad` (op, placement, state); the consent answer as `consent`.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world_system.h"

namespace fh {

enum class ShowCompletionState { Skipped = 0, Completed = 1, Unknown = 2 };
// The older single callback's result.
enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };
enum class BannerPosition { TopCenter, TopLeft, TopRight, BottomCenter, BottomLeft, BottomRight, Center };
enum class PlacementKind { Interstitial, Rewarded, Banner };

class AdsListener {
public:
    virtual ~AdsListener() = default;
    virtual void on_initialization_complete() {}
    virtual void on_initialization_failed(const std::string& /*message*/) {}
    virtual void on_ad_loaded(const std::string& /*placement*/) {}
    virtual void on_ad_failed_to_load(const std::string& /*placement*/, const std::string& /*message*/) {}
    virtual void on_show_failure(const std::string& /*placement*/, const std::string& /*message*/) {}
    virtual void on_show_start(const std::string& /*placement*/) {}
    virtual void on_show_click(const std::string& /*placement*/) {}
    virtual void on_show_complete(const std::string& /*placement*/, ShowCompletionState /*state*/) {}
    virtual void on_ads_did_finish(const std::string& /*placement*/, ShowResult /*result*/) {}
};

struct AdsNetworkConfig {
    float fill_rate = 1;
    float load_seconds = 1;
    float interstitial_seconds = 5;
    float video_seconds = 15;
    bool test_mode_setting = false;  // the service's own test-mode switch
    // Placement id -> kind; unknown placements never load.
    std::vector<std::pair<std::string, PlacementKind>> placements;
};

class AdsPanels;

class AdsNetwork : public WorldSystem {
public:
    static constexpr SystemOrder frame_order = SystemOrder::services;
    // Configured from the settings (ads.*) when the world has them.
    explicit AdsNetwork(World& world);
    ~AdsNetwork() override;

    AdsNetworkConfig& config() { return config_; }

    void initialize(const std::string& game_id, bool test_mode, AdsListener* listener);
    bool is_initialized() const { return initialized_; }
    bool is_test_mode() const { return test_mode_; }
    void load(const std::string& placement, AdsListener* listener);
    void show(const std::string& placement, AdsListener* listener);
    bool is_showing() const { return showing_ != nullptr; }

    void banner_set_position(BannerPosition position);
    void banner_load(const std::string& placement, AdsListener* listener);
    void banner_show(const std::string& placement);
    void banner_hide();
    bool banner_visible() const { return banner_visible_; }
    BannerPosition banner_position() const { return banner_position_; }

    // Metadata such as "gdpr" / "consent" = "true".
    void set_metadata(const std::string& category, const std::string& key, const std::string& value);
    std::string metadata(const std::string& category, const std::string& key) const;

    // A listener that goes away must say so; nothing is delivered to it afterwards.
    void forget(AdsListener* listener);

    // What the player does with a shown panel (its buttons call these).
    void close_shown();
    void click_shown();

    // Seconds left on the shown panel's countdown (0 when nothing is shown).
    float seconds_left() const;

    void on_late_update() override;

private:
    struct Load;
    struct Shown;
    struct Pending;
    const PlacementKind* kind_of(const std::string& placement) const;
    void deliver_due_loads();
    void advance_shown();
    void finish_shown(bool watched);
    void post(AdsListener* listener, std::function<void(AdsListener&)> call);
    void ad_trace(std::string_view op, const std::string& placement, std::string_view state);

    AdsNetworkConfig config_;
    bool initialized_ = false;
    bool test_mode_ = false;
    std::vector<std::unique_ptr<Load>> loads_;
    std::vector<std::string> ready_;  // loaded and not yet shown
    std::unique_ptr<Shown> showing_;
    std::vector<std::unique_ptr<Pending>> pending_;
    std::vector<std::pair<std::string, std::string>> metadata_;
    BannerPosition banner_position_ = BannerPosition::BottomCenter;
    bool banner_visible_ = false;
    int shown_turn_ = 0, banner_turn_ = 0;  // house pictures are shown in turn
    std::unique_ptr<AdsPanels> panels_;
};

}  // namespace fh
