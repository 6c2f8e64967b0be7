/*
 * Entry point of the tool: it hands a description of the program to `start_tool`, with a callback
 * that passes the parsed arguments on to `run_qtally`, where the questions are asked and the
 * report is written.
 */
#include "common/host/tool_start.h"
#include "common/records/record_paths.h"
#include "tools/qtally/qtally.h"

int main(int argc, char** argv) {
    using namespace tarvo;
    const machine::ProgramDescription program{
        "qtally",
        "",
        "Lists the captured answers of one lesson task by task, for the instructor.\n"
        "\n"
        "It asks two questions: the lesson script (a DOS path such as\n"
        "\\TARVO\\LAB1\\FRENCH.LSN) and the name of the report file. The report lists\n"
        "each task's heading and script text, then every answer captured for it.\n"
        "\n"
        "files (on O:):\n"
        "  \\TARVO\\<class>\\<lesson>.LSN      the lesson script\n"
        "  \\TARVO\\CAPTURE\\<class>\\<lesson>  its lesson capture file (from capupdate)\n"
        "  the report file you name\n"
        "\n"
        "exit status: 0; 2 for a malformed command line.\n",
        machine::OptionStyle::double_dash,
        {},
        {std::string(records::capture_directory)}};
    return machine::start_tool(argc, argv, program,
                               [](const machine::ParsedCommandLine& command_line) {
                                   // Only the arguments are passed, so the defaults hold: standard
                                   // input and output, and the full form of the report.
                                   return tools::run_qtally(command_line.arguments);
                               });
}
