#pragma once
// The host side of sound: ALSA's library, which reaches the distribution's
// sound server (PipeWire, PulseAudio) through its plugins. A clip plays and a
// recording runs on a thread of its own, so the program goes on meanwhile.

#include <cstdint>
#include <memory>
#include <string>

#include "common/machine/sound.h"

namespace tarvo::machine {

// A device on the ALSA PCM `device_name` ("default" unless --sound says
// otherwise); "none" gives no sound at all.
std::unique_ptr<SoundDevice> make_host_sound_device(const std::string& device_name);

// The monotonic time (nanoseconds) at which the last clip's first samples
// were handed to the device, or 0 (benchmarks).
std::uint64_t host_sound_first_sample_ns(SoundDevice& device);

}  // namespace tarvo::machine
