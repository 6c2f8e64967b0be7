/*
 * Finds the recorded spoken answers of a laboratory and lists them as HTML with an audio player
 * for each. find_recordings searches the recordings directory, takes student, lesson and task from
 * the tags in each file's head, and joins them with the roll book and the classes file. Files
 * without readable tags are left out. The links come back sorted by class and then student, and
 * recordings_html depends on that order: it opens a new heading or table whenever the class or
 * student differs from the link before.
 */
#include "tools/labreport/recordings.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <tuple>

#include "common/machine/dos_files.h"
#include "common/machine/drives.h"
#include "common/machine/find_file.h"
#include "common/records/record_paths.h"
#include "common/records/recording_file.h"
#include "tools/labreport/report.h"

namespace tarvo::tools::labreport {

namespace {

// A relative path as a URL: every byte but the unreserved ones and `/`
// percent-encoded.
std::string url_path(const std::string& path) {
    std::string out;
    // The bytes are taken as unsigned so that one above 127 gives two hex digits: C3 becomes
    // `%C3`, where a negative char would be widened to eight digits.
    for (unsigned char c : path) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            // Room for the percent sign, two digits and the terminating null.
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", c);
            out += code;
        }
    }
    return out;
}

std::string read_head(const std::string& dos_path) {
    machine::DosFile file = machine::DosFile::open(dos_path, machine::OpenMode::read);
    if (!file) return {};
    std::string head(records::recording_head_size, '\0');
    // Cut to the bytes actually read, so a file shorter than a head gives a shorter string and not
    // one padded with nulls.
    head.resize(std::fread(head.data(), 1, head.size(), file.stream()));
    return head;
}

}  // namespace

std::vector<RecordingLink> find_recordings(const Lab& lab, const std::string& page_file) {
    std::vector<RecordingLink> found;
    std::string directory(records::recordings_directory);
    machine::DirectorySearch search;
    std::string pattern = directory + "\\*." + std::string(records::recording_extension);
    if (search.first(pattern, 0) != machine::DosError::none) return found;
    // Made absolute first, because the parent of a bare `page.html` is empty.
    std::filesystem::path page_directory =
        std::filesystem::absolute(std::filesystem::path(page_file)).parent_path();
    for (;;) {
        const machine::DirectoryEntry& entry = search.current();
        if (entry.name.empty()) break;
        std::string dos_path = records::path_in(directory, entry.name);
        std::optional<records::RecordingTags> tags =
            records::read_recording_tags(read_head(dos_path), entry.size);
        machine::ResolvedPath host = machine::drive_table().resolve(dos_path);
        if (tags && host.error == machine::DosError::none) {
            RecordingLink link;
            link.student_id = tags->student_id;
            link.lesson_path = tags->lesson_path;
            link.task_name = tags->task_name;
            link.file_name = entry.name;
            // For a page in `/srv/out` and a recording `/srv/lab/A#1` this gives `../lab/A%231`;
            // left as it is, the `#` would begin a URL fragment.
            link.href =
                url_path(std::filesystem::relative(host.host, page_directory).generic_string());
            for (const Student& student : lab.students) {
                // A student who is not in the roll book leaves name and class empty, and the link
                // is still kept.
                if (student.id != link.student_id) continue;
                link.student_name = student.name;
                for (const ClassEntry& entry_class : lab.classes) {
                    if (entry_class.code == student.class_code) link.class_name = entry_class.name;
                }
                break;
            }
            found.push_back(std::move(link));
        }
        if (search.next() != machine::DosError::none) break;
    }
    auto key = [](const RecordingLink& link) {
        // The tuple holds references into the links, so comparing copies no strings. An empty
        // class name sorts before the others, which puts students without a class first on the
        // page.
        return std::tie(link.class_name, link.student_id, link.lesson_path, link.task_name,
                        link.file_name);
    };
    std::sort(found.begin(), found.end(),
              [&](const RecordingLink& a, const RecordingLink& b) { return key(a) < key(b); });
    return found;
}

std::string recordings_html(const std::vector<RecordingLink>& recordings,
                            machine::CharacterSet set) {
    // The closing tags after the loop count on at least one open table, so an empty list has to
    // return here, and the page gets no heading either.
    if (recordings.empty()) return {};
    auto text = [&](std::string_view bytes) { return escape_html(to_utf8(bytes, set)); };
    std::ostringstream out;
    out << "<h2>Recordings</h2>\n<p class=\"note\">The spoken answers of speaking tasks, the last "
           "take of each, by class and student.</p>\n";
    const RecordingLink* previous = nullptr;
    for (const RecordingLink& link : recordings) {
        bool new_class = !previous || previous->class_name != link.class_name;
        // A new class forces a new student, so the table is closed before the heading even when
        // the student id stays the same.
        bool new_student = new_class || previous->student_id != link.student_id;
        if (previous && new_student) out << "</tbody></table>\n";
        if (new_class) {
            out << "<h3>"
                << (link.class_name.empty()
                        ? std::string("Students in no class of the classes file")
                        : text(link.class_name))
                << "</h3>\n";
        }
        if (new_student) {
            out << "<p>" << text(link.student_id)
                << (link.student_name.empty() ? "" : " " + text(link.student_name))
                << "</p>\n<table class=\"recordings\"><thead><tr><th>Lesson</th><th>Task</th>"
                   "<th>Recording</th></tr></thead><tbody>\n";
        }
        // The address needs no conversion to UTF-8, since url_path leaves only ASCII in it.
        // preload asks the browser for the metadata alone, so a long page need not fetch each
        // recording in full.
        out << "<tr><td>" << text(link.lesson_path) << "</td><td>" << text(link.task_name)
            << "</td><td><audio controls preload=\"metadata\" src=\"" << escape_html(link.href)
            << "\" title=\"" << escape_html(link.file_name) << "\"></audio></td></tr>\n";
        previous = &link;
    }
    out << "</tbody></table>\n";
    return out.str();
}

}  // namespace tarvo::tools::labreport
