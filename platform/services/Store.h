#pragma once
// The persistent key-value store (integers, floats and strings by key) on
// SQLite.
//
// Values live in memory: a value set is read back at once, and flush()
// commits every change since the previous flush in ONE transaction. A process
// killed before a flush loses only the changes after the last flush and
// never damages what was committed (WAL journal, synchronous=FULL).
//
// The database is prefs.sqlite3 in the data folder, with exactly the schema
//   CREATE TABLE prefs(key TEXT PRIMARY KEY,
//                      type TEXT NOT NULL CHECK(type IN ('int','float','string')), value)
// and each value stored with its own SQL type (integer, real, text), so that
// outside tools can read it. A NaN float is stored as NULL (SQLite has no
// NaN) and reads back as NaN.
//
// Reading a key with another type than it holds returns the default (as the
// usual engine store does): getInt on a string key gives the default.
//
// Failures never reach the caller: a database that is damaged (SQLite
// reports it corrupt or not a database, the integrity check fails, or it
// holds another schema) is reported as an error log entry, moved aside under
// a new name (prefs.sqlite3.damaged-<n>, never overwriting a file; its -wal,
// -shm and -journal files go along, untouched), and the store starts fresh.
// A database that cannot be opened for any other reason (no permission, a
// -wal that is a folder, a data folder that cannot be written, a lock held
// by another process, a full disk) is left untouched: the error is logged
// once and the store runs in memory only. A flush that fails later is
// logged once too (until a flush succeeds again); its changes wait for the
// next flush.
//
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Store {
public:
    static constexpr const char* kFileName = "prefs.sqlite3";
    static constexpr const char* kSchema = "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL "
                                           "CHECK(type IN ('int','float','string')), value)";

    // An empty in-memory store.
    Store();
    // Flushes and closes.
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // The program's store: in memory and empty until the program calls
    // shared().open(dataDir).
    static Store& shared();

    // Flushes and closes the current database, then opens dataDir/prefs.sqlite3
    // (created when missing) and loads its values. Returns true when the store
    // is backed by the file, false when it fell back to memory (logged).
    bool open(const std::filesystem::path& dataDir);
    // Flushes and closes the current database; the store is then empty and in
    // memory.
    void openInMemory();
    void close() { openInMemory(); }

    // Backed by a database file.
    bool isPersistent() const { return db_ != nullptr; }
    // The database file; empty when in memory.
    const std::filesystem::path& filePath() const { return path_; }

    void setInt(std::string_view key, int32_t value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    int32_t getInt(std::string_view key, int32_t defaultValue = 0) const;
    float getFloat(std::string_view key, float defaultValue = 0.f) const;
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const;

    bool hasKey(std::string_view key) const;
    // "int", "float", "string", or "" when the key is missing.
    std::string typeOf(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();
    // Every key, in byte order.
    std::vector<std::string> keys() const;

    // Commits every change since the previous flush in one transaction.
    // Returns false (logged) when the commit failed; the changes are then kept
    // for the next flush. An in-memory store returns true.
    bool flush();
    // Changed keys waiting for a flush (a deleteAll counts as one).
    std::size_t pendingChanges() const;

private:
    using Value = std::variant<int32_t, float, std::string>;
    enum class OpenResult { Ok, Damaged, Unavailable };

    OpenResult tryOpen(std::string& reason);
    bool loadAll(std::string& reason, bool& damaged);
    bool prepareStatements(std::string& reason);
    void closeDatabase(bool leaveFilesAsTheyAre = false);
    void set(std::string_view key, Value value);
    void reportFlushFailure(const std::string& failure);
    const Value* find(std::string_view key) const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    std::filesystem::path path_;
    std::map<std::string, Value, std::less<>> values_;
    // Changes since the last flush: a value, or nullopt for a deletion.
    std::map<std::string, std::optional<Value>, std::less<>> pending_;
    bool pendingDeleteAll_ = false;
    // The last flush failed (and said so).
    bool flushFailing_ = false;
};

} // namespace engine
