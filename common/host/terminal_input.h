#pragma once
// The host keyboard: reads what the terminal sends, decodes it into key words,
// tells a lone Esc from a sequence by a short wait, and acts on signals while
// it waits (a resize repaints the screen, SIGTERM and SIGHUP end the program).

#include <cstdint>
#include <functional>
#include <vector>

#include "common/host/terminal_decoder.h"
#include "common/machine/machine.h"

namespace tarvo::machine {

class TerminalKeyboard final : public KeySource {
public:
    // `on_resize` is called (in the wait) after the terminal has been resized.
    // `too_small` tells whether the terminal shows the small-terminal notice:
    // then Esc or q ends the program, as the notice says.
    TerminalKeyboard(int input_fd, CharacterSet set, std::function<void()> on_resize = {},
                     std::function<bool()> too_small = {});

    // Waits with poll on the input, never spinning. False once the input is
    // closed and every key read before has been delivered.
    bool wait_for_keys(KeyQueue& queue, int timeout_ms) override;

private:
    // Moves the keys decoded so far into `queue`; true when there were any.
    bool deliver_keys(KeyQueue& queue);
    // Waits up to `nanoseconds` (negative: without limit) for input and reads
    // it; false when nothing came in that time.
    bool read_input(std::int64_t nanoseconds);

    int input_fd_;
    TerminalDecoder decoder_;
    std::function<void()> on_resize_;
    std::function<bool()> too_small_;
    std::uint64_t last_input_ns_ = 0;
    bool closed_ = false;
    std::vector<KeyWord> decoded_;
};

}  // namespace tarvo::machine
