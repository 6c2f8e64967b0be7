/*
 * Pairs the players' files with their claimed names and renames them. list_inputs builds the pairs
 * from a directory listing, and claim then renames one input and records that in its flag.
 */
#include "common/records/claimed_files.h"

#include <algorithm>
#include <set>

namespace tarvo::records {

std::string with_extension(std::string_view name, std::string_view extension) {
    // rfind gives npos when there is no dot; min turns that into the full length, so `AB1` becomes
    // `AB1.RCK`.
    std::string_view base = name.substr(0, std::min(name.rfind('.'), name.size()));
    std::string result(base);
    result += '.';
    result += extension;
    return result;
}

namespace {

bool has_extension(std::string_view name, std::string_view extension) {
    std::size_t dot = name.rfind('.');
    return dot != std::string_view::npos && name.substr(dot + 1) == extension;
}

}  // namespace

std::vector<ClaimedInput> list_inputs(const std::vector<std::string>& listed,
                                      std::string_view extension,
                                      std::string_view claimed_extension) {
    // Gathered in a pass of its own, because the listing may name `X.REC` before `X.RCK`.
    std::set<std::string> claimed;
    for (const std::string& name : listed) {
        if (has_extension(name, claimed_extension)) claimed.insert(name);
    }
    std::vector<ClaimedInput> inputs;
    for (const std::string& name : listed) {
        if (has_extension(name, claimed_extension)) {
            inputs.push_back({with_extension(name, extension), name, true});
        } else if (has_extension(name, extension)) {
            std::string claimed_name = with_extension(name, claimed_extension);
            if (!claimed.contains(claimed_name)) inputs.push_back({name, claimed_name, false});
        }
    }
    // Claimed files were listed under their claimed names, so only a sort puts them among the
    // players' names.
    std::stable_sort(inputs.begin(), inputs.end(),
                     [](const ClaimedInput& a, const ClaimedInput& b) { return a.name < b.name; });
    return inputs;
}

machine::DosError claim(machine::DosDirectory& directory, ClaimedInput& input) {
    if (input.is_claimed) return machine::DosError::none;
    machine::DosError error = directory.rename_within(input.name, input.claimed);
    // Set only after the rename succeeded, so a failed claim can be tried again.
    if (error == machine::DosError::none) input.is_claimed = true;
    return error;
}

}  // namespace tarvo::records
