// Every file a person writes, walked through every program that reads it:
// a laboratory whose files are saved as UTF-8 and the same laboratory in
// the edition's own bytes give the same screens, records, reports and
// messages, in both editions. The roll book and the classes file (sign-in,
// recupdate, stureport, labreport), the lesson script (the menu's title
// line, the player, lsncheck, capupdate, qtally, labreport), an imported
// file and, for the general edition, the string file. (The praise phrase
// file is read the same way; its message is too brief to catch in a
// terminal, so its own test reads both copies.)
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "common/machine/charset.h"
#include "common/machine/person_text.h"
#include "tests/harness/temp_lab.h"
#include "tests/harness/tmux_session.h"

namespace tarvo::testing {
namespace {

struct Edition {
    const char* name;
    const char* player;
    machine::CharacterSet set;
    const char* lsncheck;  // its command line for the lesson
    const char* id;
    const char* student;   // UTF-8, as the terminal shows it
    const char* database;  // the class directory under \TARVO
    const char* roll;
    const char* classes;
    const char* lesson_file;
    const char* title;  // the script's C line without its C
    const char* lesson;
    const char* note;      // the imported file
    const char* praise;    // the phrase file CORRECT
    const char* typed;     // the answer, UTF-8 as the terminal sends it
    const char* greeting;  // the string file's greeting line; none for rplayer
};

const Edition editions[] = {
    {"general", "player", machine::CharacterSet::cp437, "lsncheck TARVO/LAB1/CAFE.LSN", "MARIA",
     "María Núñez", "LAB1", "MARIA:María Núñez:LAB1:C1:LOG\n", "Français 1:Sra. Núñez:C1\n",
     "TARVO/LAB1/CAFE.LSN", "Français : le café",
     "C Français : le café\n@ <NOD>\n#crème\n! Écoutez bien.\n/<IM T NOTE.TXT>\n"
     "? Le café ou la crème ?\n+ crème ; Très bien : la crème.\n- café ; Non, pas le café.\n"
     "%+ crème\n%- café\n",
     "Une note à lire : déjà vu.\n", "Parfait, c'est ça !\n", "crème",
     "Bonjour, <NAME>, et bienvenue à TARVO."},
    {"russian", "rplayer", machine::CharacterSet::cyrillic,
     "lsncheck --russian TARVO/RUSSIAN/PRIVET.LSN", "OLGA", "Ольга Иванова", "RUSSIAN",
     "OLGA:Ольга Иванова:RUSSIAN:R1:LOG\n", "Русский язык:Г-жа Петрова:R1\n",
     "TARVO/RUSSIAN/PRIVET.LSN", "Русский: привет",
     "C Русский: привет\n@ <NOD>\n#привет\n! Слушайте.\n/<IM T NOTE.TXT>\n"
     "? Как сказать \"привет\" по-английски?\n+ hello ; Хорошо: hello.\n- пока ; Нет.\n"
     "%+ hello\n%- пока\n",
     "Это текст для чтения.\n", "Молодец!\n", "hello", nullptr},
};

std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// DOS text: every "\n" as CR LF.
std::string dos(std::string_view text) {
    std::string out;
    for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

// What the programs showed and wrote, by name.
using Results = std::map<std::string, std::string>;

class PersonTextWalk : public ::testing::TestWithParam<Edition> {
protected:
    // One laboratory with every person's file in UTF-8 or in the edition's bytes.
    void make_lab(TempLab& lab, bool utf8) {
        const Edition& e = GetParam();
        auto text = [&](std::string_view utf8_text) {
            std::string bytes = dos(utf8_text);
            return utf8 ? bytes : machine::utf8_to_screen_bytes(bytes, e.set);
        };
        lab.make_directories({"TARVO/TRANSACT/LOGFILES", "TARVO/RECORDS/ERRORS",
                              "TARVO/CAPTURE/LAB1", "TARVO/CAPTURE/RUSSIAN", "TARVO/LAB1",
                              "TARVO/RUSSIAN"});
        const std::string database = std::string("TARVO/") + e.database + "/";
        write(lab, "TARVO/TRANSACT/ROLL", text(e.roll));
        write(lab, "TARVO/TRANSACT/CLASSES", text(e.classes));
        write(lab, e.lesson_file, text(e.lesson));
        write(lab, database + "NOTE.TXT", text(e.note));
        write(lab, database + "CORRECT", text(e.praise));
        if (e.greeting) {
            // The shipped string file with a greeting of the laboratory's own.
            std::string strings = file_bytes(TARVO_SOURCE_DIR "/player/userint.ini");
            const std::string hello = "Hello, <NAME>, and welcome to TARVO.";
            std::size_t at = strings.find(hello);
            ASSERT_NE(at, std::string::npos);
            strings.replace(at, hello.size(), text(e.greeting));
            write(lab, "userint.ini", strings);
        }
    }
    static void write(const TempLab& lab, const std::string& relative, const std::string& bytes) {
        std::ofstream(lab / relative, std::ios::binary) << bytes;
    }

    // A session: sign-in, the menu, the lesson with its imported text, the
    // answer and its feedback, the summary, and out.
    void play(const TempLab& lab, Results& results) {
        const Edition& e = GetParam();
        TmuxSession session(lab.command(built_program(e.player)));
        ASSERT_TRUE(session.started()) << session.error();
        ASSERT_TRUE(session.wait_for_text("ID")) << session.last_screen();
        session.send_text(e.id);
        session.send_keys({"Enter"});
        ASSERT_TRUE(session.wait_for_text(e.title)) << session.last_screen();
        results["menu"] = session.capture();
        EXPECT_NE(results["menu"].find(e.student), std::string::npos) << results["menu"];
        session.send_keys({"Enter"});
        auto line_of = [&](std::string_view kind) {
            std::string lesson = e.lesson;
            std::string line = lesson.substr(lesson.find(kind) + kind.size());
            return line.substr(0, line.find('\n'));
        };
        ASSERT_TRUE(session.wait_for_text(line_of("\n! "))) << session.last_screen();
        results["directions"] = session.capture();
        session.send_keys({"Space"});
        ASSERT_TRUE(session.wait_for_text(line_of("\n? "))) << session.last_screen();
        std::string note = std::string(e.note).substr(0, std::string(e.note).size() - 1);
        ASSERT_TRUE(session.wait_for_text(note)) << session.last_screen();
        results["question"] = session.capture();
        session.send_text(e.typed);
        session.send_keys({"Enter"});
        ASSERT_TRUE(session.wait_for_text(line_of(" ; "))) << session.last_screen();
        results["feedback"] = session.capture();
        for (int i = 0; i < 5 && !session.wait_for_text("receive score", std::chrono::seconds(1));
             ++i) {
            session.send_keys({"Space"});
        }
        session.send_keys({"Space"});
        ASSERT_TRUE(session.wait_for_text("completed")) << session.last_screen();
        session.send_keys({"Escape"});
        ASSERT_TRUE(session.wait_for_text("Tarvo directory for")) << session.last_screen();
        session.send_keys({"Escape"});
        ASSERT_TRUE(session.wait_for_text("exit status 0")) << session.last_screen();
    }

    // The batch tools over the day's files, then lsncheck on the script.
    static void run_tools(const TempLab& lab, const Edition& e, Results& results) {
        const std::string bin = TARVO_BIN_DIR;
        auto tool = [&](const std::string& name, const std::string& line,
                        const std::string& input = "") {
            int status =
                lab.run("printf '" + input + "' | '" + bin + "'/" + line + " >tool.out 2>tool.err");
            results[name] = "status " + std::to_string(status) + "\n" + lab.read(lab / "tool.out") +
                            "\n--\n" + lab.read(lab / "tool.err");
        };
        tool("recupdate", "recupdate");
        results["record"] = lab.read(lab / (std::string("TARVO/RECORDS/") + e.id));
        tool("capupdate", "capupdate");
        std::string lesson = std::string(e.lesson_file).substr(6);  // after TARVO/
        lesson = lesson.substr(0, lesson.size() - 4);
        results["lesson capture"] = lab.read(lab / ("TARVO/CAPTURE/" + lesson));
        tool("stureport", "stureport /FILE REPORT.TXT");
        results["stureport report"] = lab.read(lab / "REPORT.TXT");
        std::string script = "\\\\" + std::string(e.lesson_file);
        for (char& c : script) {
            if (c == '/') c = '\\';
        }
        std::string escaped;
        for (char c : script) escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
        tool("qtally", "qtally", escaped + "\\nQTALLY.TXT\\n");
        results["qtally report"] = lab.read(lab / "QTALLY.TXT");
        tool("labreport", "labreport");
        tool("lsncheck", e.lsncheck);
    }

    // labreport's "Lesson <path>  <title>" lines without their titles.
    static std::string without_lesson_titles(const std::string& report) {
        static const std::regex title("(\n\\s*Lesson \\S+)  [^\n]*");
        return std::regex_replace(report, title, "$1");
    }

    // Times of the day, the unique names of the session's files (made of
    // the time) and the laboratory's own directory differ between two runs;
    // nothing else may.
    static std::string without_times(const std::string& text, const TempLab& lab) {
        std::string out = text;
        for (std::size_t at; (at = out.find(lab.path().string())) != std::string::npos;) {
            out.replace(at, lab.path().string().size(), "LAB");
        }
        static const std::regex times(
            "[0-9]{9,}|[0-9]{1,2}:[0-9]{2}(:[0-9]{2})?|[0-9]{4}-[0-9]{2}-[0-9]{2}|"
            "(Mon|Tue|Wed|Thu|Fri|Sat|Sun) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) "
            "[ 0-9][0-9]|[0-9]{1,2}/[0-9]{1,2}/[0-9]{2,4}|[0-9A-Z]+\\.(REC|CAP)");
        return std::regex_replace(out, times, "{T}");
    }
};

TEST_P(PersonTextWalk, AUtf8LaboratoryAndOneInTheEditionsBytesGiveTheSameResults) {
    const Edition& e = GetParam();
    TempLab code_page_lab;
    TempLab utf8_lab;
    ASSERT_TRUE(code_page_lab.made() && utf8_lab.made());
    make_lab(code_page_lab, false);
    make_lab(utf8_lab, true);

    Results code_page;
    Results utf8;
    play(code_page_lab, code_page);
    run_tools(code_page_lab, e, code_page);
    play(utf8_lab, utf8);
    run_tools(utf8_lab, e, utf8);

    // The edition's bytes are what every program has always read right.
    const std::string name = machine::utf8_to_screen_bytes(e.student, e.set);
    EXPECT_NE(code_page["stureport report"].find(name), std::string::npos)
        << code_page["stureport report"];
    EXPECT_NE(code_page["lesson capture"].find(machine::utf8_to_screen_bytes(
                  std::string(e.lesson).substr(std::string(e.lesson).find('#') + 1, 6), e.set)),
              std::string::npos)
        << code_page["lesson capture"];
    EXPECT_NE(code_page["lsncheck"].find("status 0"), std::string::npos) << code_page["lsncheck"];
    if (e.greeting) {
        EXPECT_NE(code_page["menu"].find("Bonjour, María Núñez, et bienvenue à TARVO."),
                  std::string::npos)
            << code_page["menu"];
    }
    ASSERT_EQ(code_page.size(), utf8.size());
    for (const auto& [what, expected] : code_page) {
        std::string utf8_result = utf8[what];
        std::string code_page_result = expected;
        if (e.set == machine::CharacterSet::cyrillic && what == "labreport") {
            // labreport has no edition: a lesson title in the Russian font's
            // bytes is shown in the general edition's glyphs, a UTF-8 one as
            // written. Everything else it shows must still be the same.
            utf8_result = without_lesson_titles(utf8_result);
            code_page_result = without_lesson_titles(code_page_result);
        }
        EXPECT_EQ(without_times(utf8_result, utf8_lab),
                  without_times(code_page_result, code_page_lab))
            << e.name << ": " << what;
    }
}

void PrintTo(const Edition& edition, std::ostream* out) {
    *out << edition.name;
}

INSTANTIATE_TEST_SUITE_P(Editions, PersonTextWalk, ::testing::ValuesIn(editions),
                         [](const ::testing::TestParamInfo<Edition>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace tarvo::testing
