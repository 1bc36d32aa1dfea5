/*
 * Drives the HTTP client against a local server that either behaves or is started with one kind of
 * misbehaviour. A request comes back from get unfinished, and polling the client carries it to its
 * end, when it holds a reply, an error text or both. The failing cases set tight limits on the
 * client before the request, so that they end within seconds. The last two tests need no server,
 * because the client itself turns the request down.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/services/device.h"
#include "engine/services/http_client.h"
#include "engine/services/picture.h"
#include "promo_server.h"

namespace fh {
namespace {

using namespace std::chrono_literals;
using testing::PromoServer;
using testing::wait_done;

constexpr const char* catalogue_path = "com.fernhollow.sniper/compaign.html";
constexpr const char* sheet_path = "com.fernhollow.sniper/ads.jpg";

// Tight limits, so the slow cases end quickly; the bounds below leave room over them.
HttpLimits test_limits() {
    // Fields not set here keep their defaults. The total of 1.5 s is half of the 3 s that the
    // misbehaviour test allows.
    HttpLimits l;
    l.connect_timeout_ms = 1000;
    l.total_timeout_ms = 1500;
    l.max_body_bytes = 1u << 20;
    return l;
}

TEST(HttpClient, FetchesTextAndPicturesAndTracesEachRequest) {
    PromoServer server;
    ASSERT_TRUE(server.up());
    World world;
    std::vector<std::string> lines;
    world.add_system<Trace>().capture([&](const std::string& l) { lines.push_back(l); });
    auto& http = world.add_system<HttpClient>();
    // Both requests are started before the first poll, so they are under way together, and waiting
    // for one also moves the other on.
    auto text = http.get(server.base() + catalogue_path);
    auto sheet = http.get(server.base() + sheet_path);
    ASSERT_TRUE(wait_done(http, *text, 5s));
    ASSERT_TRUE(wait_done(http, *sheet, 5s));
    EXPECT_TRUE(text->ok()) << text->error();
    EXPECT_EQ(text->status(), 200);
    EXPECT_NE(text->body().find("Ridge Archer"), std::string::npos);
    auto picture = decode_picture(sheet->body(), {.exact_width = 512, .exact_height = 512});
    EXPECT_TRUE(picture.has_value());
    ASSERT_EQ(lines.size(), 2u);
    // The two requests may finish in either order; the parts checked here are the same for both,
    // so it does not matter whose line comes first.
    EXPECT_NE(lines[0].find("\"ev\":\"http\""), std::string::npos);
    EXPECT_NE(lines[0].find("\"status\":200"), std::string::npos);
    EXPECT_NE(lines[0].find("\"error\":null"), std::string::npos);
}

// One row of the table below: the server's misbehaviour flag, the page to ask for and the outcome
// expected. The status is 0 where no reply is kept.
struct Misbehaviour {
    const char* flag;
    const char* path;
    bool reply_kept;  // an error status: the reply is a reply, only a failing one
    long status;
};

class HttpMisbehaviour : public ::testing::TestWithParam<Misbehaviour> {};

// Every way a server lets us down ends in bounded time as a failed request, never as data.
TEST_P(HttpMisbehaviour, EndsInBoundedTimeAsAnError) {
    const Misbehaviour& m = GetParam();
    PromoServer server(m.flag, "--oversize-bytes 3000000");
    ASSERT_TRUE(server.up());
    World world;
    auto& http = world.add_system<HttpClient>();
    http.set_limits(test_limits());
    const auto started = std::chrono::steady_clock::now();
    auto r = http.get(server.base() + m.path);
    // The wait is longer than the 3 s bound on the next line, so a request that ends late fails
    // there and one that does not end fails here.
    ASSERT_TRUE(wait_done(http, *r, 4s)) << m.flag << " did not end";
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
    EXPECT_FALSE(r->ok());
    EXPECT_FALSE(r->error().empty());
    // The two kinds of failure exclude each other: a 404 is an HTTP error and not a network error,
    // a truncated body the reverse.
    EXPECT_EQ(r->http_error(), m.reply_kept);
    EXPECT_EQ(r->network_error(), !m.reply_kept);
    EXPECT_EQ(r->status(), m.status);
    // An error status may come with a page of its own, so the body is checked only where the reply
    // was dropped.
    if (!m.reply_kept) {
        EXPECT_TRUE(r->body().empty()) << "no partial body is handed on";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Server, HttpMisbehaviour,
    ::testing::Values(Misbehaviour{"oversize-length", sheet_path, false, 0},
                      Misbehaviour{"oversize-chunked", sheet_path, false, 0},
                      Misbehaviour{"truncated", sheet_path, false, 0}, Misbehaviour{"slow-drip", catalogue_path, false, 0},
                      Misbehaviour{"stall", catalogue_path, false, 0},
                      Misbehaviour{"redirect-loop", catalogue_path, false, 0},
                      Misbehaviour{"redirect-file", catalogue_path, false, 0},
                      Misbehaviour{"status-404", catalogue_path, true, 404},
                      Misbehaviour{"status-500", catalogue_path, true, 500}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so "status-404"
        // becomes "status_404".
        std::string n = info.param.flag;
        std::replace(n.begin(), n.end(), '-', '_');
        return n;
    });

TEST(HttpClient, OverCapErrorsNameTheCap) {
    PromoServer server("oversize-chunked", "--oversize-bytes 3000000");
    ASSERT_TRUE(server.up());
    World world;
    auto& http = world.add_system<HttpClient>();
    http.set_limits(test_limits());
    auto r = http.get(server.base() + sheet_path);
    ASSERT_TRUE(wait_done(http, *r, 4s));
    // The number is max_body_bytes from test_limits, 1 << 20, written out in decimal.
    EXPECT_NE(r->error().find("over the cap of 1048576 bytes"), std::string::npos) << r->error();
}

TEST(HttpClient, OfflineRefusesWithoutTouchingTheNetworkAndOnlyLater) {
    World world;
    world.add_system<Device>().set_network_reachable(false);
    auto& http = world.add_system<HttpClient>();
    auto r = http.get("http://127.0.0.1:1/never");
    EXPECT_FALSE(r->done()) << "callers always see the answer on a later poll";
    http.poll();
    EXPECT_TRUE(r->network_error());
    // The exact text tells the refusal from a connection that was tried and failed, which would
    // also count as a network error.
    EXPECT_EQ(r->error(), "network unreachable");
}

TEST(HttpClient, RefusesSchemesOtherThanHttp) {
    World world;
    auto& http = world.add_system<HttpClient>();
    auto r = http.get("file:///etc/passwd");
    ASSERT_TRUE(wait_done(http, *r, 2s));
    EXPECT_TRUE(r->network_error());
    // The path names a file that exists on ordinary Unix systems, so a client that followed the
    // scheme would have a body to show.
    EXPECT_TRUE(r->body().empty());
}

}  // namespace
}  // namespace fh
