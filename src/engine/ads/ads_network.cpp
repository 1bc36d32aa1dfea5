/*
 * Simulates an ads service by queues that are worked off once a frame. load decides at once
 * whether a request will succeed and queues it with a due time; on_late_update later moves it to
 * ready_, from where show or banner_show can use it. A full-screen ad lives in showing_ until its
 * countdown ends or the player closes it, and both ways end in finish_shown. Results reach
 * listeners through post, which stores a call in pending_ for on_late_update to run. initialize
 * has to succeed before load is called, or the request is bound to fail.
 */
#include "engine/ads/ads_network.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/ads/ads_panels.h"
#include "engine/services/device.h"
#include "engine/services/localization.h"
#include "engine/services/settings.h"

namespace fh {

// A request waiting for its due time. fills already holds the outcome, so delivery makes no
// further draw or network check.
struct AdsNetwork::Load {
    std::string placement;
    AdsListener* listener;
    double due;  // real time
    bool fills;
};

// The full-screen ad now on screen. It keeps its own copy of the placement, because show removes
// the entry from ready_.
struct AdsNetwork::Shown {
    std::string placement;
    PlacementKind kind;
    AdsListener* listener;
    double ends;  // real time
};

// One queued callback. post drops null listeners, so listener is not null here.
struct AdsNetwork::Pending {
    AdsListener* listener;
    std::function<void(AdsListener&)> call;
};

namespace {

const char* kind_name(PlacementKind k) {
    switch (k) {
        case PlacementKind::Interstitial: return "interstitial";
        case PlacementKind::Rewarded: return "rewarded";
        case PlacementKind::Banner: return "banner";
    }
    return "?";
}

std::optional<PlacementKind> parse_kind(const std::string& s) {
    if (s == "interstitial") return PlacementKind::Interstitial;
    if (s == "rewarded") return PlacementKind::Rewarded;
    if (s == "banner") return PlacementKind::Banner;
    return std::nullopt;
}

void configure_from(const Settings& s, AdsNetworkConfig& c) {
    c.fill_rate = float(std::clamp(s.get_number("ads.fill_rate", c.fill_rate), 0.0, 1.0));
    c.load_seconds = float(std::max(0.0, s.get_number("ads.load_seconds", c.load_seconds)));
    c.interstitial_seconds = float(std::max(0.0, s.get_number("ads.interstitial_seconds", c.interstitial_seconds)));
    c.video_seconds = float(std::max(0.0, s.get_number("ads.video_seconds", c.video_seconds)));
    c.test_mode_setting = s.get_bool("ads.test_mode", c.test_mode_setting);
    if (const nlohmann::json* table = s.find("ads.placements"); table && table->is_object())
        for (const auto& [id, kind] : table->items())
            if (kind.is_string())
                if (auto k = parse_kind(kind.get<std::string>())) c.placements.emplace_back(id, *k);
}

// The house pictures made at setup: a few of each kind, shown in turn.
std::string house_picture(PlacementKind kind, int turn) {
    // Turns 0, 1 and 2 give pictures 1, 2 and 3, and turn 3 goes back to 1.
    return "ads/house/" + std::string(kind_name(kind)) + "_" + std::to_string(turn % 3 + 1) + ".png";
}

// A world without a Device counts as online.
bool offline(World& w) {
    const Device* d = w.find_system<Device>();
    return d && !d->network_reachable();
}

}  // namespace

AdsNetwork::AdsNetwork(World& world) : WorldSystem(world), panels_(std::make_unique<AdsPanels>(world)) {
    if (const Settings* s = world.find_system<Settings>()) configure_from(*s, config_);
}

// Defined here because the unique_ptr members need the complete types of AdsPanels, Load, Shown
// and Pending to destroy them, and the header only declares those.
AdsNetwork::~AdsNetwork() = default;

// Returns a pointer into config_.placements, valid until that list changes, or null for an unknown
// id. With duplicate ids the first entry counts.
const PlacementKind* AdsNetwork::kind_of(const std::string& placement) const {
    for (const auto& [id, kind] : config_.placements)
        if (id == placement) return &kind;
    return nullptr;
}

void AdsNetwork::ad_trace(std::string_view op, const std::string& placement, std::string_view state) {
    trace(world(), "ad", {{"op", std::string(op)}, {"placement", placement}, {"state", std::string(state)}});
}

void AdsNetwork::post(AdsListener* listener, std::function<void(AdsListener&)> call) {
    if (listener) pending_.push_back(std::make_unique<Pending>(Pending{listener, std::move(call)}));
}

// Waiting loads and the shown ad are kept and merely lose their listener: the placement still
// becomes ready and the countdown still runs, while post drops the callbacks they would have
// caused.
void AdsNetwork::forget(AdsListener* listener) {
    std::erase_if(pending_, [&](const auto& p) { return p->listener == listener; });
    for (auto& l : loads_)
        if (l->listener == listener) l->listener = nullptr;
    if (showing_ && showing_->listener == listener) showing_->listener = nullptr;
}

// Test mode is on when either the caller or the settings ask for it, and it is stored even when
// initialization fails. A failure leaves initialized_ as it was, so an earlier success still
// stands.
void AdsNetwork::initialize(const std::string& game_id, bool test_mode, AdsListener* listener) {
    test_mode_ = test_mode || config_.test_mode_setting;
    if (game_id.empty() || offline(world())) {
        const std::string why = game_id.empty() ? "no game id" : "network unreachable";
        ad_trace("initialize", game_id, "failed");
        post(listener, [why](AdsListener& l) { l.on_initialization_failed(why); });
        return;
    }
    initialized_ = true;
    ad_trace("initialize", game_id, test_mode_ ? "test" : "live");
    post(listener, [](AdsListener& l) { l.on_initialization_complete(); });
}

// The random value is the left operand of the fill test, so it is drawn even when the rate is 1.
// At a rate of 0.25 a draw of 0.2 fills and one of 0.25 does not.
void AdsNetwork::load(const std::string& placement, AdsListener* listener) {
    const bool known = kind_of(placement) != nullptr;
    // One draw per load, even one bound to fail, so a seed gives the same run either way.
    const bool fills = world().random().value() < config_.fill_rate || config_.fill_rate >= 1.f;
    // Judged at request time: initializing or coming online before the load is due does not rescue
    // it. The failure is still reported only after the usual delay.
    const bool can = initialized_ && known && !offline(world());
    loads_.push_back(std::make_unique<Load>(
        Load{placement, listener, world().time().real + config_.load_seconds, fills && can}));
    ad_trace("load", placement, "requested");
}

void AdsNetwork::deliver_due_loads() {
    const double now = world().time().real;
    for (std::size_t i = 0; i < loads_.size();) {
        if (loads_[i]->due > now) {
            ++i;
            continue;
        }
        // Moved out first, because the erase destroys the entry. The index stays put afterwards,
        // since the next load slides into its place.
        const Load l = std::move(*loads_[i]);
        loads_.erase(loads_.begin() + std::ptrdiff_t(i));
        if (l.fills) {
            // A placement is listed once however many loads of it arrive, so two loads allow one
            // full-screen show, though both report loaded.
            if (std::find(ready_.begin(), ready_.end(), l.placement) == ready_.end()) ready_.push_back(l.placement);
            ad_trace("load", l.placement, "loaded");
            post(l.listener, [p = l.placement](AdsListener& a) { a.on_ad_loaded(p); });
        } else {
            ad_trace("load", l.placement, "no_fill");
            post(l.listener, [p = l.placement](AdsListener& a) { a.on_ad_failed_to_load(p, "no fill"); });
        }
    }
}

// A refused show posts both the newer failure callback and the older finish callback. Unknown
// placements and banners are refused here too, with the reason "not ready" unless another ad is
// up.
void AdsNetwork::show(const std::string& placement, AdsListener* listener) {
    auto ready = std::find(ready_.begin(), ready_.end(), placement);
    const PlacementKind* kind = kind_of(placement);
    if (showing_ || ready == ready_.end() || !kind || *kind == PlacementKind::Banner) {
        const std::string why = showing_ ? "another ad is on screen" : "not ready";
        ad_trace("show", placement, "failed");
        post(listener, [placement, why](AdsListener& l) {
            l.on_show_failure(placement, why);
            l.on_ads_did_finish(placement, ShowResult::Failed);
        });
        return;
    }
    // Showing uses up the loaded ad; the placement must be loaded again before its next show.
    ready_.erase(ready);
    const bool video = *kind == PlacementKind::Rewarded;
    const float seconds = video ? config_.video_seconds : config_.interstitial_seconds;
    showing_ = std::make_unique<Shown>(Shown{placement, *kind, listener, world().time().real + seconds});
    Localization& loc = world().system<Localization>();
    std::string title(loc.text(video ? "ad_rewarded_video" : "ad_advertisement"));
    if (test_mode_) title += loc.text("ad_test_suffix");
    panels_->show_fullscreen(title, house_picture(*kind, shown_turn_++), [this] { close_shown(); }, [this] { click_shown(); });
    // Sets the countdown text now, so the panel does not appear with the text of the previous ad.
    advance_shown();
    ad_trace("show", placement, "started");
    post(listener, [placement](AdsListener& l) { l.on_show_start(placement); });
}

float AdsNetwork::seconds_left() const {
    return showing_ ? float(std::max(0.0, showing_->ends - world().time().real)) : 0.f;
}

void AdsNetwork::advance_shown() {
    if (!showing_) return;
    const float left = seconds_left();
    if (left <= 0) {
        finish_shown(true);
        return;
    }
    // Rounded up, so 4.2 seconds left reads 5 and the text does not reach 0 while time remains.
    const int whole = int(std::ceil(left));
    panels_->set_countdown(showing_->kind == PlacementKind::Rewarded
                               ? world().system<Localization>().format("ad_reward_in", {std::to_string(whole)})
                               : std::to_string(whole));
}

// An ad closed with time left counts as skipped, interstitials included.
void AdsNetwork::close_shown() {
    if (showing_) finish_shown(seconds_left() <= 0);
}

// A click is reported but leaves the ad up and its countdown running.
void AdsNetwork::click_shown() {
    if (!showing_) return;
    ad_trace("click", showing_->placement, "clicked");
    post(showing_->listener, [p = showing_->placement](AdsListener& l) { l.on_show_click(p); });
}

// Needs showing_ to be set. The state is moved out before the reset because the trace and the
// callbacks still use it.
void AdsNetwork::finish_shown(bool watched) {
    const Shown s = std::move(*showing_);
    showing_.reset();
    panels_->hide_fullscreen();
    const auto state = watched ? ShowCompletionState::Completed : ShowCompletionState::Skipped;
    ad_trace("show", s.placement, watched ? "completed" : "skipped");
    post(s.listener, [p = s.placement, state, watched](AdsListener& l) {
        l.on_show_complete(p, state);
        l.on_ads_did_finish(p, watched ? ShowResult::Finished : ShowResult::Skipped);
    });
}

// Takes effect at the next banner_show; a banner already visible does not move.
void AdsNetwork::banner_set_position(BannerPosition position) { banner_position_ = position; }

void AdsNetwork::banner_load(const std::string& placement, AdsListener* listener) { load(placement, listener); }

// Unlike show, this leaves the placement in ready_, so one load serves repeated showing and
// hiding. Each successful call moves on to the next picture.
void AdsNetwork::banner_show(const std::string& placement) {
    const PlacementKind* kind = kind_of(placement);
    if (!kind || *kind != PlacementKind::Banner || std::find(ready_.begin(), ready_.end(), placement) == ready_.end()) {
        ad_trace("banner_show", placement, "not_ready");
        return;
    }
    banner_visible_ = true;
    panels_->show_banner(banner_position_, house_picture(PlacementKind::Banner, banner_turn_++),
                         std::string(world().system<Localization>().text(test_mode_ ? "ad_test_banner" : "ad_house_banner")));
    ad_trace("banner_show", placement, "shown");
}

void AdsNetwork::banner_hide() {
    if (!banner_visible_) return;
    banner_visible_ = false;
    panels_->hide_banner();
    ad_trace("banner_hide", "", "hidden");
}

// Category and key are stored joined by a dot, as in "gdpr.consent", and a second value for the
// same pair replaces the first.
void AdsNetwork::set_metadata(const std::string& category, const std::string& key, const std::string& value) {
    auto it = std::find_if(metadata_.begin(), metadata_.end(),
                           [&](const auto& m) { return m.first == category + "." + key; });
    if (it != metadata_.end()) it->second = value;
    else metadata_.emplace_back(category + "." + key, value);
    if (category == "gdpr" && key == "consent") trace(world(), "consent", {{"value", value}});
}

// An unknown key gives an empty string, the same as a key stored with an empty value.
std::string AdsNetwork::metadata(const std::string& category, const std::string& key) const {
    for (const auto& [k, v] : metadata_)
        if (k == category + "." + key) return v;
    return {};
}

void AdsNetwork::on_late_update() {
    // Loads and the countdown come before the queue is taken, so results they post go out in this
    // same frame.
    deliver_due_loads();
    advance_shown();
    // Callbacks may make new requests; those post for the next frame.
    auto due = std::move(pending_);
    pending_.clear();
    for (auto& p : due) p->call(*p->listener);
}

}  // namespace fh
