/*
 * Runs the preference store against real files in a temporary folder: round trips, deletes,
 * damaged and read-only databases, a locked file, and a writer process killed in mid-burst. Where
 * whole contents matter, the expected values sit in an ordered map, and contents() reads a store
 * back into the same shape for sameContents() to compare. Errors are observed through the shared
 * log buffer, which errorLines() empties on every call, so a test drains it just before the step
 * whose errors it counts. Opening a second Store on the same file shows that a value reached the
 * disk and not only the first store's memory.
 */
#include "engine/Store.h"

#include "engine/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <random>
#include <thread>

namespace fs = std::filesystem;
using engine::PrefKind;
using engine::PrefValue;
using engine::Store;

namespace {

// mkdtemp() replaces the XXXXXX in place, so it needs the writable string and leaves the final
// path in it. The folder is created for its owner alone (mode 0700).
fs::path makeTempDir() {
    std::string templ = ::testing::TempDir() + "railrun-store-XXXXXX";
    if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
    return templ;
}

// A file that cannot be opened reads as an empty string, just like an empty file, so a caller that
// must tell them apart checks for existence first.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream is destroyed at the end of the statement, so the bytes are flushed and the
// file is closed before the function returns.
void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// A raw SQLite connection, for what the store must not hide: the file's own integrity, and a
// second writer holding the lock.
struct RawDb {
    sqlite3* db = nullptr;
    explicit RawDb(const fs::path& p) { sqlite3_open(p.c_str(), &db); }
    // SQLite refuses to close a connection with unfinalized statements, which is why scalar()
    // finalizes on every path. Closing also rolls back a transaction left open.
    ~RawDb() { sqlite3_close(db); }
    // Returns the first column of the first row. A statement that fails or yields no row gives the
    // error message in angle brackets, which can never equal an expected result such as "ok". The
    // text belongs to the statement, so it is copied before the finalize.
    std::string scalar(const char* sql) {
        sqlite3_stmt* s = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        else
            out = "<" + std::string(sqlite3_errmsg(db)) + ">";
        sqlite3_finalize(s);
        return out;
    }
    int exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
};

// Only the field that the kind selects is compared; the other fields may differ.
bool sameValue(const PrefValue& a, const PrefValue& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
    case PrefKind::Int:
        return a.i == b.i;
    case PrefKind::Float:
        // Comparing bits tells -0.0f from 0.0f, which == would call equal. NaN is never == to
        // itself, so two NaNs count as the same, whatever their payload bits.
        return std::isnan(a.f) ? std::isnan(b.f) : std::bit_cast<uint32_t>(a.f) == std::bit_cast<uint32_t>(b.f);
    case PrefKind::Text:
        return a.s == b.s;
    }
    return false;
}

// Text is cut to 40 bytes and followed by its full size, so a 200000-byte value still gives a
// readable failure message.
std::string describe(const PrefValue& v) {
    switch (v.kind) {
    case PrefKind::Int:
        return "int " + std::to_string(v.i);
    case PrefKind::Float:
        return "float " + std::to_string(v.f);
    case PrefKind::Text:
        return "text \"" + v.s.substr(0, 40) + "\" (" + std::to_string(v.s.size()) + " bytes)";
    }
    return "?";
}

using Model = std::map<std::string, PrefValue>;

// Dereferences get() unchecked: it relies on every key listed by keys() having a value.
Model contents(const Store& s) {
    Model m;
    for (const auto& k : s.keys()) m.emplace(k, *s.get(k));
    return m;
}

::testing::AssertionResult sameContents(const Model& want, const Model& got) {
    // This pass finds missing and differing entries. It cannot notice extra keys in `got`, so a
    // second pass looks the other way.
    for (const auto& [k, v] : want) {
        auto it = got.find(k);
        if (it == got.end()) return ::testing::AssertionFailure() << "missing key '" << k << "' = " << describe(v);
        if (!sameValue(v, it->second))
            return ::testing::AssertionFailure()
                   << "key '" << k << "': want " << describe(v) << ", got " << describe(it->second);
    }
    for (const auto& [k, v] : got)
        if (!want.count(k)) return ::testing::AssertionFailure() << "unexpected key '" << k << "' = " << describe(v);
    return ::testing::AssertionSuccess();
}

class StoreTest : public ::testing::Test {
protected:
    // The log buffer outlives a single test, so lines left by an earlier one are dropped here,
    // before they could be counted as this test's errors.
    void SetUp() override {
        engine::logbuf::setEcho(false);
        engine::logbuf::drain();
        dir_ = makeTempDir();
    }
    // The error_code overload keeps a failed removal from throwing out of the teardown. Echo comes
    // back on only after the drain.
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
        engine::logbuf::drain();
        engine::logbuf::setEcho(true);
    }
    fs::path file() const { return dir_ / "prefs.db"; }
    std::vector<std::string> damagedFiles() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().filename().string().find(".damaged-") != std::string::npos)
                out.push_back(e.path().filename().string());
        // Directory order is unspecified. After sorting, a name comes before the same name with a
        // suffix, so for one damaged database element 0 is the database itself and its "-wal"
        // follows.
        std::sort(out.begin(), out.end());
        return out;
    }
    // Draining takes every line, so those without the error prefix are lost as well. Tests also
    // call this for its effect alone, to start counting from zero.
    static std::vector<std::string> errorLines() {
        std::vector<std::string> out;
        for (auto& line : engine::logbuf::drain())
            if (line.rfind("[error] ", 0) == 0) out.push_back(line);
        return out;
    }

    fs::path dir_;
};

// Values at the edges of each kind, under awkward keys, must come back bit for bit from the
// cache and from the file after a reopen.
TEST_F(StoreTest, RoundTripsEveryKindInMemoryAndThroughReopen) {
    const float inf = std::numeric_limits<float>::infinity();
    // The initializers fill kind, int, float and text in that order, hence the zeros before a
    // float or a text. Strings with a NUL inside are built with an explicit length, because a
    // plain literal would end at the NUL.
    const std::vector<std::pair<std::string, PrefValue>> cases = {
        {"zero", {PrefKind::Int, 0}},
        {"min", {PrefKind::Int, std::numeric_limits<int32_t>::min()}},
        {"max", {PrefKind::Int, std::numeric_limits<int32_t>::max()}},
        {"half", {PrefKind::Float, 0, 0.5f}},
        {"whole float", {PrefKind::Float, 0, 3.0f}},
        {"negative zero", {PrefKind::Float, 0, -0.0f}},
        {"inf", {PrefKind::Float, 0, inf}},
        {"-inf", {PrefKind::Float, 0, -inf}},
        {"tiny", {PrefKind::Float, 0, std::numeric_limits<float>::denorm_min()}},
        {"big", {PrefKind::Float, 0, std::numeric_limits<float>::max()}},
        {"odd float", {PrefKind::Float, 0, 0.1f}},
        {"nan", {PrefKind::Float, 0, std::numeric_limits<float>::quiet_NaN()}},
        {"empty text", {PrefKind::Text, 0, 0, ""}},
        {"text", {PrefKind::Text, 0, 0, "Gold Locomotive 3"}},
        {"nul inside", {PrefKind::Text, 0, 0, std::string("a\0b", 3)}},
        {"unicode", {PrefKind::Text, 0, 0, "Zürich → Łódź 駅"}},
        {"long", {PrefKind::Text, 0, 0, std::string(200000, 'x')}},
        {"", {PrefKind::Int, 42}},
        {"x'); DROP TABLE prefs; --", {PrefKind::Text, 0, 0, "'; DELETE FROM prefs; --"}},
        {std::string("key\0nul", 7), {PrefKind::Int, 7}},
    };
    Model want(cases.begin(), cases.end());

    Store memory;
    EXPECT_FALSE(memory.persistent());
    {
        Store disk(file());
        EXPECT_TRUE(disk.persistent());
        // Both stores take the same writes, so a difference between them can only come from the
        // file behind one of them.
        for (Store* s : {&memory, &disk}) {
            for (const auto& [key, v] : cases) {
                switch (v.kind) {
                case PrefKind::Int:
                    s->setInt(key, v.i);
                    break;
                case PrefKind::Float:
                    s->setFloat(key, v.f);
                    break;
                case PrefKind::Text:
                    s->setString(key, v.s);
                    break;
                }
            }
        }
        EXPECT_TRUE(sameContents(want, contents(memory)));
        EXPECT_TRUE(sameContents(want, contents(disk)));
    }
    // The first disk store was destroyed with its block, so these values can only have come from
    // the file.
    Store reopened(file());
    EXPECT_TRUE(sameContents(want, contents(reopened)));
    EXPECT_TRUE(errorLines().empty());
}

// Kinds are not converted: the int 5 read as a float gives the default 2.5, not 5.0, and the text
// "7" is not parsed as a number.
TEST_F(StoreTest, WrongKindOrMissingKeyReadsTheDefault) {
    Store s;
    s.setInt("n", 5);
    s.setFloat("f", 1.5f);
    s.setString("t", "7");

    EXPECT_EQ(s.getInt("n", -1), 5);
    EXPECT_EQ(s.getFloat("n", 2.5f), 2.5f);
    EXPECT_EQ(s.getString("n", "d"), "d");
    EXPECT_EQ(s.getInt("f", -1), -1);
    EXPECT_EQ(s.getString("f", "d"), "d");
    EXPECT_EQ(s.getInt("t", -1), -1);
    EXPECT_EQ(s.getFloat("t", 2.5f), 2.5f);
    EXPECT_EQ(s.getInt("missing", 7), 7);
    EXPECT_EQ(s.getInt("missing"), 0);
    EXPECT_EQ(s.getFloat("missing"), 0.0f);
    EXPECT_EQ(s.getString("missing"), "");
    EXPECT_FALSE(s.get("missing").has_value());
    EXPECT_FALSE(s.has("missing"));

    // A write of another kind replaces the value and its kind.
    s.setFloat("n", 0.25f);
    EXPECT_EQ(s.getInt("n", -1), -1);
    EXPECT_EQ(s.getFloat("n"), 0.25f);
    EXPECT_EQ(s.get("n")->kind, PrefKind::Float);
}

// Each block closes its store before the next one opens the file, so every check on a fresh store
// sees what the previous block left on disk.
TEST_F(StoreTest, DeleteAndClearReachTheFile) {
    {
        Store s(file());
        s.setInt("a", 1);
        s.setString("b", "two");
        s.setFloat("c", 3.0f);
        s.deleteKey("b");
        // Deleting an absent key is a no-op, not an error; the empty error list at the end covers
        // this call too.
        s.deleteKey("never there");
        EXPECT_FALSE(s.has("b"));
        EXPECT_EQ(s.keys(), (std::vector<std::string>{"a", "c"}));
    }
    {
        Store s(file());
        EXPECT_EQ(s.keys(), (std::vector<std::string>{"a", "c"}));
        s.deleteAll();
        EXPECT_TRUE(s.keys().empty());
        EXPECT_FALSE(s.has("a"));
    }
    {
        Store s(file());
        EXPECT_TRUE(s.keys().empty());
        // A write after the clear shows that deleteAll() leaves a store that still accepts and
        // saves values.
        s.setInt("after", 9);
    }
    Store s(file());
    EXPECT_EQ(s.keys(), std::vector<std::string>{"after"});
    EXPECT_EQ(s.getInt("after"), 9);
    EXPECT_TRUE(errorLines().empty());
}

struct Damage {
    const char* name;
    // Spoils the database at `file` (which holds the store's earlier contents).
    void (*spoil)(const fs::path& file);
};

// Printed by name: the default print of its bytes (two addresses) made the registered test names
// change from build to build.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class StoreDamageTest : public StoreTest, public ::testing::WithParamInterface<Damage> {};

// A damaged database is moved aside with its companions, byte for byte, reported once, and the
// game carries on with defaults and a fresh file that persists.
TEST_P(StoreDamageTest, MovesTheFileAsideAndServesDefaults) {
    {
        Store s(file());
        // 300 entries of 300 bytes make 90,000 bytes of text, so the spoilers get a file that
        // reaches well beyond its header.
        for (int i = 0; i < 300; ++i) s.setString("key" + std::to_string(i), std::string(300, char('a' + i % 26)));
    }
    GetParam().spoil(file());
    // The damaged bytes are captured before a store opens the file, since opening moves it. The
    // WAL's presence is noted here for the same reason.
    const std::string spoiled = readFile(file());
    const bool hadWal = fs::exists(file().string() + "-wal");
    const std::string wal = hadWal ? readFile(file().string() + "-wal") : "";
    // Drops anything logged while filling the store, so that the count below covers only the
    // opening of the damaged file.
    errorLines();

    {
        Store s(file());
        EXPECT_TRUE(s.persistent());
        EXPECT_TRUE(s.keys().empty());
        EXPECT_EQ(s.getString("key1", "default"), "default");

        auto errors = errorLines();
        ASSERT_EQ(errors.size(), 1u);
        auto aside = damagedFiles();
        ASSERT_FALSE(aside.empty());
        EXPECT_NE(errors[0].find(file().string()), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(aside[0]), std::string::npos) << errors[0];
        EXPECT_EQ(readFile(dir_ / aside[0]), spoiled);
        if (hadWal) {
            // The WAL goes with it under the matching name (SQLite may have added a -shm).
            ASSERT_NE(std::find(aside.begin(), aside.end(), aside[0] + "-wal"), aside.end());
            EXPECT_EQ(readFile(dir_ / (aside[0] + "-wal")), wal);
        }
        s.setInt("fresh", 1);
    }
    // The second opening must find a healthy file: the same set of damaged names and no new error
    // show that nothing was moved aside again.
    auto asideBefore = damagedFiles();
    Store s(file());
    EXPECT_EQ(s.keys(), std::vector<std::string>{"fresh"});
    EXPECT_EQ(damagedFiles(), asideBefore);
    EXPECT_TRUE(errorLines().empty());
}

INSTANTIATE_TEST_SUITE_P(Store, StoreDamageTest,
                         ::testing::Values(Damage{"NotADatabase",
                                                  [](const fs::path& f) {
                                                      // The fixed seed gives the same junk on every run,
                                                      // and each draw is cut down to its low byte. The
                                                      // bogus WAL beside it makes the companion checks
                                                      // run.
                                                      std::string junk(8192, '\0');
                                                      std::mt19937 rng(7);
                                                      for (char& c : junk) c = static_cast<char>(rng());
                                                      writeFile(f, junk);
                                                      writeFile(f.string() + "-wal", "not a log either");
                                                  }},
                                           Damage{"Truncated",
                                                  [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }},
                                           Damage{"FreelistMiscounted",
                                                  [](const fs::path& f) {
                                                      // Every entry still reads back; only the integrity check can
                                                      // tell.
                                                      {
                                                          RawDb raw(f);
                                                          // Keys compare as strings, so "key10" and "key2"
                                                          // both sort after "key1". Nearly every row goes,
                                                          // which frees pages.
                                                          raw.exec("DELETE FROM prefs WHERE key > 'key1'");
                                                      }
                                                      // The raw connection closed with the block above, so
                                                      // none of its own writes can land on top of this
                                                      // patch.
                                                      std::fstream io(f,
                                                                      std::ios::in | std::ios::out | std::ios::binary);
                                                      io.seekp(36); // the header's count of free pages
                                                      // The count is stored big-endian, so these bytes
                                                      // read as 0x7f00 = 32512 free pages, far more than a
                                                      // file of this size can hold.
                                                      io.write("\x00\x00\x7f\x00", 4);
                                                  }}),
                         [](const ::testing::TestParamInfo<Damage>& p) { return std::string(p.param.name); });

// A healthy store in a folder or file the player may not write: its values are read, it is
// reported as read-only (never as damaged), nothing on disk changes, and writes stay in memory.
// Root may write anything, so the store is opened by a child running as an unprivileged user.
TEST_F(StoreTest, AReadOnlyStoreIsReadNotMovedAside) {
    struct Case {
        const char* name;
        mode_t folderMode, fileMode;
        bool userOwnsFolder, userOwnsFile;
    };
    const Case cases[] = {
        {"read-only folder and file", 0555, 0444, false, false},
        {"read-only folder, writable file", 0555, 0644, false, true},
        {"writable folder, read-only file", 0755, 0444, true, false},
    };
    // The conventional unprivileged id on Linux, used below for both user and group.
    const uid_t nobody = 65534;
    // The temporary folder starts as 0700; without this the unprivileged child could not even
    // reach the store inside it.
    ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without root only the first case runs. There the modes 0555 and 0444 deny writing to the
        // owner as well, so no change of user is needed.
        if (geteuid() != 0 && (c.userOwnsFolder || c.userOwnsFile)) continue; // needs chown
        const fs::path folder = dir_ / "ro";
        fs::remove_all(folder);
        fs::create_directories(folder);
        const fs::path db = folder / "prefs.db";
        {
            Store s(db);
            s.setInt("coins", 5);
            s.setString("name", "bob");
        }
        const bool root = geteuid() == 0;
        if (root) {
            ASSERT_EQ(chown(folder.c_str(), c.userOwnsFolder ? nobody : 0, c.userOwnsFolder ? nobody : 0), 0);
            ASSERT_EQ(chown(db.c_str(), c.userOwnsFile ? nobody : 0, c.userOwnsFile ? nobody : 0), 0);
        }
        ASSERT_EQ(chmod(db.c_str(), c.fileMode), 0);
        ASSERT_EQ(chmod(folder.c_str(), c.folderMode), 0);
        const std::string before = readFile(db);
        // The child inherits a copy of the log buffer at the fork, so it has to be empty by then
        // for the child's count of one to hold.
        errorLines();

        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The order matters: once the user id is given up, the process may no longer change
            // its groups.
            if (root && (setgroups(0, nullptr) != 0 || setresgid(nobody, nobody, nobody) != 0 ||
                         setresuid(nobody, nobody, nobody) != 0))
                _exit(10);
            Store s(db);
            auto errors = errorLines();
            // The child reports through its exit code, because a failed expectation recorded in
            // its copy of the test would never reach the parent. _exit() also skips the fixture's
            // teardown, which would delete the folder the parent still needs.
            if (s.getInt("coins") != 5 || s.getString("name") != "bob") _exit(11);
            if (errors.size() != 1 || errors[0].find("is read-only") == std::string::npos ||
                errors[0].find("damaged") != std::string::npos) {
                for (auto& e : errors) fprintf(stderr, "%s\n", e.c_str());
                _exit(12);
            }
            s.setInt("coins", 7);
            // The new value is visible in memory while the store reports itself as not persistent;
            // the parent then checks that the file is unchanged.
            if (s.getInt("coins") != 7 || s.persistent()) _exit(13);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 0) << "10 no user switch, 11 values not read, 12 log, 13 writes";
        // Gives the folder its write permission back, so that it can be emptied for the next case
        // and at teardown.
        ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
        EXPECT_EQ(readFile(db), before);
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        // The bit 0200 is the owner's write permission. In a 0555 folder prefs.db must be the only
        // entry; in the 0755 one companion files are allowed, so the list is compared with itself.
        // The check for "damaged" names applies to both.
        EXPECT_EQ(names, (c.folderMode & 0200 ? names : std::vector<std::string>{"prefs.db"}));
        EXPECT_EQ(std::count_if(names.begin(), names.end(),
                                [](auto& n) { return n.find("damaged") != std::string::npos; }),
                  0);
    }
}

// While another connection holds the write lock, writes fail: the cache keeps the values, the
// failure is logged once, and the next write that gets through saves everything pending.
TEST_F(StoreTest, FailedWritesStayInMemoryAndAreSavedByTheNextWrite) {
    Store s(file());
    s.setInt("old", 1);
    s.setInt("kept", 2);
    {
        RawDb other(file());
        // BEGIN IMMEDIATE takes the write lock at once, without needing a write of its own.
        ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), SQLITE_OK);
        s.setInt("a", 10);
        s.setString("b", "bee");
        s.deleteKey("old");
        EXPECT_EQ(s.getInt("a"), 10);
        EXPECT_EQ(s.getString("b"), "bee");
        EXPECT_FALSE(s.has("old"));
        auto errors = errorLines();
        // Three operations failed while the lock was held, yet only one line is logged.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(file().string()), std::string::npos) << errors[0];
        other.exec("ROLLBACK");
    }
    // This single write must also carry out the pending ones: a and b are added and the deletion
    // of old reaches the file.
    s.setInt("c", 30);
    EXPECT_TRUE(errorLines().empty());

    // The first store is still open here, but this one has its own memory, so what it lists was
    // read from the file.
    Store reopened(file());
    EXPECT_EQ(reopened.keys(), (std::vector<std::string>{"a", "b", "c", "kept"}));
    EXPECT_EQ(reopened.getInt("a"), 10);
    EXPECT_EQ(reopened.getString("b"), "bee");
}

// --- Durability: a writer killed at random moments -------------------------------------------

struct Op {
    // Clear ignores both key and value, and Delete ignores the value.
    enum Type { SetInt, SetFloat, SetText, Delete, Clear } type;
    std::string key;
    PrefValue value{PrefKind::Int};
};

// The writer's i-th operation in a round, reproducible in the parent from (round, i).
Op opAt(uint32_t round, uint32_t i) {
    // Every operation gets its own generator, so any one can be rebuilt without replaying those
    // before it. Round 1, operation 2 seeds with 7919 + 209458 + 1 = 217378; larger products wrap,
    // which is well defined for unsigned values.
    std::mt19937 rng(round * 7919u + i * 104729u + 1u);
    // With only 40 keys, overwrites and deletes often hit an entry that exists.
    Op op{Op::SetInt, "k" + std::to_string(rng() % 40)};
    uint32_t pick = rng() % 100;
    // Out of 100 draws, 0-39 set an int, 40-64 a float, 65-89 a text, 90-98 delete a key, and 99
    // alone clears the store.
    if (pick < 40) {
        op.type = Op::SetInt;
        op.value = {PrefKind::Int, static_cast<int32_t>(rng())};
    } else if (pick < 65) {
        op.type = Op::SetFloat;
        op.value = {PrefKind::Float, 0, static_cast<float>(rng() % 100000) / 7.0f};
    } else if (pick < 90) {
        op.type = Op::SetText;
        size_t len = rng() % 10 == 0 ? 6000 : rng() % 200; // some spill onto overflow pages
        op.value = {PrefKind::Text, 0, 0, std::string(len, static_cast<char>('a' + rng() % 26))};
    } else if (pick < 99) {
        op.type = Op::Delete;
    } else {
        op.type = Op::Clear;
    }
    return op;
}

void perform(const Op& op, Store& s) {
    switch (op.type) {
    case Op::SetInt:
        s.setInt(op.key, op.value.i);
        break;
    case Op::SetFloat:
        s.setFloat(op.key, op.value.f);
        break;
    case Op::SetText:
        s.setString(op.key, op.value.s);
        break;
    case Op::Delete:
        s.deleteKey(op.key);
        break;
    case Op::Clear:
        s.deleteAll();
        break;
    }
}

// Applies to the model what perform() does to the store. The two must stay in step: a new kind of
// operation needs a case in both, or the replay drifts from the file.
void record(const Op& op, Model& m) {
    switch (op.type) {
    case Op::SetInt:
    case Op::SetFloat:
    case Op::SetText:
        m.insert_or_assign(op.key, op.value);
        break;
    case Op::Delete:
        m.erase(op.key);
        break;
    case Op::Clear:
        m.clear();
        break;
    }
}

// Runs in the forked child and never returns into the test: it is killed, or leaves through
// _exit(). Each acknowledgement is the operation's index, small enough for the pipe to write it
// whole, so the parent never reads half of one. If the pipe fills up, the child simply waits.
[[noreturn]] void writerChild(const fs::path& file, uint32_t round, int ackFd) {
    engine::logbuf::setEcho(false);
    Store s(file);
    for (uint32_t i = 0; i < 1000000; ++i) {
        perform(opAt(round, i), s);
        // Acknowledged only once the write has returned.
        if (write(ackFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
    }
    _exit(0);
}

TEST_F(StoreTest, AcknowledgedWritesSurviveKillAtRandomMoments) {
    // The seed varies the kill times from run to run and is printed with any failure. The
    // operations do not depend on it.
    const uint32_t seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);

    Model model; // the store's contents as every acknowledged write left them
    uint32_t acknowledged = 0, roundsWithWrites = 0, burstRounds = 0;
    for (uint32_t round = 0; round < 50; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            writerChild(file(), round, fds[1]);
        }
        // The parent must close its copy of the write end; otherwise read() would block forever
        // after the child's death instead of reporting the end of the pipe.
        close(fds[1]);

        std::optional<uint32_t> last;
        // Returns false at the end of the pipe. Indices must run 0, 1, 2 and so on without a gap,
        // because the replay below assumes that all operations up to the last one were done.
        auto readAck = [&] {
            uint32_t ack;
            if (read(fds[0], &ack, sizeof ack) != static_cast<ssize_t>(sizeof ack)) return false;
            EXPECT_EQ(ack, last ? *last + 1 : 0u) << "acknowledgements out of order";
            last = ack;
            return true;
        };
        // Every fourth kill lands while the writer is still opening (and recovering) the store;
        // the others in the middle of its burst, however slowly it got there.
        if (round % 4 == 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(rng() % 3000));
        } else {
            ++burstRounds;
            // Blocks until the first write is acknowledged, so the random delay starts inside the
            // burst even on a slow machine.
            readAck();
            std::this_thread::sleep_for(std::chrono::microseconds(rng() % 30000));
        }
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer exited early: " << status;
        // Acknowledgements sent before the kill are still in the pipe after the child is gone;
        // they are read until the pipe ends.
        while (readAck()) {
        }
        close(fds[0]);

        // Acknowledged writes are in; the write in flight at the kill may or may not be.
        const uint32_t done = last ? *last + 1 : 0;
        for (uint32_t i = 0; i < done; ++i) record(opAt(round, i), model);
        Model withInFlight = model;
        record(opAt(round, done), withInFlight);
        acknowledged += done;
        roundsWithWrites += done > 0;

        {
            // The check runs on a raw connection before any Store opens the file, since a store
            // would move a damaged file aside and carry on with a fresh one. The block closes the
            // connection first.
            RawDb raw(file());
            ASSERT_EQ(raw.scalar("PRAGMA integrity_check"), "ok");
        }
        Store reopened(file());
        ASSERT_TRUE(damagedFiles().empty());
        ASSERT_TRUE(errorLines().empty());
        Model got = contents(reopened);
        // If the operation in flight changed nothing, such as deleting an absent key, both models
        // match and either will do. The one that matches becomes the starting point of the next
        // round, as the file is carried over.
        if (sameContents(withInFlight, got)) {
            model = withInFlight;
        } else {
            ASSERT_TRUE(sameContents(model, got)) << "after " << done << " acknowledged writes";
        }
    }
    // Guard against a writer that never got to write.
    EXPECT_GE(roundsWithWrites, burstRounds) << acknowledged << " writes acknowledged in all";
}

} // namespace
