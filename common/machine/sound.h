#pragma once
// Sound on the machine seam, beside the display, the keys and the clock: an
// output that plays a clip while the program goes on, and an input that
// records until it is told to stop. The host side speaks to the
// distribution's sound stack; the test machine keeps what it was given and
// hands back what a test fed it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarvo::machine {

// Interleaved signed 16-bit samples.
struct SoundClip {
    int rate = 22050;
    int channels = 1;
    std::vector<std::int16_t> samples;

    std::size_t frames() const {
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
    // Length in milliseconds.
    std::uint64_t milliseconds() const {
        return rate > 0 ? frames() * 1000ULL / static_cast<std::uint64_t>(rate) : 0;
    }
    bool empty() const { return samples.empty(); }
};

class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    // Starts `clip` and returns at once, cutting off what was playing. False,
    // with the reason in `error`, when the output cannot be opened.
    virtual bool play(const SoundClip& clip, std::string& error) = 0;
    virtual void stop() = 0;
    virtual bool playing() = 0;
    // Starts recording mono at `rate`, for at most `limit_ms`; returns at once.
    virtual bool start_recording(int rate, std::uint32_t limit_ms, std::string& error) = 0;
    // Whether a recording is still running (it ends by itself at its limit).
    virtual bool recording() = 0;
    // Ends the recording and hands over what was heard.
    virtual SoundClip stop_recording() = 0;
};

// A device with no output and no input: the machine's until a side installs
// another.
std::unique_ptr<SoundDevice> make_no_sound_device();

// The machine's sound device (machine.h holds it).
SoundDevice& sound_device();
// Installs `device` (none: no sound), stopping what the old one played.
void install_sound_device(std::unique_ptr<SoundDevice> device);

// The rate recordings are made at.
inline constexpr int recording_rate = 22050;

}  // namespace tarvo::machine
