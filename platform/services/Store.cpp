/*
 * Keeps typed key-value settings in memory and saves them to an SQLite database in batches.
 * Opening a folder checks the file and loads all usable rows into values_; reads are then answered
 * from that map alone. Setters and deletions change the map at once and note the change in
 * pending_, which flush writes in a single transaction. A damaged file is moved aside and replaced
 * by a fresh one. If no database can be used, db_ stays null and the same calls work on memory
 * only.
 */
#include "platform/services/Store.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <sqlite3.h>
#include <system_error>
#include <unistd.h>

#include "platform/services/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// flush binds by these numbers: key 1, type 2, value 3. The delete statement uses number 1 for the
// key as well, so one bind call serves both.
const char* const kUpsertSql = "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)";
const char* const kDeleteSql = "DELETE FROM prefs WHERE key = ?1";

// True when something (a file, a folder, even a dangling link) has that name.
bool nameTaken(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

fs::path withSuffix(const fs::path& p, const char* suffix) {
    fs::path out = p;
    out += suffix;
    return out;
}

// Moves `from` to `to` without ever replacing an existing `to`: a hard link
// (which fails when `to` exists) then an unlink; where hard links are not
// possible (folders, some file systems) a rename after checking the name is
// free.
bool moveNoReplace(const fs::path& from, const fs::path& to, std::string& error) {
    // link refuses an existing target in a single step, so no other process can slip a file in
    // between a check and the move.
    if (::link(from.c_str(), to.c_str()) == 0) {
        // If the old name cannot be removed, the new one is taken away again, so that the file
        // does not stay under two names.
        if (::unlink(from.c_str()) != 0) {
            error = std::string("cannot remove ") + from.string() + ": " + std::strerror(errno);
            ::unlink(to.c_str());
            return false;
        }
        return true;
    }
    // errno still belongs to link here; keep other calls from coming in between.
    if (errno == EEXIST) {
        error = to.string() + " exists";
        return false;
    }
    if (nameTaken(to)) {
        error = to.string() + " exists";
        return false;
    }
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) {
        error = "cannot rename " + from.string() + " to " + to.string() + ": " + ec.message();
        return false;
    }
    return true;
}

// Moves a damaged database (with its -wal and -shm files) aside under the
// first free name <file>.damaged-<n>.
bool moveAside(const fs::path& file, fs::path& movedTo, std::string& error) {
    for (int n = 1; n < 100000; ++n) {
        const fs::path target = withSuffix(file, (".damaged-" + std::to_string(n)).c_str());
        // The names for the side files must be free too. SQLite finds a WAL by the database name
        // plus "-wal", so the set has to keep one common stem: `x` and `x-wal` become
        // `x.damaged-1` and `x.damaged-1-wal`.
        if (nameTaken(target) || nameTaken(withSuffix(target, "-wal")) ||
            nameTaken(withSuffix(target, "-shm")) || nameTaken(withSuffix(target, "-journal")))
            continue;
        std::string err;
        if (!moveNoReplace(file, target, err)) {
            // Both names existing means that the target appeared after the check above, so the
            // next number is tried. Any other failure would repeat with each number and ends the
            // search.
            if (nameTaken(target) && nameTaken(file))
                continue; // somebody took the name meanwhile
            error = err;
            return false;
        }
        // Set only once the database itself has moved. Trouble with a side file after this point
        // does not make the move fail.
        movedTo = target;
        for (const char* suffix : {"-wal", "-shm", "-journal"}) {
            const fs::path side = withSuffix(file, suffix);
            if (!nameTaken(side))
                continue;
            std::string sideErr;
            if (!moveNoReplace(side, withSuffix(target, suffix), sideErr)) {
                // A stale journal must not be replayed into the fresh database.
                std::error_code ec;
                fs::remove(side, ec);
            }
        }
        return true;
    }
    error = "no free name to move it to";
    return false;
}

// Starts with the general text for the code and adds the connection's own message when that says
// more. A null connection is allowed.
std::string sqliteMessage(sqlite3* db, int rc) {
    std::string m = sqlite3_errstr(rc);
    if (db) {
        const char* detail = sqlite3_errmsg(db);
        if (detail && m != detail) {
            m += ": ";
            m += detail;
        }
    }
    return m;
}

bool isDamageCode(int rc) {
    // Extended result codes keep the primary code in the low byte: 267 & 0xff is 11,
    // SQLITE_CORRUPT.
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Runs one statement without parameters and collects the first column of
// each row as text. Returns the SQLite result code (SQLITE_OK when done).
int queryColumn(sqlite3* db, const char* sql, std::vector<std::string>* rows) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (rows) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            rows->emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Removes blanks and line breaks and lowers ASCII letters, so that two spellings of one schema
// compare equal: "CREATE TABLE Prefs" becomes "createtableprefs".
std::string squeezed(std::string_view sql) {
    std::string out;
    for (char c : sql) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
            continue;
        out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return out;
}

} // namespace

Store::Store() = default;

// Saves what is pending through the flush in openInMemory. For the shared store this happens
// during static destruction, when a failure can still be logged because the log's state is never
// destroyed.
Store::~Store() {
    openInMemory();
}

Store& Store::shared() {
    static Store store;
    return store;
}

// Safe to repeat: each pointer is null afterwards and null ones are skipped. The statements go
// first, since sqlite3_close_v2 keeps a connection alive until its last statement is finalized.
void Store::closeDatabase(bool leaveFilesAsTheyAre) {
    if (upsert_)
        sqlite3_finalize(upsert_);
    if (remove_)
        sqlite3_finalize(remove_);
    upsert_ = remove_ = nullptr;
    if (db_ && leaveFilesAsTheyAre) {
        // No checkpoint on close: the WAL of a damaged database is neither
        // copied into it nor deleted, so both are moved aside untouched.
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    if (db_)
        sqlite3_close_v2(db_);
    db_ = nullptr;
}

// flush has to come first, as it needs the connection, the statements and the path for its
// messages. Afterwards nothing of the former store is left, and db_ being null marks the in-memory
// mode.
void Store::openInMemory() {
    flush();
    closeDatabase();
    flushFailing_ = false;
    path_.clear();
    values_.clear();
    pending_.clear();
    pendingDeleteAll_ = false;
}

bool Store::open(const fs::path& dataDir) {
    openInMemory();
    const fs::path file = dataDir / kFileName;
    // Set before tryOpen, which reads the path from here.
    path_ = file;
    std::string reason;
    OpenResult result = tryOpen(reason);
    if (result == OpenResult::Damaged) {
        // The connection must be closed before the files move, and without a checkpoint, so that
        // the evidence in them stays as it was found.
        closeDatabase(true);
        values_.clear();
        fs::path movedTo;
        std::string moveError;
        if (moveAside(file, movedTo, moveError)) {
            Log::error("Store: the database " + file.string() + " is damaged or cannot be opened (" + reason +
                       "); it was moved aside to " + movedTo.string() +
                       " and the game goes on with a fresh store");
            reason.clear();
            // Creates a new database under the name that is now free. There is no third attempt: a
            // second Damaged result is handled below like Unavailable.
            result = tryOpen(reason);
        } else {
            reason += "; moving it aside failed: " + moveError;
            result = OpenResult::Unavailable;
        }
    }
    // tryOpen may have stopped halfway, with a connection open and a statement prepared. Closing
    // brings db_ back to null, which makes later flush calls take the in-memory way.
    if (result != OpenResult::Ok) {
        closeDatabase();
        values_.clear();
        path_.clear();
        Log::error("Store: cannot use the database " + file.string() + " (" + reason +
                   "); the file is left as it is and the game plays on an in-memory store: this session's "
                   "progress is not saved");
        return false;
    }
    return true;
}

// Leaves db_ and the statements as they are on failure; the caller closes them. This lets fail
// read the message from the connection, which SQLite normally provides even when opening failed.
Store::OpenResult Store::tryOpen(std::string& reason) {
    auto fail = [&](int rc, const std::string& what) {
        reason = what + ": " + sqliteMessage(db_, rc);
        // Only what SQLite itself calls damage moves the file aside. A file
        // it cannot open for other reasons (no permission, a -wal that is a
        // folder, a lock, a full disk) may hold good progress: it stays as
        // it is.
        return isDamageCode(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
    };

    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK)
        return fail(rc, "open");
    sqlite3_extended_result_codes(db_, 1);
    // Waits up to 2000 milliseconds for a lock held by another connection before a call gives up
    // with a busy error.
    sqlite3_busy_timeout(db_, 2000);

    // Checks first, before anything writes to the file (setting the WAL
    // journal rewrites the header), so that a damaged file is moved aside as
    // it was found.
    std::vector<std::string> rows;
    rc = queryColumn(db_, "PRAGMA integrity_check", &rows);
    if (rc != SQLITE_OK)
        return fail(rc, "integrity check");
    // A sound database answers with exactly one row, "ok"; otherwise the rows describe the
    // problems, and the first one goes into the reason.
    if (rows.size() != 1 || rows.front() != "ok") {
        reason = "integrity check: " + (rows.empty() ? std::string("no answer") : rows.front());
        return OpenResult::Damaged;
    }

    rows.clear();
    rc = queryColumn(db_, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", &rows);
    if (rc != SQLITE_OK)
        return fail(rc, "schema");
    // No such table is fine for a new, empty file. If the file holds other objects it is not a
    // store of this kind, and it is treated as damaged instead of having a table added to it.
    const bool needsTable = rows.empty();
    if (needsTable) {
        std::vector<std::string> objects;
        rc = queryColumn(db_, "SELECT name FROM sqlite_master", &objects);
        if (rc != SQLITE_OK)
            return fail(rc, "schema");
        if (!objects.empty()) {
            reason = "wrong schema: no table prefs but a table or index " + objects.front();
            return OpenResult::Damaged;
        }
    } else if (squeezed(rows.front()) != squeezed(kSchema)) {
        reason = "wrong schema: " + rows.front();
        return OpenResult::Damaged;
    }

    rows.clear();
    rc = queryColumn(db_, "PRAGMA journal_mode=WAL", &rows);
    if (rc != SQLITE_OK)
        return fail(rc, "journal mode");
    if (rows.empty() || squeezed(rows.front()) != "wal")
        Log::warning("Store: " + path_.string() + " cannot use the WAL journal (mode " +
                     (rows.empty() ? std::string("?") : rows.front()) + ")");
    // With the WAL journal, FULL syncs the log at each commit, so that a committed flush survives
    // a power loss as far as the disk honours the sync.
    rc = queryColumn(db_, "PRAGMA synchronous=FULL", nullptr);
    if (rc != SQLITE_OK)
        return fail(rc, "synchronous mode");
    if (needsTable) {
        rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            return fail(rc, "create table");
    }

    bool damaged = false;
    if (!loadAll(reason, damaged))
        return damaged ? OpenResult::Damaged : OpenResult::Unavailable;
    // Must follow the creation of the table: preparing a statement fails while the table it names
    // does not exist.
    if (!prepareStatements(reason))
        return OpenResult::Unavailable;
    return OpenResult::Ok;
}

// Fills values_ directly and not through set, so loading leaves nothing pending. On failure
// `damaged` tells the caller whether the file may be moved aside.
bool Store::loadAll(std::string& reason, bool& damaged) {
    values_.clear();
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        reason = "read: " + sqliteMessage(db_, rc);
        damaged = isDamageCode(rc);
        return false;
    }
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (sqlite3_column_type(stmt, 0) == SQLITE_NULL)
            continue;
        const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        // The text is fetched before its length, because fetching may convert the column and the
        // length refers to the converted form. Giving the length explicitly keeps keys that
        // contain a zero byte whole.
        std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
        const char* typeText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        const std::string type = typeText ? typeText : "";
        const int sqlType = sqlite3_column_type(stmt, 2);
        bool ok = false;
        if (type == "int") {
            if (sqlType == SQLITE_INTEGER) {
                const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
                // A number outside 32 bits is refused rather than cut off: 2147483648 is ignored
                // with the warning below.
                if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
                    values_[key] = static_cast<int32_t>(v);
                    ok = true;
                }
            } else if (sqlType == SQLITE_FLOAT) {
                const double d = sqlite3_column_double(stmt, 2);
                // Whole numbers stored as floating point are accepted: 3.0 loads as 3, while 3.5
                // is refused. Infinity passes the trunc test but fails the range.
                if (std::trunc(d) == d && d >= std::numeric_limits<int32_t>::min() &&
                    d <= std::numeric_limits<int32_t>::max()) {
                    values_[key] = static_cast<int32_t>(d);
                    ok = true;
                }
            }
        } else if (type == "float") {
            if (sqlType == SQLITE_FLOAT || sqlType == SQLITE_INTEGER) {
                values_[key] = static_cast<float>(sqlite3_column_double(stmt, 2));
                ok = true;
            } else if (sqlType == SQLITE_NULL) {
                values_[key] = std::numeric_limits<float>::quiet_NaN();
                ok = true;
            }
        } else if (type == "string") {
            if (sqlType == SQLITE_TEXT || sqlType == SQLITE_BLOB) {
                const void* data = sqlType == SQLITE_TEXT
                                       ? static_cast<const void*>(sqlite3_column_text(stmt, 2))
                                       : sqlite3_column_blob(stmt, 2);
                // Size in bytes, taken after the data was fetched, so text with zero bytes inside
                // is loaded in full.
                const int size = sqlite3_column_bytes(stmt, 2);
                values_[key] =
                    std::string(data ? static_cast<const char*>(data) : "", static_cast<std::size_t>(size));
                ok = true;
            }
        }
        // One bad row does not stop the loading. Its key counts as absent from now on, while the
        // row itself stays in the file.
        if (!ok)
            Log::warning("Store: the stored value of key \"" + key + "\" (type " + type +
                         ") does not fit its type; it is ignored");
    }
    sqlite3_finalize(stmt);
    // The loop also ends on an error. What was read until then is thrown away, so that a partial
    // set of values is not taken for the whole store.
    if (rc != SQLITE_DONE) {
        reason = "read: " + sqliteMessage(db_, rc);
        damaged = isDamageCode(rc);
        values_.clear();
        return false;
    }
    return true;
}

bool Store::prepareStatements(std::string& reason) {
    int rc = sqlite3_prepare_v2(db_, kUpsertSql, -1, &upsert_, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(db_, kDeleteSql, -1, &remove_, nullptr);
    if (rc != SQLITE_OK) {
        reason = "prepare: " + sqliteMessage(db_, rc);
        return false;
    }
    return true;
}

// The result points into values_ and must not be kept across a change of the map; the callers here
// use it at once.
const Store::Value* Store::find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

// Writes the value to both maps, copying into the first because the second takes it by move.
// pending_ holds one entry per key, so setting a key three times before a flush costs one write,
// with the last value. A deletion noted earlier for the key is replaced.
void Store::set(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end())
        it = values_.emplace(std::string(key), Value{}).first;
    it->second = value;
    auto p = pending_.find(key);
    if (p == pending_.end())
        pending_.emplace(std::string(key), std::move(value));
    else
        p->second = std::move(value);
}

void Store::setInt(std::string_view key, int32_t value) {
    set(key, Value(std::in_place_index<0>, value));
}

void Store::setFloat(std::string_view key, float value) {
    set(key, Value(std::in_place_index<1>, value));
}

void Store::setString(std::string_view key, std::string_view value) {
    set(key, Value(std::in_place_index<2>, std::string(value)));
}

// Types are not converted: after setFloat("x", 2.5f), getInt("x", 7) returns 7, as it does for an
// unknown key.
int32_t Store::getInt(std::string_view key, int32_t defaultValue) const {
    const Value* v = find(key);
    return v && v->index() == 0 ? std::get<0>(*v) : defaultValue;
}

float Store::getFloat(std::string_view key, float defaultValue) const {
    const Value* v = find(key);
    return v && v->index() == 1 ? std::get<1>(*v) : defaultValue;
}

std::string Store::getString(std::string_view key, std::string_view defaultValue) const {
    const Value* v = find(key);
    return v && v->index() == 2 ? std::get<2>(*v) : std::string(defaultValue);
}

bool Store::hasKey(std::string_view key) const {
    return find(key) != nullptr;
}

std::string Store::typeOf(std::string_view key) const {
    const Value* v = find(key);
    if (!v)
        return {};
    // The order must match the indices used by the setters, and the names must match those flush
    // writes and loadAll reads.
    static const char* const names[] = {"int", "float", "string"};
    return names[v->index()];
}

// An empty optional in pending_ stands for a deletion. It replaces a value waiting to be written,
// so setting and then deleting a key before a flush leaves only a DELETE, which does no harm if
// the row was never stored.
void Store::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end())
        return;
    values_.erase(it);
    auto p = pending_.find(key);
    if (p == pending_.end())
        pending_.emplace(std::string(key), std::nullopt);
    else
        p->second.reset();
}

// Earlier changes are dropped because the deletion covers them. Later ones collect in pending_ and
// are written after it: set a, deleteAll, set b leaves only b in the file.
void Store::deleteAll() {
    values_.clear();
    pending_.clear();
    pendingDeleteAll_ = true;
}

std::vector<std::string> Store::keys() const {
    std::vector<std::string> out;
    out.reserve(values_.size());
    for (const auto& [key, value] : values_)
        out.push_back(key);
    return out;
}

std::size_t Store::pendingChanges() const {
    // A pending deletion of everything counts as one change, however many keys it removes.
    return pending_.size() + (pendingDeleteAll_ ? 1 : 0);
}

bool Store::flush() {
    // Without a database values_ is the store itself, so there is nothing to save and this counts
    // as success.
    if (!db_) {
        pending_.clear();
        pendingDeleteAll_ = false;
        return true;
    }
    if (pending_.empty() && !pendingDeleteAll_)
        return true;

    std::string failure;
    // IMMEDIATE takes the write lock at the start, so another writer is noticed here, after the
    // busy timeout, and not halfway through the changes.
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        reportFlushFailure("cannot start saving: " + sqliteMessage(db_, rc));
        return false;
    }
    // Has to run before the loop, whose entries were all made after the deletion.
    if (pendingDeleteAll_) {
        rc = sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            failure = "delete all: " + sqliteMessage(db_, rc);
    }
    for (const auto& [key, value] : pending_) {
        if (!failure.empty())
            break;
        sqlite3_stmt* stmt = value ? upsert_ : remove_;
        // SQLITE_STATIC makes no copy. That works because the strings stay in pending_, unchanged,
        // until the step is done and the bindings are cleared.
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value) {
            switch (value->index()) {
            case 0:
                sqlite3_bind_text(stmt, 2, "int", 3, SQLITE_STATIC);
                sqlite3_bind_int64(stmt, 3, std::get<0>(*value));
                break;
            case 1: {
                sqlite3_bind_text(stmt, 2, "float", 5, SQLITE_STATIC);
                const float f = std::get<1>(*value);
                // SQLite has no NaN value and would store NULL anyway; loadAll turns NULL with the
                // type float back into NaN. Other floats fit a double exactly and come back
                // unchanged.
                if (std::isnan(f))
                    sqlite3_bind_null(stmt, 3);
                else
                    sqlite3_bind_double(stmt, 3, static_cast<double>(f));
                break;
            }
            default: {
                sqlite3_bind_text(stmt, 2, "string", 6, SQLITE_STATIC);
                const std::string& s = std::get<2>(*value);
                sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
                break;
            }
            }
        }
        rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE)
            failure = "write \"" + key + "\": " + sqliteMessage(db_, rc);
        // A statement must be reset before it can be bound again for the next key. Clearing also
        // drops the pointers into pending_.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
    if (failure.empty()) {
        rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            failure = "commit: " + sqliteMessage(db_, rc);
    }
    if (!failure.empty()) {
        // Some errors make SQLite roll back by itself, and a ROLLBACK would then fail. Autocommit
        // being off shows that the transaction is still open.
        if (!sqlite3_get_autocommit(db_))
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        reportFlushFailure(failure);
        return false;
    }
    // Only after a successful COMMIT. On each failure above the changes stay pending, so the next
    // flush tries all of them again.
    pending_.clear();
    pendingDeleteAll_ = false;
    if (flushFailing_)
        Log::info("Store: saving to " + path_.string() + " works again");
    flushFailing_ = false;
    return true;
}

// Logs the first failure of a row of failures and stays quiet until a flush succeeds or the store
// is opened anew, as both reset the flag.
void Store::reportFlushFailure(const std::string& failure) {
    if (flushFailing_)
        return;
    flushFailing_ = true;
    Log::error("Store: saving to " + path_.string() + " failed (" + failure +
               "); progress is kept in memory and saved when saving works again (said once)");
}

} // namespace engine
