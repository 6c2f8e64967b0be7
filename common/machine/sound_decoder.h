#pragma once
// Sound files read into clips through libsndfile: WAV, FLAC, Ogg Vorbis,
// Opus and MP3, told apart by their contents, not their names.

#include <string>
#include <string_view>

#include "common/machine/sound.h"

namespace tarvo::machine {

struct DecodedSound {
    SoundClip clip;
    std::string error;  // empty when the clip was read
    bool ok() const { return error.empty(); }
};

// The whole file in `bytes` decoded to 16-bit samples.
DecodedSound decode_sound(std::string_view bytes);
// The file at `dos_path` (drives.h) read and decoded.
DecodedSound decode_sound_file(std::string_view dos_path);

}  // namespace tarvo::machine
