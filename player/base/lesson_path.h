#pragma once
// A lesson as the lesson menu chose it, and the key of its records.

#include <string>

namespace tarvo::player {

struct LessonPath {
    // The lesson's directory on the lesson drive: "" at its root, otherwise
    // "\" and the path without a trailing backslash.
    std::string directory;
    // The script's file name without its extension, as the menu lists it.
    std::string script;

    // "\TARVO\C1\VERBS": the lesson's key in every record file.
    std::string text() const { return directory + "\\" + script; }
    bool empty() const { return script.empty(); }
};

}  // namespace tarvo::player
