#pragma once
// The test side of the seam: a headless screen read cell by cell, a scripted
// keyboard and a fake clock. Tests install it; nothing else differs.

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "common/machine/machine.h"

namespace tarvo::machine {

class HeadlessDisplay final : public DisplaySink {
public:
    void present(const VideoState& video) override;
    void bell() override { ++bells_; }

    const VideoState& shown() const { return shown_; }
    int presents() const { return presents_; }
    int bells() const { return bells_; }

private:
    VideoState shown_{};
    int presents_ = 0;
    int bells_ = 0;
};

// One step of a keyboard script: a key word, or time that passes before the
// next key arrives.
struct KeyStep {
    enum class Kind { key, advance_ms } kind = Kind::key;
    std::uint32_t value = 0;
};

class FakeClock;

class ScriptedKeyboard final : public KeySource {
public:
    explicit ScriptedKeyboard(FakeClock& clock) : clock_(clock) {}
    bool wait_for_keys(KeyQueue& queue, int timeout_ms) override;

    void add_key(KeyWord key) { steps_.push_back({KeyStep::Kind::key, key}); }
    void add_advance(std::uint32_t milliseconds) {
        steps_.push_back({KeyStep::Kind::advance_ms, milliseconds});
    }
    bool used_up() const { return next_ >= steps_.size(); }
    // How often the program waited for a key after the script had ended.
    int waits_past_end() const { return waits_past_end_; }
    void clear() {
        steps_.clear();
        next_ = 0;
        waits_past_end_ = 0;
    }

private:
    FakeClock& clock_;
    std::vector<KeyStep> steps_;
    std::size_t next_ = 0;
    int waits_past_end_ = 0;
};

class FakeClock final : public ClockSource {
public:
    std::uint64_t monotonic_nanoseconds() override { return now_ns_; }
    std::int64_t calendar_seconds() override {
        return calendar_start_ + static_cast<std::int64_t>(now_ns_ / 1'000'000'000ULL);
    }
    void wait(std::uint64_t nanoseconds, KeySource&, KeyQueue&) override {
        now_ns_ += nanoseconds;
        waited_ns_ += nanoseconds;
    }

    void advance_ms(std::uint64_t milliseconds) { now_ns_ += milliseconds * 1'000'000ULL; }
    void set_calendar(std::int64_t seconds_since_1970) { calendar_start_ = seconds_since_1970; }
    // Total time that pauses let pass.
    std::uint64_t waited_ns() const { return waited_ns_; }
    void reset_waited() { waited_ns_ = 0; }

private:
    // Starts well away from 0 so a wrap of the low tick bits is exercised.
    std::uint64_t now_ns_ = 1'000'000'000ULL;
    std::int64_t calendar_start_ = 1'700'000'000;
    std::uint64_t waited_ns_ = 0;
};

// Keeps every clip it is given and plays it for its length on the machine's
// clock (the fake one); records what a test fed it, as much as the time
// allows. It reads the clock through the machine, so a machine installed
// later with another clock never leaves it holding a clock that is gone.
class RecordingSound final : public SoundDevice {
public:
    bool play(const SoundClip& clip, std::string& error) override;
    void stop() override {
        if (playing()) ++stops_;
        ends_at_ns_ = 0;
    }
    bool playing() override { return now_ns() < ends_at_ns_; }
    bool start_recording(int rate, std::uint32_t limit_ms, std::string& error) override;
    bool recording() override;
    SoundClip stop_recording() override;

    // What was played, in order.
    const std::vector<SoundClip>& played() const { return played_; }
    // How often a clip that was playing was stopped.
    int stops() const { return stops_; }
    // What the microphone hears next.
    void feed(SoundClip heard) { fed_ = std::move(heard); }
    // Back to a fresh device.
    void reset() {
        played_.clear();
        ends_at_ns_ = 0;
        stops_ = 0;
        fed_ = {};
        failure_.clear();
        recording_ = false;
    }
    // A device that cannot be opened.
    void fail(std::string reason) { failure_ = std::move(reason); }

private:
    static std::uint64_t now_ns() { return the_machine().clock->monotonic_nanoseconds(); }

    std::vector<SoundClip> played_;
    std::uint64_t ends_at_ns_ = 0;
    int stops_ = 0;
    SoundClip fed_;
    std::string failure_;
    bool recording_ = false;
    std::uint64_t recording_since_ns_ = 0;
    std::uint32_t limit_ms_ = 0;
};

struct TestMachine {
    HeadlessDisplay* display = nullptr;
    ScriptedKeyboard* keyboard = nullptr;
    FakeClock* clock = nullptr;
    RecordingSound* sound = nullptr;
};

// Installs a fresh test machine (sound included) (display type 5 unless told otherwise) and
// returns its parts, owned by the machine.
TestMachine install_test_machine(int display_type = 5);

// Dumps of video memory (what the program stored, not only what was presented):
// one line per row, characters as UTF-8 with trailing blanks removed.
std::string dump_screen_text(CharacterSet set = CharacterSet::cp437);
// One row's characters as raw screen bytes, all 80 of them.
std::string screen_row_bytes(int row);

}  // namespace tarvo::machine
