// What a person reads when the remote cable's connection breaks in the middle of `vexlo program`.
#include "../support/vexlo_run.h"
#include "jtagsim_process.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <filesystem>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using vexlo_test::CommandRun;
using vexlo_test::Vexlo;

// Forwards one connection to a server and cuts both sides once the client has sent `cut_after` bytes:
// a cable pulled at a known moment.
class CuttingProxy {
public:
    // Binding to port 0 lets the system pick a free loopback port, which getsockname then reads
    // back. A failure of bind, listen or getsockname throws, so a constructed proxy has a
    // listening socket and a known port before its relay thread starts.
    CuttingProxy(int upstream_port, uint64_t cut_after) : upstream_(upstream_port), cut_after_(cut_after) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a = loopback(0);
        socklen_t length = sizeof a;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::listen(listener_, 1) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &length) != 0)
            throw std::runtime_error("proxy: cannot listen");
        port_ = ntohs(a.sin_port);
        // The thread is started last, after listener_ and port_ are set, because run reads them on
        // the new thread.
        thread_ = std::thread([this] { run(); });
    }
    // stop_ is set before the join so that run, which polls in 20 ms slices, leaves its accept or
    // relay loop. The listener is closed only after the join, so the thread never polls a closed
    // descriptor.
    ~CuttingProxy() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        ::close(listener_);
    }
    std::string address() const { return "remote_bitbang://127.0.0.1:" + std::to_string(port_); }
    // What the client sent through, once the connection has ended.
    uint64_t forwarded() {
        // Joining first means forwarded_, a plain integer written by the relay thread, is read
        // after that thread has finished. The call blocks until the connection ends or is cut.
        if (thread_.joinable()) thread_.join();
        return forwarded_;
    }

private:
    static sockaddr_in loopback(int port) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(port));
        return a;
    }
    // Accepts one client, connects it to the upstream port and relays both ways. It stops when
    // cut_after_ client bytes have gone upstream, when either side closes or fails, or when stop_
    // is set. Closing both sockets at the end is the cut the client sees.
    void run() {
        int client = -1;
        while (!stop_ && client < 0) {
            pollfd p{listener_, POLLIN, 0};
            // A poll with a 20 ms timeout stands in for a blocking accept, so the destructor's
            // stop_ can end the wait when no client ever connects.
            if (::poll(&p, 1, 20) > 0) client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        }
        // Stopped before any client arrived: there is nothing to relay.
        if (client < 0) return;
        const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a = loopback(upstream_);
        // If the upstream connect fails, the relay is skipped and both sockets close at once, so
        // the client sees its connection end immediately.
        if (::connect(server, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
            char buffer[4096];
            uint64_t& forwarded = forwarded_;
            while (!stop_ && forwarded < cut_after_) {
                pollfd p[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
                if (::poll(p, 2, 20) <= 0) continue;
                if (p[0].revents) {
                    const ssize_t n =
                        ::recv(client, buffer, std::min<uint64_t>(sizeof buffer, cut_after_ - forwarded), 0);
                    // A closed or failed peer, or a send that moves fewer bytes than were read,
                    // ends the relay. MSG_NOSIGNAL keeps a send to a gone peer from raising
                    // SIGPIPE in the test process.
                    if (n <= 0 || ::send(server, buffer, static_cast<size_t>(n), MSG_NOSIGNAL) != n) break;
                    forwarded += static_cast<uint64_t>(n);
                }
                if (p[1].revents) {
                    // Server replies are relayed without a cap and are not counted: only the
                    // client's bytes decide the cut.
                    const ssize_t n = ::recv(server, buffer, sizeof buffer, 0);
                    if (n <= 0 || ::send(client, buffer, static_cast<size_t>(n), MSG_NOSIGNAL) != n) break;
                }
            }
        }
        ::close(server);
        ::close(client);
    }

    int upstream_;
    // Client-to-server bytes after which both sockets are closed.
    uint64_t cut_after_;
    // Written only by the relay thread and read through forwarded() after the join.
    uint64_t forwarded_ = 0;
    int listener_ = -1;
    uint16_t port_ = 0;
    // Atomic because the test thread sets it while the relay thread reads it.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class VexloCableLoss : public ::testing::Test {
protected:
    void SetUp() override {
        // Makes a 200000-byte bitstream for the device the server simulates. stderr is folded into
        // the output so a failure shows jtagsim's message.
        const CommandRun made = vexlo_test::RunCommand(
            std::string(TARSEN_BUILD_DIR) + "/jtagsim bitstream --device EP2AGX45CU17 --size 200000 --out " +
            file_ + " 2>&1");
        ASSERT_EQ(made.status, 0) << made.output;
    }
    void TearDown() override { std::filesystem::remove(file_); }
    CommandRun Program(const CuttingProxy& proxy) {
        return Vexlo("program " + file_ + " --no-progress --chain EP2AGX45CU17C4 --cable " + proxy.address());
    }

    // One simulated EP2AGX45CU17C4 is served for each test, and every proxy connects to its port.
    hostjtag_test::JtagsimServer server_{"EP2AGX45CU17C4"};
    // The process id in the name keeps concurrent test processes from sharing one bitstream file.
    const std::string file_ =
        (std::filesystem::temp_directory_path() / ("cable_loss_" + std::to_string(::getpid()) + ".rbf"))
            .string();
};

// A cut at 1,000,000 client bytes lands during the download. The run must fail with the program
// error box text and name the proxy's address as the lost connection, without the hint asking
// whether the cable is still there.
TEST_F(VexloCableLoss, ProgramSaysTheDownloadFailedAndNamesTheLostConnection) {
    // Enough for finding the chain and starting the download; cut well inside the bitstream's 3.2 MB of
    // requests.
    CuttingProxy proxy(server_.port(), 1000000);
    const CommandRun run = Program(proxy);
    EXPECT_NE(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Error: Failed To Program Device:"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("the connection to " + proxy.address() + " was lost"), std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("is the cable still there"), std::string::npos) << run.output;
}

TEST_F(VexloCableLoss, ACutAfterTheStreamStillNamesTheLostConnection) {
    // An uncut run through the proxy tells how much a whole download sends.
    uint64_t whole = 0;
    {
        // UINT64_MAX is never reached, so this proxy only relays and counts.
        CuttingProxy counting(server_.port(), UINT64_MAX);
        const CommandRun run = Program(counting);
        ASSERT_EQ(run.status, 0) << run.output;
        // forwarded() waits until vexlo has closed the connection, so whole is the full
        // client-to-server byte count of a successful program.
        whole = counting.forwarded();
    }
    // Cut where only the state checks after the bitstream are left: the stream went through, the
    // routine's own check of the state breaks.
    for (const uint64_t before_end : {4000, 30000}) {
        // Cuts 4000 and then 30000 bytes before the end. If whole were 3,300,000, the cuts would
        // fall at 3,296,000 and 3,270,000 client bytes.
        CuttingProxy proxy(server_.port(), whole - before_end);
        const CommandRun run = Program(proxy);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find("the connection to " + proxy.address() + " was lost"), std::string::npos)
            << before_end << ": " << run.output;
        // The lost connection must be what is reported, not a generic failed status.
        EXPECT_EQ(run.output.find("failed with status"), std::string::npos) << run.output;
    }
}

} // namespace
