// labreport's command line, its run and its output files.
#include "tools/labreport/labreport.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "common/machine/dos_names.h"
#include "common/records/record_paths.h"
#include "lesson/edition.h"
#include "tools/labreport/analysis.h"
#include "tools/labreport/lab_data.h"
#include "tools/labreport/report.h"

namespace tarvo::tools {

const char* const labreport_usage =
    "[--lesson LESSON]... [--was OLD.LSN] [--top N] [--russian] [--csv DIR] [--html FILE]";

namespace {

using namespace labreport;

struct Options {
    std::vector<std::string> lessons;  // lesson paths, upper case; empty: every lesson
    std::string old_script;            // --was: a DOS path
    std::string csv_directory;
    std::string html_file;
    bool russian = false;
    int top = 5;
};

}  // namespace

const char* const labreport_help =
    "labreport reads the laboratory tree (the roll book, the classes file, the\n"
    "permanent records, the lesson capture files and the lesson scripts) and\n"
    "reports, without changing any file:\n"
    "  - per lesson task: responses, students, the share judged right, the share\n"
    "    right at the first try, the most frequent wrong answers, and the typed\n"
    "    answers that no pattern of the task fits, with a candidate pattern;\n"
    "  - per lesson: the distribution of the students' best scores and the pass\n"
    "    rate against the lesson's pass mark;\n"
    "  - re-judging: every captured answer whose judgement would change under the\n"
    "    script as it is now (with --was, compared with that old script);\n"
    "  - per class: each student's best score per lesson, and who has not done a\n"
    "    lesson yet.\n"
    "\n"
    "  --lesson LESSON  only this lesson (a lesson path such as \\TARVO\\LAB1\\FRENCH;\n"
    "                   repeatable)\n"
    "  --was OLD.LSN    re-judge against this earlier version of the script\n"
    "                   (a DOS path on the laboratory drives; needs one --lesson)\n"
    "  --top N          how many frequent wrong answers per task (default 5)\n"
    "  --russian        the laboratory's texts are in the Russian edition's set\n"
    "  --csv DIR        also write the tables as CSV files into DIR (a host path)\n"
    "  --html FILE      also write one self-contained HTML page (a host path)\n"
    "\n"
    "exit status: 0, 1 when an output file cannot be written, 2 for a malformed\n"
    "command line.\n";

namespace {

std::optional<Options> parse(const std::vector<std::string>& arguments, std::ostream& err) {
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        bool takes_value = false;
        if (!labreport_option_takes_value(argument, takes_value)) {
            err << "labreport: unknown argument '" << argument << "'\nusage: labreport "
                << labreport_usage << "\n";
            return std::nullopt;
        }
        std::string value;
        if (takes_value) {
            if (i + 1 >= arguments.size()) {
                err << "labreport: " << argument << " needs a value\nusage: labreport "
                    << labreport_usage << "\n";
                return std::nullopt;
            }
            value = arguments[++i];
        }
        if (argument == "--lesson") {
            std::string path = machine::to_upper_ascii(value);
            if (path.size() > 4 && path.ends_with(".LSN")) path.resize(path.size() - 4);
            if (!path.starts_with("\\")) path = "\\" + path;
            options.lessons.push_back(path);
        } else if (argument == "--was") {
            options.old_script = value;
        } else if (argument == "--csv") {
            options.csv_directory = value;
        } else if (argument == "--html") {
            options.html_file = value;
        } else if (argument == "--russian") {
            options.russian = true;
        } else if (argument == "--top") {
            char* end = nullptr;
            long top = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || top < 0 || top > 1000) {
                err << "labreport: --top wants a number from 0 to 1000\n";
                return std::nullopt;
            }
            options.top = static_cast<int>(top);
        }
    }
    if (!options.old_script.empty() && options.lessons.size() != 1) {
        err << "labreport: --was needs exactly one --lesson\nusage: labreport " << labreport_usage
            << "\n";
        return std::nullopt;
    }
    return options;
}

// Writes `text` to the host file `path` through a temporary file, so a
// report that was there stays whole until the new one is complete.
bool write_host_file(const std::string& path, const std::string& text, std::ostream& err) {
    std::string temporary = path + ".tmp";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    std::size_t written = 0;
    while (ok && written < text.size()) {
        ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            written += static_cast<std::size_t>(n);
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    int saved = errno;
    if (fd >= 0 && ::close(fd) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        saved = errno;
    }
    if (!ok) {
        if (fd >= 0) ::unlink(temporary.c_str());
        err << "labreport: cannot write " << path << ": " << std::strerror(saved) << "\n";
    }
    return ok;
}

bool progress_on = false;

void show_progress(const char* what, std::size_t count) {
    if (!progress_on) return;
    static std::size_t last = 0;
    if (count != 0 && count - last < 10000) return;
    last = count;
    std::fprintf(stderr, "\rlabreport: %zu %s", count, what);
    std::fflush(stderr);
}

}  // namespace

bool labreport_option_takes_value(const std::string& option, bool& takes_value) {
    static const std::pair<const char*, bool> known[] = {{"--lesson", true}, {"--was", true},
                                                         {"--top", true},    {"--csv", true},
                                                         {"--html", true},   {"--russian", false}};
    for (const auto& [name, value] : known) {
        if (option == name) {
            takes_value = value;
            return true;
        }
    }
    return false;
}

int run_labreport(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    std::optional<Options> options = parse(arguments, err);
    if (!options) return 2;
    progress_on = ::isatty(STDERR_FILENO) == 1;

    Lab lab = read_lab(show_progress);
    AnalysisOptions analysis_options;
    analysis_options.edition =
        options->russian ? player::Edition::russian : player::Edition::general;
    analysis_options.top_wrong = options->top;
    machine::CharacterSet set =
        options->russian ? machine::CharacterSet::cyrillic : machine::CharacterSet::cp437;

    Report report;
    report.warnings = lab.warnings;
    std::optional<LessonScript> old_script;
    if (!options->old_script.empty()) {
        old_script = read_lesson_script(options->old_script, report.warnings);
        if (!old_script->found) {
            err << "labreport: cannot read the old script " << options->old_script << "\n";
            return 1;
        }
        report.rejudged_against_old_script = true;
    }
    for (const std::string& wanted : options->lessons) {
        bool known = std::any_of(lab.lessons.begin(), lab.lessons.end(),
                                 [&](const Lesson& lesson) { return lesson.path == wanted; });
        if (!known) report.warnings.push_back("no lesson " + wanted + " in the laboratory");
    }
    for (const Lesson& lesson : lab.lessons) {
        if (!options->lessons.empty() && std::find(options->lessons.begin(), options->lessons.end(),
                                                   lesson.path) == options->lessons.end())
            continue;
        ScriptJudge judge(lesson.script, analysis_options.edition);
        report.lessons.push_back(analyse_lesson(lesson, lab.students, analysis_options, judge));
        if (lesson.script.found) {
            std::optional<ScriptJudge> old_judge;
            if (old_script) old_judge.emplace(*old_script, analysis_options.edition);
            auto changes = rejudge(lesson, judge, old_judge ? &*old_judge : nullptr);
            report.changes.insert(report.changes.end(), changes.begin(), changes.end());
        }
    }
    report.classes = class_views(lab);
    if (progress_on) std::fputs("\r\033[K", stderr);

    out << text_report(report, set);
    int status = 0;
    if (!options->csv_directory.empty()) {
        for (const auto& [name, text] : csv_tables(report, set)) {
            if (!write_host_file(options->csv_directory + "/" + name, text, err)) status = 1;
        }
    }
    if (!options->html_file.empty() &&
        !write_host_file(options->html_file, html_report(report, set), err))
        status = 1;
    return status;
}

}  // namespace tarvo::tools
