/*
 * Gives access to the machine's one sound device and supplies a silent one, whose play and record
 * calls fail with a reason.
 */
#include "common/machine/sound.h"

#include <utility>

#include "common/machine/machine.h"

namespace tarvo::machine {

namespace {

class NoSoundDevice final : public SoundDevice {
public:
    bool play(const SoundClip&, std::string& error) override {
        error = "no sound device";
        return false;
    }
    void stop() override {}
    bool playing() override { return false; }
    bool start_recording(int, std::uint32_t, std::string& error) override {
        error = "no sound device";
        return false;
    }
    bool recording() override { return false; }
    SoundClip stop_recording() override { return {}; }
};

}  // namespace

std::unique_ptr<SoundDevice> make_no_sound_device() {
    return std::make_unique<NoSoundDevice>();
}

SoundDevice& sound_device() {
    return *the_machine().sound;
}

void install_sound_device(std::unique_ptr<SoundDevice> device) {
    Machine& machine = the_machine();
    // The old device is silenced and its running recording ended and discarded before the
    // assignment below replaces it.
    if (machine.sound) {
        machine.sound->stop();
        if (machine.sound->recording()) machine.sound->stop_recording();
    }
    // A null device becomes the silent one, so sound_device still has something to dereference.
    machine.sound = device ? std::move(device) : make_no_sound_device();
}

}  // namespace tarvo::machine
