/*
 * Checks that a session behind a ClientLink on a nonblocking socket pair answers exactly as the
 * same session fed everything at once. check_link sends the input in pieces and steps the link
 * (receive, simulate a slice, send), reading the answers on some steps only. At every step it
 * checks that both buffers stay within their limits. After the client half-closes, it steps until
 * the link finishes and drains what is queued, then compares status and output with all_at_once.
 */
#include "link_driver.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace fuzz_server {

namespace {

constexpr const char* kChain = "EP2AGX45CU17,NOID_IR8";

// Small limits, so that the fuzzer's short inputs fill both buffers.
const jtagsim::ClientLink::Limits kLimits{512, 64};

struct Status {
    jtagsim::SessionStatus status = jtagsim::SessionStatus::Open;
    std::string output;
};

// Reference run: a fresh chain and session built from the same spec, given every byte in one feed
// call.
Status all_at_once(const uint8_t* data, size_t size, const SessionFactory& make_session) {
    auto chain = jtagsim::Chain::from_spec(kChain);
    auto session = make_session(*chain);
    Status result;
    result.status = session->feed({data, size}, result.output);
    return result;
}

void check(bool condition) {
    if (!condition) std::abort();
}

} // namespace

void check_link(const uint8_t* data, size_t size, const SessionFactory& make_session) {
    if (size < 1) return;
    // The first byte seeds the piece and slice sizes; the rest is the client's byte stream.
    uint32_t seed = data[0] | 1u;
    ++data;
    --size;
    // Xorshift step; the seed was ORed with 1 because a zero state stays zero forever. next(bound)
    // yields 0 to bound-1.
    auto next = [&seed](uint32_t bound) {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return seed % bound;
    };

    int pair[2];
    // Nonblocking, so neither send nor recv can stall this single thread.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pair) != 0) std::abort();
    const int client = pair[1];
    auto chain = jtagsim::Chain::from_spec(kChain);
    Status got;
    {
        jtagsim::ClientLink link(pair[0], make_session(*chain), kLimits);
        size_t sent = 0;
        auto read_answers = [&] {
            char buffer[4096];
            for (ssize_t n; (n = ::recv(client, buffer, sizeof buffer, MSG_DONTWAIT)) > 0;)
                got.output.append(buffer, static_cast<size_t>(n));
        };
        auto step = [&](bool read) {
            link.receive();
            check(link.inbox_size() <= kLimits.inbox_bytes);
            const size_t slice = 1 + next(300);
            if (link.can_simulate()) got.status = link.simulate(slice);
            check(link.send());
            // The outbox may pass its limit only by what one simulate call added, allowed as 16
            // bytes per slice unit.
            check(link.outbox_size() <= kLimits.outbox_bytes + slice * 16);
            if (read) read_answers();
        };
        while (sent < size && got.status == jtagsim::SessionStatus::Open) {
            const size_t piece = std::min<size_t>(size - sent, 1 + next(200));
            const ssize_t n = ::send(client, data + sent, piece, MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n > 0) sent += static_cast<size_t>(n);
            // next(4) is 0 on about one step in four; those steps leave the answers unread, so the
            // outbox can fill.
            step(next(4) != 0);
        }
        ::shutdown(client, SHUT_WR);
        // Everything the client sent is simulated once it reads its answers.
        for (int guard = 0; got.status == jtagsim::SessionStatus::Open && !link.finished(); ++guard) {
            // Turns a link that never finishes into an abort instead of a hang.
            check(guard < 1000000);
            step(true);
        }
        while (link.wants_output()) {
            read_answers();
            check(link.send());
        }
        read_answers();
    }
    ::close(client);

    // data and size already skip the seed byte, so the reference sees exactly the client's stream.
    const Status expected = all_at_once(data, size, make_session);
    check(got.status == expected.status);
    check(got.output == expected.output);
}

} // namespace fuzz_server
