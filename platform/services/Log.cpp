/*
 * Formats log entries and sends each one to stderr, a size-bounded file, the live captures and a
 * short history of problems. What info, warning and error receive goes through Log::write, which
 * takes the single mutex in the shared state, numbers the entry and hands it on. While no file is
 * open, stamped lines wait in a queue that openFile empties into the new file. The mutex is not
 * recursive, so code that already holds it must not log through Log.
 */
#include "platform/services/Log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <mutex>
#include <system_error>

#include "platform/core/Object.h"
#include "platform/services/Utf8.h"

namespace engine {

namespace {

constexpr std::size_t kMaxProblems = 1024;
constexpr std::size_t kMaxEarlyEntries = 256;

// The whole state of the log, guarded by its mutex. Everything below is read and written only with
// that mutex held, including the entries inside registered captures.
struct LogState {
    std::mutex mutex;
    bool echo = true;
    LogLevel stderrLowest = LogLevel::Info;
    // Null while no file is open; write then queues lines in `early` instead.
    std::FILE* file = nullptr;
    // The open file's path and the bytes written to it, for the rotation.
    std::filesystem::path filePath;
    std::size_t fileBytes = 0;
    std::size_t maxFileBytes = Log::kMaxFileBytes;
    uint64_t sequence = 0;
    // Recent warnings and errors, oldest first.
    std::deque<LogEntry> problems;
    // Sequence number up to which takeProblems has already handed out entries.
    uint64_t takenUpTo = 0;
    // Counts every warning and error, also those pushed out of `problems`. The difference from the
    // total at the last take tells how many were logged since, from which takeProblems works out
    // the loss.
    uint64_t problemTotal = 0;
    uint64_t problemTotalAtTake = 0;
    // Entries logged while no file was open (written to it when one opens).
    std::deque<std::string> early;
    // Not owned: each LogCapture registers itself here and removes itself in its destructor.
    std::vector<LogCapture*> captures;
};

LogState& state() {
    static LogState* s = new LogState; // never destroyed: logging stays usable during static destruction
    return *s;
}

std::string timestamp() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    // The remainder of the milliseconds since the epoch is the part within the second:
    // 1700000000123 gives 123.
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    return buf;
}

// Builds the line without a time. stderr gets it as it is, while write puts the timestamp in front
// for the file.
std::string formatLine(const LogEntry& e) {
    std::string line = "[";
    line += toString(e.level);
    line += "] ";
    line += e.message;
    if (!e.contextName.empty()) {
        line += " (context: ";
        line += e.contextName;
        line += ")";
    }
    line += '\n';
    return line;
}

// Keeps the previous file as "<file>.1" (replacing an older one) and opens
// the file empty. Under the log mutex.
void startFreshFile(LogState& s) {
    std::error_code ec;
    if (std::filesystem::exists(s.filePath, ec)) {
        std::filesystem::path previous = s.filePath;
        previous += ".1";
        std::filesystem::rename(s.filePath, previous, ec); // failure: the file is truncated below
    }
    s.file = std::fopen(s.filePath.c_str(), "w");
    s.fileBytes = 0;
}

void writeFileLine(LogState& s, const std::string& stampedLine) {
    // The test for a non-empty file keeps a single line longer than the limit from rotating an
    // empty file; such a line is written whole. With a limit of 100 and 90 bytes written, a line
    // of 20 would make 110 and starts a fresh file.
    if (s.fileBytes > 0 && s.fileBytes + stampedLine.size() > s.maxFileBytes) {
        std::fclose(s.file);
        startFreshFile(s);
        if (!s.file) {
            // Written straight to stderr, because Log::error would lock the mutex that the caller
            // already holds.
            const char* note = "[error] Log: cannot start a fresh log file; logging to stderr only\n";
            std::fwrite(note, 1, std::strlen(note), stderr);
            return;
        }
    }
    std::fwrite(stampedLine.data(), 1, stampedLine.size(), s.file);
    // Flushed line by line so that the entries before a crash of the process have already left its
    // buffer.
    std::fflush(s.file);
    s.fileBytes += stampedLine.size();
}

} // namespace

const char* toString(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    // Reached only for a value outside the enumerators, such as a cast integer.
    return "?";
}

void Log::info(std::string_view message, const Object* context) {
    write(LogLevel::Info, message, context);
}
void Log::warning(std::string_view message, const Object* context) {
    write(LogLevel::Warning, message, context);
}
void Log::error(std::string_view message, const Object* context) {
    write(LogLevel::Error, message, context);
}

// The entry's texts are prepared before the lock is taken, so objectName() runs without the mutex.
// From the numbering on, everything happens under one lock, which makes the order in the file and
// in the captures the order of the sequence numbers.
void Log::write(LogLevel level, std::string_view message, const Object* context) {
    LogEntry entry;
    entry.level = level;
    // Bytes that are not UTF-8 (a stored key, a file name) are replaced, so
    // that every line can be written out as JSON.
    entry.message = toValidUtf8(message);
    if (context)
        entry.contextName = toValidUtf8(context->objectName());

    LogState& s = state();
    std::lock_guard lock(s.mutex);
    entry.sequence = ++s.sequence;
    const std::string line = formatLine(entry);
    // Relies on the enumerators rising in severity: with Warning as the lowest, Info (0) is
    // skipped and Error (2) is echoed.
    if (s.echo && level >= s.stderrLowest) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fflush(stderr);
    }
    const std::string stamped = timestamp() + " " + line;
    if (s.file) {
        writeFileLine(s, stamped);
    } else {
        s.early.push_back(stamped);
        // Drops the oldest line, so the queue holds the latest 256 when a file opens.
        if (s.early.size() > kMaxEarlyEntries)
            s.early.pop_front();
    }
    // Must come before the entry is moved into `problems` below; afterwards its strings would no
    // longer hold the text.
    for (LogCapture* c : s.captures)
        c->add(entry);
    if (level != LogLevel::Info) {
        ++s.problemTotal;
        s.problems.push_back(std::move(entry));
        if (s.problems.size() > kMaxProblems)
            s.problems.pop_front();
    }
}

bool Log::openFile(const std::filesystem::path& file) {
    LogState& s = state();
    std::unique_lock lock(s.mutex);
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    s.filePath = file;
    startFreshFile(s);
    if (!s.file) {
        // error() locks the same mutex, so it has to be released first. With no file open, the
        // error entry also joins the early queue and reaches the next file that opens.
        lock.unlock();
        error("Log: cannot open the log file " + file.string() + "; logging to stderr only");
        return false;
    }
    // These lines already carry the time at which they were logged. Their bytes are counted so
    // that the next writeFileLine sees the true size; no rotation happens within this loop.
    for (const std::string& line : s.early) {
        std::fwrite(line.data(), 1, line.size(), s.file);
        s.fileBytes += line.size();
    }
    s.early.clear();
    std::fflush(s.file);
    return true;
}

// Entries logged after this go to the early queue again. Does nothing when no file is open.
void Log::closeFile() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
}

// Takes effect with the next line written; the current file is not touched here.
void Log::setMaxFileBytes(std::size_t bytes) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.maxFileBytes = bytes;
}

bool Log::isFileOpen() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return s.file != nullptr;
}

void Log::setEchoToStderr(bool echo) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.echo = echo;
}

bool Log::echoToStderr() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return s.echo;
}

void Log::setStderrLevel(LogLevel lowest) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.stderrLowest = lowest;
}

LogLevel Log::stderrLevel() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return s.stderrLowest;
}

// Copies the kept entries above the cursor, then moves the cursor to the newest sequence number,
// so a second call in a row returns nothing.
std::vector<LogEntry> Log::takeProblems(std::size_t* dropped) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    std::vector<LogEntry> out;
    for (const LogEntry& e : s.problems)
        if (e.sequence > s.takenUpTo)
            out.push_back(e);
    // Problems logged since the last take minus those still kept. If 1100 were logged and 1024
    // remain, 76 are reported as dropped.
    const std::size_t lost = static_cast<std::size_t>(s.problemTotal - s.problemTotalAtTake) - out.size();
    s.takenUpTo = s.sequence;
    s.problemTotalAtTake = s.problemTotal;
    if (dropped)
        *dropped = lost;
    return out;
}

std::vector<LogEntry> Log::problemsSince(uint64_t after) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    std::vector<LogEntry> out;
    for (const LogEntry& e : s.problems)
        if (e.sequence > after)
            out.push_back(e);
    return out;
}

uint64_t Log::lastSequence() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return s.sequence;
}

// Registers the address of this object, which is why a capture cannot be copied. The echo setting
// is remembered under the same lock, before it is changed.
LogCapture::LogCapture(bool silenceStderr) : silenced_(silenceStderr) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    previousEcho_ = s.echo;
    if (silenced_)
        s.echo = false;
    s.captures.push_back(this);
}

// Nested captures need to end in reverse order: each one puts back the echo setting it found. A
// setEchoToStderr made while a silencing capture lives is overwritten here.
LogCapture::~LogCapture() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.captures.erase(std::remove(s.captures.begin(), s.captures.end(), this), s.captures.end());
    if (silenced_)
        s.echo = previousEcho_;
}

// Called by Log::write, which holds the mutex; locking it here would deadlock.
void LogCapture::add(const LogEntry& entry) {
    entries_.push_back(entry);
} // under the log mutex

// Returns a copy made under the lock, so the caller can walk through it while other threads go on
// logging.
std::vector<LogEntry> LogCapture::entries() const {
    std::lock_guard lock(state().mutex);
    return entries_;
}

bool LogCapture::contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(state().mutex);
    // Matching is case-sensitive and looks at the message only, not at the context name. An empty
    // text matches every entry of that level.
    return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
        return e.level == level && e.message.find(text) != std::string::npos;
    });
}

bool LogCapture::contains(std::string_view text) const {
    std::lock_guard lock(state().mutex);
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const LogEntry& e) { return e.message.find(text) != std::string::npos; });
}

std::size_t LogCapture::count(LogLevel level) const {
    std::lock_guard lock(state().mutex);
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.level == level; }));
}

std::size_t LogCapture::size() const {
    std::lock_guard lock(state().mutex);
    return entries_.size();
}

// Forgets what was collected so far but stays registered, so later entries are still captured.
void LogCapture::clear() {
    std::lock_guard lock(state().mutex);
    entries_.clear();
}

} // namespace engine
