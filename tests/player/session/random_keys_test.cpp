// The sample tour played with random keys: whatever a student presses, the
// player neither crashes nor writes outside its buffers (the sanitizer build
// proves the second), and the lesson ends.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "tests/harness/lesson_fixture.h"

namespace tarvo::testing {
namespace {

// Plays the demonstration tour eight times, each round against 3000 pseudo-random picks, and
// checks that the lesson returns 0 or 1. tour_script reads the lesson from the source tree,
// type_random_keys queues keys on the simulated keyboard, and play then consumes them while it
// runs the script. The keys must be queued before play starts. The rounds share one machine, so
// frames and leftover keys are cleared between them.
class RandomKeysTest : public LessonFixture {
protected:
    // A file that cannot be opened gives an empty string rather than an error; the assertion at
    // the start of the test turns that into a failure.
    static std::string tour_script() {
        std::ifstream in(TARVO_SOURCE_DIR "/demo/TARVO/LAB1/TOUR.LSN", std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string text;
        for (char c : bytes) {
            // Binary mode delivers carriage returns unchanged; dropping them leaves bare line
            // feeds as line ends.
            if (c != '\r') text += c;
        }
        return text;
    }

    // Mostly letters and Enter, with every key the player gives a meaning.
    void type_random_keys(unsigned seed, int count) {
        // Esc is not in this table, so it comes up only through its own branch below. Enter and
        // keypad plus are in it, which adds to the shares their branches give them.
        static constexpr machine::KeyWord special[] = {machine::keys::enter,
                                                       machine::keys::backspace,
                                                       machine::keys::tab,
                                                       machine::keys::home,
                                                       machine::keys::end,
                                                       machine::keys::left,
                                                       machine::keys::right,
                                                       machine::keys::up,
                                                       machine::keys::down,
                                                       machine::keys::page_up,
                                                       machine::keys::page_down,
                                                       machine::keys::insert,
                                                       machine::keys::del,
                                                       machine::keys::ctrl_left,
                                                       machine::keys::ctrl_right,
                                                       machine::keys::keypad_plus,
                                                       machine::keys::keypad_minus,
                                                       machine::keys::space,
                                                       machine::keys::function_key(1),
                                                       machine::keys::function_key(2),
                                                       machine::keys::function_key(3),
                                                       machine::keys::function_key(5),
                                                       machine::keys::function_key(6),
                                                       machine::keys::function_key(9),
                                                       machine::keys::function_key(10),
                                                       machine::keys::alt_function_key(1),
                                                       machine::keys::alt_function_key(10),
                                                       0x4F31,
                                                       0x4838,
                                                       0x5133,
                                                       0x4737,
                                                       0x0000,
                                                       0x00FF,
                                                       0x1C0A};
        // With a given standard library the same seed gives the same keys, so a failing seed can
        // be replayed.
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> pick(0, 99);
        for (int i = 0; i < count; ++i) {
            int roll = pick(random);
            // The bounds are cumulative: of 100 rolls, 45 give a letter, 20 Enter, 5 keypad plus,
            // 1 Esc (roll 70 alone), 4 a character from 0x80 to 0xFF and 25 a table entry.
            if (roll < 45) {
                type_text(std::string(1, static_cast<char>('a' + random() % 26)));
            } else if (roll < 65) {
                type_keys({machine::keys::enter});
            } else if (roll < 70) {
                type_keys({machine::keys::keypad_plus});
            } else if (roll < 71) {
                type_keys({machine::keys::escape});
            } else if (roll < 75) {
                type_keys({key_for_character(static_cast<unsigned char>(0x80 + random() % 128))});
            } else {
                type_keys({special[random() % std::size(special)]});
            }
        }
        // Leave the lesson at the end whatever state it is in.
        for (int i = 0; i < 40; ++i) type_keys({machine::keys::escape, key_for_character('y')});
    }
};

TEST_F(RandomKeysTest, TheTourSurvivesRandomKeys) {
    const std::string script = tour_script();
    ASSERT_FALSE(script.empty());
    for (unsigned seed = 1; seed <= 8; ++seed) {
        type_random_keys(seed, 3000);
        int result = play(script);
        EXPECT_TRUE(result == 0 || result == 1) << "seed " << seed;
        clear_frames();
        // A lesson that ends early leaves keys unread; without this the next seed would start on
        // them.
        machine_.keyboard->clear();
    }
}

}  // namespace
}  // namespace tarvo::testing
