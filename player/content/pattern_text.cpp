#include "player/content/pattern_text.h"

#include <limits>

namespace tarvo::player {
namespace {

constexpr std::size_t position_limit = std::numeric_limits<PatternText::Position>::max();

}  // namespace

void PatternText::assign(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    nodes_.clear();
    nodes_.push_back(Node{0, end});
    start_ = *join_characters(text, end);
}

std::optional<PatternText::Position> PatternText::join(Position from, Position to, Position rest) {
    if (from == to) return rest;
    // An alternative that runs to the end, with nothing after it, is already its own chain.
    if (to == end && rest == end) return from;
    copied_.clear();
    for (Position position = from; position != to && position != end; position = next(position)) {
        copied_.push_back(static_cast<char>(at(position)));
    }
    return join_characters({copied_.data(), copied_.size()}, rest);
}

// Nodes are made from the last character back, each pointing at the one made before.
std::optional<PatternText::Position> PatternText::join_characters(std::string_view characters,
                                                                  Position rest) {
    if (nodes_.size() + characters.size() > position_limit) return std::nullopt;
    Position head = rest;
    for (auto it = characters.rbegin(); it != characters.rend(); ++it) {
        nodes_.push_back(Node{static_cast<unsigned char>(*it), head});
        head = static_cast<Position>(nodes_.size() - 1);
    }
    return head;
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
