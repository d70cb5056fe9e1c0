#pragma once
// A recorded run of the program: what it started from, every input with the
// frame it arrived before, each frame's time step (when frames were not of a
// fixed length) and a hash of the simulation after each frame, so that a
// re-simulation can say at which frame it first went another way.
//
// File format (version 1), UTF-8 JSON lines:
//   line 1   {"format": "orbit-replay", "version": 1, ...header members}
//   events   {"f": F, "e": KIND, ...}     F: frames completed before it arrived
//   frames   {"frames": F0, "dt": [seconds...], "h": ["8 hex digits"...]}
//            frame F0 + i took dt[i] real seconds (no "dt" when the header's
//            "fixedFrame" gives one length for all) and left hash h[i]
//   last     {"end": {"frame": N, "hash": "16 hex digits", ...}}
// Event kinds written by the recorder itself: "click" {id, name}, "text"
// {id, value}, "endEdit" {id}, "pause" {on}, "stick" {x, y}, "screen"
// {w, h}, "scene" {name}; the program adds kinds of its own.
// Floats are written in their shortest exact form, so a file read back
// replays bit for bit.
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine::replay {

constexpr int kFormatVersion = 1;
constexpr const char* kFormatName = "orbit-replay";

struct Event {
    int64_t frame = 0;
    std::string kind;
    nlohmann::ordered_json data = nlohmann::ordered_json::object(); // the members besides "f" and "e"
};

struct Recording {
    nlohmann::ordered_json header = nlohmann::ordered_json::object();
    std::vector<Event> events;        // in arrival order
    std::vector<double> frameSeconds; // per frame; empty when header["fixedFrame"] is set
    std::vector<uint32_t> frameHashes;
    nlohmann::ordered_json end = nlohmann::ordered_json::object(); // "frame", "hash", ...

    int64_t endFrame() const;
    // Real seconds of frame `frame` (0-based): recorded, or the fixed length.
    double secondsOfFrame(int64_t frame) const;
};

// Writes through a temporary file and a rename, so a crash leaves the old
// file or the new one. False with a reason on failure.
bool writeRecording(const Recording& recording, const std::filesystem::path& file, std::string& error);
// Reads a file written by writeRecording. Refuses (nullopt with a reason) a
// file of another format or format version, or a damaged one.
std::optional<Recording> readRecording(const std::filesystem::path& file, std::string& error);

// 32-bit and 64-bit FNV-1a, for the frame and end hashes.
uint32_t fnv32(const void* data, size_t size, uint32_t seed = 2166136261u);
uint64_t fnv64(const void* data, size_t size, uint64_t seed = 14695981039346656037ull);
std::string hex32(uint32_t value);
std::string hex64(uint64_t value);

} // namespace engine::replay
