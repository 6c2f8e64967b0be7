#pragma once
// The directive writer on the test machine: the window system started, the
// question window shown at its lesson place, the directions window created
// hidden, and a fresh lesson's directive state.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/machine/clock.h"
#include "common/machine/services.h"
#include "lesson/lesson_script.h"
#include "lesson/pools.h"
#include "player/directives/directive_lesson.h"
#include "player/directives/directive_state.h"
#include "player/directives/put_text.h"
#include "player/directives/task_list.h"
#include "player/screen/text_writer.h"
#include "player/screen/window_record.h"
#include "player/screen/windows.h"
#include "tests/harness/lab_fixture.h"
#include "tests/player/directives/lesson_windows.h"

namespace tarvo::testing {

class DirectiveFixture : public LabFixture {
protected:
    void SetUp() override {
        LabFixture::SetUp();
        LessonWindows windows = open_lesson_windows();
        question = windows.question;
        directions = windows.directions;
    }

    void TearDown() override {
        player::end_lesson_directives();
        player::clear_task_lists();
        player::release_tasks();
        player::init_window_system();
        player::pool_release_all();
        player::reset_directive_state();
        LabFixture::TearDown();
    }

    // A system window at the menu window's place, shown.
    player::WindowRecord* menu_window() {
        player::WindowRecord* menu =
            player::create_window({.kind = player::WindowKind::menu_window,
                                   .frame = player::Frame::with_title,
                                   .top = 0,
                                   .left = 0,
                                   .height = 23,
                                   .width = 80,
                                   .cursor = player::CursorStyle::not_placed});
        player::show_window(menu);
        return menu;
    }

    // Line `line` of a window's text as the writer stored it.
    static std::string line_of(const player::WindowRecord* window, int line) {
        const player::LineSlot* slot = slot_of(window, line);
        std::string text;
        if (!slot || !slot->cells) return text;
        for (const player::Cell* cell = slot->cells; *cell; ++cell) {
            text += static_cast<char>(machine::cell_character(*cell));
        }
        return text;
    }

    static std::uint8_t attribute_at(const player::WindowRecord* window, int line, int col) {
        const player::LineSlot* slot = slot_of(window, line);
        return slot && slot->cells ? machine::cell_attribute(slot->cells[col]) : 0;
    }

    // The texts stored for a hidden author window, in order.
    static std::vector<std::string> deferred_texts(const player::WindowRecord* window) {
        std::vector<std::string> texts;
        const player::DeferredList& list =
            player::directive_state().output.deferred[player::author_index(window->kind)];
        for (const player::DeferredText* node = list.first; node; node = node->next) {
            texts.emplace_back(node->text, node->length);
        }
        return texts;
    }

    static std::uint8_t colour(machine::Attribute which) {
        return machine::video_settings().attribute(which);
    }

    // Nanoseconds the fake clock lets pass for a pause of `ticks`.
    static std::uint64_t nanoseconds_of_ticks(std::uint64_t ticks) {
        return ticks * 1'000'000'000ULL / machine::ticks_per_second;
    }

    player::WindowRecord* question = nullptr;
    player::WindowRecord* directions = nullptr;

private:
    static const player::LineSlot* slot_of(const player::WindowRecord* window, int line) {
        const player::LinePage* page = window ? window->lines.get() : nullptr;
        for (int i = 0; page && i < line / player::lines_per_page; ++i) page = page->next.get();
        return page ? &page->slots[line % player::lines_per_page] : nullptr;
    }
};

}  // namespace tarvo::testing
