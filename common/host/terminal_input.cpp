#include "common/host/terminal_input.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

#include "common/host/host_clock.h"
#include "common/host/signals.h"

namespace tarvo::machine {

namespace {

constexpr std::int64_t nanoseconds_per_millisecond = 1'000'000;
constexpr std::int64_t escape_timeout_ns = escape_timeout_ms * nanoseconds_per_millisecond;
constexpr KeyWord keyboard_break_key = 0x2E03;  // Ctrl-C

// The keys the small-terminal notice offers for leaving: Esc, q and Q.
bool leaves_small_terminal(KeyWord key) {
    auto character = static_cast<unsigned char>(key & 0xFF);
    return key == 0x011B || character == 'q' || character == 'Q';
}

}  // namespace

TerminalKeyboard::TerminalKeyboard(int input_fd, CharacterSet set, std::function<void()> on_resize,
                                   std::function<bool()> too_small)
    : input_fd_(input_fd),
      decoder_(set),
      on_resize_(std::move(on_resize)),
      too_small_(std::move(too_small)) {}

bool TerminalKeyboard::deliver_keys(KeyQueue& queue) {
    bool quiet = closed_ || static_cast<std::int64_t>(host_monotonic_nanoseconds() -
                                                      last_input_ns_) >= escape_timeout_ns;
    decoded_.clear();
    decoder_.decode(decoded_, quiet);
    for (KeyWord key : decoded_) {
        if (key == keyboard_break_key && !keyboard_break_ignored()) end_program(128 + SIGINT);
        // Leaving from the small-terminal notice is the user's own choice: an
        // ordinary end (status 1 is kept for an unusable string file).
        if (leaves_small_terminal(key) && too_small_ && too_small_()) end_program(0);
        queue.push(key);
    }
    return !decoded_.empty();
}

bool TerminalKeyboard::read_input(std::int64_t nanoseconds) {
    pollfd input{input_fd_, POLLIN, 0};
    timespec timeout{};
    if (nanoseconds >= 0) {
        timeout.tv_sec = static_cast<time_t>(nanoseconds / 1'000'000'000);
        timeout.tv_nsec = static_cast<long>(nanoseconds % 1'000'000'000);
    }
    int ready = ::ppoll(&input, 1, nanoseconds >= 0 ? &timeout : nullptr, nullptr);
    if (ready < 0) {
        if (errno != EINTR) closed_ = true;
        return false;
    }
    if (ready == 0) return false;
    char bytes[4096];
    ssize_t count = ::read(input_fd_, bytes, sizeof bytes);
    if (count > 0) {
        decoder_.feed(std::string_view(bytes, static_cast<std::size_t>(count)));
        last_input_ns_ = host_monotonic_nanoseconds();
        return true;
    }
    if (count == 0 || (errno != EINTR && errno != EAGAIN)) closed_ = true;
    return false;
}

bool TerminalKeyboard::wait_for_keys(KeyQueue& queue, int timeout_ms) {
    const bool limited = timeout_ms >= 0;
    const std::uint64_t deadline =
        host_monotonic_nanoseconds() +
        (limited ? static_cast<std::uint64_t>(timeout_ms) * nanoseconds_per_millisecond : 0);
    for (;;) {
        act_on_pending_signals();
        if (take_resize_request() && on_resize_) on_resize_();
        if (deliver_keys(queue)) return true;
        if (closed_) return false;

        std::uint64_t now = host_monotonic_nanoseconds();
        std::int64_t wait_ns = -1;
        if (limited) wait_ns = now >= deadline ? 0 : static_cast<std::int64_t>(deadline - now);
        if (decoder_.has_unfinished()) {
            // Wake when the Esc timeout runs out, to decode what has come as it stands.
            std::int64_t since_input = static_cast<std::int64_t>(now - last_input_ns_);
            std::int64_t escape_left = std::max<std::int64_t>(0, escape_timeout_ns - since_input);
            wait_ns = wait_ns < 0 ? escape_left : std::min(wait_ns, escape_left);
        }
        bool got_input = read_input(wait_ns);
        if (!got_input && limited && host_monotonic_nanoseconds() >= deadline) {
            deliver_keys(queue);
            return !closed_ || !queue.empty();
        }
    }
}

}  // namespace tarvo::machine
