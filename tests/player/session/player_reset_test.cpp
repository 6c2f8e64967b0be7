#include "player/session/player_reset.h"

#include <gtest/gtest.h>

#include "lesson/edition.h"
#include "lesson/panic.h"
#include "lesson/pools.h"
#include "player/base/ui_strings.h"
#include "player/exercise/answer_editor.h"
#include "player/exercise/score_counters.h"
#include "player/recorder/capture_list.h"
#include "player/recorder/session_record.h"

namespace tarvo::player {
namespace {

// State left in modules of every layer comes back to that of program start.
TEST(PlayerResetTest, TheProgramResetReachesEveryLayer) {
    set_current_edition(Edition::russian);
    set_ui_strings({"a", "b"});
    ASSERT_NE(pool_alloc(2, 16), nullptr);
    set_panic_observer([](std::string_view) {});
    panic("TEST");
    capture_answer("1", "yes", true);
    tally_score(1);
    set_insert_mode(false);
    set_cyrillic_layer(true);

    reset_player_state(ResetScope::program);

    EXPECT_EQ(current_edition(), Edition::general);
    EXPECT_EQ(ui_string(1), "");
    EXPECT_EQ(pool_blocks_in_use(), 0);
    EXPECT_EQ(panic_screens_shown(), 0);
    EXPECT_TRUE(captured_answers().empty());
    EXPECT_EQ(score_counters().first, 0);
    EXPECT_TRUE(insert_mode());
    EXPECT_FALSE(cyrillic_layer());
}

// Between passes the session keeps what belongs to the run; the responses
// captured in the lesson go with it (the recorder has written them by then).
TEST(PlayerResetTest, TheLessonResetKeepsTheRunsState) {
    reset_player_state(ResetScope::program);
    set_current_edition(Edition::russian);
    capture_answer("1", "yes", true);

    reset_player_state(ResetScope::lesson);

    EXPECT_EQ(current_edition(), Edition::russian);
    EXPECT_TRUE(captured_answers().empty());
    reset_player_state(ResetScope::program);
}

}  // namespace
}  // namespace tarvo::player
