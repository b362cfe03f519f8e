// Serves one chain over remote_bitbang and XVC on loopback addresses. One client per protocol at a
// time; the next waits in the listen queue and is served when the current one leaves. A client that
// breaks its protocol, or vanishes mid-scan, loses its connection and the server goes on.
#pragma once

#include "jtagsim/chain.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace jtagsim {

struct Endpoint {
    std::string host;  // a loopback address: 127.x.x.x, ::1 or localhost
    uint16_t port = 0; // 0: any free port (see Server::*_port())

    // "127.0.0.1:5555", "[::1]:5555", "localhost:0". Throws std::invalid_argument for anything else,
    // including addresses off the loopback.
    static Endpoint parse(const std::string& text);
};

struct ServerOptions {
    std::optional<Endpoint> remote_bitbang;
    std::optional<Endpoint> xvc;
    // Stop by itself after this long (zero: run until stop()).
    std::chrono::milliseconds time_limit{0};
    // Stop after this many clients have come and gone (zero: no limit).
    int client_limit = 0;
    // One line per event (client connected, closed, refused input) goes here when set.
    std::function<void(const std::string&)> log;
};

class Server {
public:
    // Binds and listens at once, so the ports are known before run(). Throws std::runtime_error.
    Server(Chain& chain, ServerOptions options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    uint16_t remote_bitbang_port() const { return ports_[0]; }
    uint16_t xvc_port() const { return ports_[1]; }

    // Serves until stop(), the time limit or the client limit.
    void run();
    // From any thread.
    void stop();

    int clients_served() const { return clients_served_; }

private:
    void listen_all();
    void release();
    void log(const std::string& line) const;

    Chain& chain_;
    ServerOptions options_;
    int listeners_[2] = {-1, -1};
    uint16_t ports_[2] = {0, 0};
    int wake_[2] = {-1, -1};
    std::atomic<bool> stopping_{false};
    int clients_served_ = 0;
};

} // namespace jtagsim
