#pragma once
// Speech through libespeak-ng: a text in a named voice (a language such as
// "en", "fr", "de", "es", "ru") made into a clip.

#include <string>
#include <string_view>

#include "common/machine/sound_decoder.h"

namespace tarvo::machine {

// `utf8_text` spoken by `voice`; an error when the synthesizer or the voice
// is missing.
DecodedSound synthesize_speech(std::string_view voice, std::string_view utf8_text);
// Whether the synthesizer has `voice`.
bool speech_voice_exists(std::string_view voice);

}  // namespace tarvo::machine
