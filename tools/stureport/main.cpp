/*
 * Starts the class report tool from the command line. main describes the program to start_tool and
 * gives it a callback; the callback turns the parsed host options into the report's own options
 * and runs the report on the standard streams. The exit status is whatever start_tool returns.
 */
#include <iostream>

#include "common/host/console_key.h"
#include "common/host/tool_start.h"
#include "common/records/record_paths.h"
#include "tools/stureport/stureport.h"

int main(int argc, char** argv) {
    using namespace tarvo;
    // The paths in the help text are typed out by hand, while the two directories at the end come
    // from the constants of record_paths.h, so a changed path has to be changed in both places.
    const machine::ProgramDescription program{
        "stureport",
        "[/CON | /ANSI | /LINE | /HP | /3812 | /FILE name] [/CLASS name]",
        "Prints, class by class, each student's best score in every lesson.\n"
        "\n"
        "switches (case matters; the last device switch wins):\n"
        "  /CON          the screen, plain (default); a prompt after each page\n"
        "  /ANSI         the screen with bold and underline\n"
        "  /LINE         a line printer\n"
        "  /HP           an HP printer (PCL)\n"
        "  /3812         a 3812 printer\n"
        "  /FILE name    the file `name'\n"
        "  /CLASS name   only the class `name'\n"
        "The printers are fed through the command of --printer (default lpr).\n"
        "\n"
        "files (on O:):\n"
        "  \\TARVO\\TRANSACT\\CLASSES        classes file: class name, instructor, class code\n"
        "  \\TARVO\\TRANSACT\\ROLL           roll book: who belongs to which class\n"
        "  \\TARVO\\RECORDS\\<id>            permanent student records (from recupdate)\n"
        "\n"
        "exit status: 0 when every class was reported (or you quit at a prompt),\n"
        "1 when the report stopped early, 2 for a malformed host option.\n",
        machine::OptionStyle::double_dash,
        {},
        {std::string(records::transaction_directory), std::string(records::records_directory)}};
    return machine::start_tool(argc, argv, program,
                               [](const machine::ParsedCommandLine& command_line) {
                                   // The callback captures nothing: what it knows of the command
                                   // line comes through its parameter.
                                   tools::StureportOptions options;
                                   options.printer_command = command_line.options.printer;
                                   // The function itself is handed over, not a key, so nothing is
                                   // read from the terminal at this point.
                                   options.read_key = machine::read_console_key;
                                   return tools::run_stureport(command_line.arguments, options,
                                                               std::cin, std::cout, std::cerr);
                               });
}
