#pragma once
// Text for hidden author windows. While an author window is hidden and has
// typewriter output or deferred directives, the text written to it is
// stored, cut at the next switch to another window, and replayed through
// put_text when the window is shown, so pauses, beeps and typing happen
// while the student can see them.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tarvo::player {

struct WindowRecord;
enum class WindowKind : int;

// Position of the first window-switching directive in `text` for another
// window than `window`, or none. `<DE`, `<TO` and `<TY` are not switches
// (DEL, DELAY, TOP, TYP), nor is `<DIR` a switch to the D window; the
// window's own keyword never cuts.
std::optional<std::size_t> find_window_switch(const WindowRecord* window, std::string_view text);

// Where the first `<BL` marker of text deferred for the window of `kind`
// takes effect: the text resumes at `resume`, after the character that
// ended the marker. None when there is no marker or it names another author
// window (then it stays in the text and blanks that window at replay).
struct BlankMarker {
    std::size_t start = 0;
    std::size_t resume = 0;
};
std::optional<BlankMarker> find_blank_marker(WindowKind kind, std::string_view text);

// Appends a copy of `text` to the window's stored texts: true, or false after the
// panic screen (IO1: no room for the list node, IO2: for the text).
bool store_deferred_text(WindowRecord* window, std::string_view text);

// The deferral step: stores `text` for the hidden window, cut at the next
// switch to another window; a blank marker first discards what was stored
// and clears the window. `ok` is false when storing failed; `remainder` is
// the text from the cut on, still to be written.
struct DeferralOutcome {
    bool ok = true;
    std::optional<std::string> remainder;
};
DeferralOutcome defer_text(WindowRecord* window, std::string_view text);

bool has_deferred_text(const WindowRecord& window);
// The window has just been shown: its deferred bit is cleared, the stored
// texts are written through put_text, their pool is released and
// `has_content` cleared. The current window and the attribute toggles of a
// put_text under way are kept, so text after a directive that showed the
// window still goes where it was going.
void replay_deferred_text(WindowRecord& window);

// Shows the window (show_window), then replays what was stored for it.
// Every window the lesson's text can reach is shown this way, so the text
// comes down from this layer and the window manager never calls up for it.
void show_with_deferred_text(WindowRecord* window);
// popup_view of the window, its stored text counting as content and
// replayed once the window is up; the lesson's settings decide whether a
// help window scrolls, and a D window shown takes up the D directive's fixed
// row (which then holds no more).
bool popup_with_deferred_text(WindowRecord* window);

// The pool holding the stored text of author window `kind`. It is kind + 15,
// except for the question window, whose text is kept in pool 8 so that it
// never shares pool 51 with the attached taskbase index (detaching one
// would free the other).
int deferred_text_pool(WindowKind kind);

// Drops the stored text of one window, or of all author windows (lesson end).
void discard_deferred_text(WindowKind kind);
void discard_all_deferred_text();

}  // namespace tarvo::player
