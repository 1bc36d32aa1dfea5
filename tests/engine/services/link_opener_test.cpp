/*
 * Checks which addresses count as web links, and that the opener turns away one that does not. An
 * opened link leaves a trace line, a refused one a log line that names the address. The clipboard
 * test stands apart and reads back a copied text.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/services/clipboard.h"
#include "engine/services/link_opener.h"

namespace fh {
namespace {

TEST(LinkCheck, OnlyPlainWebAddresses) {
    // These sit at the edges of the rule: a scheme in capitals, a bracketed IPv6 host with a port,
    // a user name before the host and a complete %20 escape.
    for (const char* ok : {"https://store.fernhollow.example/app?id=com.fernhollow.sniper", "http://127.0.0.1:8080/",
                           "HTTPS://Example.com/a%20b", "https://[::1]:443/x", "https://user@host.example/"})
        EXPECT_TRUE(is_web_link(ok)) << ok;
    // A percent sign needs two hex digits after it, so "%zz" and "%4" both fail.
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "intent://x", "https://", "https:///path",
                            "https://host:99999999/", "https://ho st/", "https://host/\"quoted\"", "https://host/%zz",
                            "https://host/%4", "https://host/\n", "https://h\xc3\xa9st/", "market://details?id=x",
                            "https://host:port/", "http//host", ""})
        EXPECT_FALSE(is_web_link(bad)) << bad;
    // Well formed apart from its 3013 characters, so it is refused for length alone.
    EXPECT_FALSE(is_web_link("https://host/" + std::string(3000, 'a')));
}

TEST(LinkOpener, RecordsOpenedLinksAndRefusesOthersWithALogLine) {
    World world;
    std::vector<std::string> lines;
    world.add_system<Trace>().capture([&](const std::string& l) { lines.push_back(l); });
    auto& links = world.add_system<LinkOpener>();
    LogCapture log;
    EXPECT_TRUE(links.open("https://fernhollow.example/privacy"));
    EXPECT_FALSE(links.open("file:///etc/passwd"));
    // One line after two calls shows that the refused link left no trace.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(R"("ev":"link_opened","url":"https://fernhollow.example/privacy")"), std::string::npos);
    EXPECT_TRUE(log.contains("link refused: not an http or https address: file:///etc/passwd"));
}

TEST(Clipboard, KeepsWhatWasShared) {
    World world;
    auto& clip = world.add_system<Clipboard>();
    EXPECT_TRUE(clip.copy("Try this game"));
    EXPECT_EQ(clip.text(), "Try this game");
}

}  // namespace
}  // namespace fh
