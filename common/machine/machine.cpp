/*
 * Keeps the one Machine of the process and the plain sources it starts with: a display that shows
 * nothing, a keyboard without keys and the system clocks. install_machine replaces these three,
 * reset_machine_state clears the working state, and present_screen and ring_bell pass on to the
 * display. Display, keyboard and clock are left non-null here, so they are called without a check.
 */
#include "common/machine/machine.h"

#include <chrono>
#include <thread>

namespace tarvo::machine {

namespace {

// Until a side is installed the machine shows nothing and has no keys, so a
// stray call in a tool never blocks.
class NullDisplay final : public DisplaySink {
public:
    void present(const VideoState&) override {}
    void bell() override {}
};

class NullKeyboard final : public KeySource {
public:
    // False means no key can ever come, which makes a blocking key read yield Esc instead of
    // looping.
    bool wait_for_keys(KeyQueue&, int) override { return false; }
};

class SystemClock final : public ClockSource {
public:
    // The steady clock does not jump when the calendar is set; its starting point is arbitrary, so
    // only differences mean anything.
    std::uint64_t monotonic_nanoseconds() override {
        auto now = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<std::uint64_t>(std::chrono::nanoseconds(now).count());
    }
    std::int64_t calendar_seconds() override {
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }
    void wait(std::uint64_t nanoseconds, KeySource&, KeyQueue&) override {
        std::this_thread::sleep_for(std::chrono::nanoseconds(nanoseconds));
    }
};

Machine make_default_machine() {
    Machine machine;
    machine.display = std::make_unique<NullDisplay>();
    machine.keyboard = std::make_unique<NullKeyboard>();
    machine.clock = std::make_unique<SystemClock>();
    machine.sound = make_no_sound_device();
    machine.video.cells.fill(make_cell(' ', 0x07));
    return machine;
}

}  // namespace

Machine& the_machine() {
    // Built at the first call, so it is ready even for callers that run during static
    // initialisation.
    static Machine machine = make_default_machine();
    return machine;
}

void install_machine(std::unique_ptr<DisplaySink> display, std::unique_ptr<KeySource> keyboard,
                     std::unique_ptr<ClockSource> clock) {
    Machine& machine = the_machine();
    // Null selects the default source again. The old source is destroyed here, so no reference to
    // it may be kept; the sound device is untouched.
    machine.display = display ? std::move(display) : std::make_unique<NullDisplay>();
    machine.keyboard = keyboard ? std::move(keyboard) : std::make_unique<NullKeyboard>();
    machine.clock = clock ? std::move(clock) : std::make_unique<SystemClock>();
}

void reset_machine_state() {
    Machine& machine = the_machine();
    // Sources, sound, character set and display type survive a reset. The display shows the blank
    // screen only at the next present_screen.
    machine.video = VideoState{};
    machine.video.cells.fill(make_cell(' ', 0x07));
    machine.keys.clear();
    machine.pending_scan_code = -1;
}

void present_screen() {
    Machine& machine = the_machine();
    machine.display->present(machine.video);
}

void ring_bell() {
    the_machine().display->bell();
}

}  // namespace tarvo::machine
