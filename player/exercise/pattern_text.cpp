/*
 * Stores pattern text as chains of nodes in which equal text from some point to the end is one
 * shared chain, and cuts one level of a pattern into its alternatives. assign() empties the store
 * and builds the chain of a whole text; join() later puts a stretch of a stored chain in front of
 * another position without changing either. Both make their nodes through node_of(), which looks
 * in a hash index for an equal node first. Equal positions therefore mean equal remaining text,
 * and positions hold until the next assign().
 */
#include "player/exercise/pattern_text.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace tarvo::player {
namespace {

constexpr std::size_t position_limit = std::numeric_limits<PatternText::Position>::max();
constexpr std::size_t first_index_size = 1024;  // a power of two, above twice 255 nodes

std::size_t slot_of(unsigned char character, PatternText::Position next, std::size_t mask) {
    std::uint32_t key = static_cast<std::uint32_t>(next) << 8 | character;
    return (key * 0x9E3779B1u >> 7) & mask;
}

}  // namespace

void PatternText::assign(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    nodes_.clear();
    // Node 0 stands for no character and is kept out of the index.
    nodes_.push_back(Node{0, end});
    if (index_.size() != first_index_size) {
        index_.assign(first_index_size, end);
    } else {
        std::fill(index_.begin(), index_.end(), end);
    }
    start_ = *join_characters(text, end);
}

// Gives the position that reads as the characters from `from` up to but not including `to`,
// followed by `rest`; none when the store is full. In "a{b|c}d", joining the alternative "b" to
// the rest at "d" gives a chain reading "bd" that shares the "d".
std::optional<PatternText::Position> PatternText::join(Position from, Position to, Position rest) {
    if (from == to) return rest;
    // An alternative that runs to the end, with nothing after it, is already its own chain.
    if (to == end && rest == end) return from;
    // The chain can only be walked forward, while join_characters() needs the last character
    // first, hence the copy.
    copied_.clear();
    for (Position position = from; position != to && position != end; position = next(position)) {
        copied_.push_back(static_cast<char>(at(position)));
    }
    return join_characters({copied_.data(), copied_.size()}, rest);
}

// Nodes are made from the last character back, each pointing at the one made before.
std::optional<PatternText::Position> PatternText::join_characters(std::string_view characters,
                                                                  Position rest) {
    Position head = rest;
    for (auto it = characters.rbegin(); it != characters.rend(); ++it) {
        std::optional<Position> node = node_of(static_cast<unsigned char>(*it), head);
        if (!node) return std::nullopt;
        head = *node;
    }
    return head;
}

std::optional<PatternText::Position> PatternText::node_of(unsigned char character, Position next) {
    std::size_t mask = index_.size() - 1;
    for (std::size_t slot = slot_of(character, next, mask);; slot = (slot + 1) & mask) {
        Position found = index_[slot];
        if (found == end) break;
        if (nodes_[found].character == character && nodes_[found].next == next) return found;
    }
    // The limit stops new nodes only; text whose nodes exist already can still be joined in a full
    // store.
    if (nodes_.size() >= position_limit) return std::nullopt;
    nodes_.push_back(Node{character, next});
    auto made = static_cast<Position>(nodes_.size() - 1);
    // Kept at most half full, so that a free slot always ends a probe.
    if (nodes_.size() * 2 > index_.size()) {
        // Enters all nodes anew, the one just made included, so it needs no insertion of its own.
        grow_index();
    } else {
        std::size_t slot = slot_of(character, next, mask);
        while (index_[slot] != end) slot = (slot + 1) & mask;
        index_[slot] = made;
    }
    return made;
}

void PatternText::grow_index() {
    // Doubling keeps the size a power of two, which the mask needs; slots depend on the mask, so
    // no old slot can be kept.
    index_.assign(index_.size() * 2, end);
    std::size_t mask = index_.size() - 1;
    for (std::size_t node = 1; node < nodes_.size(); ++node) {
        std::size_t slot = slot_of(nodes_[node].character, nodes_[node].next, mask);
        while (index_[slot] != end) slot = (slot + 1) & mask;
        index_[slot] = static_cast<Position>(node);
    }
}

// For a group, `start` is the position after its opening brace. From there "b|c{d|e}}f" gives "b"
// and "c{d|e}", with the rest at "f": the inner bar is at depth 1 and cuts nothing.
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
    // No brace closed the level, so the last alternative, which may be empty, runs to the end and
    // `rest` keeps its initial value.
    split.alternatives.push_back({alternative, PatternText::end});
    return split;
}

}  // namespace tarvo::player
