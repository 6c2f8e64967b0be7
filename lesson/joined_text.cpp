#include "lesson/joined_text.h"

#include <algorithm>
#include <cstring>

namespace tarvo::player {
namespace {

constexpr std::uint64_t hash_base = 0x100000001B3u;
constexpr std::size_t least_table_size = 1024;  // a power of two
// Beyond this many slots a text is not worth judging at every position.
constexpr std::size_t slot_limit = std::size_t{1} << 20;

std::size_t slot_of(std::uint64_t key, std::size_t mask) {
    return static_cast<std::size_t>(key ^ key >> 29) & mask;
}

// The pattern's own text as a set's walk reads it.
struct OwnView {
    using Position = std::size_t;
    static constexpr Position end = static_cast<Position>(-1);
    const unsigned char* pattern;
    std::size_t length;
    unsigned char at(Position index) const { return index < length ? pattern[index] : 0; }
    Position next(Position index) const { return index + 1 < length ? index + 1 : end; }
};

}  // namespace

void JoinedText::assign(std::string_view pattern, std::size_t copies) {
    copy_limit_ = copies;
    // Without braces or bars nothing is ever joined, and each text is new.
    joins_ = pattern.find_first_of("{|}") != std::string_view::npos;
    length_ = std::min(pattern.size(), max_pattern_length);
    std::copy_n(pattern.begin(), length_, pattern_.begin());
    pattern_[length_] = 0;
    next_bracket_[length_] = static_cast<std::uint8_t>(length_);
    for (std::size_t i = length_; i-- > 0;) {
        next_bracket_[i] = pattern_[i] == ']' ? static_cast<std::uint8_t>(i) : next_bracket_[i + 1];
    }
    power_[0] = 1;
    for (std::size_t i = 0; i < length_; ++i) {
        prefix_hash_[i + 1] = prefix_hash_[i] * hash_base + pattern_[i];
        power_[i + 1] = power_[i] * hash_base;
    }
    // The index keeps the size the last text grew it to, so that patterns
    // judged again and again do not grow it again each time.
    if (place_table_.empty()) {
        place_table_.assign(least_table_size, PlaceEntry{0, 0, end});
        table_mask_ = least_table_size - 1;
    }
    new_table_stamp();
    // Entries of earlier texts carry older stamps; after a wrap none may be left.
    if (++stamp_ == 0) {
        for (std::size_t slot = 0; slot < slots_size_; ++slot) slots_[slot].stamp = 0;
        own_levels_.fill(OwnLevel{0, 0});
        own_events_.fill(OwnLevel{0, 0});
        for (OwnSet& set : own_sets_) set.stamp = 0;
        stamp_ = 1;
    }
    runs_.clear();
    slots_used_ = 0;
    set_froms_.clear();
    // The end: its text is empty and its level has no end.
    places_.assign(1, Place{0, none_run, none_run, end, 0, 0, 0, 0});
    places_indexed_ = 0;
    copied_ = 0;
    exhausted_ = false;
    start_ = end;
    if (length_ == 0) return;
    // The first run is the pattern's own text.
    start_ = joined_place(0, static_cast<std::uint8_t>(length_), end);
}

JoinedText::Position JoinedText::following(Position position) {
    const Place& place = places_[position];
    const Run& run = runs_[place.run];
    if (place.offset + 1 < run.length) {
        return place_in(place.run, static_cast<std::uint8_t>(place.offset + 1));
    }
    return run.rest;
}

JoinedText::Position JoinedText::place_in(std::uint32_t run, std::uint8_t offset) {
    Slot& slot = slots_[runs_[run].slots + offset];
    if (slot.stamp == stamp_) return slot.place;
    const Run& made = runs_[run];
    std::size_t from = made.start + offset;
    std::size_t piece = made.length - offset;
    std::uint64_t hash = (prefix_hash_[from + piece] - prefix_hash_[from] * power_[piece]) *
                             power_[made.rest_length] +
                         places_[made.rest].hash;
    auto length = static_cast<std::uint8_t>(piece + made.rest_length);
    Position place = find_or_index(run, offset, hash, length);
    // The slot may have moved while the places grew.
    slots_[runs_[run].slots + offset] = Slot{stamp_, place};
    return place;
}

// The place of the text at `offset` of `run`, made when no place of the same
// text is known.
JoinedText::Position JoinedText::find_or_index(std::uint32_t run, std::uint8_t offset,
                                               std::uint64_t hash, std::uint8_t length) {
    if (!joins_) return new_place(run, offset, hash, length);
    std::size_t mask = table_mask_;
    std::size_t slot = slot_of(hash ^ length, mask);
    for (; place_table_[slot].stamp == table_stamp_; slot = (slot + 1) & mask) {
        const PlaceEntry& entry = place_table_[slot];
        if (entry.hash == hash && places_[entry.place].length == length &&
            same_text(Cursor{run, offset}, cursor(entry.place))) {
            return entry.place;
        }
    }
    if (places_.size() >= unknown_next) {
        exhausted_ = true;
        return end;
    }
    const Run& made = runs_[run];
    places_.push_back(new_place_record(pattern_[made.start + offset], length, offset, run, hash));
    auto place = static_cast<Position>(places_.size() - 1);
    place_table_[slot] = PlaceEntry{hash, table_stamp_, place};
    // Kept at most half full, so that a free entry always ends a probe.
    if (++places_indexed_ * 2 > table_mask_ + 1) grow_place_table();
    return place;
}

JoinedText::Position JoinedText::new_place(std::uint32_t run, std::uint8_t offset,
                                           std::uint64_t hash, std::uint8_t length) {
    if (places_.size() >= unknown_next) {
        exhausted_ = true;
        return end;
    }
    places_.push_back(
        new_place_record(pattern_[runs_[run].start + offset], length, offset, run, hash));
    return static_cast<Position>(places_.size() - 1);
}

void JoinedText::new_table_stamp() {
    // After a wrap no entry may be left with the stamp of a later text.
    if (++table_stamp_ == 0) {
        std::fill(place_table_.begin(), place_table_.end(), PlaceEntry{0, 0, end});
        table_stamp_ = 1;
    }
}

// The entries made so far are left behind by a new stamp.
void JoinedText::grow_place_table() {
    table_mask_ = 2 * table_mask_ + 1;
    if (place_table_.size() <= table_mask_)
        place_table_.resize(table_mask_ + 1, PlaceEntry{0, 0, end});
    new_table_stamp();
    for (std::size_t place = 1; place < places_.size(); ++place) {
        std::uint64_t hash = places_[place].hash;
        std::size_t slot = slot_of(hash ^ places_[place].length, table_mask_);
        while (place_table_[slot].stamp == table_stamp_) slot = (slot + 1) & table_mask_;
        place_table_[slot] = PlaceEntry{hash, table_stamp_, static_cast<Position>(place)};
    }
}

// Whether the texts from `a` and `b`, of the same length, are equal.
bool JoinedText::same_text(Cursor a, Cursor b) const {
    while (a.run != none_run && b.run != none_run) {
        if (a == b) return true;
        const Run& in_a = runs_[a.run];
        const Run& in_b = runs_[b.run];
        std::size_t left_a = in_a.length - a.offset;
        std::size_t left_b = in_b.length - b.offset;
        std::size_t both = std::min(left_a, left_b);
        std::size_t from_a = in_a.start + a.offset;
        std::size_t from_b = in_b.start + b.offset;
        if (from_a != from_b && std::memcmp(&pattern_[from_a], &pattern_[from_b], both) != 0) {
            return false;
        }
        a = both == left_a ? cursor(in_a.rest)
                           : Cursor{a.run, static_cast<std::uint8_t>(a.offset + both)};
        b = both == left_b ? cursor(in_b.rest)
                           : Cursor{b.run, static_cast<std::uint8_t>(b.offset + both)};
    }
    return a.run == b.run;
}

// A run is made only for a text no place has yet, so the same piece and
// continuation are never made twice.
JoinedText::Position JoinedText::joined_place(std::uint8_t start, std::uint8_t length,
                                              Position rest) {
    auto total = static_cast<std::uint8_t>(length + places_[rest].length);
    std::uint64_t hash = (prefix_hash_[start + length] - prefix_hash_[start] * power_[length]) *
                             power_[places_[rest].length] +
                         places_[rest].hash;
    std::size_t mask = table_mask_;
    std::size_t slot = slot_of(hash ^ total, mask);
    for (; place_table_[slot].stamp == table_stamp_; slot = (slot + 1) & mask) {
        const PlaceEntry& entry = place_table_[slot];
        if (entry.hash != hash || places_[entry.place].length != total) continue;
        // Mostly the same piece before the same place, made by an earlier join.
        const Place& found = places_[entry.place];
        const Run& run = runs_[found.run];
        bool same_run = found.offset == 0 && run.length == length && run.rest == rest &&
                        (run.start == start ||
                         std::memcmp(&pattern_[run.start], &pattern_[start], length) == 0);
        if (same_run || same_as_piece(entry.place, start, length, rest)) return entry.place;
    }
    if (slots_used_ + length > slots_size_) {
        if (slots_used_ + length > slot_limit) {
            exhausted_ = true;
            return end;
        }
        std::size_t size = std::max<std::size_t>(1024, 2 * (slots_used_ + length));
        // Made with stamp 0, which no text has.
        auto grown = std::make_unique<Slot[]>(size);
        if (slots_used_ > 0) std::copy_n(slots_.get(), slots_used_, grown.get());
        slots_ = std::move(grown);
        slots_size_ = size;
    }
    auto run = static_cast<std::uint32_t>(runs_.size());
    runs_.push_back(
        Run{start, length, places_[rest].length, rest, static_cast<std::uint32_t>(slots_used_)});
    slots_used_ += length;
    Position place = new_place(run, 0, hash, total);
    if (place == end) return end;
    slots_[runs_[run].slots] = Slot{stamp_, place};
    place_table_[slot] = PlaceEntry{hash, table_stamp_, place};
    if (++places_indexed_ * 2 > table_mask_ + 1) grow_place_table();
    return place;
}

// Whether the text at `candidate` is the piece of the pattern followed by the
// text at `rest`, of the same length.
bool JoinedText::same_as_piece(Position candidate, std::uint8_t start, std::uint8_t length,
                               Position rest) const {
    Cursor at = cursor(candidate);
    for (std::size_t done = 0; done < length && at.run != none_run;) {
        const Run& run = runs_[at.run];
        std::size_t left = run.length - at.offset;
        std::size_t both = std::min(left, length - done);
        std::size_t from = run.start + at.offset;
        if (from != start + done &&
            std::memcmp(&pattern_[from], &pattern_[start + done], both) != 0) {
            return false;
        }
        done += both;
        at = both == left ? cursor(run.rest)
                          : Cursor{at.run, static_cast<std::uint8_t>(at.offset + both)};
    }
    return same_text(at, cursor(rest));
}

// A join is mostly one piece looked up: what it calls is inlined into it.
[[gnu::flatten]] JoinedText::Position JoinedText::join(Cursor from, Cursor to, Position rest) {
    if (from == to) return rest;
    // An alternative that runs to the end, with nothing after it, is already its own text.
    if (to == end_cursor && rest == end) return place(from);
    if (to.run == from.run && to.offset >= from.offset) {
        // Mostly the alternative is one piece of a run.
        std::size_t length = to.offset - from.offset;
        copied_ += length;
        if (copied_ > copy_limit_) exhausted_ = true;
        if (exhausted_) return end;
        return joined_place(static_cast<std::uint8_t>(runs_[from.run].start + from.offset),
                            static_cast<std::uint8_t>(length), rest);
    }
    struct Piece {
        std::uint8_t start;
        std::uint8_t length;
    };
    // Each piece is a run of the text from `from`, and no text is longer than a pattern.
    std::array<Piece, max_pattern_length> pieces;
    std::size_t count = 0;
    for (Cursor at = from; at.run != none_run;) {
        const Run& run = runs_[at.run];
        bool ends_here = to.run == at.run && to.offset >= at.offset;
        int length = (ends_here ? to.offset : run.length) - at.offset;
        if (length > 0 && count < pieces.size()) {
            pieces[count++] = Piece{static_cast<std::uint8_t>(run.start + at.offset),
                                    static_cast<std::uint8_t>(length)};
            copied_ += static_cast<std::size_t>(length);
        }
        if (ends_here) break;
        at = cursor(run.rest);
    }
    if (copied_ > copy_limit_) exhausted_ = true;
    Position head = rest;
    while (count > 0 && !exhausted_) {
        const Piece& piece = pieces[--count];
        head = joined_place(piece.start, piece.length, head);
    }
    return exhausted_ ? end : head;
}

std::size_t JoinedText::own_level_end(std::size_t index) {
    OwnLevel& known = own_levels_[index];
    if (known.stamp == stamp_) return known.end;
    std::size_t found = length_;
    for (std::size_t at = index; at < length_; ++at) {
        unsigned char c = pattern_[at];
        if (c == '\\') {
            if (++at >= length_) break;
        } else if (c == '{') {
            at = own_level_end(at + 1);
            if (at >= length_) break;
        } else if (c == '}') {
            found = at;
            break;
        }
    }
    own_levels_[index] = OwnLevel{stamp_, static_cast<std::uint8_t>(found)};
    return found;
}

std::size_t JoinedText::own_event(std::size_t index) {
    // The characters stepped over on the way learn the answer too.
    std::array<std::uint8_t, max_pattern_length> passed;
    std::size_t count = 0;
    std::size_t at = index;
    std::size_t found = length_;
    while (at < length_) {
        if (own_events_[at].stamp == stamp_) {
            found = own_events_[at].end;
            break;
        }
        unsigned char c = pattern_[at];
        if (c == '|' || c == '}') {
            found = at;
            break;
        }
        passed[count++] = static_cast<std::uint8_t>(at);
        if (c == '\\') {
            at += 2;
        } else if (c == '{') {
            at = own_level_end(at + 1);
            if (at >= length_) break;
            ++at;
        } else {
            ++at;
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        own_events_[passed[i]] = OwnLevel{stamp_, static_cast<std::uint8_t>(found)};
    }
    return found;
}

JoinedText::Cursor JoinedText::level_end(Cursor from) {
    if (from.run == none_run) return end_cursor;
    const Run& run = runs_[from.run];
    std::size_t own = own_level_end(run.start + from.offset);
    if (own < std::size_t{run.start} + run.length) {
        return Cursor{from.run, static_cast<std::uint8_t>(own - run.start)};
    }
    if (from.run == 0) return end_cursor;  // the pattern's own text: no level end at all
    // The level leaves the run: walked here, once for the place where it starts.
    Position start = place(from);
    if (exhausted_) return end_cursor;
    if (std::uint32_t known = places_[start].level_end; known != 0) {
        if (known == none_run) return end_cursor;
        return Cursor{(known - 1) >> 8, static_cast<std::uint8_t>((known - 1) & 0xFF)};
    }
    Cursor found = end_cursor;
    walk_level(from, [&found](Cursor at, unsigned char c) {
        if (c != '}') return true;
        found = at;
        return false;
    });
    places_[start].level_end =
        found.run == none_run ? none_run : (found.run << 8 | found.offset) + 1;
    return found;
}

void JoinedText::split(Position start, Split& split) {
    split_from(cursor(start), split);
}

void JoinedText::split_after(Position open, Split& split) {
    split_from(advanced(cursor(open)), split);
}

void JoinedText::split_from(Cursor alternative, Split& split) {
    split.count = 0;
    split.rest = end;
    auto add = [&split](Cursor from, Cursor to) {
        split.alternatives[split.count++] = Split::Segment{from, to};
        return split.count < Split::most;
    };
    if (alternative.run != none_run) {
        // Where the level ends within the run, or the run is all the text
        // left, the level is split as the pattern's own text from there.
        const std::uint32_t run = alternative.run;
        const std::size_t limit = std::size_t{runs_[run].start} + runs_[run].length;
        std::size_t from = runs_[run].start + alternative.offset;
        std::size_t close = own_level_end(from);
        if (close < limit || (limit == length_ && runs_[run].rest == end)) {
            for (std::size_t event = own_event(from);; event = own_event(event + 1)) {
                if (event >= length_) {
                    add(cursor_at(run, from), end_cursor);
                    return;
                }
                if (!add(cursor_at(run, from), cursor_at(run, event))) return;
                if (pattern_[event] == '}') {
                    split.rest = place(cursor_at(run, event + 1));
                    return;
                }
                from = event + 1;
            }
        }
    }
    bool stopped = walk_level(alternative, [&](Cursor at, unsigned char c) {
        if (c == '}') {
            if (add(alternative, at)) split.rest = place(advanced(at));
            return false;
        }
        if (!add(alternative, at)) return false;
        alternative = advanced(at);
        return true;
    });
    if (!stopped) add(alternative, end_cursor);
}

template <typename Event>
bool JoinedText::walk_level(Cursor at, Event event) {
    while (at.run != none_run) {
        const std::uint32_t run = at.run;
        const std::size_t start = runs_[run].start;
        const std::size_t limit = start + runs_[run].length;
        // Where the walk goes on once it leaves the run.
        Cursor next = cursor(runs_[run].rest);
        for (std::size_t index = start + at.offset; index < limit; ++index) {
            unsigned char c = pattern_[index];
            if (c == '\\') {
                if (++index < limit) continue;
                next = advanced(next);  // it escapes the first character after the run
                break;
            }
            if (c == '{') {
                Cursor inner = index + 1 < limit
                                   ? Cursor{run, static_cast<std::uint8_t>(index + 1 - start)}
                                   : next;
                Cursor close = level_end(inner);
                next = advanced(close);  // the end when the inner level never closes
                break;
            }
            if (c == '}' || c == '|') {
                if (!event(Cursor{run, static_cast<std::uint8_t>(index - start)}, c)) return true;
            }
        }
        at = next;
    }
    return false;
}

SetMembers JoinedText::set_members(Position open) {
    SetWalk walk = set_walk(open);
    return SetMembers{walk.members, place(walk.last)};
}

JoinedText::SetWalk JoinedText::set_walk(Position open) {
    Cursor at = cursor(open);
    const Run& run = runs_[at.run];
    std::size_t index = run.start + at.offset;
    std::size_t limit = std::size_t{run.start} + run.length;
    // With no `]` left in the run the set goes on after it.
    if (next_bracket_[index] >= limit) return set_across_runs(at);
    OwnSet& own = own_sets_[index];
    if (own.stamp != stamp_) {
        OwnView view{pattern_.data(), length_};
        SetOf<std::size_t> set = members_of_set(view, index);
        own =
            OwnSet{stamp_,
                   set.last == OwnView::end ? std::uint8_t{0} : static_cast<std::uint8_t>(set.last),
                   set.members};
    }
    if (own.last != 0 && own.last < limit) {
        return SetWalk{own.members,
                       Cursor{at.run, static_cast<std::uint8_t>(own.last - run.start)}};
    }
    return set_across_runs(at);
}

// The walk of members_of_set, a run's characters at a time.
JoinedText::SetWalk JoinedText::set_across_runs(Cursor open) {
    Cursor first = advanced(open);
    SetWalk set = set_from(first, '[');
    if (at(first) == '-') set.members.set('-');
    return set;
}

// The members from `at` on and the closing `]`, the character before `at`
// being `previous`. The walk from where a run goes on is made once for that
// place, when the character before it makes no difference there (it starts
// with no backslash or range).
JoinedText::SetWalk JoinedText::set_from(Cursor at, unsigned char previous) {
    SetWalk set{{}, end_cursor};
    while (at.run != none_run) {
        const std::uint32_t run_id = at.run;
        const Run& run = runs_[run_id];
        const unsigned char* piece = &pattern_[run.start];
        Cursor after_run = cursor(run.rest);
        std::size_t offset = at.offset;
        at = after_run;
        bool escaped_across = false;
        for (; offset < run.length; ++offset) {
            unsigned char c = piece[offset];
            if (c == ']') {
                set.last = Cursor{run_id, static_cast<std::uint8_t>(offset)};
                return set;
            }
            if (c == '\\' && previous != '\\') {
                if (offset + 1 == run.length) {
                    // The member escaped is the first character after the run.
                    if (after_run.run == none_run) break;
                    c = this->at(after_run);
                    set.members.set(c);
                    previous = c;
                    at = advanced(after_run);
                    escaped_across = true;
                    break;
                }
                c = piece[++offset];
                set.members.set(c);
            } else if (c == '-' && previous != '\\') {
                unsigned char last =
                    offset + 1 < run.length ? piece[offset + 1] : this->at(after_run);
                add_range(set.members, previous, last);
            } else {
                set.members.set(c);
            }
            previous = c;
        }
        Position rest = run.rest;
        unsigned char next = places_[rest].character;
        if (escaped_across || rest == end || next == '\\' || next == '-') continue;
        if (places_[rest].set_from == 0) {
            SetWalk after = set_from(after_run, previous);
            set_froms_.push_back(after);
            places_[rest].set_from = static_cast<std::uint16_t>(set_froms_.size());
        }
        const SetWalk& after = set_froms_[places_[rest].set_from - std::size_t{1}];
        set.members |= after.members;
        set.last = after.last;
        return set;
    }
    set.members.set();
    set.last = end_cursor;
    return set;
}

}  // namespace tarvo::player
