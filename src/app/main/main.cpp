#include <cstdio>

#include "app/headless_runner.h"
#include "app/runner_options.h"

int main(int argc, char** argv) {
    fh::RunnerOptions options;
    if (auto code = fh::parse_options(argc, argv, options)) return *code;
    if (!options.headless)
        std::fprintf(stderr, "fernhollow: this build has no window yet; running headless\n");
    fh::HeadlessRunner runner(options);
    return runner.run();
}
