#pragma once
// Answer patterns held as chains of characters. Judging a group joins each
// alternative to the rest of the pattern after the group; the join copies
// only the alternative and shares the rest. A join makes a node only once for
// each character and next node, so equal copies are one position however
// they were reached: whatever is found out about a suffix holds wherever it
// recurs, and copies of the same continuation cost nothing.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tarvo::player {

// The longest pattern the judge takes: one lesson-script line.
inline constexpr std::size_t max_pattern_length = 255;
// Marks bold text: no column of the field, and ignored at the end of a pattern.
inline constexpr unsigned char pattern_bold_mark = 2;

class PatternText {
public:
    using Position = std::uint16_t;
    // The end of every chain; its character reads as NUL and it never advances.
    static constexpr Position end = 0;

    // The chain of `text` up to its first NUL.
    explicit PatternText(std::string_view text) { assign(text); }
    // Starts again with the chain of `text`, keeping the storage.
    void assign(std::string_view text);
    // The index of joined nodes keeps the size it grew to (up to a bound)
    // from one text to the next, clearing it being cheaper than growing it
    // again: for a text used for the patterns that make many joins.
    void keep_index_size() { keep_index_ = true; }

    Position start() const { return start_; }
    unsigned char at(Position position) const { return nodes_[position].character; }
    Position next(Position position) const { return nodes_[position].next; }
    std::size_t size() const { return nodes_.size(); }

    // The characters from `from` up to, not including, `to` (reached from
    // `from`), followed by the chain at `rest`. None when the chains would
    // outgrow the positions.
    std::optional<Position> join(Position from, Position to, Position rest);

private:
    std::optional<Position> join_characters(std::string_view characters, Position rest);
    // The node of `character` before `next`, or end when there is none.
    Position find_node(unsigned char character, Position next) const;
    // A new node, or end when the positions are used up.
    Position new_node(unsigned char character, Position next);
    void grow_index();
    void clear_index();

    struct Node {
        unsigned char character;
        Position next;
    };
    std::vector<Node> nodes_;
    // The nodes made by joins, by open addressing on character and next
    // node; 0 marks a free slot (the end node is never looked up).
    std::vector<Position> index_;
    std::size_t first_indexed_ = 1;
    bool index_used_ = false;
    bool keep_index_ = false;
    std::size_t kept_index_size_ = 0;
    Position start_ = end;
};

// A text split into its alternatives at the `|` of its own level, ended by the
// first `}` that closes no `{` of the text (the rest is what follows it).
struct AlternativeSplit {
    struct Segment {
        PatternText::Position from;
        PatternText::Position to;  // the `|`, the closing `}` or the end
    };
    std::vector<Segment> alternatives;
    PatternText::Position rest = PatternText::end;
};

AlternativeSplit split_alternatives(const PatternText& text, PatternText::Position start);

}  // namespace tarvo::player
