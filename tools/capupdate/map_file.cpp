// map_file: the task lines of a lesson script, in script order.
#include "common/machine/person_text_file.h"
#include "common/records/record_paths.h"
#include "common/records/task_name.h"
#include "tools/capupdate/capupdate_run.h"

namespace tarvo::tools::capupdate {

LessonStep map_file(CaptureUpdate& run, CaptureLesson& lesson) {
    run.out << "\tMapping Tarvo script file.\n";
    if (lesson.mapped) return LessonStep::done;
    std::string path = records::lesson_script_path(lesson.lesson_path);
    machine::DosError error = machine::DosError::none;
    // Read as the player reads it, so UTF-8 task names match the captured ones.
    machine::PersonTextFile script = machine::PersonTextFile::open(path, &error);
    if (!script) {
        // A lesson whose script is gone waits with its answers; the others go on.
        print_system_error(run.err, "map_file: Cannot open " + path, error);
        return machine::is_device_failure(error) ? LessonStep::stop : LessonStep::refused;
    }
    std::vector<ChainLink>& chain = lesson.chain;
    chain.clear();
    std::string line;
    while (script.read_line(line)) {
        auto heading = records::task_line_heading(line);
        if (!heading) continue;
        chain.push_back(ChainLink{std::string(*heading),
                                  std::string(records::task_line_name(line).value_or(""))});
    }
    lesson.mapped = true;
    return LessonStep::done;
}

}  // namespace tarvo::tools::capupdate
