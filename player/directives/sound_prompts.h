#pragma once
// The lesson's sound: the prompts PLAY and SAY start (the last one is kept
// so that a key plays it again), the speaking task SPEAK asks for, and the
// one line a failing sound device leaves for the message line.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/machine/sound_decoder.h"

namespace tarvo::player {

// Where a PLAY file is looked for: as written, else beside the lesson (in
// the lesson's directory, or beside the script of a lesson started alone).
std::string find_sound_file(std::string_view name);

// The clip of a PLAY file or of a SAY text (in the screen's character set).
machine::DecodedSound load_sound_prompt(std::string_view file_name);
machine::DecodedSound speak_prompt(std::string_view voice, std::string_view screen_text);

// Plays `clip` and keeps it as the last prompt; a device that fails leaves
// its notice (once a lesson) and the lesson goes on.
void play_prompt(machine::SoundClip clip);
// The last prompt again (the model of a speaking task); false without one.
bool replay_last_prompt();
// Plays a clip that is not a prompt (the student's own take).
void play_take(const machine::SoundClip& clip);
// Stops what plays; true when something was playing.
bool stop_sound();
// Waits until what plays has ended; keys typed meanwhile stay queued.
void wait_for_sound_end();
// A sound problem that has not been shown yet, taken once.
std::optional<std::string> take_sound_notice();
// Leaves a notice about the sound device for the message line (once a lesson).
void note_sound_problem(const std::string& reason);

// The speaking task of the current task: its time limit, set by SPEAK.
std::optional<std::uint32_t> speaking_limit_ms();
void set_speaking_limit_ms(std::uint32_t limit_ms);
void clear_speaking_task();

// Lesson start and end: nothing plays, nothing is kept.
void reset_sound_prompts();

}  // namespace tarvo::player
