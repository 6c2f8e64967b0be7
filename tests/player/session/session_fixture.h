#pragma once
// The signed-in session on the test machine: the string file loaded, a
// laboratory with a roll book and lesson databases, the session state,
// keyboard break and termination hook put back when the test ends.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/host/signals.h"
#include "lesson/panic.h"
#include "lesson/pools.h"
#include "player/base/session.h"
#include "player/directives/directive_state.h"
#include "player/menus/lesson_list.h"
#include "player/menus/string_file.h"
#include "tests/harness/screen_fixture.h"
#include "tests/harness/shipped_strings.h"

namespace tarvo::testing {

class SessionFixture : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        ASSERT_TRUE(load_shipped_strings());
        player::load_key_table();
        player::reset_directive_state();
        write_dos_text("TARVO/TRANSACT/ROLL",
                       "ANNA:Anna Berg:LAB1:C1:LOG\nBEN:Ben Hall:LAB1:C1\n"
                       "OLGA:Olga Ivanova:RUSSIAN:R1\nNEMO:Nobody:NOSUCH:C1\n");
        make_directory("TARVO/TRANSACT/LOGFILES");
        make_directory("TARVO/LAB1");
    }
    void TearDown() override {
        machine::ignore_keyboard_break(false);
        machine::set_termination_hook(nullptr);
        player::set_panic_observer({});
        player::free_lesson_list();
        player::reset_directive_state();
        ScreenFixture::TearDown();
    }

    // Panic messages are collected instead of shown.
    void collect_panics() {
        player::set_panic_observer(
            [this](std::string_view message) { panic_messages.emplace_back(message); });
    }

    // The session of a student signed in to LAB1 whose menu is at `directory`.
    void signed_in_at(const std::string& directory) {
        session.student_id = "BEN";
        session.entry.student_name = "Ben Hall";
        session.entry.class_directory = "LAB1";
        session.current_drive = "O:";
        session.current_directory = directory;
        session.first_pass = true;
    }

    std::vector<std::string> panic_messages;
    player::Session session;
};

}  // namespace tarvo::testing
