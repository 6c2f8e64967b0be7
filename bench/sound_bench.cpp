// The lesson sound: the time from a PLAY or SAY directive to the first
// samples handed to the sound device (median and worst of interleaved runs,
// beside the reference of ALSA's own open and first write), and the
// player's processor time while a sound plays (beside the same wait with
// nothing playing). The device is ALSA's null PCM, which the player feeds at
// the pace of a real one; nothing is heard.
//   sound_bench [runs]     (default 15; any other argument is ignored)
#include <alsa/asoundlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "common/host/host_sound.h"
#include "common/machine/drives.h"
#include "common/machine/report.h"
#include "common/machine/test_machine.h"
#include "common/records/recording_file.h"
#include "player/directives/put_text.h"
#include "player/directives/sound_prompts.h"
#include "tests/player/directives/lesson_windows.h"

namespace {

using namespace tarvo;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::uint64_t now_ns() {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
            .count());
}

double cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void quiet(const char*, int, const char*, int, const char*, ...) {}

struct Figures {
    std::vector<double> ms;
    void add(double value) { ms.push_back(value); }
    double median() {
        std::sort(ms.begin(), ms.end());
        return ms.empty() ? 0 : ms[ms.size() / 2];
    }
    double worst() { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
};

// The player's path: the directive through put_text, the file read and
// decoded (or the text spoken), the device opened, the first samples written.
double directive_to_first_sample(player::WindowRecord* window, const std::string& directive) {
    machine::SoundDevice& device = machine::sound_device();
    device.stop();
    std::uint64_t start = now_ns();
    player::put_text(window, directive);
    std::uint64_t first = 0;
    for (int i = 0; i < 5000; ++i) {
        first = machine::host_sound_first_sample_ns(device);
        if (first > start) break;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    device.stop();
    if (first <= start) {
        std::fprintf(stderr, "sound_bench: %s played nothing\n", directive.c_str());
        std::exit(1);
    }
    return double(first - start) / 1e6;
}

// The reference: ALSA's own open, parameters and first write of a piece.
double alsa_open_and_first_write() {
    std::vector<std::int16_t> piece(1024, 0);
    std::uint64_t start = now_ns();
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, "null", SND_PCM_STREAM_PLAYBACK, 0) < 0) return -1;
    snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1, 22050, 1,
                       100000);
    snd_pcm_writei(pcm, piece.data(), piece.size());
    std::uint64_t first = now_ns();
    snd_pcm_drop(pcm);
    snd_pcm_close(pcm);
    return double(first - start) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 15;
    if (argc > 1 && std::atoi(argv[1]) >= 5) runs = std::atoi(argv[1]);
    snd_lib_error_set_handler(quiet);
    fs::path dir = fs::temp_directory_path() / ("tarvo-sound-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);

    // Three seconds of a tone at 22050 Hz, and one second for the latency runs.
    auto wav = [](int frames) {
        std::vector<std::int16_t> samples(static_cast<std::size_t>(frames));
        for (int i = 0; i < frames; ++i) samples[i] = static_cast<std::int16_t>((i * 97) % 20000);
        return records::make_recording_file({"", "", ""}, 22050, 1, samples);
    };
    std::ofstream(dir / "SHORT.WAV", std::ios::binary) << wav(22050);
    std::ofstream(dir / "LONG.WAV", std::ios::binary) << wav(3 * 22050);

    machine::install_test_machine();
    machine::set_failure_reporter([](std::string_view) {});
    machine::drive_table().map('O', dir);
    machine::install_sound_device(machine::make_host_sound_device("null"));
    player::WindowRecord* window = testing::open_lesson_windows().question;

    Figures play, say, reference;
    for (int i = 0; i < runs; ++i) {
        play.add(directive_to_first_sample(window, "<PLAY SHORT.WAV>"));
        say.add(directive_to_first_sample(window, "<SAY fr Bonjour, je m'appelle Marie.>"));
        reference.add(alsa_open_and_first_write());
    }
    std::printf("directive to the first sample handed to the device (%d interleaved runs)\n", runs);
    std::printf("  PLAY of a 1 s WAV        median %7.2f ms   worst %7.2f ms\n", play.median(),
                play.worst());
    std::printf("  SAY of a French sentence median %7.2f ms   worst %7.2f ms\n", say.median(),
                say.worst());
    std::printf("  reference: ALSA open + first write  median %7.2f ms   worst %7.2f ms\n",
                reference.median(), reference.worst());

    // Processor time while a three-second sound plays, the program waiting
    // for keys meanwhile, beside the same wait with nothing playing.
    Figures playing, idle;
    for (int i = 0; i < std::max(5, runs / 3); ++i) {
        for (bool sound : {true, false}) {
            double cpu = cpu_seconds();
            std::uint64_t start = now_ns();
            if (sound) player::put_text(window, "<PLAY LONG.WAV>");
            while (now_ns() - start < 3'000'000'000ULL) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            double wall = double(now_ns() - start) / 1e9;
            (sound ? playing : idle).add((cpu_seconds() - cpu) / wall * 100.0);
            machine::sound_device().stop();
        }
    }
    std::printf("processor time while a 3 s sound plays (%zu runs each, interleaved)\n",
                playing.ms.size());
    std::printf("  playing       median %6.3f %%   worst %6.3f %%\n", playing.median(),
                playing.worst());
    std::printf("  reference: nothing playing  median %6.3f %%   worst %6.3f %%\n", idle.median(),
                idle.worst());
    machine::install_sound_device(nullptr);
    fs::remove_all(dir);
    return 0;
}
