// The lesson as a value: it owns the tasks it loaded until it is dropped or
// another load takes the chain over.
#include "lesson/lesson.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "lesson/pools.h"
#include "lesson/task_chain.h"
#include "tests/lesson/content_fixture.h"

namespace tarvo::player {
namespace {

class LessonTest : public testing::ContentFixture {};

std::string first_name(const Lesson& lesson) {
    return lesson.first_task() && lesson.first_task()->name ? lesson.first_task()->name : "";
}

TEST_F(LessonTest, OwnsItsTasksUntilDroppedAndANewerLoadTakesThemOver) {
    {
        Lesson first = Lesson::from_bytes("#one\n+yes\n", {});
        ASSERT_TRUE(first.complete());
        EXPECT_EQ(first_name(first), "one");
        EXPECT_GT(pool_block_count(task_pool), 0);

        Lesson moved = std::move(first);
        EXPECT_EQ(first.first_task(), nullptr);
        EXPECT_EQ(first_name(moved), "one");
        first = Lesson();  // the moved-from value releases nothing
        EXPECT_EQ(first_name(moved), "one");

        Lesson second = Lesson::from_bytes("#two\n#end\n", {});
        EXPECT_FALSE(moved.holds_tasks());
        EXPECT_EQ(moved.first_task(), nullptr);
        moved = Lesson();  // the older value leaves the newer one's tasks alone
        EXPECT_EQ(first_name(second), "two");
        ASSERT_NE(second.end_task(), nullptr);
        EXPECT_STREQ(second.end_task()->name, "end");
        EXPECT_GT(pool_block_count(task_pool), 0);
    }
    EXPECT_EQ(pool_block_count(task_pool), 0);
    EXPECT_EQ(player::first_task(), nullptr);
}

TEST_F(LessonTest, ATaskChainReleasedOrLoadedElsewhereIsNoLongerTheLessons) {
    Lesson lesson = Lesson::from_bytes("#one\n", {});
    release_tasks();  // as the player's reset does
    EXPECT_FALSE(lesson.holds_tasks());
    ASSERT_TRUE(load("#two\n"));  // loaded without a Lesson
    lesson = Lesson();
    ASSERT_NE(player::first_task(), nullptr);
    EXPECT_STREQ(player::first_task()->name, "two");
    EXPECT_GT(pool_block_count(task_pool), 0);
}

TEST_F(LessonTest, AFailedLoadGoesToTheReportAndKeepsTheHeaderFlag) {
    std::string reported;
    Lesson missing = Lesson::load(
        "C:\\NO\\SUCH.LSN",
        {Edition::general, [&](std::string_view message) { reported = std::string(message); }});
    EXPECT_FALSE(missing.complete());
    EXPECT_EQ(missing.first_task(), nullptr);
    EXPECT_TRUE(reported.starts_with("TA1: Cannot open TARVO script: ")) << reported;
    EXPECT_TRUE(reports.empty());  // not the panic screen's observer

    Lesson logged = Lesson::from_bytes("C title\nLOG\n#t\n", {});
    EXPECT_TRUE(logged.complete());
    EXPECT_TRUE(logged.log_answers());
}

}  // namespace
}  // namespace tarvo::player
