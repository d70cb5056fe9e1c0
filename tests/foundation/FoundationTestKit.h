#pragma once
// Shared by the foundation and stats tests: a fresh data folder with the
// program's store opened on it, a clean slate of the foundation's
// class-wide state, a look into the database file, and running a piece of
// the program in a process of its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "foundation/herald/HeraldLogger.h"
#include "foundation/herald/HeraldSettings.h"
#include "foundation/keepsake/KeepsakeSettings.h"
#include "foundation/singleton/AssetRegistry.h"
#include "foundation/singleton/EngineSingletonSettings.h"
#include "platform/core/World.h"
#include "platform/services/Log.h"
#include "platform/services/Store.h"

namespace foundation_test {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "orbit-foundation-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Forgets every registered asset, the chosen settings assets and the bus
// logger (component singletons heal by themselves: their instances die with
// their World).
inline void resetFoundationState() {
    Kelp::EngineSingleton::AssetRegistry::clear();
    Kelp::EngineSingleton::EngineSingletonSettings::ResetInstance();
    Kelp::Keepsake::KeepsakeSettings::ResetInstance();
    Kelp::Herald::HeraldSettings::ResetInstance();
    Kelp::Herald::Core::HeraldLogger::ResetLogger();
}

inline void useSaveType(Kelp::Keepsake::ESaveType type) {
    Kelp::EngineSingleton::AssetRegistry::create<Kelp::Keepsake::KeepsakeSettings>("KeepsakeSettings")
        ->saveType = type;
    Kelp::Keepsake::KeepsakeSettings::ResetInstance();
}

// What the database file holds under a key, read through a connection of
// its own: "int:5", "float:1.5", "string:abc", or nullopt when the key is
// not in the file.
inline std::optional<std::string> fileValue(const std::filesystem::path& dataDir, const std::string& key) {
    std::filesystem::path file = dataDir / engine::Store::kFileName;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        ADD_FAILURE() << "cannot open " << file;
        return std::nullopt;
    }
    sqlite3_stmt* stmt = nullptr;
    std::optional<std::string> out;
    if (sqlite3_prepare_v2(db, "SELECT type, CAST(value AS TEXT) FROM prefs WHERE key = ?1", -1, &stmt,
                           nullptr) == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            auto text = [&](int col) {
                const unsigned char* t = sqlite3_column_text(stmt, col);
                return t ? std::string(reinterpret_cast<const char*>(t)) : std::string("NULL");
            };
            out = text(0) + ":" + text(1);
        }
    } else {
        ADD_FAILURE() << "cannot read " << file << ": " << sqlite3_errmsg(db);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

// Runs body in a child process (a fresh run of the program as far as every
// class-wide state made from now on is concerned) and returns what it
// reported; "exit <code>" or "signal <n>" is appended when it did not end
// normally.
inline std::string runInChildProcess(const std::function<std::string()>& body) {
    int fds[2];
    if (pipe(fds) != 0)
        return "pipe failed";
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0)
        return "fork failed";
    if (pid == 0) {
        close(fds[0]);
        std::string report = body();
        std::size_t done = 0;
        while (done < report.size()) {
            ssize_t n = write(fds[1], report.data() + done, report.size() - done);
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        close(fds[1]);
        _exit(0); // like a process that is ended: no destructors, no flush on the way out
    }
    close(fds[1]);
    std::string report;
    char buf[512];
    for (;;) {
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0)
            break;
        report.append(buf, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status))
        report += " signal " + std::to_string(WTERMSIG(status));
    else if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        report += " exit " + std::to_string(WEXITSTATUS(status));
    return report;
}

// Messages of the captured entries of one level that start with prefix, in order.
inline std::vector<std::string> messages(const engine::LogCapture& log, engine::LogLevel level,
                                         const std::string& prefix = "") {
    std::vector<std::string> out;
    for (const auto& e : log.entries())
        if (e.level == level && e.message.rfind(prefix, 0) == 0)
            out.push_back(e.message);
    return out;
}

inline std::size_t countMessage(const engine::LogCapture& log, const std::string& message) {
    std::size_t n = 0;
    for (const auto& e : log.entries())
        if (e.message == message)
            ++n;
    return n;
}

// A World on a fresh data folder with the program's store opened on it.
class FoundationTest : public ::testing::Test {
protected:
    FoundationTest() {
        resetFoundationState();
        engine::Store::shared().open(dir.path());
    }
    ~FoundationTest() override {
        engine::Store::shared().openInMemory();
        resetFoundationState();
    }

    TempDir dir;
    engine::LogCapture log;
    engine::World world;
};

} // namespace foundation_test
