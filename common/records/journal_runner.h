#pragma once
// The batch tools' one way to run their journals (journal.h): a run first
// finishes what a stopped run wrote down, then writes its own steps before
// it carries them out, and removes the journal once they are done. Every
// failure is told on the standard error stream as "<step><separator>...".

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/machine/dos_directory.h"
#include "common/records/journal.h"

namespace tarvo::records {

struct ToolJournal {
    std::string_view name;       // in the transaction directory
    std::string_view path;       // for the messages
    std::string_view title;      // its first line
    std::string_view tool;       // "recupdate": "... is not a journal of recupdate"
    std::string_view separator;  // between the step and the message: " - " or ": "
};

// Takes the steps of a stopped run: false when they are not this tool's.
using ReadSteps = std::function<bool(const std::vector<std::string>& steps)>;
// Carries them out: false (reported) when they could not all be done.
using CarryOut = std::function<bool()>;

// True when no journal was left, or when its steps were carried out and it
// is removed. `announcement` goes to `out` before the steps are carried out.
bool finish_journal(machine::DosDirectory& directory, const ToolJournal& journal,
                    std::string_view step, std::string_view announcement, std::ostream& out,
                    std::ostream& err, const ReadSteps& read_steps, const CarryOut& carry_out);
// The same for a journal too long to hold: it is read twice, each step
// handed over as it is read. `check_step` sees every step first (false:
// not this tool's); once the journal has proved whole, `carry_out_step` is
// given each again (false: the run stops, the journal stays), and then
// `carry_out` finishes.
using StepAction = std::function<bool(std::string_view step)>;
bool finish_journal(machine::DosDirectory& directory, const ToolJournal& journal,
                    std::string_view step, std::string_view announcement, std::ostream& out,
                    std::ostream& err, const StepAction& check_step,
                    const StepAction& carry_out_step, const CarryOut& carry_out);
// Writes the steps to come; false (reported) when they cannot be written.
bool write_tool_journal(machine::DosDirectory& directory, const ToolJournal& journal,
                        std::string_view step, const std::vector<std::string>& steps,
                        std::ostream& err);
// The same for steps `add_steps` adds one by one (false when it could not).
bool write_tool_journal(machine::DosDirectory& directory, const ToolJournal& journal,
                        std::string_view step,
                        const std::function<bool(JournalWriter& writer)>& add_steps,
                        std::ostream& err);
// Removes the journal once its steps are done; false (reported) when it stays.
bool remove_tool_journal(machine::DosDirectory& directory, const ToolJournal& journal,
                         std::string_view step, std::ostream& err);

}  // namespace tarvo::records
