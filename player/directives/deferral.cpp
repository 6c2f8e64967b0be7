/*
 * Stores text meant for author windows and writes it out when they are shown. defer_text cuts the
 * text at the first switch to another window, applies a blank marker and appends the rest to the
 * window's own list; showing the window replays the texts in order through put_text. The nodes
 * live in a pool belonging to the window, so a list must be emptied whenever its pool is released.
 */
#include "player/directives/deferral.h"

#include <algorithm>
#include <string>
#include <vector>

#include "lesson/panic.h"
#include "lesson/pools.h"
#include "lesson/task_lines.h"
#include "player/directives/arguments.h"
#include "player/directives/directive_state.h"
#include "player/directives/directive_table.h"
#include "player/directives/lesson_settings.h"
#include "player/directives/put_text.h"
#include "player/screen/popup_viewer.h"
#include "player/screen/windows.h"

namespace tarvo::player {

namespace {

// Indexes without a check, so callers test is_author_kind first.
DeferredList& list_of(WindowKind kind) {
    return directive_state().output.deferred[author_index(kind)];
}

// The keyword-sized look-alikes that a search for `<D` or `<T` meets.
bool is_look_alike(int slot_index, std::string_view occurrence) {
    if (occurrence.starts_with("<DE") || occurrence.starts_with("<TO") ||
        occurrence.starts_with("<TY")) {
        return true;
    }
    // `<DIR` is refused only in the D window's search, so a slot with that keyword can still find
    // it.
    return slot_index == slot::d_window && occurrence.starts_with("<DIR");
}

// Characters that show nothing: blanks, line ends and other control codes.
bool shows_nothing(char c) {
    // Without the cast, characters above 127 would be negative where char is signed and would
    // count as blank.
    return static_cast<unsigned char>(c) <= ' ';
}

// These keywords count as visible content although they are directives. The match is by prefix, so
// "N" covers every keyword that begins with it.
bool starts_content_directive(std::string_view keyword) {
    for (std::string_view inserting : {"FILL", "N", "LAST", "IMP", "COR"}) {
        if (keyword.starts_with(inserting)) return true;
    }
    return false;
}

// Whether stored text will put anything visible into its window.
bool has_visible_content(std::string_view text) {
    // Doubtful cases count as visible: an unknown keyword or a directive without its `>`. A known
    // directive is stepped over, so "<BO>" with a line end shows nothing, while "<BO>a" does.
    for (std::size_t at = 0; at < text.size(); ++at) {
        char c = text[at];
        if (shows_nothing(c)) continue;
        if (c != '<') return true;
        std::size_t keyword = keyword_start(text, at);
        std::string_view rest = text.substr(keyword);
        if (starts_content_directive(rest) || find_directive_slot(rest) < 0) return true;
        std::size_t close = text.find('>', keyword);
        if (close == std::string_view::npos) return true;
        at = close;
    }
    return false;
}

}  // namespace

std::optional<std::size_t> find_window_switch(const WindowRecord* window, std::string_view text) {
    const int own_slot = window ? switch_slot_of(window->kind) : 0;
    std::optional<std::size_t> earliest;
    for (int index = slot::first_window_switch; index <= slot::last_window_switch; ++index) {
        std::string pattern = "<" + std::string(directive_table()[index].keyword);
        std::size_t from = 0;
        std::size_t found;
        // In "ab<TOP>c<T>" a search for `<T` refuses the match at 2, goes on from 3 and stops at
        // 8.
        while ((found = text.find(pattern, from)) != std::string_view::npos &&
               is_look_alike(index, text.substr(found))) {
            from = found + 1;
        }
        // A switch to the window's own slot changes nothing, so it does not cut the text.
        if (found == std::string_view::npos || index == own_slot) continue;
        if (!earliest || found < *earliest) earliest = found;
    }
    return earliest;
}

// Only the first `<BL` is examined. For "<BL>text" the start is 0 and the resume point 4, just
// past the `>`.
std::optional<BlankMarker> find_blank_marker(WindowKind kind, std::string_view text) {
    std::size_t start = text.find("<BL");
    if (start == std::string_view::npos) return std::nullopt;
    auto ends_word = [](char c) { return is_separator(c) || c == '>' || c == '\0'; };

    std::size_t at = start + 1;
    while (at < text.size() && !ends_word(text[at])) ++at;  // the keyword
    while (at < text.size() && is_separator(text[at])) ++at;
    std::size_t name_start = at;
    while (at < text.size() && !ends_word(text[at])) ++at;
    std::string_view name = text.substr(name_start, at - name_start);

    if (!name.empty()) {
        int index = parse_window_name(name);
        // A marker naming another window is not for this one; a name that parses to no window is
        // treated like a missing name.
        if (index >= 0 && author_window_kind(index) != kind) return std::nullopt;
    }
    // The limit matters when the text ends inside the marker: one past the end would make the
    // caller's substr throw.
    return BlankMarker{start, std::min(at + 1, text.size())};
}

// A pool for each window lets one window's texts be released without touching the others.
int deferred_text_pool(WindowKind kind) {
    if (kind == WindowKind::question_window) return pool_number(Pool::question_deferred_text);
    return pool_number(Pool::first_deferred_text) + author_index(kind);
}

bool store_deferred_text(WindowRecord* window, std::string_view text) {
    if (!window || !is_author_kind(window->kind)) return false;
    // Counting starts at one line and adds one for each line end, so storing "a\nb" and then "c\n"
    // gives 3.
    if (window->line_count == 0) window->line_count = 1;

    int pool = deferred_text_pool(window->kind);
    auto* node = pool_new<DeferredText>(pool);
    if (!node) {
        panic(out_of_memory_message("IO1"));
        return false;
    }
    node->text = copy_text(pool, text);
    // The node is not linked yet, so a failed copy never leaves an entry without text in the list.
    if (!node->text) {
        panic(out_of_memory_message("IO2"));
        return false;
    }
    node->length = text.size();

    DeferredList& list = list_of(window->kind);
    if (list.last) {
        list.last->next = node;
    } else {
        list.first = node;
    }
    list.last = node;
    window->line_count += static_cast<int>(std::count(text.begin(), text.end(), '\n'));

    if (!window->has_content && has_visible_content(text)) window->has_content = true;
    return true;
}

// The window must not be null, as its kind is read without a check. The remainder starts at the
// switch directive and is left to the caller.
DeferralOutcome defer_text(WindowRecord* window, std::string_view text) {
    DeferralOutcome outcome;
    // The cut comes before the marker search, so a marker behind the switch cannot blank this
    // window.
    if (std::optional<std::size_t> cut = find_window_switch(window, text)) {
        outcome.remainder = std::string(text.substr(*cut));
        text = text.substr(0, *cut);
    }
    if (std::optional<BlankMarker> marker = find_blank_marker(window->kind, text)) {
        // Text before the marker is dropped together with all that was stored earlier, since the
        // blanking would wipe it anyway.
        text = text.substr(marker->resume);
        discard_deferred_text(window->kind);
        clear_window(window);
    }
    outcome.ok = store_deferred_text(window, text) == 1;
    return outcome;
}

bool has_deferred_text(const WindowRecord& window) {
    return is_author_kind(window.kind) && !list_of(window.kind).empty();
}

void replay_deferred_text(WindowRecord& window) {
    if (!is_author_kind(window.kind)) return;
    OutputState& output = directive_state().output;
    // Cleared before the replay, so that a bit set again by a directive in the replayed text
    // survives.
    output.deferred_mask &= static_cast<std::uint16_t>(~window_bit(&window));

    // Taken off the list first: what the replay itself stores (if the window
    // is hidden again meanwhile) starts a new list. The texts are copied out
    // of their pool, which a blank marker stored during the replay releases.
    std::vector<std::string> stored;
    for (const DeferredText* node = list_of(window.kind).first; node; node = node->next) {
        stored.emplace_back(node->text, node->length);
    }
    list_of(window.kind) = {};
    if (!stored.empty()) {
        // The replayed text may switch windows and toggles; only the current window and the four
        // flags are put back, and other changes to the output state remain.
        const OutputState saved = output;
        for (const std::string& text : stored) {
            // The list is already empty here, so a failure drops the texts that follow.
            if (!put_text(&window, text)) break;
        }
        output.current_window = saved.current_window;
        output.bold = saved.bold;
        output.underline = saved.underline;
        output.reverse = saved.reverse;
        output.blink = saved.blink;
    }
    // The pool also holds anything stored during the replay; it is released
    // only when nothing new is waiting in it.
    if (list_of(window.kind).empty()) pool_release(deferred_text_pool(window.kind));
    window.has_content = false;
}

void show_with_deferred_text(WindowRecord* window) {
    if (!window) return;
    // Shown first, because directives replayed into a window still hidden would be deferred again.
    show_window(window);
    if (has_deferred_text(*window)) replay_deferred_text(*window);
}

// The replay is handed to popup_view as a callback instead of being run here.
bool popup_with_deferred_text(WindowRecord* window) {
    if (!window) return false;
    // The D directive's fixed row holds for the next showing of the D window.
    bool& d_row_fixed = directive_state().windows.d_window_fixed_row;
    bool is_d_window = window->kind == WindowKind::d_window;
    int function_key = help_window_key(window->kind);
    PopupShowing showing{
        .kept = {.waiting = has_deferred_text(*window), .write = replay_deferred_text},
        .d_row_fixed = is_d_window && d_row_fixed,
        .scrolls = function_key == 0 || fkey_scroll(function_key),
    };
    bool shown = popup_view(window, showing);
    // Used up only by a successful showing; after a failed one the fixed row still holds for the
    // next attempt.
    if (shown && is_d_window) d_row_fixed = false;
    return shown;
}

void discard_deferred_text(WindowKind kind) {
    if (!is_author_kind(kind)) return;
    pool_release(deferred_text_pool(kind));
    // The release took the nodes away, so the list must not keep pointing at them.
    list_of(kind) = {};
}

void discard_all_deferred_text() {
    // Unlike destroy_author_windows, this includes the question window.
    for (int index = 0; index < author_window_count; ++index) {
        discard_deferred_text(author_window_kind(index));
    }
}

}  // namespace tarvo::player
