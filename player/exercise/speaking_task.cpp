/*
 * Runs one recording task as a keyboard loop around a single take. SpeakingTask::run first checks
 * that the device can record, then acts on each key from next_key, which also reports a recording
 * that stopped at its limit and an expired lesson. start_recording and finish_recording switch the
 * recording_ flag, and finish_recording is where a take is collected. Enter passes a take that is
 * not empty to keep, which stores and logs it and ends the task as answered.
 */
#include "player/exercise/speaking_task.h"

#include <optional>
#include <string>

#include "common/machine/keyboard.h"
#include "common/machine/machine.h"
#include "common/records/recording_file.h"
#include "player/base/session.h"
#include "player/base/ui_text.h"
#include "player/directives/lesson_settings.h"
#include "player/directives/sound_prompts.h"
#include "player/exercise/answer_editor.h"
#include "player/exercise/task_messages.h"
#include "player/recorder/keep_recording.h"
#include "player/recorder/session_record.h"
#include "player/screen/windows.h"

namespace tarvo::player {

namespace {

namespace keys = machine::keys;
using machine::KeyWord;

// How often a running recording looks at the keyboard.
constexpr int recording_poll_ms = 50;

// Task names may be null, and a std::string must not be built from a null pointer.
const char* text_of(const char* text) {
    return text ? text : "";
}

// Lives for one call of run_speaking_task. It holds references to the session and the task, so it
// must not outlive them.
class SpeakingTask {
public:
    SpeakingTask(const Session& session, TaskRecord& task, std::uint32_t limit_ms)
        : session_(session), task_(task), limit_ms_(limit_ms) {}
    TaskOutcome run();

private:
    // The next key, or none when a running recording reached its limit first.
    std::optional<KeyWord> next_key();
    bool start_recording();
    void finish_recording();
    TaskOutcome keep();
    // The returned outcome carries attempt 0. start_recording calls this for the message alone and
    // drops the outcome; run then returns the same one itself.
    TaskOutcome cannot_record(const std::string& reason) {
        // Said until the student goes on: the lesson moves past the task.
        message_until_continued(ui_text(UiText::cannot_record) + " (" + reason + ")");
        return TaskEnd::no_answers;
    }

    // A prompt or take that could not play says so on the message line.
    static void show_sound_notice() {
        if (std::optional<std::string> notice = take_sound_notice()) message_box(*notice);
    }

    const Session& session_;
    TaskRecord& task_;
    std::uint32_t limit_ms_;
    // True from a successful start until finish_recording. It stays true when the device stops by
    // itself at the limit, which is how next_key notices that a take is waiting to be collected.
    bool recording_ = false;
    // Tells the two empty results of next_key apart: the lesson's time ran out, or a recording
    // ended.
    bool time_expired_ = false;
    // The last finished take. Recording again replaces it when the new one is finished, even if
    // the new one is empty.
    machine::SoundClip take_;
};

// Without a deadline or a recording this simply blocks in bios_read_key. Otherwise it polls, but
// just while the key queue is empty, so a key already waiting is returned before the deadline is
// looked at.
std::optional<KeyWord> SpeakingTask::next_key() {
    machine::Machine& machine = machine::the_machine();
    machine::SoundDevice& device = machine::sound_device();
    // With a lesson time limit, or while recording, the keyboard is polled.
    while ((recording_ || lesson_deadline() != 0) && machine.keys.empty()) {
        if (lesson_deadline() != 0 && lesson_time_expired()) {
            time_expired_ = true;
            return std::nullopt;
        }
        // The device ends the recording at limit_ms_ on its own; the caller then collects the
        // take.
        if (recording_ && !device.recording()) return std::nullopt;
        machine::present_screen();
        bool more = machine.keyboard->wait_for_keys(machine.keys, recording_poll_ms);
        if (!more && machine.keys.empty()) {
            // No key can come: a take ends; otherwise the read answers Esc.
            if (recording_) return std::nullopt;
            break;
        }
    }
    return machine::bios_read_key();
}

bool SpeakingTask::start_recording() {
    std::string error;
    // Stops any prompt or take still playing before the recording begins.
    stop_sound();
    if (!machine::sound_device().start_recording(machine::recording_rate, limit_ms_, error)) {
        cannot_record(error);
        return false;
    }
    recording_ = true;
    message_box(ui_text(UiText::recording_now));
    return true;
}

// Also needed after the device has stopped by itself, since stop_recording hands over the take. An
// empty take brings the request to record first.
void SpeakingTask::finish_recording() {
    take_ = machine::sound_device().stop_recording();
    recording_ = false;
    message_box(ui_text(take_.empty() ? UiText::record_first : UiText::take_recorded));
}

TaskOutcome SpeakingTask::keep() {
    stop_sound();
    const Session& session = session_;
    // The response without a file name, which is logged when the session keeps no recording or
    // keeping it fails. In those cases the task still counts as answered.
    std::string captured = records::recorded_response("");
    if (session.recording_on && !session.selected_lesson.empty()) {
        std::optional<std::string> name = keep_recording(
            take_, session.student_id, session.selected_lesson.text(), text_of(task_.name));
        if (name) {
            captured = records::recorded_response(*name);
        } else {
            message_box(ui_text(UiText::recording_not_kept));
        }
    }
    if (session.log_answers) capture_answer(text_of(task_.name), captured, true);
    // However often the student recorded, this counts as the first attempt.
    return TaskOutcome::answered_at(1);
}

TaskOutcome SpeakingTask::run() {
    // Whether anything can record here is known before the student speaks.
    std::string error;
    machine::SoundDevice& device = machine::sound_device();
    // A trial recording of 1 ms, whose result is thrown away so that take_ stays empty. A failure
    // here ends the task before any help is shown.
    if (!device.start_recording(machine::recording_rate, 1, error)) return cannot_record(error);
    device.stop_recording();
    message_box(ui_text(UiText::speaking_help));
    WindowRecord* question = find_window(WindowKind::question_window);
    for (;;) {
        std::optional<KeyWord> key = next_key();
        // Must be checked before the missing key below, because next_key returns no key in both
        // cases. A take in progress or already made is not kept.
        if (time_expired_) {
            if (recording_) finish_recording();
            stop_sound();
            show_lesson_time_out();
            if (session_.log_answers) capture_answer(text_of(task_.name), "TIME EXPIRED", false);
            return TaskEnd::time_expired;
        }
        // Here a recording has ended without a key. finish_recording clears recording_; otherwise
        // next_key would return empty again at once and the loop would spin.
        if (!key) {
            if (recording_) finish_recording();
            continue;
        }
        if (*key == keys::function_key(8)) {
            if (recording_) {
                // F8 is a toggle. When starting fails, the student has already been told, so the
                // task ends without another message.
                finish_recording();
            } else if (!start_recording()) {
                return TaskEnd::no_answers;
            }
        } else if (*key == keys::function_key(3)) {
            if (!recording_ && !take_.empty()) play_take(take_);
        } else if (*key == keys::function_key(7)) {
            if (!recording_) replay_last_prompt();
        } else if (machine::key_character(*key) == '\r') {
            // One Enter both ends a running recording and hands it in. An empty take keeps the
            // student in the task.
            if (recording_) finish_recording();
            if (take_.empty()) {
                message_box(ui_text(UiText::record_first));
                continue;
            }
            return keep();
        } else if (machine::key_character(*key) == 27) {
            // Esc undoes one thing per press: it stops a playing sound, then a running recording,
            // and asks about leaving only when neither is going on.
            if (stop_sound()) continue;
            if (recording_) {
                finish_recording();
                continue;
            }
            if (confirm_exit(question)) return TaskEnd::quit;
            message_box(ui_text(UiText::speaking_help));
        }
        // The branches that do not leave or continue come here, so a playback that failed is
        // reported right after its key.
        show_sound_notice();
    }
}

}  // namespace

TaskOutcome run_speaking_task(const Session& session, TaskRecord& task, std::uint32_t limit_ms) {
    SpeakingTask speaking(session, task, limit_ms);
    return speaking.run();
}

}  // namespace tarvo::player
