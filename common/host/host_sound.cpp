/*
 * Plays and records 16-bit sound through ALSA on background threads, so the caller is not held up
 * while a sound runs. play and start_recording end any earlier run, open the device in the
 * caller's thread to report failure at once, then hand the PCM to a thread running play_on or
 * record_on. Atomic flags carry stop requests and the running state between threads, and a mutex
 * guards the recorded clip. keep_pace holds both loops to real time on devices that answer
 * immediately.
 */
#include "common/host/host_sound.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace tarvo::machine {

namespace {

constexpr unsigned latency_us = 100'000;
// Frames handed over at once.
constexpr snd_pcm_uframes_t piece_frames = 1024;
// How far ahead of the wall clock a device that takes samples at once (a
// null or file device) is fed: such a device is paced like a real one.
constexpr std::uint64_t lead_ns = 200'000'000;

std::uint64_t now_ns() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

// The library reports everything itself on the standard error stream as
// well, which would land on the lesson screen; its errors reach the
// student through the return codes instead.
void quiet_errors(const char*, int, const char*, int, const char*, ...) {}

// The error handler belongs to the whole process; the static initialiser sets it once, even if
// several threads arrive together.
void silence_library() {
    static const bool silenced = [] {
        snd_lib_error_set_handler(quiet_errors);
        return true;
    }();
    (void)silenced;
}

// Waits until `frames` at `rate` since `start_ns` are due, less the lead.
void keep_pace(std::uint64_t start_ns, std::uint64_t frames, int rate,
               const std::atomic<bool>& stop) {
    // For 22050 frames at 22050 Hz, `due` is start + 1 s, and the wait ends at start + 0.8 s
    // because of the 200 ms lead.
    std::uint64_t due = start_ns + frames * 1'000'000'000ULL / static_cast<std::uint64_t>(rate);
    while (!stop) {
        std::uint64_t now = now_ns();
        // Written as a sum because these are unsigned times. Past this test `due - lead_ns - now`
        // is above zero and cannot wrap. Each sleep is at most 20 ms, so a stop is noticed soon.
        if (now + lead_ns >= due) return;
        std::this_thread::sleep_for(
            std::chrono::nanoseconds(std::min<std::uint64_t>(due - lead_ns - now, 20'000'000)));
    }
}

// Sole owner of an open PCM. Moving empties the source, so the device is closed once, by whichever
// handle holds it last.
class PcmHandle {
public:
    PcmHandle() = default;
    explicit PcmHandle(snd_pcm_t* pcm) : pcm_(pcm) {}
    PcmHandle(PcmHandle&& other) noexcept : pcm_(std::exchange(other.pcm_, nullptr)) {}
    PcmHandle& operator=(PcmHandle&& other) noexcept {
        if (this != &other) {
            close();
            pcm_ = std::exchange(other.pcm_, nullptr);
        }
        return *this;
    }
    ~PcmHandle() { close(); }
    snd_pcm_t* get() const { return pcm_; }
    void close() {
        if (pcm_) snd_pcm_close(pcm_);
        pcm_ = nullptr;
    }

private:
    snd_pcm_t* pcm_ = nullptr;
};

// `handle` is replaced only on success; on failure `error` is set and `handle` stays as it was.
bool open_pcm(const std::string& name, snd_pcm_stream_t stream, int channels, int rate,
              PcmHandle& handle, std::string& error) {
    silence_library();
    snd_pcm_t* pcm = nullptr;
    int result = snd_pcm_open(&pcm, name.c_str(), stream, 0);
    if (result < 0) {
        error = std::string("the sound device cannot be opened (") + snd_strerror(result) + ")";
        return false;
    }
    // Owned from here on, so the early return below closes the device.
    PcmHandle opened(pcm);
    // The 1 after the rate allows ALSA to resample when the device lacks that rate.
    result = snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED,
                                static_cast<unsigned>(channels), static_cast<unsigned>(rate), 1,
                                latency_us);
    if (result < 0) {
        error = std::string("the sound device refuses the sound (") + snd_strerror(result) + ")";
        return false;
    }
    handle = std::move(opened);
    return true;
}

// Playing and recording are independent, with at most one thread for each. The threads use this
// object's members, so they are joined before it goes away.
class AlsaSound final : public SoundDevice {
public:
    explicit AlsaSound(std::string name) : name_(std::move(name)) {}
    ~AlsaSound() override {
        stop();
        end_recording();
    }

    // True means the sound has started, or that the clip was empty and nothing needed playing.
    // Errors after the opening end the sound without reaching the caller.
    bool play(const SoundClip& clip, std::string& error) override {
        stop();
        if (clip.empty()) return true;
        PcmHandle pcm;
        if (!open_pcm(name_, SND_PCM_STREAM_PLAYBACK, clip.channels, clip.rate, pcm, error)) {
            return false;
        }
        // Set before the thread starts: a later `playing_ = true` could overwrite the false that a
        // very short sound leaves behind. The stop() above has joined the old thread, so nothing
        // else writes these now.
        stop_playing_ = false;
        playing_ = true;
        first_sample_ns_ = 0;
        // The thread keeps its own copy of the clip, so the caller's may go away, and it takes
        // over the PCM.
        player_ = std::thread([this, clip, pcm = std::move(pcm)]() mutable {
            play_on(pcm, clip);
            playing_ = false;
        });
        return true;
    }

    // Returns after the thread has ended. A sound that finished by itself is still joinable and is
    // joined here; assigning a new thread to an unjoined one would end the program.
    void stop() override {
        stop_playing_ = true;
        if (player_.joinable()) player_.join();
        playing_ = false;
    }

    bool playing() override { return playing_; }

    bool start_recording(int rate, std::uint32_t limit_ms, std::string& error) override {
        end_recording();
        PcmHandle pcm;
        if (!open_pcm(name_, SND_PCM_STREAM_CAPTURE, 1, rate, pcm, error)) return false;
        {
            // Filled in before the thread starts, because record_on takes its rate from here.
            std::lock_guard lock(heard_mutex_);
            heard_ = SoundClip{rate, 1, {}};
        }
        stop_recording_ = false;
        recording_ = true;
        // 5000 ms at 22050 Hz is 110250 frames; a limit of 0 records nothing.
        std::uint64_t limit_frames = std::uint64_t(limit_ms) * std::uint64_t(rate) / 1000;
        recorder_ = std::thread([this, limit_frames, pcm = std::move(pcm)]() mutable {
            record_on(pcm, limit_frames);
            recording_ = false;
        });
        return true;
    }

    bool recording() override { return recording_; }

    // The recorder is joined first, so the clip is complete. It is moved out, and a second call
    // returns an empty clip.
    SoundClip stop_recording() override {
        end_recording();
        std::lock_guard lock(heard_mutex_);
        return std::exchange(heard_, SoundClip{});
    }

    std::uint64_t first_sample_ns() const { return first_sample_ns_; }

private:
    void end_recording() {
        stop_recording_ = true;
        if (recorder_.joinable()) recorder_.join();
        recording_ = false;
    }

    // The keep_pace call after the loop adds the lead's worth of frames, 4410 at 22050 Hz, to
    // cancel the lead, so a null device also finishes at the sound's real length.
    void play_on(PcmHandle& pcm, const SoundClip& clip) {
        const auto channels = static_cast<std::size_t>(clip.channels);
        const std::size_t frames = clip.frames();
        std::size_t done = 0;
        std::uint64_t start = now_ns();
        while (done < frames && !stop_playing_) {
            keep_pace(start, done, clip.rate, stop_playing_);
            // A clip of 2500 frames goes out as 1024, 1024 and 452.
            snd_pcm_uframes_t count = std::min<std::size_t>(piece_frames, frames - done);
            // Taken just before the write, so it excludes the write's own time; a failed first
            // write is stamped again on its retry.
            if (done == 0) first_sample_ns_ = now_ns();
            snd_pcm_sframes_t wrote =
                snd_pcm_writei(pcm.get(), clip.samples.data() + done * channels, count);
            if (wrote < 0) {
                // After an underrun or suspend, recovery readies the device and the same piece is
                // tried again, since `done` has not moved.
                if (snd_pcm_recover(pcm.get(), static_cast<int>(wrote), 1) < 0) break;
                continue;
            }
            done += static_cast<std::size_t>(wrote);
        }
        // Until the device has played what it holds, unless told to stop.
        keep_pace(start, frames + lead_ns * std::uint64_t(clip.rate) / 1'000'000'000ULL, clip.rate,
                  stop_playing_);
        // A real device may still hold frames after the timed wait; the drop below would cut them
        // off.
        snd_pcm_sframes_t delay = 0;
        while (!stop_playing_ && snd_pcm_delay(pcm.get(), &delay) == 0 && delay > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        snd_pcm_drop(pcm.get());
    }

    // Appends to heard_ piece by piece until the limit, a stop or an error that cannot be
    // recovered; what was heard up to then is kept.
    void record_on(PcmHandle& pcm, std::uint64_t limit_frames) {
        std::vector<std::int16_t> piece(piece_frames);
        std::uint64_t start = now_ns();
        std::uint64_t taken = 0;
        int rate = 0;
        {
            std::lock_guard lock(heard_mutex_);
            rate = heard_.rate;
        }
        while (!stop_recording_ && taken < limit_frames) {
            snd_pcm_uframes_t count = std::min<std::uint64_t>(piece_frames, limit_frames - taken);
            snd_pcm_sframes_t got = snd_pcm_readi(pcm.get(), piece.data(), count);
            if (got < 0) {
                if (snd_pcm_recover(pcm.get(), static_cast<int>(got), 1) < 0) break;
                continue;
            }
            {
                // Held for the append and not for the read, which can block. One channel means
                // `got` frames are `got` samples.
                std::lock_guard lock(heard_mutex_);
                heard_.samples.insert(heard_.samples.end(), piece.begin(), piece.begin() + got);
            }
            // Pacing starts from start + lead_ns to cancel the lead: the first 1024 frames at
            // 22050 Hz hold the loop until about 46 ms have passed.
            taken += static_cast<std::uint64_t>(got);
            // A device that answers at once is heard at the pace of a real one.
            keep_pace(start + lead_ns, taken, rate, stop_recording_);
        }
        snd_pcm_drop(pcm.get());
    }

    std::string name_;
    std::thread player_;
    std::atomic<bool> stop_playing_{false};
    std::atomic<bool> playing_{false};
    std::atomic<std::uint64_t> first_sample_ns_{0};
    std::thread recorder_;
    std::atomic<bool> stop_recording_{false};
    std::atomic<bool> recording_{false};
    std::mutex heard_mutex_;
    SoundClip heard_;
};

}  // namespace

std::unique_ptr<SoundDevice> make_host_sound_device(const std::string& device_name) {
    if (device_name == "none") return make_no_sound_device();
    return std::make_unique<AlsaSound>(device_name.empty() ? "default" : device_name);
}

// Gives 0 for a device that is not ALSA's, and also until the current sound's first piece is
// handed over.
std::uint64_t host_sound_first_sample_ns(SoundDevice& device) {
    auto* alsa = dynamic_cast<AlsaSound*>(&device);
    return alsa ? alsa->first_sample_ns() : 0;
}

}  // namespace tarvo::machine
