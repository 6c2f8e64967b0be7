// The terminal key decoder on any bytes: the keys do not depend on how the
// terminal's bytes were split into reads, and once the terminal is quiet no
// byte is left waiting.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "common/host/terminal_decoder.h"
#include "fuzz/support/fuzz_input.h"

namespace {

using tarvo::machine::KeyWord;
using tarvo::machine::TerminalDecoder;

void finish(TerminalDecoder& decoder, std::vector<KeyWord>& keys) {
    decoder.decode(keys, true);
    if (decoder.has_unfinished()) {
        std::fprintf(stderr, "bytes left after the terminal went quiet\n");
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvo;
    fuzz::FuzzInput input(data, size);
    std::uint8_t switches = input.take_byte();
    auto set = (switches & 1) ? machine::CharacterSet::cyrillic : machine::CharacterSet::cp437;
    std::size_t chunk = 1 + (switches >> 1) % 16;
    std::string_view bytes = input.rest();

    TerminalDecoder whole(set);
    std::vector<KeyWord> whole_keys;
    whole.feed(bytes);
    whole.decode(whole_keys, false);
    finish(whole, whole_keys);

    TerminalDecoder split(set);
    std::vector<KeyWord> split_keys;
    for (std::size_t at = 0; at < bytes.size(); at += chunk) {
        split.feed(bytes.substr(at, chunk));
        split.decode(split_keys, false);
    }
    finish(split, split_keys);
    if (split_keys != whole_keys) {
        std::fprintf(stderr, "the keys depend on how the bytes were split into reads\n");
        std::abort();
    }
    return 0;
}
