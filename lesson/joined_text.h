#pragma once
// A pattern's text with its groups' alternatives joined to the rest after
// them, as the judge of every answer position walks it. A join shares what it
// joins: a text is a chain of runs, each a piece of the pattern followed by
// the text it continues with, so an alternative joined at every level of
// nested groups costs one run per level instead of a copy of its characters.
// A place of the text (a run and an offset in it) is made when it is first
// asked for, and places of equal texts are one place however they were
// reached: what is found out about a text holds wherever it recurs.
// What a walk finds within a run is what the same walk finds in the
// pattern's own text from the same character, as long as it stays within the
// run: levels and sets are looked up there once.

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "lesson/pattern_set.h"
#include "lesson/pattern_text.h"

namespace tarvo::player {

class JoinedText {
public:
    using Position = PatternText::Position;
    static constexpr std::uint32_t none_run = 0xFFFFFFFF;
    // The end of every text; its character reads as NUL and it never advances.
    static constexpr Position end = 0;

    // A character of a run, whether or not its place has been made.
    struct Cursor {
        std::uint32_t run;  // none_run at the end
        std::uint8_t offset;
        friend bool operator==(Cursor, Cursor) = default;
    };
    // One level split as split_alternatives splits it, up to `most`
    // alternatives: `most` of them stand for that many or more.
    struct Split {
        static constexpr std::size_t most = 7;
        struct Segment {
            Cursor from;
            Cursor to;  // the `|`, the closing `}` or the end
        };
        std::array<Segment, most> alternatives;
        std::size_t count = 0;
        Position rest = end;
    };

    // Starts again with the text of `pattern` (at most 255 characters, no
    // NUL), keeping the storage. Its joins may copy `copies` characters in
    // all; past them it is exhausted.
    void assign(std::string_view pattern, std::size_t copies);

    Position start() const { return start_; }
    unsigned char at(Position position) const { return places_[position].character; }
    Position next(Position position) {
        Position next = places_[position].next;
        if (next == unknown_next) {
            next = following(position);
            places_[position].next = next;
        }
        return next;
    }
    // Places made so far; every position handed out is below it.
    std::size_t size() const { return places_.size(); }
    // The characters from `position` to the end of its text.
    std::uint8_t length(Position position) const { return places_[position].length; }

    // The characters from `from` up to, not including, `to` (reached from
    // `from`), followed by the text at `rest`.
    Position join(Cursor from, Cursor to, Position rest);
    // The text from `start` split into its alternatives.
    void split(Position start, Split& split);
    // The text after `open` (a group's `{`) split so, without a place made
    // for that text, which the walk never stands on.
    void split_after(Position open, Split& split);
    // The set at `open` (its `[`), walked without making places for its members.
    SetMembers set_members(Position open);
    // The same walk with its closing `]` (or the end) as a character of a
    // run, which gets no place: the walk goes on after it.
    using SetWalk = SetOf<Cursor>;
    SetWalk set_walk(Position open);
    // The place after the character at `at` (the end after the end).
    Position place_after(Cursor at) { return place(advanced(at)); }
    // The character after `position` as a character of a run, whose place
    // is made only when asked for.
    Cursor cursor_after(Position position) const { return advanced(cursor(position)); }
    unsigned char character(Cursor at) const { return this->at(at); }
    Position place_of(Cursor at) { return place(at); }

    // The places or the copies ran out: what was asked since reads as the end.
    bool exhausted() const { return exhausted_; }

private:
    static constexpr Position unknown_next = 0xFFFF;
    static constexpr Cursor end_cursor{none_run, 0};
    struct Run {
        std::uint8_t start;   // in the pattern
        std::uint8_t length;  // at least 1
        std::uint8_t rest_length;
        Position rest;
        std::uint32_t slots;  // the first of its places' slots
    };
    // Largest first, so that it takes 24 bytes.
    struct Place {
        std::uint64_t hash;  // of the text from here
        std::uint32_t run;
        // The end of the level from here where it leaves the run: 0 when
        // unknown, none_run for none, else its run << 8 | offset, plus 1.
        std::uint32_t level_end;
        Position next;
        // A set's walk from here, when the run before goes on here: its
        // index in set_froms_ plus 1, 0 until made.
        std::uint16_t set_from;
        unsigned char character;
        std::uint8_t length;
        std::uint8_t offset;
    };
    static Place new_place_record(unsigned char character, std::uint8_t length, std::uint8_t offset,
                                  std::uint32_t run, std::uint64_t hash) {
        return Place{hash, run, 0, unknown_next, 0, character, length, offset};
    }

    Cursor cursor(Position position) const {
        if (position == end) return end_cursor;
        return Cursor{places_[position].run, places_[position].offset};
    }
    unsigned char at(Cursor cursor) const {
        return cursor.run == none_run ? 0 : pattern_[runs_[cursor.run].start + cursor.offset];
    }
    Cursor advanced(Cursor cursor) const {
        if (cursor.run == none_run) return cursor;
        const Run& run = runs_[cursor.run];
        if (cursor.offset + 1 < run.length) {
            return Cursor{cursor.run, static_cast<std::uint8_t>(cursor.offset + 1)};
        }
        return this->cursor(run.rest);
    }
    Position place(Cursor cursor) {
        return cursor.run == none_run ? end : place_in(cursor.run, cursor.offset);
    }
    Position following(Position position);
    Position place_in(std::uint32_t run, std::uint8_t offset);
    Position joined_place(std::uint8_t start, std::uint8_t length, Position rest);
    bool same_as_piece(Position candidate, std::uint8_t start, std::uint8_t length,
                       Position rest) const;
    Cursor level_end(Cursor from);
    // The walk over a level from `at` as split_alternatives walks it (a
    // backslash skips the next character, inner groups are stepped over), a
    // run's characters at a time: `event` is called at each `|` and `}` of
    // the level and returns whether to go on. Whether the walk was stopped
    // so (else the text ended).
    template <typename Event>
    bool walk_level(Cursor at, Event event);
    // In the pattern's own text: the `}` ending the level from `index`, or
    // its length when none does.
    std::size_t own_level_end(std::size_t index);
    // In the pattern's own text: the first `|` or `}` of the level's walk
    // from `index` (inner groups and escaped characters stepped over), or its
    // length when there is none.
    std::size_t own_event(std::size_t index);
    // The pattern's character `index` in `run`, or what follows the run.
    Cursor cursor_at(std::uint32_t run, std::size_t index) const {
        const Run& of = runs_[run];
        if (index >= std::size_t{of.start} + of.length) return cursor(of.rest);
        return Cursor{run, static_cast<std::uint8_t>(index - of.start)};
    }
    void split_from(Cursor alternative, Split& split);
    SetWalk set_across_runs(Cursor open);
    SetWalk set_from(Cursor at, unsigned char previous);
    std::vector<SetWalk> set_froms_;

    std::array<unsigned char, max_pattern_length + 1> pattern_{};
    std::size_t length_ = 0;
    // Hashes of the pattern's prefixes and the powers of their base, so that
    // a piece's hash costs two multiplications.
    std::array<std::uint64_t, max_pattern_length + 1> prefix_hash_{};
    std::array<std::uint64_t, max_pattern_length + 1> power_{};
    std::vector<Run> runs_;
    std::vector<Place> places_;
    // By run and offset: its place, when the stamp is this text's.
    struct Slot {
        std::uint32_t stamp;
        Position place;
    };
    std::unique_ptr<Slot[]> slots_;
    std::size_t slots_used_ = 0;
    std::size_t slots_size_ = 0;
    // The places by the hash of their text, open addressing; an entry of an
    // earlier text has an older stamp.
    struct PlaceEntry {
        std::uint64_t hash;
        std::uint32_t stamp;
        Position place;
    };
    std::vector<PlaceEntry> place_table_;  // of which the first table_mask_ + 1 are used
    std::size_t table_mask_ = 0;
    std::uint32_t table_stamp_ = 0;
    std::size_t places_indexed_ = 0;
    void new_table_stamp();
    Position find_or_index(std::uint32_t run, std::uint8_t offset, std::uint64_t hash,
                           std::uint8_t length);
    Position new_place(std::uint32_t run, std::uint8_t offset, std::uint64_t hash,
                       std::uint8_t length);
    void grow_place_table();
    bool same_text(Cursor a, Cursor b) const;
    std::uint32_t stamp_ = 0;
    // The pattern's own levels and sets, by the index where they start, known
    // when their stamp is this text's.
    struct OwnLevel {
        std::uint32_t stamp;
        std::uint8_t end;
    };
    std::array<OwnLevel, max_pattern_length + 1> own_levels_{};
    std::array<OwnLevel, max_pattern_length + 1> own_events_{};
    struct OwnSet {
        std::uint32_t stamp;
        std::uint8_t last;  // the closing `]`, or 0 for none (no set closes at its own `[`)
        std::bitset<256> members;
    };
    std::array<OwnSet, max_pattern_length> own_sets_{};
    // By index of the pattern: the first `]` from there, or its length.
    std::array<std::uint8_t, max_pattern_length + 1> next_bracket_{};
    std::size_t copied_ = 0;
    std::size_t copy_limit_ = 0;
    bool joins_ = false;  // whether the pattern can join anything
    bool exhausted_ = false;
    Position start_ = end;
};

}  // namespace tarvo::player
