#include "common/host/terminal_display.h"

namespace tarvo::machine {

TerminalDisplay::TerminalDisplay(int output_fd, const RendererSettings& settings, TerminalSize size)
    : output_fd_(output_fd), renderer_(settings, size.rows, size.columns) {}

void TerminalDisplay::present(const VideoState& video) {
    if (suspended_) return;
    std::string bytes = renderer_.render(video);
    if (!bytes.empty()) write_to_terminal(output_fd_, bytes);
}

void TerminalDisplay::bell() {
    if (!suspended_) write_to_terminal(output_fd_, "\a");
}

void TerminalDisplay::suspend() {
    if (suspended_) return;
    suspend_terminal_modes();
    suspended_ = true;
}

void TerminalDisplay::resume() {
    if (!suspended_) return;
    resume_terminal_modes();
    suspended_ = false;
    refresh_after_resize();  // the terminal may have changed size meanwhile
}

void TerminalDisplay::refresh_after_resize() {
    if (suspended_) return;
    TerminalSize size = terminal_size(output_fd_);
    renderer_.resize(size.rows, size.columns);
    present(the_machine().video);
}

}  // namespace tarvo::machine
