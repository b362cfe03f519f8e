// The servers over real loopback sockets: clients one after another, bad input, clients that vanish.
#include "bitstream_edit.h"
#include "jtagsim/arria_device.h"
#include "jtagsim/bitstream.h"
#include "jtagsim/netlist_section.h"
#include "jtagsim/pin_master.h"
#include "jtagsim/server.h"

#include <algorithm>
#include <arpa/inet.h>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <semaphore>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace jtagsim {
namespace {

// Blocking TCP client on the IPv4 loopback address, with a ten-second receive timeout so that a
// server that never answers fails a test instead of hanging it.
class Client {
public:
    explicit Client(uint16_t port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            throw std::runtime_error("connect failed");
        // After this timeout recv returns -1, so receive() comes back short and closed_by_server()
        // returns false rather than blocking for good.
        timeval timeout{10, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        // TCP_NODELAY sends one-byte requests such as "R" or "Q" at once instead of holding them
        // back for more data.
        int one = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
    ~Client() { close(); }
    int fd() const { return fd_; }
    // Setting fd_ to -1 makes a second close(), including the one in the destructor, do nothing.
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    void send(const std::string& data) {
        size_t sent = 0;
        while (sent < data.size()) {
            // MSG_NOSIGNAL turns a write to a closed peer into an error result instead of SIGPIPE.
            // That error, or a send timeout set by a test, throws runtime_error.
            ssize_t n = ::send(fd_, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) throw std::runtime_error("send failed");
            sent += static_cast<size_t>(n);
        }
    }
    // Exactly `count` bytes, or fewer when the server closes the connection.
    std::string receive(size_t count) {
        std::string data;
        char buffer[4096];
        while (data.size() < count) {
            // It asks only for the bytes still missing, so anything the server sends beyond
            // `count` stays queued for the next read. A result of zero means an orderly close; -1
            // means an error or the receive timeout.
            ssize_t n = ::recv(fd_, buffer, std::min(sizeof buffer, count - data.size()), 0);
            if (n <= 0) break;
            data.append(buffer, static_cast<size_t>(n));
        }
        return data;
    }
    // True when the server has closed its side.
    bool closed_by_server() {
        char c;
        // This is true only on end of stream. If a byte arrives, it is consumed and the result is
        // false; a timeout also gives false after ten seconds.
        return ::recv(fd_, &c, 1, 0) == 0;
    }

private:
    int fd_ = -1;
};

// A remote_bitbang cable: writes pile up and a TDO read sends them with the request.
class BitbangPort final : public PinPort {
public:
    explicit BitbangPort(Client& client) : client_(client) {}
    void set_pins(bool tck, bool tms, bool tdi) override {
        // Each pin write is one byte, '0' plus 4 for TCK, 2 for TMS and 1 for TDI. For example,
        // TCK high, TMS high and TDI low gives '6'.
        pending_ += static_cast<char>('0' + (tck ? 4 : 0) + (tms ? 2 : 0) + (tdi ? 1 : 0));
        // Sending at 60000 bytes keeps the pending string bounded during long scans such as
        // programming.
        if (pending_.size() > 60000) flush();
    }
    bool tdo() override {
        pending_ += 'R';
        // The flush must come before the read, so the server has applied every earlier pin write
        // before it samples TDO.
        flush();
        // Any reply other than "1" reads as zero, including an empty string when the connection
        // has closed.
        return client_.receive(1) == "1";
    }
    void flush() {
        client_.send(pending_);
        pending_.clear();
    }

private:
    Client& client_;
    std::string pending_;
};

// Runs a Server on its own thread, with port 0 so the kernel picks a free port. The log callback
// runs on the server thread, so log is guarded by log_mutex.
struct RunningServer {
    // chain is declared before server, so it is destroyed after the server that holds a reference
    // to it.
    std::unique_ptr<Chain> chain;
    std::unique_ptr<Server> server;
    std::thread thread;
    std::vector<std::string> log;
    std::mutex log_mutex;

    explicit RunningServer(const std::string& spec, bool xvc = false,
                           const std::function<void(ServerOptions&)>& adjust = {})
        : RunningServer(Chain::from_spec(spec), xvc, adjust) {}
    RunningServer(std::unique_ptr<Chain> served, bool xvc,
                  const std::function<void(ServerOptions&)>& adjust) {
        chain = std::move(served);
        ServerOptions options;
        options.remote_bitbang = Endpoint::parse("127.0.0.1:0");
        if (xvc) options.xvc = Endpoint::parse("127.0.0.1:0");
        options.time_limit = std::chrono::seconds(60); // a safety net: the tests stop it
        options.log = [this](const std::string& line) {
            std::lock_guard lock(log_mutex);
            log.push_back(line);
        };
        if (adjust) adjust(options);
        server = std::make_unique<Server>(*chain, options);
        thread = std::thread([this] { server->run(); });
    }
    ~RunningServer() {
        // stop() must come before join(). Without it, the join would wait for the server's
        // 60-second time limit.
        server->stop();
        thread.join();
    }
    uint16_t port() const { return server->remote_bitbang_port(); }
    bool logged(const std::string& part) {
        std::lock_guard lock(log_mutex);
        return std::any_of(log.begin(), log.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
};

uint32_t read_idcode(Client& client, size_t devices = 1) {
    BitbangPort port(client);
    // One 10 per device. After reset, the first 32 bits shifted out belong to the device nearest
    // TDO.
    PinMaster jtag(port, std::vector<int>(devices, 10));
    jtag.reset();
    return static_cast<uint32_t>(PinMaster::value(jtag.scan_dr(std::vector<bool>(32, false))));
}

TEST(Server, ServesClientsOneAfterAnotherAndQueuesTheNext) {
    RunningServer running("EP2AGX45CU17");
    Client first(running.port());
    // Its "R" is answered only once it is being served, so the one byte received below shows it
    // waited in line and was then taken.
    Client waiting(running.port()); // accepted only when the first one leaves
    waiting.send("R");
    EXPECT_EQ(read_idcode(first), 0x025120DDu);
    // "Q" ends the session, and the server closes the socket.
    first.send("Q");
    EXPECT_TRUE(first.closed_by_server());
    EXPECT_EQ(waiting.receive(1).size(), 1u);
    EXPECT_EQ(read_idcode(waiting), 0x025120DDu);
    waiting.close();
    Client third(running.port());
    EXPECT_EQ(read_idcode(third), 0x025120DDu);
}

TEST(Server, MalformedInputClosesOnlyThatConnection) {
    RunningServer running("EP2AGX95EF29");
    // "0404Z" is two valid pin writes followed by 'Z', byte 0x5A, which is the byte the log check
    // below looks for.
    for (std::string bad :
         {std::string("0404Z"), std::string("4\xff"), std::string("GET / HTTP/1.0\r\n\r\n")}) {
        Client client(running.port());
        client.send(bad);
        EXPECT_TRUE(client.closed_by_server());
    }
    // A fresh client is still served after the three refused ones.
    Client good(running.port());
    EXPECT_EQ(read_idcode(good), 0x025130DDu);
    std::lock_guard lock(running.log_mutex);
    EXPECT_NE(std::find_if(
                  running.log.begin(), running.log.end(),
                  [](const std::string& l) { return l.find("unexpected byte 0x5A") != std::string::npos; }),
              running.log.end());
}

TEST(Server, ClientVanishingMidScanLeavesTheServerServing) {
    // In the expectations below, the first 32 bits out hold the second device's ID and the next 32
    // the first's. So the device named last in the spec sits nearest TDO.
    RunningServer running("EP2AGX45CU17,XC6SLX9");
    {
        Client client(running.port());
        BitbangPort port(client);
        PinMaster jtag(port, {10, 6});
        jtag.reset();
        jtag.clock(true);
        jtag.clock(false);
        jtag.clock(false); // Shift-DR
        // Thirteen ones go in, leaving the data registers half shifted when the client disappears.
        for (int i = 0; i < 13; ++i)
            jtag.clock(false, true);
        port.set_pins(true, false, true); // TCK left high, mid-bit
        port.flush();
    } // gone without 'Q'
    Client next(running.port());
    BitbangPort port(next);
    PinMaster jtag(port, {10, 6});
    // Five TMS-high clocks reach Test-Logic-Reset from any state, so the next client reads both
    // IDs as if nothing had happened.
    jtag.reset();
    auto out = jtag.scan_dr(std::vector<bool>(64, false));
    EXPECT_EQ(PinMaster::value(out, 0, 32), 0x24001093u);
    EXPECT_EQ(PinMaster::value(out, 32, 32), 0x025120DDu);
}

TEST(Server, ProgramsADeviceAndReadsItsUserCodeOverTheWire) {
    RunningServer running("ARM_DAP,EP2AGX65DF25");
    Bitstream stream;
    stream.idcode = 0x025020DD;
    stream.usercode = 0x5EED1234;
    stream.payload = filler_payload(3000, 3);
    auto file = write_bitstream(stream);

    Client client(running.port());
    BitbangPort port(client);
    // Device 1 is the Arria part. Its bitstream IDCODE 0x025020DD matches what EP2AGX65DF25
    // reports, as the later test shows.
    PinMaster jtag(port, {4, 10});
    jtag.reset();
    jtag.program(1, file);
    jtag.load_instruction(1, arria::kUsercode);
    // Only device 1's data register is shifted, so the USERCODE comes back without the ARM_DAP's
    // bits.
    auto out = jtag.scan_device_dr(1, std::vector<bool>(32, false));
    EXPECT_EQ(PinMaster::value(out, 0, 32), 0x5EED1234u);
}

TEST(Server, RefusedNetlistLeavesTheDeviceUnconfiguredAndTheServerServing) {
    RunningServer running("EP2AGX65DF25");
    // One inverter; the damaged copy feeds it its own output.
    Netlist inverter;
    NetId a = inverter.add_net("a"), y = inverter.add_net("y");
    inverter.cells.push_back({GateKind::Not, {a}, y, std::nullopt});
    Bitstream stream;
    stream.idcode = 0x025020DD;
    stream.usercode = 0x600D0001;
    stream.netlist = inverter;
    const auto good = write_bitstream(stream);
    auto section = write_netlist_section(inverter);
    // The inverter's input: after the net count, the names "a" and "y", the cell count, kind and init.
    section[4 + 3 + 3 + 4 + 2] = static_cast<uint8_t>(y);
    const auto looped = with_section(good, section);

    // Each call opens its own connection, so the good file's result also shows the server survived
    // the refused one.
    auto usercode_after = [&](const std::vector<uint8_t>& file) {
        Client client(running.port());
        BitbangPort port(client);
        PinMaster jtag(port, {10});
        jtag.reset();
        jtag.program(0, file);
        jtag.load_instruction(0, arria::kUsercode);
        return static_cast<uint32_t>(
            PinMaster::value(jtag.scan_device_dr(0, std::vector<bool>(32, false)), 0, 32));
    };
    EXPECT_EQ(usercode_after(looped), arria::kUnconfiguredUsercode);
    EXPECT_NE(static_cast<ArriaDevice&>(running.chain->device(0)).last_configuration_error().find("loop"),
              std::string::npos);
    EXPECT_EQ(usercode_after(good), 0x600D0001u);
}

TEST(Server, XvcAndRemoteBitbangShareTheChain) {
    RunningServer running("EP2AGX125EF35", true);
    Client bitbang(running.port());
    BitbangPort port(bitbang);
    PinMaster jtag(port, {10});
    jtag.reset();
    // The bitbang client stays connected here. The XVC shift below can therefore read USERCODE
    // only if both connections reach the same chain.
    jtag.load_instruction(0, arria::kUsercode); // left selected for the XVC client

    Client xvc(running.server->xvc_port());
    xvc.send("getinfo:");
    // The reply is exactly 20 characters, newline included.
    EXPECT_EQ(xvc.receive(20), "xvcServer_v1.0:2048\n");
    // From Run-Test/Idle: Select-DR, Capture-DR, Shift-DR, 32 bits.
    std::string tms = {'\x01', '\x00', '\x00', '\x00', '\x00'};
    tms[4] = '\x04'; // bit 34: the last data bit leaves Shift-DR
    std::string shift =
        std::string("shift:") + std::string("\x23\x00\x00\x00", 4) + tms + std::string(5, '\0');
    xvc.send(shift);
    std::string tdo = xvc.receive(5);
    ASSERT_EQ(tdo.size(), 5u);
    uint64_t all = 0;
    for (int i = 0; i < 5; ++i)
        all |= static_cast<uint64_t>(static_cast<uint8_t>(tdo[static_cast<size_t>(i)])) << (8 * i);
    // TDO comes back little-endian, bit i in byte i / 8. Shifting right by 3 drops the bits
    // clocked in Run-Test/Idle, Select-DR and Capture-DR, leaving bits 3 to 34 as the 32-bit
    // register.
    EXPECT_EQ(static_cast<uint32_t>(all >> 3), arria::kUnconfiguredUsercode);
}

TEST(Server, TheNextClientFindsTheChainOutOfResetAndStillConfigured) {
    // A client that leaves with TRST asserted (with or without saying goodbye, with SRST too).
    for (const std::string last : {"t", "tQ", "u", "s"}) {
        RunningServer running("EP2AGX65DF25");
        Bitstream stream;
        stream.idcode = 0x025020DD;
        stream.usercode = 0xC0FFEE01;
        stream.payload = filler_payload(500, 1);
        {
            Client client(running.port());
            BitbangPort port(client);
            PinMaster jtag(port, {10});
            jtag.reset();
            jtag.program(0, write_bitstream(stream));
            // The program's pending pin writes must reach the server before `last`, so the reset
            // byte is the final thing it sees.
            port.flush();
            client.send(last);
        }
        Client next(running.port());
        // read_idcode resets the chain itself, so this checks the IDCODE, and the USERCODE below
        // shows the configuration survived.
        EXPECT_EQ(read_idcode(next), 0x025020DDu) << "after " << last;
        BitbangPort port(next);
        PinMaster jtag(port, {10});
        jtag.load_instruction(0, arria::kUsercode);
        EXPECT_EQ(PinMaster::value(jtag.scan_device_dr(0, std::vector<bool>(32, false)), 0, 32), 0xC0FFEE01u)
            << "after " << last;
    }
}

TEST(Server, ClientsThatSendNothingAreDroppedAfterTheIdleTimeout) {
    RunningServer running("EP2AGX45CU17", true,
                          [](ServerOptions& o) { o.idle_timeout = std::chrono::milliseconds(300); });
    // An idle remote_bitbang client, and an XVC client that stops in the middle of a shift.
    Client idle(running.port());
    Client half(running.server->xvc_port());
    // The bit count is 0x40 = 64, which needs 8 TMS and 8 TDI bytes. Only 3 are sent, so the
    // command stays unfinished.
    half.send(std::string("shift:\x40\x00\x00\x00", 10) + std::string(3, '\0'));
    Client next(running.port()); // waits in line behind the idle one
    Client next_xvc(running.server->xvc_port());
    // This can succeed only once the idle client ahead of it has been dropped after 300 ms, well
    // inside the ten-second receive timeout.
    EXPECT_EQ(read_idcode(next), 0x025120DDu);
    next_xvc.send("getinfo:");
    EXPECT_EQ(next_xvc.receive(20), "xvcServer_v1.0:2048\n");
    EXPECT_TRUE(idle.closed_by_server());
    EXPECT_TRUE(half.closed_by_server());
    EXPECT_TRUE(running.logged("remote_bitbang: client dropped: sent nothing for 0.3 s"));
    EXPECT_TRUE(running.logged("xvc: client dropped: sent nothing for 0.3 s"));
}

TEST(Server, ConnectionsBeyondTheLineAreTurnedAwayAtOnceAndTheLineIsServedInOrder) {
    RunningServer running("EP2AGX45CU17", false, [](ServerOptions& o) { o.max_waiting = 2; });
    Client served(running.port());
    served.send("R");
    // Receiving the answer shows this client is the active one, so first and second fill the line
    // of two.
    EXPECT_EQ(served.receive(1).size(), 1u); // it is the one being served
    Client first(running.port());
    Client second(running.port());
    first.send("R");
    second.send("R");
    std::vector<std::unique_ptr<Client>> crowd;
    for (int i = 0; i < 20; ++i)
        crowd.push_back(std::make_unique<Client>(running.port()));
    for (auto& c : crowd)
        EXPECT_TRUE(c->closed_by_server()); // at once, not after anyone's timeout
    EXPECT_TRUE(running.logged("client refused: 2 already waiting"));
    served.send("Q");
    EXPECT_TRUE(served.closed_by_server());
    // Order is kept: first is served after served quits, and second only after first closes.
    EXPECT_EQ(first.receive(1).size(), 1u);
    EXPECT_EQ(read_idcode(first), 0x025120DDu);
    first.close();
    EXPECT_EQ(second.receive(1).size(), 1u);
}

TEST(ClientLink, BuffersAtMostItsLimitsWhateverTheClientSends) {
    int pair[2];
    // A non-blocking socket pair lets the test play the client directly against a ClientLink, with
    // no server thread.
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, pair), 0);
    auto chain = Chain::from_spec("EP2AGX45CU17");
    ClientLink::Limits limits{64 * 1024, 4 * 1024};
    ClientLink link(pair[0], std::make_unique<RemoteBitbangSession>(*chain), limits);
    // A flood of TDO reads from a client that never reads the answers.
    const std::string flood(32 * 1024, 'R');
    size_t written = 0;
    for (int round = 0; round < 200; ++round) {
        for (ssize_t n; (n = ::send(pair[1], flood.data(), flood.size(), MSG_DONTWAIT)) > 0;)
            written += static_cast<size_t>(n);
        link.receive();
        EXPECT_LE(link.inbox_size(), limits.inbox_bytes);
        // Simulating in chunks of 1024 bytes allows the outbox to exceed its limit by at most one
        // chunk's answers, which is the slack in the check below.
        while (link.can_simulate())
            ASSERT_EQ(link.simulate(1024), SessionStatus::Open);
        ASSERT_TRUE(link.send());
        EXPECT_LE(link.outbox_size(), limits.outbox_bytes + 1024);
    }
    EXPECT_GT(written, limits.inbox_bytes + limits.outbox_bytes); // the client was pushed back, not ignored
    EXPECT_FALSE(link.wants_input());
    // Once the client reads, the link goes on.
    char sink[65536];
    // Emptying the client's side lets link.send() drain the outbox, after which simulation can go
    // on.
    while (::recv(pair[1], sink, sizeof sink, MSG_DONTWAIT) > 0) {
    }
    ASSERT_TRUE(link.send());
    EXPECT_TRUE(link.can_simulate());
    ::close(pair[1]);
}

// A part whose Capture-DR holds the simulation until the test lets it go: while it holds, whatever the
// server takes in from the client, its reading thread took in.
class HoldingDevice final : public Device {
public:
    HoldingDevice() : Device("HOLDING", 2, 1) { reset_logic(); }
    std::optional<uint32_t> idcode() const override { return std::nullopt; }

    std::binary_semaphore holding{0};
    std::binary_semaphore go{0};

protected:
    // After a reset or any instruction update, the one-bit register is the selected data register.
    void reset_logic() override { select_dr(register_); }
    void update_ir() override { select_dr(register_); }
    void capture_dr() override {
        // It signals the test that Capture-DR was reached, then blocks the simulating thread until
        // go is released.
        holding.release();
        go.acquire();
    }

private:
    ShiftRegister register_{1};
};

TEST(Server, TakesInWhatAClientSendsWhileTheSimulationIsBusy) {
    auto device = std::make_unique<HoldingDevice>();
    HoldingDevice& held = *device;
    std::vector<std::unique_ptr<Device>> devices;
    devices.push_back(std::move(device));
    RunningServer running(std::make_unique<Chain>(std::move(devices)), false, {});
    Client client(running.port());
    // Test-Logic-Reset, Run-Test/Idle, Select-DR, Capture-DR: the rising edge there holds.
    std::string start;
    // "26" is TCK low then high with TMS high. Five of them reach Test-Logic-Reset.
    for (int i = 0; i < 5; ++i)
        start += "26";
    // Each "04" or "26" is one rising edge, with TMS low or high. That gives Run-Test/Idle,
    // Select-DR, Capture-DR, then the capture edge, 5 + 4 = 9 edges in all.
    start += "04260404";
    client.send(start);
    ASSERT_TRUE(held.holding.try_acquire_for(std::chrono::seconds(10)));

    // Far more than the sockets can hold (the server asks for 4 MB of receive buffer, which the kernel
    // counts twice, and the client's buffer is kept small): sent whole only if the server reads it.
    const int small = 64 * 1024;
    ::setsockopt(client.fd(), SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    const timeval patience{10, 0}; // a send that finds the socket full fails after this
    ::setsockopt(client.fd(), SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
    // 16 << 20 = 16,777,216 pairs, about 32 MB, each one rising edge in Shift-DR.
    const size_t pairs = 16u << 20;
    std::string burst;
    burst.reserve(2 * pairs);
    for (size_t i = 1; i < pairs; ++i)
        burst += "04";
    burst += "15"; // the last bit shifted in is a one
    EXPECT_NO_THROW(client.send(burst)) << "the server stopped reading while it simulated";
    EXPECT_EQ(held.cycles(), 9u); // still held at the first Capture-DR
    held.go.release();

    // Everything arrived, in order: each pair is one rising edge, and the read comes after them all.
    client.send("0R"); // TDO shows the one on the falling edge
    EXPECT_EQ(client.receive(1), "1");
    // Every pair is counted as one rising edge after the nine from the start, so nothing was lost
    // or reordered.
    EXPECT_EQ(held.cycles(), 9u + pairs);
}

TEST(Server, StopsByItselfAtItsTimeLimitAndClientLimit) {
    auto chain = Chain::from_spec("NOID_IR8");
    ServerOptions options;
    options.remote_bitbang = Endpoint::parse("localhost:0");
    options.time_limit = std::chrono::milliseconds(200);
    Server timed(*chain, options);
    auto start = std::chrono::steady_clock::now();
    // With no clients, run() returns by itself once its time limit passes. Only a lower bound on
    // the elapsed time is checked.
    timed.run();
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(190));

    options.time_limit = std::chrono::seconds(30);
    options.client_limit = 2;
    Server counted(*chain, options);
    // After the client limit of two, run() returns on its own, so this join completes without
    // stop().
    std::thread thread([&] { counted.run(); });
    for (int i = 0; i < 2; ++i) {
        Client client(counted.remote_bitbang_port());
        client.send("RQ");
        EXPECT_EQ(client.receive(1), "1");
        EXPECT_TRUE(client.closed_by_server());
    }
    thread.join();
    EXPECT_EQ(counted.clients_served(), 2);
}

TEST(Endpoints, OnlyLoopbackAddressesAreServed) {
    EXPECT_EQ(Endpoint::parse("127.0.0.1:3335").port, 3335);
    EXPECT_EQ(Endpoint::parse("127.1.2.3:0").host, "127.1.2.3");
    EXPECT_EQ(Endpoint::parse("[::1]:9").host, "::1");
    EXPECT_EQ(Endpoint::parse("localhost:1").host, "localhost");
    // Wildcard addresses, non-loopback addresses, other host names, a missing or empty port, 65536
    // (one past the largest 16-bit port), a negative port and an empty host are all refused.
    for (const char* text : {"0.0.0.0:3335", "10.0.0.1:3335", "192.168.1.1:1", "[::]:1", "example.com:1",
                             "127.0.0.1", "127.0.0.1:", "127.0.0.1:65536", "127.0.0.1:-1", ":3335"}) {
        EXPECT_THROW(Endpoint::parse(text), std::invalid_argument) << text;
    }
}

} // namespace
} // namespace jtagsim
