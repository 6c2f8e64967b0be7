/*
 * Decodes a sound file held in memory into a clip of 16-bit samples. libsndfile pulls the bytes
 * through callbacks that share one read position, and the decoder gathers the samples piece by
 * piece. A failure is told by the error text, and the clip is then left empty or unfit for use.
 */
#include "common/machine/sound_decoder.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

#include "common/machine/dos_files.h"

namespace tarvo::machine {

namespace {

// A sound longer than this is not a prompt; refusing it keeps memory bounded.
constexpr sf_count_t longest_frames = 10LL * 60 * 48000;
constexpr int most_channels = 2;

// A view, not a copy: the bytes must outlive the open sound file.
struct MemoryFile {
    std::string_view bytes;
    sf_count_t at = 0;
};

sf_count_t memory_length(void* user) {
    return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size());
}

sf_count_t memory_seek(sf_count_t offset, int whence, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    sf_count_t size = static_cast<sf_count_t>(file->bytes.size());
    sf_count_t target = whence == SEEK_SET   ? offset
                        : whence == SEEK_CUR ? file->at + offset
                                             : size + offset;
    // Keeps the position within 0 and the size, which memory_read relies on: in a file of 100
    // bytes, 5 past the end becomes 100.
    file->at = std::clamp<sf_count_t>(target, 0, size);
    return file->at;
}

sf_count_t memory_read(void* out, sf_count_t count, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    sf_count_t left = static_cast<sf_count_t>(file->bytes.size()) - file->at;
    // Near the end fewer bytes than asked are given, and at the end 0.
    sf_count_t taken = std::clamp<sf_count_t>(count, 0, left);
    std::memcpy(out, file->bytes.data() + file->at, static_cast<std::size_t>(taken));
    file->at += taken;
    return taken;
}

sf_count_t memory_write(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t memory_tell(void* user) {
    return static_cast<MemoryFile*>(user)->at;
}

}  // namespace

DecodedSound decode_sound(std::string_view bytes) {
    DecodedSound decoded;
    MemoryFile memory{bytes};
    SF_VIRTUAL_IO io{memory_length, memory_seek, memory_read, memory_write, memory_tell};
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &memory);
    if (!file) {
        // No handle exists after a failed open, so the reason is asked for with a null one.
        decoded.error =
            std::string("not a sound file this player can read (") + sf_strerror(nullptr) + ")";
        return decoded;
    }
    if (info.channels < 1 || info.channels > most_channels || info.samplerate < 1000 ||
        info.samplerate > 192000) {
        decoded.error = "a sound of " + std::to_string(info.channels) + " channels at " +
                        std::to_string(info.samplerate) + " Hz cannot be played";
        sf_close(file);
        return decoded;
    }
    decoded.clip.rate = info.samplerate;
    // Must be set before the loop, since frames() divides by it; with the default of 1, stereo
    // would count double.
    decoded.clip.channels = info.channels;
    // Frames are read in pieces: some formats do not know their length.
    std::vector<std::int16_t> piece(4096 * static_cast<std::size_t>(info.channels));
    for (;;) {
        sf_count_t got = sf_readf_short(file, piece.data(), 4096);
        if (got <= 0) break;
        // The count read is in frames: 1000 stereo frames append 2000 samples.
        decoded.clip.samples.insert(decoded.clip.samples.end(), piece.begin(),
                                    piece.begin() + got * info.channels);
        if (static_cast<sf_count_t>(decoded.clip.frames()) > longest_frames) {
            decoded.error = "the sound is longer than ten minutes";
            decoded.clip = {};
            break;
        }
    }
    // The loop ends alike at the end of the sound and at a read error, so the handle is asked
    // which it was, before it is closed. An error already set, such as excess length, is kept.
    if (decoded.ok() && sf_error(file) != SF_ERR_NO_ERROR) {
        decoded.error = std::string("the sound file is damaged (") + sf_strerror(file) + ")";
        decoded.clip = {};
    }
    sf_close(file);
    if (decoded.ok() && decoded.clip.empty()) decoded.error = "the sound file holds no sound";
    return decoded;
}

DecodedSound decode_sound_file(std::string_view dos_path) {
    // Ten minutes of CD sound as WAV is about 100 MB; anything much larger
    // is refused before it is read.
    constexpr std::uint64_t largest_file = 256ULL << 20;
    std::uint64_t size = 0;
    DosFile file = DosFile::open(dos_path, OpenMode::read);
    // When the file cannot be opened or its size is not known, this check is passed over and the
    // read below decides.
    if (file && file.size(size) && size > largest_file) {
        return {{}, std::string(dos_path) + " is too large for a sound"};
    }
    std::string bytes;
    if (!read_whole_file(dos_path, bytes)) return {{}, "cannot read " + std::string(dos_path)};
    return decode_sound(bytes);
}

}  // namespace tarvo::machine
