#!/usr/bin/env python3
"""Writes player/userint.ini, the general edition's English string file.

The file is kept in the repository; this script documents how its aligned
lines were measured and regenerates it after a wording change."""
import re
import sys

VERT = "\\263"  # the vertical box-drawing character, as a file escape


def visible(text):
    """Screen width of a string: escapes count one cell, directives none."""
    text = re.sub(r"<(BO|RV|UL|NO|BEEP|NAME)>", "", text)
    text = re.sub(r"\\[0-7]{1,3}|\\.", "x", text)
    return len(text)


def centred(text, width):
    pad = width - visible(text)
    assert pad >= 0, text
    return " " * (pad // 2) + text + " " * (pad - pad // 2)


def padded(text, width):
    pad = width - visible(text)
    assert pad >= 0, text
    return text + " " * pad


def exact(text, width):
    assert visible(text) == width, (text, visible(text), width)
    return text


# Accent composition: base letter, F-key digit, composed byte (code page 437).
ACCENTS = [
    # F1 acute
    ("e", 1, 0x82), ("a", 1, 0xA0), ("i", 1, 0xA1), ("o", 1, 0xA2), ("u", 1, 0xA3), ("E", 1, 0x90),
    # F2 grave
    ("e", 2, 0x8A), ("a", 2, 0x85), ("i", 2, 0x8D), ("o", 2, 0x95), ("u", 2, 0x97),
    # F3 circumflex
    ("e", 3, 0x88), ("a", 3, 0x83), ("i", 3, 0x8C), ("o", 3, 0x93), ("u", 3, 0x96),
    # F4 diaeresis
    ("e", 4, 0x89), ("a", 4, 0x84), ("i", 4, 0x8B), ("o", 4, 0x94), ("u", 4, 0x81),
    ("A", 4, 0x8E), ("O", 4, 0x99), ("U", 4, 0x9A), ("y", 4, 0x98),
    # F5 cedilla, tilde, sharp s
    ("c", 5, 0x87), ("C", 5, 0x80), ("n", 5, 0xA4), ("N", 5, 0xA5), ("s", 5, 0xE1),
]

S = {}
S[0] = "COLOR MENU"
S[1], S[2], S[3], S[4], S[5], S[6], S[7] = (
    "Normal text    ", "Bold text      ", "Underlined text", "Reverse text   ",
    "Window title   ", "Active border  ", "Passive border ")
S[8] = "  Change background"
S[9] = "  Change foreground"
S[10] = "+-  Next/last item"
S[11] = "F9  Done, ignore changes"
S[12] = "F10 Done, keep changes"
S[14] = "Hello, <NAME>, and welcome to TARVO."
S[15] = "Please select a lesson."
S[17] = "Change colors"
S[18] = "Press ENTER to go into this directory"
S[19] = "Press ENTER to go up directory hierarchy"
S[20] = "Tarvo directory for"
S[21] = "          Move cursor with white arrow keys  "
S[22] = "    More choices in highlighted <BO>directories<BO>"
S[23] = "[Esc] key to exit TARVO"
S[24] = "Make selection with <\\304\\331 key"
S[29] = "<BO>Press SPACE bar to continue<BO>"
S[31] = "You haven't made enough attempts to give up"
S[33] = "You cannot pass this"
S[34] = " Really exit?  (y/n) "
# The summary box: every line's interior is 43 cells wide.
S[36] = exact("       Cumulative Summary", 25)
S[37] = exact("    1st try", 11)
S[38] = exact("    2nd try", 11)
S[39] = exact("    3rd try", 11)
S[40] = exact("  Weighted score", 16)
S[42] = "         Press the ESC key to continue             "
S[43] = "Correct"
S[44] = "Incorrect"
S[48] = "   CORRECT ANSWER:"
S[49] = "   REMAINING ANSWERS"
S[50] = "<BEEP>Your answer is too long"
S[51] = "You reached the limit on the number of attempts"
S[52] = "y"
S[53] = "Y"
S[54] = "You cannot give up on this"
# The key-help line: two halves of 40 cells fill the 80 columns.
S[55] = padded("<RV>   F1-F5 Accents   " + VERT + "    F6 Give up    ", 40)
S[57] = exact("<RV>" + VERT + " F9 Directions " + VERT + " +/- Pass " + VERT + " Esc Exit   ", 40)
S[61] = "You have given this answer already"
S[62] = centred("You have completed", 43)
S[63] = centred("this lesson successfully.", 43)
S[64] = centred("You  have  <BO>NOT<BO>   completed", 43)
S[65] = centred("this  lesson  successfully.", 43)
S[66] = centred("Please review your textbook", 43)
S[67] = centred("and  do this lesson  again.", 43)
S[68] = "TARVO lesson player, version "
S[69] = "     Scrolling - use white arrow keys to scroll - "
S[70] = " to finish scrolling      "
S[71] = "TARVO User"
S[72] = "Press any key to receive score"
S[73] = "Directions"
S[74] = " Question "
S[75] = "<BEEP>TIME HAS EXPIRED"
S[76] = "There are no Tarvo lessons in this directory."
S[77] = "Please try another directory, or use  F1"
S[78] = "to switch to another disk drive."
S[79] = "DRIVE SELECTION"
S[80] = "     Use arrow keys to select drive"
S[81] = "      Make selection with <\\304\\331 key"
S[82] = "          [ESC] key will exit"
S[83] = "".join(base for base, _, _ in ACCENTS)
S[84] = "".join(str(digit) for _, digit, _ in ACCENTS)
S[85] = "".join("\\%o" % byte for _, _, byte in ACCENTS)
S[86] = exact("  Right answers", 15)

COUNT = 87
lines = ["%d" % COUNT] + [S.get(i, "") for i in range(COUNT)]
out = sys.argv[1] if len(sys.argv) > 1 else "player/userint.ini"
with open(out, "wb") as f:
    f.write("\r\n".join(lines).encode("latin-1") + b"\r\n")
