#pragma once
// The seam of the machine layer. Everything above it calls the BIOS- and
// DOS-shaped services of this directory; which side serves them (a real
// terminal, the Linux file system and real clocks, or the headless test
// machine) is chosen once at start-up by installing the three sources below
// and a sound device (sound.h).

#include <cstdint>
#include <memory>

#include "common/machine/charset.h"
#include "common/machine/keyboard.h"
#include "common/machine/sound.h"
#include "common/machine/video_memory.h"

namespace tarvo::machine {

class DriveTable;

// Shows video memory somewhere.
class DisplaySink {
public:
    virtual ~DisplaySink() = default;
    // Brings what is shown up to date with video memory. Called before the
    // program waits for a key or pauses, never per cell.
    virtual void present(const VideoState& video) = 0;
    virtual void bell() = 0;
    // Hands the terminal to a child program and takes it back afterwards.
    virtual void suspend() {}
    virtual void resume() {}
};

// Produces key words.
class KeySource {
public:
    virtual ~KeySource() = default;
    // Waits up to `timeout_ms` (negative: without limit) for input and appends
    // every key word it decodes to `queue`. Returns false when no key can
    // ever come again (a scripted keyboard that is used up, a closed terminal).
    virtual bool wait_for_keys(KeyQueue& queue, int timeout_ms) = 0;
};

// Time.
class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual std::uint64_t monotonic_nanoseconds() = 0;
    virtual std::int64_t calendar_seconds() = 0;
    // Lets `nanoseconds` pass while collecting keys into `queue`.
    virtual void wait(std::uint64_t nanoseconds, KeySource& keys, KeyQueue& queue) = 0;
};

// The one machine of the process.
struct Machine {
    VideoState video;
    KeyQueue keys;
    // The scan code dos_read_char owes after returning 0 for an extended key.
    int pending_scan_code = -1;
    CharacterSet character_set = CharacterSet::cp437;
    // A batch tool serves the laboratories of both editions: a UTF-8 file a
    // person wrote is read in the set that shows its letters. A player
    // always reads in its own edition's set.
    bool character_set_per_file = false;
    // Display type 0 to 5 the video BIOS reports for this machine.
    int display_type = 5;
    std::unique_ptr<DisplaySink> display;
    std::unique_ptr<KeySource> keyboard;
    std::unique_ptr<ClockSource> clock;
    std::unique_ptr<SoundDevice> sound;
};

// One per process, as the PC is one: the seam every layer above calls through
// by BIOS and DOS names, which tests swap for the test machine.
Machine& the_machine();

// Installs the sources of one side. The drive table is set up separately
// (drives.h); `reset_machine_state` clears video memory, keys and cursor.
void install_machine(std::unique_ptr<DisplaySink> display, std::unique_ptr<KeySource> keyboard,
                     std::unique_ptr<ClockSource> clock);
void reset_machine_state();

// Brings the display up to date with video memory.
void present_screen();
// Sounds the bell.
void ring_bell();

}  // namespace tarvo::machine
