#include "lesson/pattern_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace tarvo::player {
namespace {

constexpr std::size_t position_limit = std::numeric_limits<PatternText::Position>::max();
constexpr std::size_t least_index_size = 64;  // a power of two
// Half full at most, the index of every position there can be.
constexpr std::size_t largest_kept_index_size = 1 << 17;

std::size_t slot_of(unsigned char character, PatternText::Position next, std::size_t mask) {
    std::uint32_t key = (static_cast<std::uint32_t>(next) << 8 | character) * 0x9E3779B1u;
    return (key ^ key >> 15) & mask;
}

}  // namespace

void PatternText::assign(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    // The index is cleared while the nodes it holds are still known.
    std::size_t wanted_index_size = std::max(least_index_size, kept_index_size_);
    if (index_.size() != wanted_index_size) {
        index_.assign(wanted_index_size, end);
    } else if (index_used_) {
        clear_index();
    }
    index_used_ = false;
    nodes_.clear();
    nodes_.push_back(Node{0, end});
    // The pattern's own chain is not looked up: a copy rarely ends in one of
    // its nodes, and judging an answer starts without the index's cost.
    for (auto it = text.rbegin(); it != text.rend(); ++it) {
        nodes_.push_back(
            Node{static_cast<unsigned char>(*it), static_cast<Position>(nodes_.size() - 1)});
    }
    start_ = static_cast<Position>(nodes_.size() - 1);
    first_indexed_ = nodes_.size();
}

// A large index holding few nodes is cleared by sweeping from each node's
// slot to the next free one: under linear probing a node lies in the run of
// occupied slots from its own slot, and the slots swept so far are always the
// tail of such a run, so every node's slot is cleared.
void PatternText::clear_index() {
    std::size_t indexed = nodes_.size() - first_indexed_;
    if (indexed * 8 >= index_.size()) {
        std::fill(index_.begin(), index_.end(), end);
        return;
    }
    std::size_t mask = index_.size() - 1;
    for (std::size_t node = first_indexed_; node < nodes_.size(); ++node) {
        for (std::size_t slot = slot_of(nodes_[node].character, nodes_[node].next, mask);
             index_[slot] != end; slot = (slot + 1) & mask) {
            index_[slot] = end;
        }
    }
}

std::optional<PatternText::Position> PatternText::join(Position from, Position to, Position rest) {
    if (from == to) return rest;
    // An alternative that runs to the end, with nothing after it, is already its own chain.
    if (to == end && rest == end) return from;
    // No chain is longer than a pattern line.
    std::array<char, max_pattern_length + 1> copied;
    std::size_t length = 0;
    for (Position position = from; position != to && position != end && length < copied.size();
         position = next(position)) {
        copied[length++] = static_cast<char>(at(position));
    }
    return join_characters({copied.data(), length}, rest);
}

// Nodes are made from the last character back, each pointing at the one made before.
std::optional<PatternText::Position> PatternText::join_characters(std::string_view characters,
                                                                  Position rest) {
    Position head = rest;
    // Before a node just made there can be no node yet, so the nodes are
    // looked up only until the first one that has to be made.
    bool looking = true;
    for (auto it = characters.rbegin(); it != characters.rend(); ++it) {
        auto character = static_cast<unsigned char>(*it);
        Position node = looking ? find_node(character, head) : end;
        if (node == end) {
            looking = false;
            node = new_node(character, head);
            if (node == end) return std::nullopt;
        }
        head = node;
    }
    return head;
}

PatternText::Position PatternText::find_node(unsigned char character, Position next) const {
    std::size_t mask = index_.size() - 1;
    for (std::size_t slot = slot_of(character, next, mask);; slot = (slot + 1) & mask) {
        Position found = index_[slot];
        if (found == end) return end;
        if (nodes_[found].character == character && nodes_[found].next == next) return found;
    }
}

PatternText::Position PatternText::new_node(unsigned char character, Position next) {
    if (nodes_.size() >= position_limit) return end;
    nodes_.push_back(Node{character, next});
    auto made = static_cast<Position>(nodes_.size() - 1);
    index_used_ = true;
    // Kept at most half full, so that a free slot always ends a probe.
    if ((nodes_.size() - first_indexed_) * 2 > index_.size()) {
        grow_index();
    } else {
        std::size_t mask = index_.size() - 1;
        std::size_t slot = slot_of(character, next, mask);
        while (index_[slot] != end) slot = (slot + 1) & mask;
        index_[slot] = made;
    }
    return made;
}

void PatternText::grow_index() {
    index_.assign(index_.size() * 2, end);
    if (keep_index_) kept_index_size_ = std::min(largest_kept_index_size, index_.size());
    std::size_t mask = index_.size() - 1;
    for (std::size_t node = first_indexed_; node < nodes_.size(); ++node) {
        std::size_t slot = slot_of(nodes_[node].character, nodes_[node].next, mask);
        while (index_[slot] != end) slot = (slot + 1) & mask;
        index_[slot] = static_cast<Position>(node);
    }
}

AlternativeSplit split_alternatives(const PatternText& text, PatternText::Position start) {
    AlternativeSplit split;
    PatternText::Position alternative = start;
    int depth = 0;
    PatternText::Position position = start;
    while (position != PatternText::end) {
        unsigned char c = text.at(position);
        if (c == '\\') {
            // The escaped character is skipped; a backslash at the very end escapes nothing.
            position = text.next(position);
            if (position == PatternText::end) break;
        } else if (c == '{') {
            ++depth;
        } else if (c == '}' && --depth < 0) {
            split.alternatives.push_back({alternative, position});
            split.rest = text.next(position);
            return split;
        } else if (c == '|' && depth == 0) {
            split.alternatives.push_back({alternative, position});
            alternative = text.next(position);
        }
        position = text.next(position);
    }
    split.alternatives.push_back({alternative, PatternText::end});
    return split;
}

}  // namespace tarvo::player
