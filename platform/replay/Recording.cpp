/*
 * Saves a recorded run as JSON lines, loads it back, and supplies the hashes and hex texts that go
 * into it. The writer merges two sequences, events and blocks of frames, into one stream ordered
 * by frame, between a header line and an end line. The reader goes through the lines in order and
 * tells them apart by their members: "end", then "frames", and otherwise an event. Writer and
 * reader share the member names only by spelling them alike, so a change to one needs the same
 * change in the other.
 */
#include "platform/replay/Recording.h"

#include <cstdio>
#include <fstream>
#include <system_error>

namespace engine::replay {

using ojson = nlohmann::ordered_json;

namespace {

// The reader accepts blocks of any length, as it checks only where each one starts, so this number
// can change without a new format version.
constexpr size_t kFramesPerLine = 120;
// A replay file holds at most this many lines: far beyond any real session,
// small enough that a hostile file cannot take the memory of the machine.
constexpr size_t kMaxLines = 20'000'000;

// Seventeen significant digits identify a double exactly, so parsing the text gives back the same
// value. A whole value such as 1.0 prints as "1" and becomes a JSON integer, which the reader
// accepts because it asks only for a number.
ojson exactNumber(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return ojson::parse(buf, nullptr, false);
}

} // namespace

// Without an integer "frame" in the end record, the run is taken to end after the last hashed
// frame: 250 hashes give 250.
int64_t Recording::endFrame() const {
    auto it = end.find("frame");
    return it != end.end() && it->is_number_integer() ? it->get<int64_t>()
                                                      : static_cast<int64_t>(frameHashes.size());
}

// A fixed length in the header wins over recorded lengths. A frame outside the recorded ones, such
// as frame 3 when three are stored (0 to 2), gets 1/60 s.
double Recording::secondsOfFrame(int64_t frame) const {
    auto fixed = header.find("fixedFrame");
    if (fixed != header.end() && fixed->is_number())
        return fixed->get<double>();
    if (frame >= 0 && static_cast<size_t>(frame) < frameSeconds.size())
        return frameSeconds[static_cast<size_t>(frame)];
    return 1.0 / 60.0;
}

bool writeRecording(const Recording& r, const std::filesystem::path& file, std::string& error) {
    // The temporary file lies beside the target ("run.replay" becomes "run.replay.part"), so the
    // rename stays within one directory.
    const std::filesystem::path temporary = file.string() + ".part";
    {
        // The stream lives in an inner block so that it is closed before the rename; some
        // platforms refuse to move an open file.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot write " + temporary.string();
            return false;
        }
        // Indent -1 keeps each value on a single line, which a format of one object per line
        // depends on. Invalid UTF-8 is replaced, where the default handler would throw.
        const auto dump = [](const ojson& j) {
            return j.dump(-1, ' ', false, ojson::error_handler_t::replace);
        };
        ojson header = ojson::object();
        header["format"] = kFormatName;
        header["version"] = kFormatVersion;
        // A header that came from readRecording still holds these two members; skipping them keeps
        // the values set above.
        for (auto& [key, value] : r.header.items())
            if (key != "format" && key != "version")
                header[key] = value;
        out << dump(header) << '\n';

        // Events and frame blocks in frame order: an event of frame F comes
        // before the block holding frame F.
        size_t nextEvent = 0;
        const size_t frames = r.frameHashes.size();
        const bool withSeconds = !r.frameSeconds.empty();
        // With 250 frames the blocks cover 0-119, 120-239 and 240-249. An event of frame 250 fits
        // before none of them, so the loop takes one more round, with start at 360, which writes
        // the remaining events and no block.
        for (size_t start = 0; start < frames || nextEvent < r.events.size(); start += kFramesPerLine) {
            const size_t stop = std::min(frames, start + kFramesPerLine);
            while (nextEvent < r.events.size() &&
                   (start >= frames || r.events[nextEvent].frame < static_cast<int64_t>(stop))) {
                const Event& e = r.events[nextEvent++];
                ojson line = ojson::object();
                line["f"] = e.frame;
                line["e"] = e.kind;
                for (auto& [key, value] : e.data.items())
                    line[key] = value;
                out << dump(line) << '\n';
            }
            if (start >= frames)
                continue;
            ojson block = ojson::object();
            block["frames"] = start;
            if (withSeconds) {
                ojson dt = ojson::array();
                // Missing lengths are filled with 1/60 so that "dt" has as many entries as "h";
                // the reader refuses a block where they differ.
                for (size_t i = start; i < stop; ++i)
                    dt.push_back(i < r.frameSeconds.size() ? exactNumber(r.frameSeconds[i])
                                                           : ojson(1.0 / 60.0));
                block["dt"] = std::move(dt);
            }
            ojson h = ojson::array();
            for (size_t i = start; i < stop; ++i)
                h.push_back(hex32(r.frameHashes[i]));
            block["h"] = std::move(h);
            out << dump(block) << '\n';
        }
        // This line also marks the file as complete, since the reader refuses a recording without
        // it.
        out << dump(ojson{{"end", r.end}}) << '\n';
        out.flush();
        // A stream keeps its failed state, so this one check after the flush covers every write
        // above.
        if (!out) {
            error = "cannot write " + temporary.string();
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        // The message is built first because the removal below reuses ec and would overwrite the
        // reason.
        error = "cannot move " + temporary.string() + " to " + file.string() + ": " + ec.message();
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

std::optional<Recording> readRecording(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    Recording r;
    std::string text;
    size_t lineNumber = 0;
    bool ended = false;
    while (std::getline(in, text)) {
        if (++lineNumber > kMaxLines) {
            error = "too many lines";
            return std::nullopt;
        }
        if (text.empty())
            continue;
        // With exceptions off, broken JSON yields a discarded value, which is not an object.
        // Malformed text and valid JSON such as 42 are therefore both refused by the next check.
        ojson line = ojson::parse(text, nullptr, false);
        if (!line.is_object()) {
            error = "line " + std::to_string(lineNumber) + " is not a JSON object";
            return std::nullopt;
        }
        if (lineNumber == 1) {
            if (line.value("format", std::string()) != kFormatName) {
                error = "not an Orbit replay";
                return std::nullopt;
            }
            auto version = line.find("version");
            if (version == line.end() || !version->is_number_integer() ||
                version->get<int>() != kFormatVersion) {
                error = "replay format version " +
                        (version == line.end() ? std::string("?") : version->dump()) +
                        " (this program reads version " + std::to_string(kFormatVersion) + ")";
                return std::nullopt;
            }
            r.header = std::move(line);
            continue;
        }
        if (auto end = line.find("end"); end != line.end()) {
            if (!end->is_object()) {
                error = "the end line is damaged";
                return std::nullopt;
            }
            r.end = *end;
            ended = true;
            continue;
        }
        if (auto first = line.find("frames"); first != line.end()) {
            auto h = line.find("h");
            // A block must start exactly where the hashes read so far end: after frames 0-119 the
            // next must say 120. This catches lost, repeated and swapped blocks. The unsigned test
            // comes first, so a negative start is never converted to size_t.
            if (!first->is_number_unsigned() || first->get<size_t>() != r.frameHashes.size() ||
                h == line.end() || !h->is_array()) {
                error = "frame block on line " + std::to_string(lineNumber) + " is out of order or damaged";
                return std::nullopt;
            }
            auto dt = line.find("dt");
            // Both arrays are read with the same index below, so their lengths must match.
            if (dt != line.end() && (!dt->is_array() || dt->size() != h->size())) {
                error = "frame block on line " + std::to_string(lineNumber) + " is damaged";
                return std::nullopt;
            }
            for (size_t i = 0; i < h->size(); ++i) {
                const ojson& value = (*h)[i];
                if (!value.is_string()) {
                    error = "frame hash on line " + std::to_string(lineNumber) + " is damaged";
                    return std::nullopt;
                }
                r.frameHashes.push_back(
                    static_cast<uint32_t>(std::strtoul(value.get<std::string>().c_str(), nullptr, 16)));
                if (dt != line.end()) {
                    const ojson& s = (*dt)[i];
                    if (!s.is_number()) {
                        error = "frame time on line " + std::to_string(lineNumber) + " is damaged";
                        return std::nullopt;
                    }
                    r.frameSeconds.push_back(s.get<double>());
                }
            }
            continue;
        }
        auto f = line.find("f");
        auto e = line.find("e");
        if (f == line.end() || !f->is_number_integer() || e == line.end() || !e->is_string()) {
            error = "line " + std::to_string(lineNumber) + " is neither an event nor a frame block";
            return std::nullopt;
        }
        Event event;
        event.frame = f->get<int64_t>();
        event.kind = e->get<std::string>();
        // Undoes the writer's flattening: {"f": 12, "e": "click", "id": 7} becomes frame 12, kind
        // "click" and data {"id": 7}.
        for (auto& [key, value] : line.items())
            if (key != "f" && key != "e")
                event.data[key] = value;
        r.events.push_back(std::move(event));
    }
    if (lineNumber == 0) {
        error = "the file is empty";
        return std::nullopt;
    }
    if (!ended) {
        error = "the replay has no end (the program stopped while writing it)";
        return std::nullopt;
    }
    return r;
}

// Passing an earlier result as h continues that hash, so several pieces can be hashed as if they
// were one. A size of 0 returns h unchanged. The multiplication wraps modulo 2^32, as the
// algorithm intends.
uint32_t fnv32(const void* data, size_t size, uint32_t h) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 16777619u;
    }
    return h;
}

// Chains through h in the same way as fnv32, wrapping modulo 2^64.
uint64_t fnv64(const void* data, size_t size, uint64_t h) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

// The width is fixed by leading zeros: 42 gives "0000002a".
std::string hex32(uint32_t value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08x", value);
    return buf;
}

// The cast matches %llx on platforms where uint64_t is unsigned long.
std::string hex64(uint64_t value) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(value));
    return buf;
}

} // namespace engine::replay
