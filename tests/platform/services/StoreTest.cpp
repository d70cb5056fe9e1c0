/*
 * Tests a key-value store that answers reads from its current values and writes changes to an
 * SQLite file on flush() or close. The usual pattern is to write with one Store, let its scope end
 * so that the file is closed, then check with a second Store or with RawDb. Other tests prepare
 * the file first: they damage it, lock it, give it another schema or kill a process that is
 * writing it. They separate two outcomes: a damaged file is moved aside and replaced, while one
 * that merely cannot be opened stays in place and the store works in memory. LogCapture shows what
 * was reported and how often.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <functional>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TempDir.h"
#include "platform/services/Log.h"
#include "platform/services/Store.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::Store;

namespace {

// Opens the database file with the raw SQLite API, as an outside tool would.
class RawDb {
public:
    // Creates the file if it is missing, so a test can prepare a database before a Store has ever
    // opened the folder.
    explicit RawDb(const fs::path& file) {
        EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
                  SQLITE_OK);
    }
    // Closing rolls back an open transaction and releases its locks, so the end of a RawDb's scope
    // also ends its hold on the file.
    ~RawDb() { sqlite3_close(db_); }
    // Returns each column as text, whatever its stored type: the number 1.5 comes back as "1.5"
    // and an SQL null as "NULL".
    std::vector<std::vector<std::string>> query(const std::string& sql) {
        std::vector<std::vector<std::string>> rows;
        sqlite3_stmt* stmt = nullptr;
        // If preparing fails, stmt stays null. Stepping it then returns an error code instead of a
        // row, and finalizing it does nothing, so the result is simply empty.
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                const unsigned char* t = sqlite3_column_text(stmt, i);
                row.emplace_back(t ? reinterpret_cast<const char*>(t) : "NULL");
            }
            rows.push_back(row);
        }
        sqlite3_finalize(stmt);
        return rows;
    }
    void exec(const std::string& sql) {
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db_);
    }
    // SQLite answers with a single row "ok" for an intact file and otherwise with descriptions of
    // the problems, so callers compare the result with "ok".
    std::string integrity() {
        auto rows = query("PRAGMA integrity_check");
        return rows.size() == 1 ? rows[0][0] : "several rows";
    }

private:
    sqlite3* db_ = nullptr;
};

// Builds repeatable noise: the same size and seed give the same bytes, so a test can call it again
// to compare. The readable start replaces the header SQLite expects and makes the result 23 bytes
// longer than size.
std::string garbage(std::size_t size, unsigned seed) {
    std::string bytes;
    unsigned x = seed * 2654435761u + 1;
    for (std::size_t i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        // Takes bits from the upper half, because the low bits of this kind of generator repeat
        // after short periods.
        bytes += static_cast<char>(x >> 16);
    }
    return "this is not a database " + bytes;
}

} // namespace

TEST(Store, ValuesReadBackAtOnceWithTheirTypes) {
    Store store; // in memory
    EXPECT_FALSE(store.isPersistent());
    // A missing key gives the caller's default, and its type is the empty string.
    EXPECT_EQ(store.getInt("missing", 7), 7);
    EXPECT_EQ(store.typeOf("missing"), "");
    store.setInt("currentLevel", 3);
    store.setFloat("volume", 0.25f);
    store.setString("PlayerName", "Worm");
    EXPECT_EQ(store.getInt("currentLevel"), 3);
    EXPECT_EQ(store.getFloat("volume"), 0.25f);
    EXPECT_EQ(store.getString("PlayerName"), "Worm");
    EXPECT_EQ(store.typeOf("currentLevel"), "int");
    EXPECT_EQ(store.typeOf("volume"), "float");
    EXPECT_EQ(store.typeOf("PlayerName"), "string");
    EXPECT_TRUE(store.hasKey("volume"));
    // Another type: the default, no crash.
    EXPECT_EQ(store.getInt("PlayerName", -1), -1);
    // Numbers are not converted between types either: the stored int 3, read as a float, gives the
    // default 9.
    EXPECT_EQ(store.getFloat("currentLevel", 9.f), 9.f);
    EXPECT_EQ(store.getString("volume", "d"), "d");
    // A key can change its type.
    store.setString("currentLevel", "x");
    EXPECT_EQ(store.typeOf("currentLevel"), "string");
    store.deleteKey("volume");
    EXPECT_FALSE(store.hasKey("volume"));
    // Keys come back sorted by byte value, so the capital P stands before the small c.
    EXPECT_EQ(store.keys(), (std::vector<std::string>{"PlayerName", "currentLevel"}));
    store.deleteAll();
    EXPECT_TRUE(store.keys().empty());
    // With no file behind the store there is nothing to write, and flush() still reports success.
    EXPECT_TRUE(store.flush());
}

TEST(Store, FlushPersistsAcrossOpens) {
    orbit_test::TempDir dir;
    {
        Store store;
        ASSERT_TRUE(store.open(dir.path()));
        EXPECT_EQ(store.filePath(), dir / "prefs.sqlite3");
        store.setInt("Money", 120);
        store.setFloat("f", -2.5f);
        store.setString("SS_DATA", "0120");
        // The empty string is an ordinary key, not a sign for "no key".
        store.setString("", "empty key");
        // A key holding SQL must be stored as plain data. If it were pasted into a statement, the
        // quote would end the string and the rest would run as commands.
        store.setString("tricky'); DROP TABLE prefs; --", "bobby");
        // The explicit length 3 keeps the zero byte in the middle. Writing and reading must both
        // use lengths, or the value would come back as "a".
        store.setString("nul", std::string("a\0b", 3));
        // SQLite turns a bound NaN into null, so the value must survive a form in which the number
        // itself is missing.
        store.setFloat("nan", NAN);
        store.setFloat("inf", INFINITY);
        store.setInt("min", INT32_MIN);
        // Nine different keys were set, so nine changes wait; a successful flush brings the count
        // to 0.
        EXPECT_EQ(store.pendingChanges(), 9u);
        EXPECT_TRUE(store.flush());
        EXPECT_EQ(store.pendingChanges(), 0u);
    }
    // A new object has none of the earlier values in memory, so what it returns must come from the
    // file.
    Store again;
    ASSERT_TRUE(again.open(dir.path()));
    EXPECT_EQ(again.getInt("Money"), 120);
    EXPECT_EQ(again.getFloat("f"), -2.5f);
    EXPECT_EQ(again.getString("SS_DATA"), "0120");
    EXPECT_EQ(again.getString(""), "empty key");
    EXPECT_EQ(again.getString("tricky'); DROP TABLE prefs; --"), "bobby");
    EXPECT_EQ(again.getString("nul"), std::string("a\0b", 3));
    EXPECT_TRUE(std::isnan(again.getFloat("nan")));
    EXPECT_EQ(again.getFloat("inf"), INFINITY);
    EXPECT_EQ(again.getInt("min"), INT32_MIN);
}

TEST(Store, DeletionsAndDeleteAllReachTheFile) {
    orbit_test::TempDir dir;
    {
        Store store;
        ASSERT_TRUE(store.open(dir.path()));
        store.setInt("a", 1);
        store.setInt("b", 2);
        store.setInt("c", 3);
        ASSERT_TRUE(store.flush());
        // The key was committed by an earlier flush, so this one has to remove an existing row,
        // not just forget a waiting change.
        store.deleteKey("b");
        ASSERT_TRUE(store.flush());
    }
    {
        Store store;
        ASSERT_TRUE(store.open(dir.path()));
        EXPECT_EQ(store.keys(), (std::vector<std::string>{"a", "c"}));
        // Clearing and then setting a key before the same flush must keep that order: "a" and "c"
        // disappear, but "z" survives.
        store.deleteAll();
        store.setInt("z", 26);
        ASSERT_TRUE(store.flush());
    }
    Store store;
    ASSERT_TRUE(store.open(dir.path()));
    EXPECT_EQ(store.keys(), (std::vector<std::string>{"z"}));
}

TEST(Store, ClosingFlushes) {
    orbit_test::TempDir dir;
    {
        Store store;
        ASSERT_TRUE(store.open(dir.path()));
        store.setInt("kept", 5);
    } // no flush: the destructor commits
    Store store;
    ASSERT_TRUE(store.open(dir.path()));
    EXPECT_EQ(store.getInt("kept"), 5);
}

TEST(Store, SchemaAndSqlTypesForOutsideTools) {
    orbit_test::TempDir dir;
    {
        Store store;
        ASSERT_TRUE(store.open(dir.path()));
        store.setInt("i", 42);
        store.setFloat("f", 1.5f);
        store.setString("s", "text");
        ASSERT_TRUE(store.flush());
    }
    RawDb raw(dir / "prefs.sqlite3");
    // SQLite keeps the text of the CREATE statement, so this comparison fails even on a change of
    // spacing. Outside tools rely on this layout.
    const auto schema = raw.query("SELECT sql FROM sqlite_master WHERE type = 'table'");
    ASSERT_EQ(schema.size(), 1u);
    EXPECT_EQ(schema[0][0], "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK(type IN "
                            "('int','float','string')), value)");
    // WAL mode is recorded in the database file, so a separate connection sees it as well.
    EXPECT_EQ(raw.query("PRAGMA journal_mode")[0][0], "wal");
    // The value column has no declared type, so typeof() shows how each value was really stored.
    const auto rows = raw.query("SELECT key, type, typeof(value), value FROM prefs ORDER BY key");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"f", "float", "real", "1.5"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"i", "int", "integer", "42"}));
    EXPECT_EQ(rows[2], (std::vector<std::string>{"s", "string", "text", "text"}));
}

TEST(Store, ValuesThatDoNotFitTheirTypeAreIgnoredWithAWarning) {
    orbit_test::TempDir dir;
    {
        RawDb raw(dir / "prefs.sqlite3");
        // Uses the store's own schema, so the file itself is accepted and just the single rows are
        // in question.
        raw.exec(Store::kSchema);
        // 'hello' is no number, and 9999999999 is above the 32-bit maximum of 2147483647, so both
        // rows are skipped. The whole number 3 is accepted for a float.
        raw.exec("INSERT INTO prefs VALUES('bad', 'int', 'hello'), ('big', 'int', 9999999999), "
                 "('wide', 'float', 3), ('good', 'string', 'ok')");
    }
    LogCapture capture;
    Store store;
    ASSERT_TRUE(store.open(dir.path()));
    EXPECT_FALSE(store.hasKey("bad"));
    EXPECT_FALSE(store.hasKey("big"));
    EXPECT_EQ(store.getFloat("wide"), 3.f);
    EXPECT_EQ(store.getString("good"), "ok");
    EXPECT_TRUE(capture.contains(LogLevel::Warning, "\"bad\""));
    // Bad rows produce warnings but no error: they do not make the whole file count as damaged.
    EXPECT_EQ(capture.count(LogLevel::Error), 0u);
}

TEST(Store, KilledProcessKeepsFlushedValuesOnly) {
    orbit_test::TempDir dir;
    // Empties the stdio buffers before the fork, so the child does not start with copies of
    // unwritten text.
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit(), which skips the exit handlers and buffers copied from the
    // test program. Its exit code tells the parent which step failed.
    if (child == 0) {
        engine::Log::setEchoToStderr(false);
        Store store;
        if (!store.open(dir.path()))
            _exit(2);
        store.setInt("flushedInt", 11);
        store.setFloat("flushedFloat", 2.7f);
        store.setString("flushedString", "kept");
        store.setInt("changedLater", 1);
        store.setInt("deletedLater", 5);
        if (!store.flush())
            _exit(3);
        // From here on nothing is flushed, so a new key, a changed value and a deletion must all
        // be lost with the process.
        store.setInt("unflushed", 99);
        store.setInt("changedLater", 2);
        store.deleteKey("deletedLater");
        store.setInt("unflushed2", 100);
        // SIGKILL cannot be caught, so the destructor, which would flush, does not run.
        raise(SIGKILL);
        _exit(4);
    }
    int status = 0;
    // Waits until the child is gone, so its locks are released before the file is opened again.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exit code " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    {
        // Checks the file before a Store touches it. Opening it lets SQLite recover what the dead
        // process left in its WAL.
        RawDb raw(dir / "prefs.sqlite3");
        EXPECT_EQ(raw.integrity(), "ok");
    }
    Store store;
    ASSERT_TRUE(store.open(dir.path()));
    EXPECT_EQ(store.getInt("flushedInt"), 11);
    EXPECT_EQ(store.getFloat("flushedFloat"), 2.7f);
    EXPECT_EQ(store.getString("flushedString"), "kept");
    // The flushed 1 is back instead of the later 2, and the deleted key still has its 5, because
    // neither change was committed.
    EXPECT_EQ(store.getInt("changedLater"), 1);
    EXPECT_EQ(store.getInt("deletedLater"), 5);
    EXPECT_FALSE(store.hasKey("unflushed"));
    EXPECT_FALSE(store.hasKey("unflushed2"));
}

// The child flushes rounds of 200 keys, each round giving every key the round
// number, and the parent kills it in the middle of its work: the file is
// intact and holds one whole round, at least the last one reported.
TEST(Store, KillDuringFlushesNeverLeavesAHalfWrittenRound) {
    orbit_test::TempDir dir;
    // The pipe carries the number of each finished round from the child to the parent.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        engine::Log::setEchoToStderr(false);
        Store store;
        if (!store.open(dir.path()))
            _exit(2);
        for (int32_t round = 1;; ++round) {
            for (int k = 0; k < 200; ++k)
                store.setInt("key" + std::to_string(k), round);
            // Stores the round a second time under another key and type but in the same flush, so
            // it must agree with the 200 numbers.
            store.setString("round", std::to_string(round));
            if (!store.flush())
                _exit(3);
            // Sent after flush() has succeeded, so a number the parent has read stands for a
            // committed round.
            if (write(fds[1], &round, sizeof round) != sizeof round)
                _exit(4);
        }
    }
    // The parent gives up its own write end. If the child dies early, read() then returns 0 and
    // the test fails instead of waiting forever.
    close(fds[1]);
    int32_t reported = 0;
    while (reported < 30) {
        int32_t r = 0;
        ASSERT_EQ(read(fds[0], &r, sizeof r), static_cast<ssize_t>(sizeof r));
        reported = r;
    }
    // The child works on while the parent reads, so the kill can hit it at any point of a round,
    // including the middle of a commit.
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status));

    {
        RawDb raw(dir / "prefs.sqlite3");
        EXPECT_EQ(raw.integrity(), "ok");
    }
    Store store;
    ASSERT_TRUE(store.open(dir.path()));
    const int32_t round = store.getInt("key0", -1);
    // The file may be ahead of the last report: with 30 read, round 31 may already be committed
    // but not yet read.
    EXPECT_GE(round, reported);
    EXPECT_EQ(store.getString("round"), std::to_string(round));
    // One key with a different number would mean that a flush had been written in part.
    for (int k = 0; k < 200; ++k)
        ASSERT_EQ(store.getInt("key" + std::to_string(k), -1), round) << "key" << k;
}

TEST(Store, DamagedFileIsMovedAsideAndTheStoreStartsFresh) {
    orbit_test::TempDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    const std::string first = garbage(5000, 1);
    orbit_test::writeFile(file, first);
    {
        LogCapture capture;
        Store store;
        EXPECT_TRUE(store.open(dir.path()));
        EXPECT_TRUE(store.isPersistent());
        EXPECT_TRUE(capture.contains(LogLevel::Error, "damaged"));
        EXPECT_TRUE(capture.contains(LogLevel::Error, "prefs.sqlite3.damaged-1"));
        EXPECT_TRUE(store.keys().empty());
        store.setInt("fresh", 1);
        EXPECT_TRUE(store.flush());
    }
    // Compares inside EXPECT_TRUE, so a failure does not print thousands of binary bytes.
    EXPECT_TRUE(orbit_test::readFile(dir / "prefs.sqlite3.damaged-1") == first);
    {
        Store store;
        LogCapture capture;
        ASSERT_TRUE(store.open(dir.path()));
        EXPECT_EQ(store.getInt("fresh"), 1);
        // The replacement file is a healthy database, so opening it again reports no error.
        EXPECT_EQ(capture.count(LogLevel::Error), 0u);
    }

    // A second damage takes the next name and leaves the first moved file alone.
    const std::string second = garbage(3000, 2);
    orbit_test::writeFile(file, second);
    {
        LogCapture capture;
        Store store;
        EXPECT_TRUE(store.open(dir.path()));
        EXPECT_TRUE(capture.contains(LogLevel::Error, "prefs.sqlite3.damaged-2"));
        // The replaced database goes aside as a whole, so its former keys are gone from the new
        // one.
        EXPECT_FALSE(store.hasKey("fresh"));
    }
    EXPECT_TRUE(orbit_test::readFile(dir / "prefs.sqlite3.damaged-1") == first);
    EXPECT_TRUE(orbit_test::readFile(dir / "prefs.sqlite3.damaged-2") == second);
}

TEST(Store, AnExistingFileUnderTheNextNameIsNeverOverwritten) {
    orbit_test::TempDir dir;
    orbit_test::writeFile(dir / "prefs.sqlite3.damaged-1", "mine");
    // Number 2 is taken by its journal name alone. A number is free when neither name exists, so
    // the damaged file must become number 3.
    orbit_test::writeFile(dir / "prefs.sqlite3.damaged-2-wal", "also mine");
    orbit_test::writeFile(dir / "prefs.sqlite3", garbage(100, 3));
    LogCapture capture;
    Store store;
    EXPECT_TRUE(store.open(dir.path()));
    EXPECT_TRUE(orbit_test::readFile(dir / "prefs.sqlite3.damaged-1") == "mine");
    EXPECT_TRUE(orbit_test::readFile(dir / "prefs.sqlite3.damaged-2-wal") == "also mine");
    EXPECT_TRUE(orbit_test::readFile(dir / "prefs.sqlite3.damaged-3") == garbage(100, 3));
}

TEST(Store, WrongSchemaIsTreatedAsDamage) {
    orbit_test::TempDir dir;
    {
        RawDb raw(dir / "prefs.sqlite3");
        // A valid SQLite file whose table lacks the type column. Being readable is not enough; the
        // layout must match.
        raw.exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, value)");
        raw.exec("INSERT INTO prefs VALUES('a', 1)");
    }
    // Read after RawDb has closed, so these are the final bytes to compare with the moved file.
    const std::string before = orbit_test::readFile(dir / "prefs.sqlite3");
    LogCapture capture;
    Store store;
    EXPECT_TRUE(store.open(dir.path()));
    EXPECT_TRUE(capture.contains(LogLevel::Error, "wrong schema"));
    EXPECT_TRUE(orbit_test::readFile(dir / "prefs.sqlite3.damaged-1") == before);
    EXPECT_FALSE(store.hasKey("a"));
    store.setInt("a", 2);
    EXPECT_TRUE(store.flush());
}

TEST(Store, OtherTablesWithoutPrefsAreTreatedAsDamage) {
    orbit_test::TempDir dir;
    {
        RawDb raw(dir / "prefs.sqlite3");
        // A sound database that belongs to something else is moved aside too, and the store does
        // not add its own table to it.
        raw.exec("CREATE TABLE something(x)");
    }
    LogCapture capture;
    Store store;
    EXPECT_TRUE(store.open(dir.path()));
    EXPECT_TRUE(capture.contains(LogLevel::Error, "damaged"));
    EXPECT_TRUE(fs::exists(dir / "prefs.sqlite3.damaged-1"));
}

TEST(Store, CorruptedPagesAreDetected) {
    orbit_test::TempDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    {
        Store store;
        ASSERT_TRUE(store.open(dir.path()));
        // 2000 values of 100 bytes fill well over 200,000 bytes, so the part overwritten below
        // lies inside the data.
        for (int i = 0; i < 2000; ++i)
            store.setString("key" + std::to_string(i), std::string(100, static_cast<char>('a' + i % 26)));
        ASSERT_TRUE(store.flush());
    } // closing checkpoints the WAL into the main file
    // If a WAL were left over, it could hold good copies of the pages and hide the damage made
    // below.
    ASSERT_FALSE(fs::exists(dir / "prefs.sqlite3-wal"));
    std::string bytes = orbit_test::readFile(file);
    ASSERT_GT(bytes.size(), 20000u);
    const std::string noise = garbage(8192, 4);
    // Overwrites 8192 + 23 = 8215 bytes from offset 8192 and keeps the file size. The header at
    // the start stays intact, so the damage has to be found in later pages.
    bytes.replace(8192, noise.size(), noise);
    orbit_test::writeFile(file, bytes);

    LogCapture capture;
    Store store;
    EXPECT_TRUE(store.open(dir.path()));
    EXPECT_TRUE(capture.contains(LogLevel::Error, "damaged"));
    EXPECT_TRUE(orbit_test::readFile(dir / "prefs.sqlite3.damaged-1") == bytes);
    EXPECT_TRUE(store.keys().empty());
    store.setInt("ok", 1);
    EXPECT_TRUE(store.flush());
}

TEST(Store, StaleJournalOfADamagedFileGoesAlongWithIt) {
    orbit_test::TempDir dir;
    orbit_test::writeFile(dir / "prefs.sqlite3", garbage(4096, 5));
    // A journal belongs to its database. Left behind, it would lie beside the new file, so it must
    // move under the same number.
    orbit_test::writeFile(dir / "prefs.sqlite3-wal", garbage(4096, 6));
    LogCapture capture;
    Store store;
    EXPECT_TRUE(store.open(dir.path()));
    EXPECT_TRUE(orbit_test::readFile(dir / "prefs.sqlite3.damaged-1-wal") == garbage(4096, 6));
    store.setInt("x", 1);
    EXPECT_TRUE(store.flush());
    RawDb raw(dir / "prefs.sqlite3");
    // Checks the new database from a second connection while the store is still open, which WAL
    // mode permits.
    EXPECT_EQ(raw.integrity(), "ok");
}

TEST(Store, UnwritableDataFolderFallsBackToMemory) {
    orbit_test::TempDir dir;
    orbit_test::writeFile(dir / "plain-file", "x");
    LogCapture capture;
    Store store;
    // No folder can exist below a plain file, so creating the database fails here whatever the
    // user's permissions are.
    EXPECT_FALSE(store.open(dir / "plain-file" / "orbit"));
    EXPECT_FALSE(store.isPersistent());
    EXPECT_TRUE(capture.contains(LogLevel::Error, "in-memory store"));
    store.setInt("a", 1);
    EXPECT_EQ(store.getInt("a"), 1);
    EXPECT_TRUE(store.flush());
    // The successful flush leaves the values in place for the rest of the session.
    EXPECT_EQ(store.getInt("a"), 1);
}

TEST(Store, ReopeningInMemoryEmptiesTheStore) {
    orbit_test::TempDir dir;
    Store store;
    ASSERT_TRUE(store.open(dir.path()));
    store.setInt("a", 1);
    store.openInMemory();
    EXPECT_FALSE(store.isPersistent());
    // Going to memory starts empty; the values of the file are not carried over.
    EXPECT_FALSE(store.hasKey("a"));
    ASSERT_TRUE(store.open(dir.path()));
    EXPECT_EQ(store.getInt("a"), 1); // flushed when the file was closed
}

TEST(Store, SharedStoreStartsInMemory) {
    Store& shared = Store::shared();
    EXPECT_EQ(&shared, &Store::shared());
    shared.setInt("sharedKey", 4);
    EXPECT_EQ(Store::shared().getInt("sharedKey"), 4);
    // The shared store outlives this test, so its key is removed again.
    shared.deleteAll();
}

// A healthy store that cannot be opened for a reason other than damage keeps
// its file exactly as it was; the session plays on in memory and says so once.
TEST(Store, AHealthyStoreThatCannotBeOpenedIsLeftUntouched) {
    // One way to make a healthy file unusable, with the step that undoes it. Both functions get
    // the data folder.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> block; // makes the file unusable
        std::function<void(const fs::path&)> unblock;
    };
    // Declared outside the lambdas, which capture it by reference, so the lock taken in block()
    // lasts until unblock() resets it.
    std::unique_ptr<RawDb> locker;
    const std::vector<Case> cases = {
        {"its -wal is a folder", [](const fs::path& d) { fs::create_directory(d / "prefs.sqlite3-wal"); },
         [](const fs::path& d) { fs::remove(d / "prefs.sqlite3-wal"); }},
        {"another process holds a write lock",
         [&](const fs::path& d) {
             locker = std::make_unique<RawDb>(d / "prefs.sqlite3");
             // In WAL mode an exclusive transaction alone still lets others read. Exclusive
             // locking mode, set before the first access, keeps them out entirely, so opening the
             // store fails.
             locker->exec("PRAGMA locking_mode=EXCLUSIVE");
             locker->exec("BEGIN EXCLUSIVE");
         },
         [&](const fs::path&) { locker.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        orbit_test::TempDir dir;
        {
            Store store;
            ASSERT_TRUE(store.open(dir.path()));
            store.setInt("currentLevel", 7);
            store.setString("PlayerName", "Ada");
            ASSERT_TRUE(store.flush());
        }
        // Taken after the store has closed and before the obstacle appears, as the reference for
        // an untouched file.
        const std::string before = orbit_test::readFile(dir / "prefs.sqlite3");
        c.block(dir.path());
        {
            LogCapture capture;
            Store store;
            EXPECT_FALSE(store.open(dir.path()));
            EXPECT_FALSE(store.isPersistent());
            // The failed open is reported a single time, and the later set and flush add no second
            // error.
            EXPECT_EQ(capture.count(LogLevel::Error), 1u) << "said once";
            EXPECT_TRUE(capture.contains(LogLevel::Error, "in-memory store"));
            store.setInt("currentLevel", 8);
            EXPECT_EQ(store.getInt("currentLevel"), 8) << "this session's progress is kept in memory";
            EXPECT_TRUE(store.flush());
            EXPECT_EQ(capture.count(LogLevel::Error), 1u);
        }
        c.unblock(dir.path());
        EXPECT_FALSE(fs::exists(dir / "prefs.sqlite3.damaged-1")) << "nothing is moved aside";
        EXPECT_TRUE(orbit_test::readFile(dir / "prefs.sqlite3") == before) << "the file is untouched";
        Store again;
        ASSERT_TRUE(again.open(dir.path()));
        // The 8 set during the blocked session stayed in memory, so the file still holds the
        // earlier 7.
        EXPECT_EQ(again.getInt("currentLevel"), 7);
        EXPECT_EQ(again.getString("PlayerName"), "Ada");
    }
}

// Saving that keeps failing (here: another process took the write lock
// after the store opened) says so once, keeps the changes and saves them
// when it works again.
TEST(Store, FailingSavesAreReportedOnceAndSavedWhenPossible) {
    orbit_test::TempDir dir;
    LogCapture capture;
    Store store;
    // Opens before the lock is taken, so the store has a working file and it is just the saving
    // that fails.
    ASSERT_TRUE(store.open(dir.path()));
    {
        RawDb locker(dir / "prefs.sqlite3");
        // Here a write lock is enough, because the store is already open and needs to write.
        // RawDb's scope holds it for three attempts.
        locker.exec("BEGIN EXCLUSIVE");
        for (int i = 0; i < 3; ++i) {
            // The same key gets 10, 11 and 12 in turn, and each flush fails. The newest value has
            // to stay waiting.
            store.setInt("Money", 10 + i);
            EXPECT_FALSE(store.flush());
        }
        EXPECT_EQ(capture.count(LogLevel::Error), 1u) << "said once, not at every save";
        locker.exec("ROLLBACK");
    }
    // No new value is set after the lock is gone; this flush saves what was kept from the failed
    // ones.
    EXPECT_TRUE(store.flush());
    // Closes and opens again so that the 12 is read from the file and not from memory.
    store.close();
    ASSERT_TRUE(store.open(dir.path()));
    EXPECT_EQ(store.getInt("Money"), 12);
}
