#pragma once
// The local promotion server (tools/promo_server.py) for one test: started on a free loopback
// port with one misbehaviour flag (or none), stopped when the fixture goes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "engine/services/http_client.h"

namespace fh::testing {

class PromoServer {
public:
    explicit PromoServer(const std::string& flag = "", const std::string& extra = "") {
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            close(out[0]);
            std::string cmd = "exec python3 " FH_SOURCE_DIR "/tools/promo_server.py --port 0";
            if (!flag.empty()) cmd += " --misbehave " + flag;
            if (!extra.empty()) cmd += " " + extra;
            execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        FILE* in = fdopen(out[0], "r");
        int port = 0;
        if (in && std::fscanf(in, "port %d", &port) == 1) port_ = port;
        if (in) std::fclose(in);
    }
    ~PromoServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    PromoServer(const PromoServer&) = delete;
    PromoServer& operator=(const PromoServer&) = delete;

    bool up() const { return port_ > 0; }
    // The site's root address, ending in "/".
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

// Polls the client, as the frame does, until the request is done or `limit` passes.
inline bool wait_done(HttpClient& client, const HttpRequest& request, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!request.done() && std::chrono::steady_clock::now() < until) {
        client.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return request.done();
}

}  // namespace fh::testing
