#pragma once
// The engine log: information, warning and error entries with an optional
// context object.
//
// Messages and context names that are not UTF-8 have their stray bytes
// replaced by U+FFFD. Every entry goes to stderr (unless echo is switched off,
// as tests do, or the entry is below the stderr level) and,
// once Log::openFile has been called, to the log file (orbit.log in the data
// folder). Nothing is ever written to stdout: the headless control protocol
// owns it. Entries logged while no file is open are kept (the last 256) and
// written to the file when one opens.
//
// The log keeps the recent warnings and errors (the last 1024) with a running
// sequence number so that the program can ask for "the problems since the
// last call" (Log::takeProblems, used by the control protocol's `log`
// command).
//
// Thread-safe (one mutex), although the game itself logs from the main thread
// only. Independent of the rest of the engine apart from engine::Object.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

// "info", "warning" or "error".
const char* toString(LogLevel level);

struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string message;
    // The context object's objectName() at the moment of logging; empty
    // without a context.
    std::string contextName;
    // 1 for the first entry of the process, then counting up.
    uint64_t sequence = 0;
};

class Log {
public:
    static constexpr const char* kFileName = "orbit.log";

    static void info(std::string_view message, const Object* context = nullptr);
    static void warning(std::string_view message, const Object* context = nullptr);
    static void error(std::string_view message, const Object* context = nullptr);
    static void write(LogLevel level, std::string_view message, const Object* context = nullptr);

    // A log file stays below this size: the entry that would take it past
    // is written to a fresh file, the full one kept as "<file>.1" (so at
    // most twice this on disk).
    static constexpr std::size_t kMaxFileBytes = 8u << 20;

    // Opens (creates or truncates) the log file; a previous file of that name
    // is kept as "<file>.1". Returns false, with an error entry on stderr,
    // when the file cannot be opened; logging then goes on to stderr only.
    static bool openFile(const std::filesystem::path& file);
    // Tests use a smaller bound than kMaxFileBytes.
    static void setMaxFileBytes(std::size_t bytes);
    static void closeFile();
    static bool isFileOpen();

    // On by default. Tests switch it off to keep their output quiet.
    static void setEchoToStderr(bool echo);
    static bool echoToStderr();
    // The lowest level echoed to stderr while echo is on: Info (everything)
    // by default. The program raises it to Error unless run with --verbose;
    // the log file always gets every entry.
    static void setStderrLevel(LogLevel lowest);
    static LogLevel stderrLevel();

    // The warnings and errors logged since the previous call (the first call:
    // since the start), oldest first. At most the last 1024 are kept; older
    // ones are counted in *dropped when given.
    static std::vector<LogEntry> takeProblems(std::size_t* dropped = nullptr);
    // The warnings and errors with a sequence number above `after`, without
    // moving takeProblems' cursor.
    static std::vector<LogEntry> problemsSince(uint64_t after);
    // Sequence number of the last entry written (0 before any).
    static uint64_t lastSequence();
};

// While alive, collects every log entry (of any level). Captures may nest;
// each live capture receives every entry. By default a capture also switches
// stderr echo off for its lifetime (restoring the previous setting when it
// ends), so that tests expecting warnings stay quiet.
class LogCapture {
public:
    explicit LogCapture(bool silenceStderr = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> entries() const;
    // An entry of that level whose message contains `text`.
    bool contains(LogLevel level, std::string_view text) const;
    // An entry of any level whose message contains `text`.
    bool contains(std::string_view text) const;
    std::size_t count(LogLevel level) const;
    std::size_t size() const;
    void clear();

private:
    friend class Log;
    void add(const LogEntry& entry);

    std::vector<LogEntry> entries_;
    bool silenced_ = false;
    bool previousEcho_ = true;
};

} // namespace engine
