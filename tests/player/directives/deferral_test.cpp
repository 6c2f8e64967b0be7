// Text for hidden author windows: storing, the window-switch cut, the blank
// marker, and the replay when the window is shown.
#include "player/directives/deferral.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lesson/panic.h"
#include "player/directives/author_windows.h"
#include "player/directives/pause.h"
#include "player/screen/popup_viewer.h"
#include "tests/player/directives/directive_fixture.h"

namespace tarvo::player {
namespace {

using Texts = std::vector<std::string>;

// Works on `deferred_mask`, which holds one bit for each author window: while a window's bit is
// set, put_text stores text for it in place of writing it. `defer_directions` sets the bit by
// hand, so a test can begin in that state without first running a directive that causes it.
class DeferralTest : public testing::DirectiveFixture {
protected:
    std::uint16_t directions_bit() const { return window_bit(directions); }
    bool deferred_bit_set(const WindowRecord* window) const {
        return (directive_state().output.deferred_mask & window_bit(window)) != 0;
    }
    void defer_directions() { directive_state().output.deferred_mask |= directions_bit(); }
};

// A delay meant for a hidden window would pass unseen, so the directive is stored together with
// the text behind it and runs at the replay: 3 seconds, or 3,000,000,000 ns, on the fake clock.
TEST_F(DeferralTest, HiddenDirectionsDeferFromTheirDelayAndReplayWhenShown) {
    ASSERT_EQ(put_text(directions, "before<DELAY 3>after\n"), 1);
    // The text before the directive is written at once; the rest waits.
    EXPECT_EQ(line_of(directions, 0), "before");
    EXPECT_TRUE(deferred_bit_set(directions));
    EXPECT_EQ(deferred_texts(directions), (Texts{"<DELAY 3>after\n"}));
    EXPECT_EQ(machine_.clock->waited_ns(), 0u);

    // While the window stays hidden, a later text is stored whole.
    ASSERT_EQ(put_text(directions, "later"), 1);
    // The second text has no delay of its own, but the bit is set, so it queues behind the first.
    // Writing it at once would put "later" ahead of "after".
    EXPECT_EQ(deferred_texts(directions), (Texts{"<DELAY 3>after\n", "later"}));

    show_with_deferred_text(directions);
    EXPECT_EQ(machine_.clock->waited_ns(), 3'000'000'000ULL);
    EXPECT_EQ(line_of(directions, 0), "beforeafter");
    EXPECT_EQ(line_of(directions, 1), "later");
    EXPECT_FALSE(deferred_bit_set(directions));
    EXPECT_TRUE(deferred_texts(directions).empty());
    EXPECT_FALSE(directions->has_content);
    // Question window frame in column 0, the directions frame in column 1.
    EXPECT_TRUE(screen_row(2).starts_with("\u2551\u2551beforeafter ")) << screen_row(2);
    EXPECT_TRUE(screen_row(3).starts_with("\u2551\u2551later ")) << screen_row(3);
}

// Being hidden does not make a window defer. The directions bit is clear and no directive here
// asks for waiting, so "d1" is written straight into the hidden window.
TEST_F(DeferralTest, DirAndQInOneQuestionTextWriteBothPartsAtOnce) {
    ASSERT_EQ(put_text(question, "q1<DIR>d1<Q>q2"), 1);
    EXPECT_EQ(line_of(question, 0), "q1q2");
    EXPECT_EQ(line_of(directions, 0), "d1");
    EXPECT_EQ(current_window(), question);
}

// The same text as in the test before, now with the bit set: only the stretch between the two
// switches is stored, and neither `<DIR>` nor `<Q>` goes into the list with it.
TEST_F(DeferralTest, DirAndQInOneTextStoreOnlyTheDirectionsPartWhenDeferring) {
    defer_directions();
    ASSERT_EQ(put_text(question, "q1<DIR>d1<Q>q2"), 1);
    EXPECT_EQ(line_of(question, 0), "q1q2");
    EXPECT_EQ(line_of(directions, 0), "");
    EXPECT_EQ(deferred_texts(directions), (Texts{"d1"}));
    EXPECT_EQ(current_window(), question);
}

// The marker drops the earlier entries of the list and also the part of its own text in front of
// it: "old\n" and "x" both go, and "new" stays. Naming the window itself, as in `<BLA dir>`, has
// the same effect.
TEST_F(DeferralTest, BlankMarkerDropsWhatWasStoredForTheWindow) {
    defer_directions();
    ASSERT_EQ(put_text(directions, "old\n"), 1);
    ASSERT_EQ(put_text(directions, "x<BLA>new"), 1);
    EXPECT_EQ(deferred_texts(directions), (Texts{"new"}));
    ASSERT_EQ(put_text(directions, "gone<BLA dir>newer"), 1);
    EXPECT_EQ(deferred_texts(directions), (Texts{"newer"}));
    show_with_deferred_text(directions);
    EXPECT_EQ(line_of(directions, 0), "newer");
    EXPECT_EQ(line_of(directions, 1), "");
}

// A marker for another window must not touch the directions list. It is stored as it stands, so F2
// keeps its text until the replay reaches the marker.
TEST_F(DeferralTest, BlankMarkerNamingAnotherWindowStaysAndBlanksItAtReplay) {
    WindowRecord* f2 = author_window_or_create(2);
    ASSERT_EQ(put_text(f2, "help two"), 1);
    defer_directions();
    ASSERT_EQ(put_text(directions, "keep<BLA f2>more"), 1);
    EXPECT_EQ(deferred_texts(directions), (Texts{"keep<BLA f2>more"}));
    EXPECT_EQ(line_of(f2, 0), "help two");

    show_with_deferred_text(directions);
    EXPECT_EQ(line_of(directions, 0), "keepmore");
    EXPECT_EQ(f2->line_count, 0);
}

// `resume` is the offset just past the character that ends the marker or its window name. In
// "a<BLA dir>b" the name ends before offset 9, so text resumes at 10; in "a<BLA  dir more>" the
// blank at 10 ends the name, so it resumes at 11, on "more>". `q` is no author window name, so
// that marker counts as the window's own.
TEST(BlankMarker, FindsWhereTheTextResumes) {
    constexpr WindowKind dir = WindowKind::directions_window, f2 = help_window(2);
    struct Case {
        WindowKind kind;
        std::string_view text;
        std::optional<std::size_t> resume;
    };
    const Case cases[] = {
        {dir, "a<BLA>b", 6},  {dir, "a<BLA dir>b", 10},         {dir, "a<BLA  dir more>", 11},
        {dir, "<BLA q>b", 7}, {dir, "<BLA f2>b", std::nullopt}, {f2, "<BLA f2>b", 8},
        {dir, "<BLA", 4},     {dir, "no marker", std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<BlankMarker> marker = find_blank_marker(c.kind, c.text);
        // Has to stop the test on a mismatch, because `*c.resume` below may be read only when both
        // optionals hold a value.
        ASSERT_EQ(marker.has_value(), c.resume.has_value()) << c.text;
        if (marker) {
            EXPECT_EQ(marker->resume, *c.resume) << c.text;
        }
    }
}

// Like a delay, `<TYP>` starts the deferring at its own place: "a" is written at once, and the
// directive is stored with the letters it has to type.
TEST_F(DeferralTest, TypewriterForAHiddenWindowTypesTheRestWhenShown) {
    ASSERT_EQ(put_text(directions, "a<TYP>bc"), 1);
    EXPECT_EQ(line_of(directions, 0), "a");
    EXPECT_EQ(deferred_texts(directions), (Texts{"<TYP>bc"}));
    show_with_deferred_text(directions);
    EXPECT_EQ(line_of(directions, 0), "abc");
    // Two characters, each followed by the default pause of 5 hundredths.
    EXPECT_EQ(machine_.clock->waited_ns(), 2 * nanoseconds_of_ticks(5 * ticks_per_hundredth));
}

// Blanks, newlines, a delay and an attribute toggle show nothing and leave the flag alone. An
// unknown directive, an unclosed one and `< COR 3>` with its leading blank all count as content.
TEST_F(DeferralTest, StoredTextMarksContentOnlyWhenItShowsSomething) {
    struct Case {
        std::string_view text;
        bool content;
    };
    const Case cases[] = {
        {" \n<DELAY 1><BO>", false},
        {"<DELAY 1>x", true},
        {"<FILL>", true},
        {"<N>", true},
        {"<XYZ>", true},
        {"<DELAY 1", true},
        {"< COR 3>", true},
    };
    for (const Case& c : cases) {
        // All cases share one window, so without this reset a true left by an earlier case would
        // let the later ones pass.
        directions->has_content = false;
        ASSERT_EQ(store_deferred_text(directions, c.text), 1);
        EXPECT_EQ(directions->has_content, c.content) << c.text;
    }
}

// The count grows at storing, before a line is written. The last newline counts too: "a\nb\n"
// gives "a", "b" and an empty third line.
TEST_F(DeferralTest, StoredNewlinesCountAsLinesOfTheHiddenWindow) {
    ASSERT_EQ(store_deferred_text(directions, "a\nb\n"), 1);
    EXPECT_EQ(directions->line_count, 3);  // 0 becomes 1, then two newlines
}

// Index 11 is the D window. Its bit is set by hand so that the 600 characters go to its pool and
// not to the window's lines.
TEST_F(DeferralTest, TextTooLongForThePoolFailsWithIO2) {
    WindowRecord* d = author_window_or_create(11);
    directive_state().output.deferred_mask |= window_bit(d);
    wait_ms(1);  // the panic screen drops keys typed before it
    // The key must be queued first: the panic screen comes up inside put_text and waits there for
    // it.
    type_keys({machine::keys::escape});
    EXPECT_EQ(put_text(d, std::string(600, 'x')), 0);
    EXPECT_EQ(last_panic_message(), "IO2: Out of memory (RAM)");
}

TEST_F(DeferralTest, AReplayThatHidesItsWindowAndBlanksItGoesOnWithTheRestOfItsTexts) {
    // Typewriter text for the hidden T window is stored in two texts; the D
    // switch lays the T window out, which shows it and replays them. The
    // first pops the window up, so it is hidden again when the viewer
    // closes; its blank marker then drops only what was stored since, and
    // the second text is stored after it.
    ASSERT_EQ(put_text(question, "<T><TYP>x<BLA>y<POP><BLA>z"), 1);
    WindowRecord* t = author_window(t_window_index);
    ASSERT_EQ(current_window(), t);
    // Only the first marker acts while storing. It drops `<TYP>x`, and the second `<BLA>` stays in
    // the text for the replay.
    EXPECT_EQ(deferred_texts(t), (Texts{"y<POP><BLA>z"}));
    type_keys({machine::keys::space});
    // A null window continues in T, so "more" is stored behind the first text before `<D>` starts
    // the replay. The space queued above closes the popup during this call.
    ASSERT_EQ(put_text(nullptr, "more<D>"), 1);
    EXPECT_EQ(deferred_texts(t), (Texts{"z", "more"}));
}

TEST_F(DeferralTest, TextAfterADirectiveThatShowedAWindowGoesOnWhereItWas) {
    defer_directions();
    ASSERT_EQ(put_text(directions, "stored"), 1);
    type_keys({machine::keys::space});
    // Popping up the directions replays "stored" into them in the middle of the question's text.
    // The writer must then return to the question window, or "after" would land behind "stored".
    ASSERT_EQ(put_text(question, "<POP dir>after"), 1);
    EXPECT_EQ(line_of(directions, 0), "stored");
    EXPECT_EQ(line_of(question, 0), "after");
    EXPECT_EQ(current_window(), question);
}

TEST_F(DeferralTest, TheFixedRowOfDHoldsForOneShowingOfTheDWindow) {
    ASSERT_EQ(put_text(question, "<D 5>text"), 1);
    WindowRecord* d = d_window();
    ASSERT_NE(d, nullptr);
    type_keys({machine::keys::space});
    // The first showing uses up the row given by `<D 5>`, here top 4. The height of 3 is the one
    // line of text with the frame above and below it.
    ASSERT_TRUE(popup_with_deferred_text(d));
    EXPECT_EQ(d->top, 4);
    EXPECT_EQ(d->height, 3);
    // Shown again, the one line stands just above the message row (23).
    type_keys({machine::keys::space});
    ASSERT_TRUE(popup_with_deferred_text(d));
    EXPECT_EQ(d->top, 21);
    EXPECT_EQ(d->height, 3);
}

TEST_F(DeferralTest, AHelpWindowScrollsUnlessTheLessonTurnedItsScrollingOff) {
    ASSERT_EQ(put_text(question, "<SET F2 SCROLL OFF>"), 1);
    struct Case {
        int function_key;
        int first_shown;  // after Down
    };
    for (Case c : {Case{2, 0}, Case{3, 1}}) {
        WindowRecord* help = create_window({.kind = help_window(c.function_key),
                                            .frame = Frame::with_title,
                                            .top = 1,
                                            .left = 1,
                                            .height = 22,
                                            .width = 78,
                                            .cursor = CursorStyle::not_placed});
        // Forty lines are more than a window 22 rows high can show, so there is something to
        // scroll. The view is then set to the top, from where one Down must give 1.
        for (int line = 0; line < 40; ++line) write_text(help, "line\n");
        set_first_shown(help, 0);
        type_keys({machine::keys::down, machine::keys::space});
        ASSERT_TRUE(popup_with_deferred_text(help)) << c.function_key;
        EXPECT_EQ(help->first_shown, c.first_shown) << c.function_key;
    }
}

// The pool number is 38 plus the author index: 38 + 0 for the directions, 38 + 11 for D and 38 +
// 12 for T. The question window must not simply take the next number, 51.
TEST_F(DeferralTest, TheQuestionWindowsTextIsKeptApartFromTheTaskbasePool) {
    EXPECT_EQ(deferred_text_pool(WindowKind::directions_window), 38);
    EXPECT_EQ(deferred_text_pool(WindowKind::d_window), 49);
    EXPECT_EQ(deferred_text_pool(WindowKind::t_window), 50);
    EXPECT_NE(deferred_text_pool(WindowKind::question_window), 51);
}

}  // namespace
}  // namespace tarvo::player
