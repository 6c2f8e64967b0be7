#pragma once
// The resident font loader of the Russian edition, answered by the machine
// layer: the three calls the player makes through the video interrupt
// (presence, load a font file, activate). A loaded font is shown once it is
// activated; a video mode set brings the built-in font (code page 437) back,
// as it reloads the character generator on the PC.

#include <string>
#include <string_view>

namespace tarvo::machine {

// Presence (AX = F000h): true when the loader answers.
bool font_loader_present();
// Load (AX = F300h, BX = 1): reads the font file `file_name` (a plain name,
// looked up in the font directory). False when the loader is absent, the
// name has a directory part, or the file is missing or not a font file.
bool font_loader_load(std::string_view file_name);
// Activate (AX = F400h, BX = 0101h): shows the loaded font. False when
// nothing is loaded or the loader is absent.
bool font_loader_activate();

// Where the loader finds its font files: beside the string file.
void set_font_directory(std::string directory);

// The test machine can take the loader away, or make it refuse activation.
void set_font_loader_installed(bool installed);
void set_font_activation_refused(bool refused);
// Back to an installed loader with nothing loaded (the test machine's start).
void reset_font_loader();

}  // namespace tarvo::machine
