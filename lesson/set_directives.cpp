/*
 * Walks a chain of text lines and collects the setting forms of their SET directives in order.
 * Each line is scanned by itself, so a directive does not continue into the next line.
 */
#include "lesson/set_directives.h"

#include <string_view>

#include "lesson/directive_syntax.h"

namespace tarvo::player {

namespace {

void add_assignments(std::string_view text, int set_slot, std::vector<SettingAssignment>& found) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
            continue;
        }
        if (text[i] != '<') continue;
        std::size_t keyword = keyword_start(text, i);
        int slot = find_directive_slot(text.substr(keyword));
        // Scanning resumes just after the unknown `<`, so a later `<` before the next `>` can
        // still open a directive.
        if (slot < 0) continue;
        if (slot == set_slot) {
            ArgumentScanner args(text.substr(keyword));
            if (std::optional<SettingAssignment> set = read_setting_assignment(args)) {
                found.push_back(std::move(*set));
            }
        }
        std::size_t close = text.find('>', keyword);
        // With no closing `>`, the rest of this line is dropped, but a setting already read from
        // it stays.
        if (close == std::string_view::npos) return;
        i = close;
    }
}

}  // namespace

std::optional<SettingAssignment> read_setting_assignment(ArgumentScanner& args) {
    args.first();
    // The name must be taken first, as the next token is the value.
    std::optional<SettingName> name = find_setting_name(args.next());
    if (!name) return std::nullopt;
    return SettingAssignment{*name, args.next()};
}

std::vector<SettingAssignment> setting_assignments(const TextLine* lines) {
    static const int set_slot = find_directive_slot("SET");
    std::vector<SettingAssignment> found;
    for (const TextLine* line = lines; line; line = line->next) {
        if (line->text) add_assignments(line->text, set_slot, found);
    }
    return found;
}

}  // namespace tarvo::player
