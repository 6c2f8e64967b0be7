/*
 * Runs the journal protocol for a tool and prints its failures. Finishing a left journal means
 * reading it whole, asking the tool whether the steps are its own, announcing, carrying them out
 * and only then removing the journal. A failure on the way returns false with the journal not yet
 * removed, so a later run can repeat the steps. One form of finish_journal holds the steps in
 * memory; the other reads the journal twice, first to check and then to act. The writing and
 * removing functions turn a journal error into a message and false.
 */
#include "common/records/journal_runner.h"

#include <functional>
#include <string>
#include <vector>

#include "common/records/journal.h"
#include "common/records/tool_messages.h"

namespace tarvo::records {

namespace {

// Builds `<step><separator><what> <journal path>`, the text put before the system error.
std::string message(const ToolJournal& journal, std::string_view step, std::string_view what) {
    std::string text(step);
    text += journal.separator;
    text += what;
    text += ' ';
    text += journal.path;
    return text;
}

// A stopped run's journal read through `take`: none left, one of this
// tool's (`ours()` once it was read whole), or one that cannot be read or
// is not this tool's (reported).
enum class LeftJournal { none, ours, refused };

// `take` receives lines before the end mark has been seen, so it may only collect or check them.
// `ours` is asked once, after a whole read, and its answer decides between ours and refused.
LeftJournal read_left_journal(machine::DosDirectory& directory, const ToolJournal& journal,
                              std::string_view step, std::ostream& err,
                              const std::function<void(std::string_view)>& take,
                              const std::function<bool()>& ours) {
    machine::DosError error = machine::DosError::none;
    switch (read_journal(directory, journal.name, journal.title, take, error)) {
        case JournalRead::absent: return LeftJournal::none;
        case JournalRead::broken:
            // A wrong title or a missing end mark comes back as broken without an error; access
            // denied stands in, so that the message has a reason to print.
            print_system_error(
                err, message(journal, step, "cannot read"),
                error == machine::DosError::none ? machine::DosError::access_denied : error);
            return LeftJournal::refused;
        case JournalRead::read: break;
    }
    if (!ours()) {
        err << step << journal.separator << journal.path << " is not a journal of " << journal.tool
            << '\n';
        return LeftJournal::refused;
    }
    return LeftJournal::ours;
}

}  // namespace

// True means nothing is left to finish, either because no journal existed or because its steps
// were carried out and it was removed. `read_steps` gets all lines at once and must keep what
// `carry_out` needs, since that is called without them.
bool finish_journal(machine::DosDirectory& directory, const ToolJournal& journal,
                    std::string_view step, std::string_view announcement, std::ostream& out,
                    std::ostream& err, const ReadSteps& read_steps, const CarryOut& carry_out) {
    std::vector<std::string> lines;
    switch (read_left_journal(
        directory, journal, step, err, [&](std::string_view line) { lines.emplace_back(line); },
        [&] { return read_steps(lines); })) {
        case LeftJournal::none: return true;
        case LeftJournal::refused: return false;
        case LeftJournal::ours: break;
    }
    out << announcement;
    // The journal goes last: removed before the steps are done, it would leave a stopped run with
    // no record of them.
    return carry_out() && remove_tool_journal(directory, journal, step, err);
}

// For journals too long to hold. `check_step` must change nothing, because its lines may belong to
// a journal that proves broken at its end.
bool finish_journal(machine::DosDirectory& directory, const ToolJournal& journal,
                    std::string_view step, std::string_view announcement, std::ostream& out,
                    std::ostream& err, const StepAction& check_step,
                    const StepAction& carry_out_step, const CarryOut& carry_out) {
    bool ours = true;
    switch (read_left_journal(
        directory, journal, step, err,
        [&](std::string_view line) { ours = ours && check_step(line); }, [&] { return ours; })) {
        // After the first line refused by `check_step`, the rest are still read but no longer
        // checked.
        case LeftJournal::none: return true;
        case LeftJournal::refused: return false;
        case LeftJournal::ours: break;
    }
    out << announcement;
    bool done = true;
    machine::DosError error = machine::DosError::none;
    // A failed step stops the ones after it, though reading goes on to the end. `done` then keeps
    // `carry_out` and the removal from running.
    auto carry_out_each = [&](std::string_view line) { done = done && carry_out_step(line); };
    if (read_journal(directory, journal.name, journal.title, carry_out_each, error) !=
        JournalRead::read) {
        // The first pass read this journal whole, so a failure now without a reason is reported as
        // an I/O error.
        print_system_error(err, message(journal, step, "cannot read"),
                           error == machine::DosError::none ? machine::DosError::io_error : error);
        return false;
    }
    return done && carry_out() && remove_tool_journal(directory, journal, step, err);
}

bool write_tool_journal(machine::DosDirectory& directory, const ToolJournal& journal,
                        std::string_view step, const std::vector<std::string>& steps,
                        std::ostream& err) {
    machine::DosError error = write_journal(directory, journal.name, journal.title, steps);
    if (error == machine::DosError::none) return true;
    print_system_error(err, message(journal, step, "cannot write"), error);
    return false;
}

// `add_steps` hands its steps to the writer and returns false to give up. In that case finish is
// not called, so the unfinished text never takes the journal's name.
bool write_tool_journal(machine::DosDirectory& directory, const ToolJournal& journal,
                        std::string_view step,
                        const std::function<bool(JournalWriter& writer)>& add_steps,
                        std::ostream& err) {
    JournalWriter writer(directory, journal.name, journal.title);
    machine::DosError error = machine::DosError::none;
    if (!add_steps(writer)) {
        // The caller may give up for a reason of its own, with no write having failed; an I/O
        // error is then reported, so that the result is still a failure.
        error = writer.error() == machine::DosError::none ? machine::DosError::io_error
                                                          : writer.error();
    } else {
        error = writer.finish();
    }
    if (error == machine::DosError::none) return true;
    print_system_error(err, message(journal, step, "cannot write"), error);
    return false;
}

// Call it only when every step is done, since the journal is what a later run would resume from.
bool remove_tool_journal(machine::DosDirectory& directory, const ToolJournal& journal,
                         std::string_view step, std::ostream& err) {
    machine::DosError error = remove_journal(directory, journal.name);
    if (error == machine::DosError::none) return true;
    print_system_error(err, message(journal, step, "cannot remove"), error);
    return false;
}

}  // namespace tarvo::records
