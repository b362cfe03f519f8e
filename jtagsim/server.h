// Serves one chain over remote_bitbang and XVC on loopback addresses. One client per protocol at a
// time; a few more wait in line, in the order they came, and anyone beyond that is turned away at once.
// A client that breaks its protocol, vanishes mid-scan or sends nothing for the idle timeout loses its
// connection and the server goes on; the next client finds the chain out of reset, configured as it was.
//
// Two threads: one only reads the clients' sockets into their inboxes, the other (run()'s) accepts,
// simulates and answers. A client's bytes are taken in as they arrive whatever the chain is simulating,
// so a client that never waits for answers does not find its socket full while the inbox has room.
#pragma once

#include "jtagsim/chain.h"
#include "jtagsim/client_link.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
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
    // Drop the client being served when it sends nothing for this long (zero: never). Long enough for a
    // person at OpenOCD's prompt, short enough that a forgotten connection does not hold the port.
    std::chrono::milliseconds idle_timeout{60000};
    // Clients that may wait in line per protocol while one is served.
    int max_waiting = 8;
    // What is buffered per client.
    ClientLink::Limits limits;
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
    using Clock = std::chrono::steady_clock;

    void listen_all();
    void accept_clients(int protocol);
    void start(int protocol, int fd);
    void finish(int protocol, const std::string& why);
    bool serve(int protocol);
    bool idle(const ClientLink& link, Clock::time_point now) const;
    void release();
    void log(const std::string& line) const;
    // The reading thread: waits for input on the clients' sockets and moves it into their inboxes.
    void read_clients();
    // Makes the reading thread look again at which sockets to watch.
    void wake_reader();

    Chain& chain_;
    ServerOptions options_;
    int listeners_[2] = {-1, -1};
    uint16_t ports_[2] = {0, 0};
    // Wakes run(): stop(), or input arrived.
    int wake_[2] = {-1, -1};
    std::atomic<bool> stopping_{false};
    int reader_wake_[2] = {-1, -1};
    // Guards links_ between the reading thread and run(), which alone creates and ends links.
    std::mutex links_mutex_;
    bool reader_stopping_ = false;
    int clients_served_ = 0;
    std::unique_ptr<ClientLink> links_[2];
    std::deque<int> waiting_[2];
};

} // namespace jtagsim
