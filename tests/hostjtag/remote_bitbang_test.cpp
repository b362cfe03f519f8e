// The remote_bitbang client: the same channel answers over TCP, nothing goes out before it must, and a
// server that is gone or silent gives an error within the timeout instead of a hang.
#include "bitbang_server.h"
#include "test_support.h"

#include "hostkit/jtag/cable_factory.h"
#include "hostkit/jtag/remote_bitbang_cable.h"
#include "platform/guids.h"
#include "platform/interfaces.h"

#include <chrono>
#include <thread>

using namespace hostjtag_test;
using namespace hostkit;
using namespace std::chrono_literals;

namespace {

// A channel over a remote_bitbang connection to a test server.
struct RemoteChannel {
    explicit RemoteChannel(std::vector<TestDeviceSpec> specs,
                           BitbangServer::Mode mode = BitbangServer::Mode::Serve, uint64_t hang_up_after = 0)
        : chain(std::move(specs)), server(chain, mode, hang_up_after) {
        auto owned = std::make_unique<RemoteBitbangCable>("127.0.0.1", server.port(), 300ms);
        cable = owned.get();
        channel = make_object<JtagChannel>(std::move(owned));
    }
    TestChain chain;
    BitbangServer server;
    RemoteBitbangCable* cable = nullptr;
    com::ComPtr<JtagChannel> channel;
};

TEST(RemoteBitbang, DiscoversAndScansTheSameChainAsInProcess) {
    RemoteChannel r({arria_like(), plain4(), other8()});
    auto known = [](uint32_t id) { return id == 0x025120DDu ? std::optional<int>(10) : std::nullopt; };
    r.channel->set_layout(discover_chain(r.channel->tap(), known));
    const auto& layout = r.channel->layout();
    ASSERT_EQ(layout.size(), 3u);
    EXPECT_EQ(layout[0].idcode, 0x025120DDu);
    EXPECT_EQ(layout[1].idcode, 0u);
    EXPECT_EQ(layout[2].idcode, 0x149511C3u);
    EXPECT_EQ(layout[0].ir_length, 10);
    EXPECT_EQ(layout[1].ir_length, 4);
    EXPECT_EQ(layout[2].ir_length, 8);

    com::IDispatch* ch = r.channel.get();
    com::Call(ch, kScanIR, int32_t{3}, int32_t{2});
    EXPECT_EQ(com::Call<int32_t>(ch, kScanDR, int32_t{0x5A5}, int32_t{12}, int32_t{2}), 0);
    EXPECT_EQ(com::Call<int32_t>(ch, kScanDR, int32_t{0x123}, int32_t{12}, int32_t{2}), 0x5A5);
    com::Call(ch, kGotoState, int32_t{5});
    EXPECT_EQ(com::Call<std::string>(ch, kShiftChainBits, int32_t{1}, int32_t{14}, false), "00000100100011");
}

TEST(RemoteBitbang, SendsNothingUntilAReadAFullBufferOrASync) {
    RemoteChannel r({plain4()});
    auto pins = com::DispatchPtr(r.channel.get()).query<com::IJTagPinAccess>(com::IID_IJTagPinAccess);
    for (int i = 0; i < 100; ++i) {
        pins->SetTCK(i & 1);
        pins->Flush();
    }
    EXPECT_EQ(r.cable->bytes_sent(), 0u);
    ASSERT_EQ(pins->Sync(), com::S_OK);
    EXPECT_EQ(r.cable->bytes_sent(), 100u);
    // A buffer's worth goes out on its own.
    for (size_t i = 0; i < RemoteBitbangCable::kBufferSize; ++i)
        pins->Flush();
    EXPECT_EQ(r.cable->bytes_sent(), 100u + RemoteBitbangCable::kBufferSize);
}

TEST(RemoteBitbang, LongCapturedShiftsDoNotDeadlockWithTheServersAnswers) {
    // Hundreds of thousands of reads in one go: the client must take answers in while it sends.
    RemoteChannel r({plain4()});
    r.channel->set_layout({{0, 4}});
    com::IDispatch* ch = r.channel.get();
    com::Call(ch, kGotoState, int32_t{5});
    const std::string out = com::Call<std::string>(ch, kShiftChainBits, int32_t{1}, int32_t{300000}, false);
    ASSERT_EQ(out.size(), 300000u);
    EXPECT_EQ(out.back(), '0'); // the BYPASS bit, first out
    EXPECT_EQ(out.find('0'), out.size() - 1);
}

TEST(RemoteBitbang, NobodyListeningIsAnErrorAtOnce) {
    EXPECT_THROW(RemoteBitbangCable("127.0.0.1", closed_port(), 300ms), CableError);
}

TEST(RemoteBitbang, AServerThatNeverAnswersGivesAnErrorWithinTheTimeout) {
    DeafListener deaf; // the kernel takes the connection; nobody reads or answers
    RemoteBitbangCable cable("127.0.0.1", deaf.port(), 200ms);
    cable.write(false, true, true);
    try {
        cable.read_tdo();
        FAIL() << "no error";
    } catch (const CableError& e) {
        EXPECT_NE(std::string(e.what()).find("no TDO answer within 200 ms"), std::string::npos) << e.what();
    }
}

TEST(RemoteBitbang, ASilentServerFailsTheChannelMemberNotTheHost) {
    RemoteChannel r({plain4()}, BitbangServer::Mode::Silent);
    r.channel->set_layout({{0, 4}});
    try {
        com::Call<int32_t>(r.channel.get(), kScanDR, int32_t{0}, int32_t{4}, int32_t{0});
        FAIL() << "no error";
    } catch (const com::DispatchError& e) {
        EXPECT_EQ(e.status(), com::DISP_E_EXCEPTION);
    }
    // The pin-access interface reports the same through its status.
    auto pins = com::DispatchPtr(r.channel.get()).query<com::IJTagPinAccess>(com::IID_IJTagPinAccess);
    int32_t tdo = 0;
    EXPECT_EQ(pins->GetTDO(&tdo), com::E_FAIL);
}

TEST(RemoteBitbang, AServerThatHangsUpIsAnError) {
    RemoteChannel r({plain4()}, BitbangServer::Mode::HangUpAfter, 10);
    EXPECT_THROW(discover_chain(r.channel->tap(), [](uint32_t) { return std::optional<int>(); }), CableError);
}

TEST(RemoteBitbang, AFailedSendClosesTheCableAndEveryLaterRequestFails) {
    TestChain chain({plain4()});
    BitbangServer server(chain, BitbangServer::Mode::HangUpAfter, 0);
    RemoteBitbangCable cable("127.0.0.1", server.port(), 300ms);
    // Full buffers go out on their own; the first that meets the closed socket fails.
    std::string first;
    for (size_t i = 0; i < 64 * RemoteBitbangCable::kBufferSize && first.empty(); ++i) {
        try {
            cable.write(i & 1, false, false);
        } catch (const CableError& e) {
            first = e.what();
        }
    }
    ASSERT_FALSE(first.empty()) << "the server's hang-up was never noticed";
    EXPECT_NE(first.find("connection lost"), std::string::npos) << first;
    EXPECT_NE(first.find(server.address()), std::string::npos) << first;
    EXPECT_FALSE(cable.lost().empty());
    // Nothing after that writes into the buffer or reaches the socket; every request says why.
    const uint64_t sent = cable.bytes_sent();
    for (size_t i = 0; i <= RemoteBitbangCable::kBufferSize; ++i)
        EXPECT_THROW(cable.write(true, true, true), CableError) << "request " << i;
    EXPECT_THROW(cable.sample(), CableError);
    EXPECT_THROW(cable.flush(), CableError);
    EXPECT_THROW(cable.set_trst(true), CableError);
    try {
        cable.read_tdo();
        FAIL() << "no error";
    } catch (const CableError& e) {
        EXPECT_NE(std::string(e.what()).find("lost earlier"), std::string::npos) << e.what();
    }
    EXPECT_EQ(cable.bytes_sent(), sent);
}

// Servers that misbehave while the client waits: each operation ends with an error, whatever arrives.
TEST(RemoteBitbang, AServerThatSendsUnaskedBytesOrTricklesEndsTheOperation) {
    struct Case {
        BitbangServer::Mode mode;
        size_t reads;         // TDO reads in the operation
        size_t writes;        // line updates sent before them
        const char* expected; // in the error
    };
    const Case cases[] = {
        // Never reads, keeps sending: a reply nobody asked for is a protocol error, not more to buffer.
        {BitbangServer::Mode::Chatty, 1, 0, "no TDO read asked for"},
        // The same while the client's send waits on a full socket.
        {BitbangServer::Mode::Chatty, 1, 16 << 20, "no TDO read asked for"},
        // One correct answer every 100 ms: each wait succeeds, the operation's deadline does not.
        {BitbangServer::Mode::Trickle, 20, 0, "no TDO answer within 300 ms"},
    };
    for (const Case& c : cases) {
        TestChain chain({plain4()});
        BitbangServer server(chain, c.mode);
        RemoteBitbangCable cable("127.0.0.1", server.port(), 300ms);
        std::vector<uint8_t> out;
        try {
            for (size_t i = 0; i < c.writes; ++i)
                cable.write(i & 1, false, false);
            for (size_t i = 0; i < c.reads; ++i)
                cable.sample();
            cable.collect(out);
            ADD_FAILURE() << "no error, " << out.size() << " answers";
        } catch (const CableError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
        EXPECT_FALSE(cable.lost().empty());
    }
}

TEST(RemoteBitbang, DiscoveryThroughTheFactoryAndQuitOnClose) {
    TestChain chain({other8()});
    BitbangServer server(chain);
    {
        std::unique_ptr<Cable> cable = open_cable(server.address(), "", 300ms);
        EXPECT_EQ(cable->name(), server.address());
        TapController tap(std::move(cable));
        const auto found = discover_chain(tap, [](uint32_t) { return std::optional<int>(); });
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].idcode, 0x149511C3u);
    }
}

TEST(RemoteBitbang, AddressesParse) {
    struct Case {
        const char* text;
        const char* host; // null: malformed
        uint16_t port;
    };
    const Case cases[] = {
        {"remote_bitbang://127.0.0.1:3335", "127.0.0.1", 3335},
        {"remote_bitbang://localhost:1", "localhost", 1},
        {"remote_bitbang://[::1]:44853", "::1", 44853},
        {"remote_bitbang://127.0.0.1", nullptr, 0},
        {"remote_bitbang://:3335", nullptr, 0},
        {"remote_bitbang://host:0", nullptr, 0},
        {"remote_bitbang://host:65536", nullptr, 0},
        {"remote_bitbang://host:12ab", nullptr, 0},
        {"remote_bitbang://[::1]3335", nullptr, 0},
        {"bitbang://host:3335", nullptr, 0},
    };
    for (const Case& c : cases) {
        if (!c.host) {
            EXPECT_THROW(parse_remote_bitbang(c.text), std::invalid_argument) << c.text;
            continue;
        }
        const CableAddress a = parse_remote_bitbang(c.text);
        EXPECT_EQ(a.host, c.host) << c.text;
        EXPECT_EQ(a.port, c.port) << c.text;
    }
    EXPECT_THROW(open_cable("usb", "", 100ms), std::invalid_argument);
}

} // namespace
