/*
 * Fetches a promotion catalogue over HTTP, then an icon sheet and one full-screen picture, and
 * files the results in numbered slots. Waking derives the address and sizes the lists, the first
 * enabling starts the catalogue, and a catalogue with full-screen entries starts the other two
 * downloads. The catalogue and the icon sheet share one retry scheme: may_start claims the
 * download, failed schedules another try, and try_again releases the claim and starts over. The
 * full-screen picture has no retry.
 */
#include "ads/get_data_from_server.h"

#include "ads/ads_access.h"
#include "ads/campaign_catalogue.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/device.h"
#include "engine/services/http_client.h"
#include "engine/services/picture.h"
#include "engine/services/picture_library.h"
#include "engine/services/settings.h"
#include "level/game_names.h"

namespace fh {


namespace {

// The sheet holds 512 / 128 = 4 icons a side, 16 in all, one for each of the slots 1 to 16.
constexpr int icon_size = 128;
constexpr int sheet_size = 512;
constexpr int inst_pictures = 5;

// The predicate holds a shared pointer by value, so the request stays alive for as long as the
// wait keeps the predicate.
auto done(const std::shared_ptr<const HttpRequest>& r) {
    return [r] { return r->done(); };
}

// The wait doubles after each failure: 30, 60, 120, 240 and 480 s lie between the six tries.
constexpr float first_retry_seconds = 30;
constexpr int tries_per_run = 6;

}  // namespace

void Get_Data_From_Server::bind(Binding<Get_Data_From_Server>& b) {
    using G = Get_Data_From_Server;
    b.field("account_is", &G::account_is)
        .field("account_nature_is", &G::account_nature_is)
        .field("screen_type_is", &G::screen_type_is)
        .field("MyServerPackageIds", &G::MyServerPackageIds)
        .field("how_many_inst_games_have_to_fetch", &G::how_many_inst_games_have_to_fetch)
        .field("total_inst_ads", &G::total_inst_ads)
        .range(1, 1000)
        .field("ImagesToRecoverOnPreloading", &G::ImagesToRecoverOnPreloading)
        .field("total_native_ads", &G::total_native_ads)
        .field("how_many_native_games_have_to_fetch", &G::how_many_native_games_have_to_fetch);
    // The first two names carry the routines' names but lead to the start methods, so a call by
    // name still passes the may_start check.
    b.op<&G::start_catalogue_download>("DownloadNativeGameID")
        .op<&G::start_icon_download>("CallToDownloadNativeIcons")
        .op<&G::start_picture_download>("DownloadInstImage");
}

// The lists get one element more than they have slots because slot numbers start at 1. They must
// have their size before any download writes to them by index.
void Get_Data_From_Server::awake() {
    game_object().set_tag(tag::ads_obj);
    world().keep_on_load(game_object());
    derive_account();
    native_names.assign(17, "");
    native_links.assign(17, "");
    native_images.assign(17, "");
    inst_links.assign(6, "");
    top_new_games_links.assign(6, "");
    Inst_images.assign(6, "");
    Selected_Inst_images.assign(3, "");
    Selected_inst_links.assign(3, "");
    catalogue_due_ = true;
    inst_random_no = random().range_int(1, total_inst_ads + 1);
}

// Routines run only on live components, so the creation's download starts here.
void Get_Data_From_Server::on_enable() {
    // Switching the object off stopped whatever download or wait was running.
    if (!LinksGot) catalogue_tries_.busy = false;
    // A finished download stays busy, which is what blocks a second one. The failure count is kept
    // too, so switching the object off and on grants no extra tries.
    if (!NativeIconGot) icon_tries_.busy = false;
    if (!catalogue_due_) return;
    catalogue_due_ = false;
    start_catalogue_download();
}

// Without settings only the package id is filled in. An account_is set in the scene wins over the
// settings' account, and a missing table row is logged without stopping the rest.
void Get_Data_From_Server::derive_account() {
    const Settings* s = world().find_system<Settings>();
    if (const Device* d = world().find_system<Device>()) my_package_id = d->app_identifier();
    if (!s) return;
    if (account_is.empty()) account_is = s->get_string("promo.account");
    const std::string row = "promo.accounts." + account_is;
    if (!s->has(row)) log_line("account " + account_is + " is not in the settings' account table");
    // The common base address takes precedence over the account's own website. The slash is added
    // because the requests append their paths directly; an empty address stays empty.
    MyWebLink = s->get_string("promo.base_url");
    if (MyWebLink.empty()) MyWebLink = s->get_string(row + ".website");
    if (!MyWebLink.empty() && MyWebLink.back() != '/') MyWebLink += '/';
    account_name_is = s->get_string(row + ".tag");
    const std::string nature = s->get_string(row + ".nature");
    // Any other text leaves account_nature_is at the value it had.
    if (nature == "local_account") account_nature_is = account_type::local_account;
    if (nature == "global_account") account_nature_is = account_type::global_account;
}

// The list has six elements, so the bound of 6 must be exclusive: slots 1 to 5 are drawn. A slot
// no catalogue has filled yields an empty string.
std::string Get_Data_From_Server::get_me_random_inst_link() {
    return top_new_games_links[std::size_t(random().range_int(1, 6))];
}

void Get_Data_From_Server::start_catalogue_download() {
    if (may_start(catalogue_tries_)) start_routine(DownloadNativeGameID());
}
void Get_Data_From_Server::start_icon_download() {
    if (may_start(icon_tries_)) start_routine(CallToDownloadNativeIcons());
}

// A true result has already marked the download busy, so the caller must start its routine;
// otherwise nothing would release the mark.
bool Get_Data_From_Server::may_start(Tries& tries) {
    if (tries.busy || tries.failures >= tries_per_run) return false;
    tries.busy = true;
    return true;
}

// Busy stays set during the back-off, so other requests start nothing meanwhile. The third failure
// waits 30 * (1 << 2) = 120 s. After the sixth, busy is cleared, but the failure count alone makes
// may_start refuse.
void Get_Data_From_Server::failed(Tries& tries, const char* what, Start again) {
    if (++tries.failures >= tries_per_run) {
        tries.busy = false;
        log_line(std::string(what) + " not fetched after " + std::to_string(tries_per_run) + " tries; not tried again in this run");
        return;
    }
    start_routine(try_again(first_retry_seconds * float(1 << (tries.failures - 1)), again));
}

// Busy must be cleared before the start method is called, or may_start would refuse the retry. The
// method pointer also tells which of the two counters to release.
Routine Get_Data_From_Server::try_again(float seconds, Start again) {
    co_await wait_real(seconds);
    (again == &Get_Data_From_Server::start_catalogue_download ? catalogue_tries_ : icon_tries_).busy = false;
    (this->*again)();
}
void Get_Data_From_Server::start_picture_download() { start_routine(DownloadInstImage()); }

Routine Get_Data_From_Server::DownloadNativeGameID() {
    auto request = world().system<HttpClient>().get(MyWebLink + my_package_id + "/compaign.html");
    co_await wait_until(done(request));
    // A failed request and an unreadable catalogue both end up as an empty optional and so take
    // the same retry path.
    const std::optional<CampaignCatalogue> catalogue =
        request->ok() ? parse_catalogue(request->body()) : std::optional<CampaignCatalogue>();
    if (!catalogue) {
        failed(catalogue_tries_, "the promotion catalogue", &Get_Data_From_Server::start_catalogue_download);
        co_return;
    }
    catalogue_tries_ = {.busy = true};  // fetched: never again in this run
    take_catalogue(*catalogue);
    // Without full-screen entries neither the icon sheet nor a picture is requested.
    if (!catalogue->has_inst) co_return;
    start_icon_download();
    start_picture_download();
}

// Needs c.pairs to be at most 16, the last index of the native lists. An empty id keeps the slot's
// former link, while the name is overwritten in either case.
void Get_Data_From_Server::take_catalogue(const CampaignCatalogue& c) {
    LinksGot = true;
    for (const std::string& id : c.refused) log_line("promotion entry refused: unsafe package id \"" + id + "\"");
    for (std::size_t k = 1; k <= c.pairs; ++k) {
        if (!c.ids[k].empty()) native_links[k] = store_page(world(), c.ids[k]);
        native_names[k] = c.names[k];
    }
    if (!c.has_inst) return;
    for (std::size_t i = 1; i <= 5; ++i)
        if (!c.inst_ids[i].empty()) inst_links[i] = top_new_games_links[i] = store_page(world(), c.inst_ids[i]);
}

Routine Get_Data_From_Server::CallToDownloadNativeIcons() {
    auto request = world().system<HttpClient>().get(MyWebLink + my_package_id + "/ads.jpg");
    co_await wait_until(done(request));
    std::string why;
    // The exact size is demanded so that all 16 crops below lie inside the sheet.
    const std::optional<Picture> sheet =
        request->ok() ? decode_picture(request->body(), {.exact_width = sheet_size, .exact_height = sheet_size}, &why)
                      : std::optional<Picture>();
    if (!sheet) {
        // Only a sheet that arrived but was not accepted has a reason to log here.
        if (request->ok()) log_line("icon sheet not used: " + why);
        failed(icon_tries_, "the icon sheet", &Get_Data_From_Server::start_icon_download);
        co_return;
    }
    icon_tries_ = {.busy = true};
    NativeIconGot = true;
    PictureLibrary& pictures = world().system<PictureLibrary>();
    // Row by row from the top-left, left to right.
    for (int k = 1; k <= 16; ++k) {
        // Icon 7, for example, has row 6 / 4 = 1 and column 6 % 4 = 2, so it is cut at x = 256, y
        // = 128.
        const int row = (k - 1) / 4, col = (k - 1) % 4;
        native_images[std::size_t(k)] =
            pictures.add("promo/icon_" + std::to_string(k), crop(*sheet, col * icon_size, row * icon_size, icon_size, icon_size));
    }
    ++NativeGamesDownloaded;
}

// Draws until the number differs from the previous one; the initial -1 matches no draw. The number
// is stored before the wait, so a call made during the download also gets a different picture.
Routine Get_Data_From_Server::DownloadInstImage() {
    int n = 0;
    do n = random().range_int(1, inst_pictures + 1);
    while (n == PreRandVal);
    PreRandVal = n;
    auto request = world().system<HttpClient>().get(MyWebLink + "inst/" + std::to_string(n) + ".jpg");
    co_await wait_until(done(request));
    if (!request->ok()) {
        log_line(request->error());
        co_return;
    }
    std::string why;
    std::optional<Picture> picture = decode_picture(request->body(), {}, &why);
    if (!picture) {
        log_line("promotion picture not used: " + why);
        co_return;
    }
    // The counter lasts for the whole process. The first five pictures that decode are stored, and
    // later ones are only counted and logged.
    const int c = ++inst_counter;
    if (c < 6) Inst_images[std::size_t(c)] = world().system<PictureLibrary>().add("promo/inst_" + std::to_string(n), std::move(*picture));
    log_line(" -------------  " + std::to_string(c) + "        " + std::to_string(n));
    if (c < 3) {
        Selected_Inst_images[std::size_t(c)] = Inst_images[std::size_t(c)];
        // Picture n goes with link 6 - n, so picture 2 takes link 4. The link is copied as it is
        // now, so the catalogue has to be taken before this point.
        Selected_inst_links[std::size_t(c)] = inst_links[std::size_t(6 - n)];
    }
}

FH_REGISTER_COMPONENT(Get_Data_From_Server);

}  // namespace fh
