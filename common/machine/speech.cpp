/*
 * Turns text into sound samples through one process-wide espeak-ng synthesizer. The first request
 * starts it and registers a callback; its rate is kept for all later calls. Each synthesis selects
 * the voice, then hands espeak-ng the address of the result's clip, which the callback fills chunk
 * by chunk. The selected voice is global state of the library, so a voice check changes it too.
 */
#include "common/machine/speech.h"

#include <espeak-ng/speak_lib.h>

namespace tarvo::machine {

namespace {

// Longest text spoken at once; longer texts are cut there.
constexpr std::size_t longest_text = 4000;

// May run many times for one text, so samples are appended. The clip comes from the user pointer
// given to espeak_Synth; a call without samples, such as the closing one, adds nothing.
int collect_samples(short* samples, int count, espeak_EVENT* events) {
    if (samples && count > 0 && events) {
        auto* clip = static_cast<SoundClip*>(events->user_data);
        if (clip) clip->samples.insert(clip->samples.end(), samples, samples + count);
    }
    return 0;  // go on
}

// The synthesizer's sample rate, or 0 when it could not be started; started
// once, on first use.
int synthesizer_rate() {
    static int rate = [] {
        int started = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 200, nullptr, 0);
        if (started <= 0) return 0;
        espeak_SetSynthCallback(collect_samples);
        return started;
    }();
    return rate;
}

bool valid_voice_name(std::string_view voice) {
    if (voice.empty() || voice.size() > 40) return false;
    for (char c : voice) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '-' || c == '_' || c == '+';
        if (!ok) return false;
    }
    return true;
}

bool select_voice(std::string_view voice) {
    // The name is checked before the synthesizer is started, so a malformed name costs no
    // start-up.
    if (!valid_voice_name(voice) || synthesizer_rate() == 0) return false;
    std::string name(voice);
    return espeak_SetVoiceByName(name.c_str()) == EE_OK;
}

}  // namespace

bool speech_voice_exists(std::string_view voice) {
    return select_voice(voice);
}

DecodedSound synthesize_speech(std::string_view voice, std::string_view utf8_text) {
    DecodedSound spoken;
    int rate = synthesizer_rate();
    if (rate == 0) {
        spoken.error = "the speech synthesizer cannot be started";
        return spoken;
    }
    if (!select_voice(voice)) {
        spoken.error = "the speech synthesizer has no voice \"" + std::string(voice) + "\"";
        return spoken;
    }
    std::string text(utf8_text.substr(0, longest_text));
    spoken.clip.rate = rate;
    spoken.clip.channels = 1;
    // In synchronous mode this returns after the callbacks have run, so the local clip outlives
    // every use of its address. The size counts the closing zero byte.
    espeak_ERROR result = espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0,
                                       espeakCHARS_UTF8, nullptr, &spoken.clip);
    if (result != EE_OK) {
        spoken.error = "the speech synthesizer failed";
        spoken.clip = {};
    } else if (spoken.clip.empty()) {
        spoken.error = "the speech synthesizer said nothing";
    }
    return spoken;
}

}  // namespace tarvo::machine
