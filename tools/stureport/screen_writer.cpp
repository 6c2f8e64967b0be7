// The screen writer: pages of 22 lines under a heading, a prompt between
// pages; plain text or ANSI screen control.
#include <string>

#include "tools/stureport/report_writer.h"

namespace tarvo::tools::stureport {

namespace {

constexpr int escape_key = 27;
// Body lines only: the heading comes on top. The count goes to 1 after the heading and up by one
// at each line end, so the 22nd line end makes it 23 and the next character opens a new page.
constexpr int lines_per_page = 22;

struct ScreenTexts {
    std::string_view clear;
    bool positions_cursor;  // the cursor position format "\x1b[%d;%dH"
    std::string_view prompt_on;
    std::string_view prompt_off;
    std::string_view heading_on;
    std::string_view heading_off;
    std::string_view prompt;  // between prompt on and prompt off, then a blank
};

constexpr ScreenTexts plain_texts = {
    "", false, "", "", "", "", "Press any key to continue - Esc to quit"};
constexpr ScreenTexts ansi_texts = {"\x1b[2J",
                                    true,
                                    "\x1b[7m",
                                    "\x1b[0m",
                                    "\x1b[1m",
                                    "\x1b[0m",
                                    "Hit any key to continue - Esc to quit"};

// `line_count_` is also the state of the report: 0 means that no heading is out yet, so `write`
// puts one before its text, and `start` prompts only when an earlier class has left lines on the
// screen.
class ScreenWriter final : public ReportWriter {
public:
    ScreenWriter(const ScreenTexts& texts, WriterContext& context)
        : texts_(texts), context_(context) {}

    WriteResult start(std::string_view report_title) override {
        title_ = report_title;
        if (line_count_ != 0 && !prompt()) return WriteResult::quit;
        out() << texts_.clear;
        page_ = 1;
        line_count_ = 0;
        return WriteResult::go_on;
    }

    WriteResult write(std::string_view text) override {
        if (line_count_ == 0) {
            position_cursor(0, 0);
            page_heading();
            line_count_ = 1;
        }
        for (char c : text) {
            // Tested before a character goes out, not after a line end, so a report that ends
            // exactly at the foot of a page brings no prompt until more text comes.
            if (line_count_ > lines_per_page) {
                if (!prompt()) return WriteResult::quit;
                out() << texts_.clear;
                position_cursor(0, 0);
                ++page_;
                page_heading();
                line_count_ = 1;
            }
            if (c == '\n') ++line_count_;
            out() << c;
        }
        return WriteResult::go_on;
    }

    // Write errors stay set in the stream, so this one test also finds a failure from an earlier
    // `write`, which itself returns `go_on` without looking.
    bool finish() override {
        out().flush();
        return static_cast<bool>(out());
    }

private:
    std::ostream& out() { return context_.out; }

    void position_cursor(int row, int column) {
        if (texts_.positions_cursor) out() << "\x1b[" << row << ';' << column << 'H';
    }
    void page_heading() {
        out() << texts_.heading_on << title_ << page_ << texts_.heading_off << '\n';
    }
    // False when the user pressed Esc (or no key can come).
    bool prompt() {
        position_cursor(25, 0);
        out() << texts_.prompt_on << texts_.prompt << texts_.prompt_off << ' ';
        // The key is waited for next, so the prompt must leave the stream's buffer first or the
        // user would face a silent halt.
        out().flush();
        int key = context_.read_key();
        return key >= 0 && key != escape_key;
    }

    // Both are references: the texts are constants of this file, but the caller's context must
    // outlive the writer.
    const ScreenTexts& texts_;
    WriterContext& context_;
    std::string title_;
    int page_ = 1;
    int line_count_ = 0;
};

}  // namespace

std::unique_ptr<ReportWriter> make_screen_writer(Device device, WriterContext& context) {
    return std::make_unique<ScreenWriter>(device == Device::ansi_screen ? ansi_texts : plain_texts,
                                          context);
}

}  // namespace tarvo::tools::stureport
