// The real program, run headless and offline, as CI and the tools run it: the dynamic loader
// reports every library it maps, and none of them is the window's, GL's, the sound device's,
// or the HTTP client's and its TLS chain.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

TEST(ProgramLibraries, AHeadlessOfflineRunLoadsNoWindowGlOrTlsLibrary) {
    const auto profile = std::filesystem::temp_directory_path() / ("fh_libraries_" + std::to_string(::getpid()));
    const std::string command = std::string("LD_DEBUG=libs '") + FH_PROGRAM +
                                "' --headless --offline --quiet --level 1 --frames 30 --profile '" + profile.string() +
                                "' 2>&1";
    FILE* out = popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string loaded;
    std::array<char, 4096> line{};
    while (std::fgets(line.data(), line.size(), out))
        if (std::string_view(line.data()).find("calling init:") != std::string_view::npos) loaded += line.data();
    EXPECT_EQ(pclose(out), 0);
    std::filesystem::remove_all(profile);
    ASSERT_NE(loaded.find("libsqlite3"), std::string::npos) << "the loader reported nothing:\n" << loaded;
    for (const char* lib : {"libSDL2", "libGL", "libEGL", "libasound", "libpulse", "libcurl", "libssl", "libcrypto",
                            "libgnutls", "libnghttp2"})
        EXPECT_EQ(loaded.find(lib), std::string::npos) << lib << " was loaded:\n" << loaded;
}

}  // namespace
