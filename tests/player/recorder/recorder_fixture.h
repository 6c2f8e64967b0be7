#pragma once
// The session recorder on the test machine: a laboratory tree on O:, a
// signed-in student, the fake clock set to a chosen second, and every panic
// message kept for reading instead of shown.

#include <string>
#include <string_view>
#include <vector>

#include "common/machine/clock.h"
#include "common/machine/report.h"
#include "lesson/panic.h"
#include "lesson/pools.h"
#include "player/base/session.h"
#include "player/recorder/recorder_state.h"
#include "tests/harness/lab_fixture.h"

namespace tarvo::testing {

class RecorderFixture : public LabFixture {
protected:
    void SetUp() override {
        LabFixture::SetUp();
        player::pool_release_all();
        player::reset_recorder();
        auto keep = [this](std::string_view message) { messages.emplace_back(message); };
        player::set_panic_observer(keep);
        machine::set_failure_reporter(keep);
        make_directory("tarvo/transact/logfiles");
        sign_in("AB");
        set_time(0x12345678);
    }
    void TearDown() override {
        player::set_panic_observer({});
        machine::set_failure_reporter({});
        player::reset_recorder();
        player::pool_release_all();
        LabFixture::TearDown();
    }

    // A session signed in as `id`, its answers logged or not.
    void sign_in(std::string_view id, bool log_answers = false) {
        session = player::Session{};
        session.student_id = std::string(id);
        session.log_answers = log_answers;
    }
    // The calendar time the recorder reads, in seconds since 1970.
    void set_time(std::int64_t seconds) { set_calendar_time(seconds); }
    std::string transact(std::string_view name) const {
        return read_file("tarvo/transact/" + std::string(name));
    }

    std::vector<std::string> messages;
    player::Session session;
};

}  // namespace tarvo::testing
