#pragma once
// tbpack: packs tasks written in the lesson-script syntax into a taskbase.

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "lesson/edition.h"

namespace tarvo::tools::tbpack {

struct PackResult {
    bool packed = false;
    std::string taskbase;  // the file's bytes
    int task_count = 0;
    std::string error;
};

// The taskbase of the tasks in `source` (a lesson script's bytes, in the
// edition's character set or UTF-8). Each task keeps the options its task
// line and the option lines before it give, as the lesson loader reads them;
// its body is its `!`, `/`, `?`, `+`, `-` and `&` lines. A task without a
// name is left out, as the loader leaves it out.
PackResult pack_tasks(std::string_view source, player::Edition edition);

// The tool: `tbpack SOURCE TASKBASE`; the taskbase replaces any old file in
// one step. 0 when packed, 1 when the source cannot be read or the taskbase
// cannot be written, 2 for a malformed command line.
int run_tbpack(const std::vector<std::string>& arguments, player::Edition edition,
               std::ostream& out, std::ostream& err);

}  // namespace tarvo::tools::tbpack
