/*
 * Finds, decodes and plays the lesson's sounds. A file name or a text to speak becomes a decoded
 * clip, and play_prompt keeps that clip in the one shared state before starting it, so it can be
 * played again. Failures to play end up as a notice in the same state, next to the speaking limit,
 * and the reset clears them together.
 */
#include "player/directives/sound_prompts.h"

#include <utility>

#include "common/machine/charset.h"
#include "common/machine/clock.h"
#include "common/machine/dos_files.h"
#include "common/machine/machine.h"
#include "common/machine/speech.h"
#include "player/base/ui_text.h"
#include "player/directives/directive_context.h"

namespace tarvo::player {

namespace {

struct SoundPromptState {
    machine::SoundClip last_prompt;
    std::optional<std::string> notice;
    // Kept apart from the notice because taking the notice empties it, while this flag goes on
    // silencing later problems until the reset.
    bool noticed_this_lesson = false;
    std::optional<std::uint32_t> speaking_limit_ms;
};

SoundPromptState& state() {
    static SoundPromptState prompts;
    return prompts;
}

// A pause in pieces short enough that the end of a sound is seen soon.
constexpr std::uint32_t wait_piece_ms = 20;

void start(const machine::SoundClip& clip) {
    std::string error;
    if (!machine::sound_device().play(clip, error)) note_sound_problem(error);
}

}  // namespace

std::string find_sound_file(std::string_view name) {
    std::string given(name);
    if (machine::file_exists(given)) return given;
    std::string beside = path_in_lesson_directory(name);
    if (machine::file_exists(beside)) return beside;
    // One lesson started from the command line: beside its script.
    const std::string& script = lone_lesson_script();
    std::size_t cut = script.find_last_of("\\/:");
    // Keeping the separator makes `C:\LES\A.TXT` and `HI.WAV` into `C:\LES\HI.WAV`. This path
    // isn't tested for existence, so a missing file comes to light only when it is decoded.
    if (cut != std::string::npos) return script.substr(0, cut + 1) + given;
    return beside;
}

machine::DecodedSound load_sound_prompt(std::string_view file_name) {
    return machine::decode_sound_file(find_sound_file(file_name));
}

machine::DecodedSound speak_prompt(std::string_view voice, std::string_view screen_text) {
    std::string utf8;
    for (char c : screen_text) {
        // Screen text is one byte per glyph in the machine's character set, whereas the
        // synthesizer is given UTF-8.
        machine::append_glyph_utf8(utf8, static_cast<std::uint8_t>(c),
                                   machine::the_machine().character_set);
    }
    return machine::synthesize_speech(voice, utf8);
}

void play_prompt(machine::SoundClip clip) {
    // The clip is stored before it starts, so a prompt the device refused can still be tried again
    // by a replay.
    state().last_prompt = std::move(clip);
    start(state().last_prompt);
}

bool replay_last_prompt() {
    if (state().last_prompt.empty()) return false;
    start(state().last_prompt);
    return true;
}

void play_take(const machine::SoundClip& clip) {
    // Leaves the last prompt alone, so a replay after the student's take still gives the model.
    start(clip);
}

bool stop_sound() {
    machine::SoundDevice& device = machine::sound_device();
    // Must be read before the stop, which would make the answer false.
    bool was_playing = device.playing();
    device.stop();
    return was_playing;
}

void wait_for_sound_end() {
    machine::SoundDevice& device = machine::sound_device();
    while (device.playing()) machine::pause_milliseconds(wait_piece_ms);
}

void note_sound_problem(const std::string& reason) {
    SoundPromptState& prompts = state();
    if (prompts.noticed_this_lesson) return;
    prompts.noticed_this_lesson = true;
    std::string line = ui_text(UiText::sound_unavailable);
    prompts.notice = line + " (" + reason + ")";
}

std::optional<std::string> take_sound_notice() {
    return std::exchange(state().notice, std::nullopt);
}

std::optional<std::uint32_t> speaking_limit_ms() {
    return state().speaking_limit_ms;
}

void set_speaking_limit_ms(std::uint32_t limit_ms) {
    state().speaking_limit_ms = limit_ms;
}

void clear_speaking_task() {
    state().speaking_limit_ms.reset();
}

void reset_sound_prompts() {
    machine::SoundDevice& device = machine::sound_device();
    // The device is stopped before the state is replaced, because that discards the clip it may be
    // playing.
    device.stop();
    if (device.recording()) device.stop_recording();
    state() = SoundPromptState{};
}

}  // namespace tarvo::player
