/*
 * Builds a recording's whole WAV image in memory and reads its tags back from the leading bytes.
 * The writer puts the tag list before the samples, and the reader depends on that order: it walks
 * the chunks from offset 12 and answers on reaching the data chunk. Both directions share the
 * three tag ids and store numbers low byte first. The response functions build and recognise the
 * text that stands for a spoken answer, sharing one opening word.
 */
#include "common/records/recording_file.h"

namespace tarvo::records {

namespace {

// INFO chunk ids: IART the student, IPRD the lesson, INAM the task.
constexpr std::string_view student_chunk = "IART";
constexpr std::string_view lesson_chunk = "IPRD";
constexpr std::string_view task_chunk = "INAM";

void put_u32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}
void put_u16(std::string& out, std::uint16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}
// The caller must make sure that four bytes exist from `at`. The unsigned cast stops a byte of
// 0x80 or more from sign-extending over the higher bits.
std::uint32_t get_u32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

void put_chunk(std::string& out, std::string_view id, std::string_view body) {
    out += id;
    put_u32(out, static_cast<std::uint32_t>(body.size()));
    out += body;
    // The pad byte keeps the next chunk at an even offset and is not counted in the size: a 3-byte
    // body is stored with size 3 but takes 4 bytes.
    if (body.size() % 2) out += '\0';
}

std::string tag_text(std::string_view text) {
    std::string body(text);
    body += '\0';  // INFO strings end with NUL
    return body;
}

constexpr std::string_view recorded_word = "<RECORDED";

}  // namespace

std::string recorded_response(std::string_view file_name) {
    std::string response(recorded_word);
    if (!file_name.empty()) {
        response += ' ';
        response += file_name;
    }
    response += '>';
    return response;
}

// Either the bracket follows the word at once or a space does, so `<RECORDEDX>` is refused.
bool is_recorded_response(std::string_view response) {
    return response.starts_with(recorded_word) && response.ends_with('>') &&
           (response.size() == recorded_word.size() + 1 || response[recorded_word.size()] == ' ');
}

std::string make_recording_file(const RecordingTags& tags, int rate, int channels,
                                const std::vector<std::int16_t>& samples) {
    std::string format;
    put_u16(format, 1);  // PCM
    put_u16(format, static_cast<std::uint16_t>(channels));
    put_u32(format, static_cast<std::uint32_t>(rate));
    put_u32(format, static_cast<std::uint32_t>(rate * channels * 2));
    put_u16(format, static_cast<std::uint16_t>(channels * 2));
    put_u16(format, 16);

    std::string info = "INFO";
    put_chunk(info, student_chunk, tag_text(tags.student_id));
    put_chunk(info, lesson_chunk, tag_text(tags.lesson_path));
    put_chunk(info, task_chunk, tag_text(tags.task_name));

    std::string data;
    data.reserve(samples.size() * 2);
    for (std::int16_t sample : samples) put_u16(data, static_cast<std::uint16_t>(sample));

    std::string body = "WAVE";
    put_chunk(body, "fmt ", format);
    put_chunk(body, "LIST", info);
    put_chunk(body, "data", data);

    std::string file = "RIFF";
    put_u32(file, static_cast<std::uint32_t>(body.size()));
    file += body;
    return file;
}

std::optional<RecordingTags> read_recording_tags(std::string_view head, std::uint64_t file_size) {
    if (head.size() < 12 || head.substr(0, 4) != "RIFF" || head.substr(8, 4) != "WAVE") {
        return std::nullopt;
    }
    // A file cut short by a crash has fewer bytes than its header promises.
    if (std::uint64_t(get_u32(head, 4)) + 8 != file_size) return std::nullopt;
    RecordingTags tags;
    bool tagged = false;
    std::uint64_t at = 12;
    while (at + 8 <= head.size()) {
        std::string_view id = head.substr(at, 4);
        std::uint64_t size = get_u32(head, at + 4);
        std::uint64_t body = at + 8;
        // The 64-bit sum cannot wrap, even for a size near 4 GiB. The samples may run past `head`,
        // so this bound is the file's; other chunks must also fit in `head`, checked below.
        if (body + size > file_size) return std::nullopt;
        if (id == "data") {
            // A student id is required, while an empty lesson path or task name is let through.
            if (!tagged || tags.student_id.empty()) return std::nullopt;
            return tags;
        }
        if (body + size > head.size()) return std::nullopt;
        if (id == "LIST" && size >= 4 && head.substr(body, 4) == "INFO") {
            std::uint64_t inner = body + 4;
            while (inner + 8 <= body + size) {
                std::string_view tag = head.substr(inner, 4);
                std::uint64_t length = get_u32(head, inner + 4);
                if (inner + 8 + length > body + size) return std::nullopt;
                std::string_view text = head.substr(inner + 8, length);
                // Drops one NUL, the one tag_text adds; text stored without it is taken whole.
                if (!text.empty() && text.back() == '\0') text.remove_suffix(1);
                if (tag == student_chunk) tags.student_id = text;
                if (tag == lesson_chunk) tags.lesson_path = text;
                if (tag == task_chunk) tags.task_name = text;
                tagged = true;
                inner += 8 + length + (length % 2);
            }
        }
        at = body + size + (size % 2);
    }
    return std::nullopt;
}

}  // namespace tarvo::records
