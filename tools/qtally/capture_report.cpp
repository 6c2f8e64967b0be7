#include "tools/qtally/capture_report.h"

namespace tarvo::tools::qtally {

namespace {

// Reads a text character by character and line by line.
class TextReader {
public:
    explicit TextReader(std::string_view text) : text_(text) {}

    bool at_end() const { return position_ >= text_.size(); }
    bool at_heading() const { return !at_end() && text_[position_] == '#'; }
    // Skips to the next `#` and past it; false when the text ends first.
    bool skip_past_next_heading_mark() {
        std::size_t mark = text_.find('#', position_);
        if (mark == std::string_view::npos) {
            position_ = text_.size();
            return false;
        }
        position_ = mark + 1;
        return true;
    }
    // The rest of the current line with its line end (none at the end of the text).
    std::string_view rest_of_line() {
        std::size_t end = text_.find('\n', position_);
        end = end == std::string_view::npos ? text_.size() : end + 1;
        std::string_view rest = text_.substr(position_, end - position_);
        position_ = end;
        return rest;
    }

    // The lines from here up to the next one that begins with `#`, or to the
    // end of the text, with their line ends.
    std::string_view lines_before_heading() {
        std::size_t end = position_;
        while (end < text_.size() && text_[end] != '#') {
            std::size_t line_end = text_.find('\n', end);
            end = line_end == std::string_view::npos ? text_.size() : line_end + 1;
        }
        std::string_view lines = text_.substr(position_, end - position_);
        position_ = end;
        return lines;
    }

private:
    std::string_view text_;
    std::size_t position_ = 0;
};

// Reads a text that arrives in pieces, as TextReader reads a whole one. The
// texts it returns stand until the next call.
class PieceReader {
public:
    explicit PieceReader(const CaptureSource& source) : source_(source) {}

    bool at_end() { return !available(); }
    bool at_heading() { return available() && buffer_[position_] == '#'; }
    bool skip_past_next_heading_mark() {
        for (;;) {
            std::size_t mark = buffer_.find('#', position_);
            if (mark != std::string::npos) {
                position_ = mark + 1;
                return true;
            }
            position_ = buffer_.size();
            if (!refill()) return false;
        }
    }
    std::string_view rest_of_line() {
        std::size_t end = line_end(position_);
        std::string_view rest(buffer_.data() + position_, end - position_);
        position_ = end;
        return rest;
    }
    // The whole lines at hand up to the next one that begins with `#` (at
    // least one line, unless the text has ended). A `#` inside a line is
    // rare, so the search goes from `#` to `#`, not line by line.
    std::string_view lines_before_heading() {
        std::size_t first_end = line_end(position_);
        std::size_t end = first_end;
        for (std::size_t mark = end;; ++mark) {
            mark = buffer_.find('#', mark);
            if (mark == std::string::npos) {
                // Up to the last whole line at hand (or to the end of the text).
                std::size_t last = buffer_.rfind('\n');
                end = std::max(first_end, ended_                      ? buffer_.size()
                                          : last == std::string::npos ? first_end
                                                                      : last + 1);
                break;
            }
            if (buffer_[mark - 1] == '\n') {
                end = mark;
                break;
            }
        }
        std::string_view lines(buffer_.data() + position_, end - position_);
        position_ = end;
        return lines;
    }

private:
    bool available() {
        while (position_ >= buffer_.size()) {
            if (!refill()) return false;
        }
        return true;
    }
    // Keeps what is not read yet and adds the next piece.
    bool refill() {
        if (ended_) return false;
        buffer_.erase(0, position_);
        position_ = 0;
        if (!source_(buffer_)) {
            ended_ = true;
            return false;
        }
        return true;
    }
    // The end of the line at `from` with its line end, or the end of the text.
    std::size_t line_end(std::size_t from) {
        for (;;) {
            std::size_t line = buffer_.find('\n', from);
            if (line != std::string::npos) return line + 1;
            std::size_t ahead = from - position_;
            if (!refill()) return buffer_.size();
            from = position_ + ahead;
        }
    }

    const CaptureSource& source_;
    std::string buffer_;
    std::size_t position_ = 0;
    bool ended_ = false;
};

constexpr std::size_t tarvo_prefix_length = 6;  // `\TARVO`
constexpr char end_of_text = 0x1A;              // Ctrl-Z
constexpr std::size_t extension_length = 4;     // `.LSN`

}  // namespace

std::string lesson_capture_path_of(std::string_view typed_script_path) {
    std::string_view rest =
        typed_script_path.substr(std::min(tarvo_prefix_length, typed_script_path.size()));
    rest.remove_suffix(std::min(extension_length, rest.size()));
    return "\\TARVO\\CAPTURE" + std::string(rest);
}

namespace {

// The report; the lesson capture file's text is given as the program sees
// it (`\n` line ends) or, with `dos`, as canonical DOS text (every LF after
// a CR), whose lines go to `capture` as they stand.
void make_report(std::string_view typed_script_path, std::string_view script,
                 const CaptureSource& lesson_capture, bool dos, bool full_form,
                 const ReportSink& write, const ReportSink& capture) {
    write(typed_script_path);
    write("\n\n");
    TextReader script_text(script);
    PieceReader capture_text(lesson_capture);
    std::string pending_heading;
    // A heading line of the lesson capture file as the program sees it.
    auto read_heading = [&] {
        pending_heading = capture_text.rest_of_line();
        if (dos && pending_heading.ends_with("\r\n"))
            pending_heading.erase(pending_heading.size() - 2, 1);
    };
    while (script_text.skip_past_next_heading_mark()) {
        std::string_view task_heading = script_text.rest_of_line();
        write("#");
        write(task_heading);
        while (!script_text.at_end() && !script_text.at_heading()) {
            std::string_view line = script_text.rest_of_line();
            if (full_form) write(line);
        }

        if (pending_heading.empty()) {
            if (!capture_text.skip_past_next_heading_mark()) continue;
            read_heading();
            if (pending_heading.empty()) {
                write("\n\n");
                continue;
            }
        }
        // The sections stand in script order: a task whose section is not the
        // next one has none.
        if (pending_heading != task_heading) continue;
        while (true) {
            if (capture_text.at_end()) {
                pending_heading.clear();
                break;
            }
            if (capture_text.at_heading()) {
                capture_text.skip_past_next_heading_mark();
                read_heading();
                write("\n\n");
                break;
            }
            // The response lines up to the next heading, as one piece.
            capture(capture_text.lines_before_heading());
        }
    }
}

}  // namespace

void capture_report(std::string_view typed_script_path, std::string_view script,
                    const CaptureSource& lesson_capture, bool full_form, const ReportSink& write) {
    make_report(typed_script_path, script, lesson_capture, false, full_form, write, write);
}

void capture_report_from_dos_text(std::string_view typed_script_path, std::string_view script,
                                  const CaptureSource& dos_pieces, bool full_form,
                                  const ReportSink& write, const ReportSink& write_dos) {
    make_report(typed_script_path, script, dos_pieces, true, full_form, write, write_dos);
}

bool CanonicalDosText::add(std::string_view bytes, std::string& text) {
    if (ended_) return false;
    if (std::size_t end = bytes.find(end_of_text); end != std::string_view::npos) {
        bytes = bytes.substr(0, end);
        ended_ = true;
    }
    // An LF without its CR gets one: read as DOS text and written again, it
    // would end its line with CR LF all the same.
    std::size_t from = 0;
    for (std::size_t lf = bytes.find('\n'); lf != std::string_view::npos;
         lf = bytes.find('\n', lf + 1)) {
        bool after_cr = lf > 0 ? bytes[lf - 1] == '\r' : last_was_cr_;
        if (after_cr) continue;
        text.append(bytes.data() + from, lf - from);
        text += '\r';
        from = lf;
    }
    text.append(bytes.data() + from, bytes.size() - from);
    if (!bytes.empty()) last_was_cr_ = bytes.back() == '\r';
    return !ended_;
}

std::string capture_report(std::string_view typed_script_path, std::string_view script,
                           std::string_view lesson_capture, bool full_form) {
    std::string report;
    bool given = false;
    CaptureSource whole = [&](std::string& text) {
        bool more = !given && !lesson_capture.empty();
        if (more) text += lesson_capture;
        given = true;
        return more;
    };
    capture_report(typed_script_path, script, whole, full_form,
                   [&report](std::string_view piece) { report += piece; });
    return report;
}

}  // namespace tarvo::tools::qtally
