#pragma once
// tbdump: lists a taskbase's index and the bodies of its tasks, in the
// lesson-script syntax that tbpack packs again.

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/machine/charset.h"

namespace tarvo::tools::tbdump {

// The option tokens that turn the default options word into `options` with
// these counts: "<NOSC> <MAX 3>" (empty for a task with the defaults).
std::string option_tokens(std::uint16_t options, std::int16_t all_count, std::int16_t max_attempts,
                          std::int16_t give_count);

// The listing of the taskbase `bytes`; false (with the reason in `error`)
// when it is no taskbase.
bool dump_taskbase(std::string_view bytes, std::string& listing, std::string& error);

// A listing for a UTF-8 terminal or editor: the screen bytes above 127 as
// the glyphs of `set` (control bytes such as Ctrl-B stay as they are, so
// tbpack reads the listing back to the same bytes).
std::string listing_as_utf8(std::string_view listing, machine::CharacterSet set);

// The tool: `tbdump TASKBASE...`, writing UTF-8. 0, or 1 when a file cannot
// be read or is no taskbase, 2 when none is named.
int run_tbdump(const std::vector<std::string>& arguments, machine::CharacterSet set,
               std::ostream& out, std::ostream& err);

}  // namespace tarvo::tools::tbdump
