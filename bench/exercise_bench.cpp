// What the terminal is sent while a student works: the bytes the renderer
// writes for one character typed into an answer, and for one task's screen.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "common/host/terminal_renderer.h"
#include "common/machine/drives.h"
#include "common/machine/keyboard.h"
#include "common/machine/machine.h"
#include "common/machine/test_machine.h"
#include "lesson/task_record.h"
#include "player/base/session.h"
#include "player/directives/task_list.h"
#include "player/exercise/answer_editor.h"
#include "player/exercise/task_display.h"
#include "player/menus/string_file.h"
#include "player/screen/windows.h"
#include "player/session/session.h"

namespace {

namespace fs = std::filesystem;
using namespace tarvo;

// Renders every screen the player presents, as the terminal display does,
// and keeps the size of each render.
class RenderingDisplay final : public machine::DisplaySink {
public:
    void present(const machine::VideoState& video) override {
        last_bytes = renderer.render(video).size();
    }
    void bell() override {}

    machine::TerminalRenderer renderer{machine::RendererSettings{}};
    std::size_t last_bytes = 0;
};

const char* lesson_text =
    "@ <NOD> <NOPR>\r\n"
    "#1\r\n"
    "/ Le chat dort sur le canape, et le chien dort sous la table.\r\n"
    "/ (The cat sleeps on the sofa, and the dog sleeps under the table.)\r\n"
    "/ Le soleil brille.\r\n"
    "? Where does the dog sleep?\r\n"
    "+ under the table\r\n";

// A lesson opened on the test machine whose display renders like a terminal.
class OpenLesson {
public:
    OpenLesson() {
        std::string templ = (fs::temp_directory_path() / "tarvo-bench-XXXXXX").string();
        root_ = ::mkdtemp(templ.data());
        std::ofstream(root_ / "LESSON.LSN", std::ios::binary) << lesson_text;
        testing = machine::install_test_machine();
        auto display = std::make_unique<RenderingDisplay>();
        rendering = display.get();
        machine::the_machine().display = std::move(display);
        machine::drive_table().unmap_all();
        machine::drive_table().map('O', root_);
        machine::drive_table().select_drive('O');
        player::load_strings(TARVO_SOURCE_DIR "/player/userint.ini");
        session.single_lesson_mode = true;
        session.script_path = "LESSON.LSN";
        session.current_lesson = "LESSON.LSN";
        player::start_session(session);
        opened = player::open_lesson(session, "LESSON.LSN");
        task = player::next_task();
    }
    ~OpenLesson() {
        machine::drive_table().unmap_all();
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    machine::TestMachine testing;
    RenderingDisplay* rendering = nullptr;
    player::Session session;
    player::OpenedLesson opened;  // its tasks live as long as the bench's lesson
    player::TaskRecord* task = nullptr;

private:
    fs::path root_;
};

void BM_TypedCharacter(benchmark::State& state) {
    OpenLesson lesson;
    player::show_texts(*lesson.task, lesson.session.current_lesson);
    player::show_questions(*lesson.task);
    player::WindowRecord* question = player::find_window(player::WindowKind::question_window);
    std::size_t bytes = 0;
    std::string answer;
    for (auto _ : state) {
        // The field starts at the same place every time: one character, then
        // F6, which ends the call and erases the field again.
        state.PauseTiming();
        lesson.testing.keyboard->clear();
        lesson.testing.keyboard->add_key(machine::make_key(0x1E, 'a'));
        lesson.testing.keyboard->add_key(machine::keys::function_key(6));
        machine::the_machine().keys.clear();
        machine::present_screen();
        state.ResumeTiming();
        // The screen is presented before each key: the second present is
        // the one that shows the typed character.
        player::edit_answer(question, answer, {.options = player::TaskOption::LTOR, .limit = 77});
        bytes += lesson.rendering->last_bytes;
    }
    state.counters["bytes_per_character"] =
        benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}

void BM_TaskScreen(benchmark::State& state) {
    OpenLesson lesson;
    std::size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        player::clear_window(player::find_window(player::WindowKind::question_window));
        player::clear_window(player::find_window(player::WindowKind::t_window));
        machine::present_screen();
        state.ResumeTiming();
        player::show_texts(*lesson.task, lesson.session.current_lesson);
        player::show_questions(*lesson.task);
        machine::present_screen();
        bytes += lesson.rendering->last_bytes;
    }
    state.counters["bytes_per_screen"] =
        benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(BM_TypedCharacter);
BENCHMARK(BM_TaskScreen);
BENCHMARK_MAIN();
