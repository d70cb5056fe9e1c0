#pragma once
// Shared by the fuzz targets: a quiet log and a scratch folder per process.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/services/Log.h"

namespace fuzz {

// Logging goes nowhere but the log's own memory.
inline void quietLog() { engine::Log::setEchoToStderr(false); }

// A folder of this process under the temporary folder (tmpfs when /dev/shm
// exists), made once.
inline const std::filesystem::path& scratchFolder() {
    static const std::filesystem::path folder = [] {
        std::filesystem::path base = std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                          : std::filesystem::temp_directory_path();
        std::filesystem::path p = base / ("orbit-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(p);
        return p;
    }();
    return folder;
}

// Stops the fuzzer with a report when a promise does not hold.
inline void require(bool holds) {
    if (!holds) std::abort();
}

} // namespace fuzz
