/*
 * Copies the share text to the clipboard and, when that works and a notice is set, shows the
 * notice for three seconds.
 */
#include "ads/share.h"

#include "ads/links.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/clipboard.h"
#include "level/game_names.h"

namespace fh {

namespace {
constexpr float notice_seconds = 3;
}

void Share::bind(Binding<Share>& b) {
    b.field("title", &Share::title).field("content", &Share::content).field("copied_notice", &Share::copied_notice);
    b.op<&Share::share_game>(op::share_game);
}

std::string Share::share_text() { return "Try this game as a challenge " + links::rate_us_link.value(); }

void Share::share_game() {
    if (!world().system<Clipboard>().copy(share_text())) return;
    log_line("the share text is on the clipboard");
    if (copied_notice.get()) {
        // Ends an earlier notice's wait first: pressed at 0 and again at 2 seconds, the old
        // routine would hide the notice at 3 instead of 5.
        stop_all_routines();
        start_routine(show_notice());
    }
}

// Real time: sharing from a paused level must still take the notice away.
Routine Share::show_notice() {
    if (GameObject* notice = copied_notice.get()) notice->set_active(true);
    co_await wait_real(notice_seconds);
    if (GameObject* notice = copied_notice.get()) notice->set_active(false);
}

FH_REGISTER_COMPONENT(Share);

}  // namespace fh
