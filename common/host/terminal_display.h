#pragma once
// The host display: the renderer's bytes written to the terminal.

#include "common/host/terminal_modes.h"
#include "common/host/terminal_renderer.h"
#include "common/machine/machine.h"

namespace tarvo::machine {

class TerminalDisplay final : public DisplaySink {
public:
    TerminalDisplay(int output_fd, const RendererSettings& settings, TerminalSize size);

    void present(const VideoState& video) override;
    void bell() override;
    // Hands the terminal to a child program in its normal modes, and takes it
    // back with the whole screen repainted from video memory.
    void suspend() override;
    void resume() override;
    // Takes the terminal's new size and repaints (after SIGWINCH).
    void refresh_after_resize();
    // The terminal is too small and shows the notice instead of the screen.
    bool shows_small_terminal_notice() const { return !suspended_ && renderer_.too_small(); }

private:
    int output_fd_;
    TerminalRenderer renderer_;
    bool suspended_ = false;
};

}  // namespace tarvo::machine
