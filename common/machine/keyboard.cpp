#include "common/machine/keyboard.h"

#include "common/machine/machine.h"

namespace tarvo::machine {

namespace {

// Waits until the queue holds a key. A keyboard that can never deliver one
// (a used-up script, a closed terminal) yields Esc, the key every wait of
// the player gives way to, so no caller waits for ever.
void wait_for_key(Machine& machine) {
    if (!machine.keys.empty()) return;
    present_screen();
    while (machine.keys.empty()) {
        if (!machine.keyboard->wait_for_keys(machine.keys, -1) && machine.keys.empty()) {
            machine.keys.push(keys::escape);
        }
    }
}

}  // namespace

KeyWord bios_read_key() {
    Machine& machine = the_machine();
    wait_for_key(machine);
    return machine.keys.pop();
}

bool bios_key_available() {
    Machine& machine = the_machine();
    if (machine.keys.empty()) {
        present_screen();
        machine.keyboard->wait_for_keys(machine.keys, 0);
    }
    return !machine.keys.empty();
}

int dos_read_char() {
    Machine& machine = the_machine();
    if (machine.pending_scan_code >= 0) {
        int scan = machine.pending_scan_code;
        machine.pending_scan_code = -1;
        return scan;
    }
    KeyWord key = bios_read_key();
    if (key_character(key) == 0) machine.pending_scan_code = key_scan(key);
    return key_character(key);
}

void keyboard_flush() {
    Machine& machine = the_machine();
    machine.keyboard->wait_for_keys(machine.keys, 0);
    machine.keys.clear();
    machine.pending_scan_code = -1;
}

}  // namespace tarvo::machine
