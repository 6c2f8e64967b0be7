/*
 * Keeps one process-wide font loader state and moves a font through two steps: loading parses a
 * file into that state, and activating hands the parsed font to the machine's video. Activation
 * therefore needs an earlier successful load. The installed and refusal switches make these calls
 * fail without discarding the loaded font.
 */
#include "common/machine/font_loader.h"

#include <fstream>
#include <iterator>
#include <memory>

#include "common/machine/machine.h"
#include "common/machine/screen_font.h"

namespace tarvo::machine {

namespace {

struct FontLoaderState {
    bool installed = true;
    bool activation_refused = false;
    std::string directory = ".";
    // The font of the last successful load; null until then, which makes activation fail.
    std::shared_ptr<const ScreenFont> loaded;
};

FontLoaderState& loader() {
    static FontLoaderState state;
    return state;
}

// Only a plain name: a font file never comes from outside the font directory.
bool plain_file_name(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\:") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

std::shared_ptr<const ScreenFont> read_font_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::string text;
    // One byte over the limit, so that an oversized file arrives longer than the limit instead of
    // being cut to a size that looks allowed.
    text.resize(max_font_file_size + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer ends the read early, which is normal here; the count trims
    // the text to the bytes read.
    text.resize(static_cast<std::size_t>(in.gcount()));
    return parse_screen_font(text);
}

}  // namespace

bool font_loader_present() {
    return loader().installed;
}

bool font_loader_load(std::string_view file_name) {
    FontLoaderState& state = loader();
    if (!state.installed || !plain_file_name(file_name)) return false;
    std::shared_ptr<const ScreenFont> font =
        read_font_file(state.directory + "/" + std::string(file_name));
    if (!font) return false;
    // Reached only with a parsed font, so a failed load leaves the previous one ready to activate.
    state.loaded = std::move(font);
    return true;
}

bool font_loader_activate() {
    FontLoaderState& state = loader();
    if (!state.installed || state.activation_refused || !state.loaded) return false;
    // The pointer is shared: a later load replaces the loader's font, while the video keeps this
    // one until the next activation.
    the_machine().video.font = state.loaded;
    return true;
}

void set_font_directory(std::string directory) {
    loader().directory = std::move(directory);
}

void set_font_loader_installed(bool installed) {
    loader().installed = installed;
}
void set_font_activation_refused(bool refused) {
    loader().activation_refused = refused;
}

// The font directory survives the reset, and so does a font already handed to the video.
void reset_font_loader() {
    FontLoaderState& state = loader();
    state.installed = true;
    state.activation_refused = false;
    state.loaded.reset();
}

}  // namespace tarvo::machine
