// The panic screen's reporting side: counting, the observer of tests, and
// the guard against a second report while one is shown.
#include "lesson/panic.h"

#include <string>
#include <utility>

#include "common/machine/keyboard.h"

namespace tarvo::player {

namespace {

struct PanicState {
    PanicObserver observer;
    PanicDisplay display = nullptr;
    bool showing = false;
    int shown = 0;
    std::string last_message;
};

PanicState& state() {
    static PanicState panic_state;
    return panic_state;
}

// Without a panic window there is nothing to show, but the student still
// confirms with Esc.
void wait_for_esc(std::string_view) {
    machine::keyboard_flush();
    while (machine::key_character(machine::bios_read_key()) != 27) {
    }
}

}  // namespace

void set_panic_display(PanicDisplay display) {
    state().display = display;
}

void panic(std::string_view message) {
    PanicState& panic_state = state();
    if (panic_state.showing) return;
    panic_state.showing = true;
    ++panic_state.shown;
    panic_state.last_message.assign(message);
    if (panic_state.observer) {
        panic_state.observer(message);
        panic_state.showing = false;
        return;
    }
    (panic_state.display ? panic_state.display : wait_for_esc)(message);
    panic_state.showing = false;
}

std::string out_of_memory_message(std::string_view code) {
    return std::string(code) + std::string(out_of_memory_suffix);
}

void reset_panic_state() {
    state() = PanicState{};
}

void set_panic_observer(PanicObserver observer) {
    state().observer = std::move(observer);
}

int panic_screens_shown() {
    return state().shown;
}

const std::string& last_panic_message() {
    return state().last_message;
}

}  // namespace tarvo::player
