#include "engine/Store.h"

#include "engine/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <set>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

namespace {

// Long enough to ride out another connection's commit, short enough not to stall a frame.
constexpr int kBusyTimeoutMs = 200;

// Kinds as stored in the `kind` column; fixed, independent of the enum's order.
constexpr int kKindInt = 0;
constexpr int kKindFloat = 1;
constexpr int kKindText = 2;

// `value` has no declared type, so SQLite keeps each value's own storage class (a float that
// happens to be whole stays REAL). A float NaN is stored as NULL, which SQLite does with NaN.
constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS prefs("
                                "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";

// Conditions that say nothing about the file itself: the store runs without the file this
// session rather than moving a healthy database aside.
bool isPassing(int code) {
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_INTERRUPT:
        return true;
    default:
        return false;
    }
}

// Answers that mean the file or its folder cannot be written (a read-only folder, file or file
// system), not that the file is damaged.
bool isReadOnlyAnswer(int code) {
    switch (code & 0xff) {
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return true;
    default:
        return false;
    }
}

std::string timestamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Companion files SQLite keeps beside a database in WAL mode.
constexpr const char* kSidecars[] = {"-wal", "-shm"};

fs::path withSuffix(const fs::path& p, const std::string& suffix) { return fs::path(p.string() + suffix); }

} // namespace

struct Store::Db {
    fs::path file;
    sqlite3* conn = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* eraseAll = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;

    /// Keys whose cached state has not reached the file, because a write failed.
    std::set<std::string> pending;
    /// A deleteAll has not reached the file.
    bool clearPending = false;
    /// The last write failed; further failures are not logged until one succeeds.
    bool failing = false;
    std::string lastError;

    explicit Db(fs::path f) : file(std::move(f)) {}
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;
    ~Db() {
        for (sqlite3_stmt* s : {upsert, erase, eraseAll, begin, commit, rollback}) sqlite3_finalize(s);
        sqlite3_close(conn);
    }

    int fail(int rc) {
        lastError = conn ? sqlite3_errmsg(conn) : sqlite3_errstr(rc);
        return rc;
    }

    int exec(const char* sql) {
        int rc = sqlite3_exec(conn, sql, nullptr, nullptr, nullptr);
        return rc == SQLITE_OK ? rc : fail(rc);
    }

    int prepare(const char* sql, sqlite3_stmt** out) {
        int rc = sqlite3_prepare_v3(conn, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
        return rc == SQLITE_OK ? rc : fail(rc);
    }

    /// Steps a statement that returns no rows, and readies it for the next use.
    int run(sqlite3_stmt* s) {
        int rc = sqlite3_step(s);
        if (rc != SQLITE_DONE) fail(rc);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    /// Opens, checks and prepares the database, and reads every row into `cache`.
    int open(std::unordered_map<std::string, PrefValue>& cache);
    /// Opens the file only to read it (a read-only folder or file): checks it and reads every
    /// row into `cache`. A database in WAL mode whose companions cannot be created is read as
    /// it stands in the main file.
    int openToRead(std::unordered_map<std::string, PrefValue>& cache);
    /// PRAGMA integrity_check: SQLITE_CORRUPT with the verdict in lastError when it fails.
    int check();
    int load(std::unordered_map<std::string, PrefValue>& cache);

    /// Writes one key's cached state (a missing key is deleted) in its own transaction.
    int writeKey(const std::unordered_map<std::string, PrefValue>& cache, const std::string& key);
    /// Writes everything pending in one transaction.
    int flush(const std::unordered_map<std::string, PrefValue>& cache);
};

int Store::Db::check() {
    sqlite3_stmt* stmt = nullptr;
    int rc = prepare("PRAGMA integrity_check", &stmt);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt);
    std::string verdict;
    if (rc == SQLITE_ROW) {
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        verdict = text ? text : "";
        rc = sqlite3_step(stmt); // a second row means more than one problem
    }
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) fail(rc);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) return rc;
    if (verdict != "ok" || rc == SQLITE_ROW) {
        lastError = "integrity check failed: " + verdict;
        return SQLITE_CORRUPT;
    }
    return SQLITE_OK;
}

int Store::Db::open(std::unordered_map<std::string, PrefValue>& cache) {
    int rc = sqlite3_open_v2(file.c_str(), &conn, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(conn, 1);
    sqlite3_busy_timeout(conn, kBusyTimeoutMs);
    // Until the file passes its checks, closing must not checkpoint the WAL into it (nor
    // delete the WAL): a damaged set is moved aside exactly as found.
    sqlite3_db_config(conn, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // SQLite falls back to reading a file it may not write; the caller reads it as read-only.
    if (sqlite3_db_readonly(conn, "main") == 1) {
        lastError = "the file is read-only";
        return SQLITE_READONLY;
    }

    // Check before anything writes to the file: a damaged one is moved aside untouched.
    if ((rc = check()) != SQLITE_OK) return rc;

    // journal_mode answers with the mode in force; anything but WAL (a file system without
    // shared memory) still commits safely with a rollback journal.
    sqlite3_stmt* mode = nullptr;
    if ((rc = prepare("PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return rc;
    rc = sqlite3_step(mode);
    std::string got;
    if (rc == SQLITE_ROW)
        if (auto text = reinterpret_cast<const char*>(sqlite3_column_text(mode, 0))) got = text;
    if (rc != SQLITE_ROW) fail(rc);
    sqlite3_finalize(mode);
    if (rc != SQLITE_ROW) return rc;
    sqlite3_db_config(conn, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    if (got != "wal") log("store: " + file.string() + " uses journal mode " + got + " (WAL unavailable)");

    if ((rc = exec("PRAGMA synchronous=FULL")) != SQLITE_OK) return rc;
    if ((rc = exec(kSchema)) != SQLITE_OK) return rc;
    if ((rc = prepare("INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", &upsert)) ||
        (rc = prepare("DELETE FROM prefs WHERE key = ?1", &erase)) || (rc = prepare("DELETE FROM prefs", &eraseAll)) ||
        (rc = prepare("BEGIN IMMEDIATE", &begin)) || (rc = prepare("COMMIT", &commit)) ||
        (rc = prepare("ROLLBACK", &rollback)))
        return rc;
    return load(cache);
}

int Store::Db::openToRead(std::unordered_map<std::string, PrefValue>& cache) {
    // First as it is (with its WAL, when the companions exist or can be made), then, when the
    // folder allows neither, the main file alone as an unchanging image.
    for (const std::string& uri : {"file:" + file.string() + "?mode=ro", "file:" + file.string() + "?immutable=1"}) {
        sqlite3_close(conn);
        conn = nullptr;
        int rc = sqlite3_open_v2(uri.c_str(), &conn, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(conn, 1);
            sqlite3_busy_timeout(conn, kBusyTimeoutMs);
            rc = check();
            if (rc == SQLITE_OK) return load(cache);
        } else {
            fail(rc);
        }
        if (!isReadOnlyAnswer(rc)) return rc;
    }
    return SQLITE_CANTOPEN;
}

int Store::Db::load(std::unordered_map<std::string, PrefValue>& cache) {
    sqlite3_stmt* select = nullptr;
    int rc = prepare("SELECT key, kind, value FROM prefs", &select);
    if (rc != SQLITE_OK) return rc;
    int skipped = 0;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        auto keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(select, 0)));
        int kind = sqlite3_column_int(select, 1);
        int type = sqlite3_column_type(select, 2);
        PrefValue v{PrefKind::Int};
        bool good = true;
        if (kind == kKindInt && type == SQLITE_INTEGER) {
            sqlite3_int64 n = sqlite3_column_int64(select, 2);
            good = n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max();
            v.i = static_cast<int32_t>(n);
        } else if (kind == kKindFloat && type != SQLITE_TEXT && type != SQLITE_BLOB) {
            v.kind = PrefKind::Float;
            v.f = type == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                      : static_cast<float>(sqlite3_column_double(select, 2));
        } else if (kind == kKindText && type == SQLITE_TEXT) {
            v.kind = PrefKind::Text;
            auto text = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
            v.s.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(select, 2)));
        } else {
            good = false;
        }
        if (good)
            cache.insert_or_assign(std::move(key), std::move(v));
        else
            ++skipped;
    }
    if (rc != SQLITE_DONE) fail(rc);
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) {
        cache.clear();
        return rc;
    }
    // Rows this version cannot read stay in the file until their key is written again.
    if (skipped)
        logError("store: " + file.string() + ": ignored " + std::to_string(skipped) +
                 " entries with an unknown kind or value");
    return SQLITE_OK;
}

int Store::Db::writeKey(const std::unordered_map<std::string, PrefValue>& cache, const std::string& key) {
    auto it = cache.find(key);
    if (it == cache.end()) {
        sqlite3_bind_text64(erase, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        return run(erase);
    }
    const PrefValue& v = it->second;
    sqlite3_bind_text64(upsert, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    switch (v.kind) {
    case PrefKind::Int:
        sqlite3_bind_int(upsert, 2, kKindInt);
        sqlite3_bind_int(upsert, 3, v.i);
        break;
    case PrefKind::Float:
        sqlite3_bind_int(upsert, 2, kKindFloat);
        sqlite3_bind_double(upsert, 3, static_cast<double>(v.f));
        break;
    case PrefKind::Text:
        sqlite3_bind_int(upsert, 2, kKindText);
        sqlite3_bind_text64(upsert, 3, v.s.data(), v.s.size(), SQLITE_STATIC, SQLITE_UTF8);
        break;
    }
    return run(upsert);
}

int Store::Db::flush(const std::unordered_map<std::string, PrefValue>& cache) {
    int rc = run(begin);
    if (rc == SQLITE_OK && clearPending) rc = run(eraseAll);
    for (auto it = pending.begin(); rc == SQLITE_OK && it != pending.end(); ++it) rc = writeKey(cache, *it);
    if (rc == SQLITE_OK) rc = run(commit);
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(conn)) {
        std::string why = lastError; // keep the cause, not the rollback's answer
        run(rollback);
        lastError = why;
    }
    return rc;
}

Store::Store() = default;
Store::Store(Store&&) noexcept = default;
Store& Store::operator=(Store&&) noexcept = default;

Store::~Store() {
    // A last try for writes that failed earlier.
    if (db_ && (db_->clearPending || !db_->pending.empty()) && db_->flush(cache_) != SQLITE_OK)
        logError("store: " + std::to_string(db_->pending.size()) + " values never reached " + db_->file.string() +
                 " (" + db_->lastError + ")");
}

Store::Store(const fs::path& dbFile) {
    std::error_code ec;
    if (dbFile.has_parent_path()) fs::create_directories(dbFile.parent_path(), ec);

    auto db = std::make_unique<Db>(dbFile);
    int rc = db->open(cache_);
    if (rc == SQLITE_OK) {
        db_ = std::move(db);
        return;
    }
    std::string why = db->lastError;
    if (isReadOnlyAnswer(rc) && fs::is_regular_file(dbFile, ec)) {
        // A healthy file in a folder (or on a disk) that cannot be written: its values are read,
        // and changes live in memory for this session.
        cache_.clear();
        rc = db->openToRead(cache_);
        if (rc == SQLITE_OK) {
            logError("store: " + dbFile.string() + " is read-only (" + why +
                     "); read its values, changes this session are not saved");
            return;
        }
        cache_.clear();
        why = db->lastError;
    }
    db.reset(); // close before moving the files

    // Only a regular file that is there, and that could be read, is treated as damaged;
    // anything else (a missing folder, a directory in the way, a passing condition, a file
    // that cannot even be read) is reported and left alone.
    if (isPassing(rc) || isReadOnlyAnswer(rc) || !fs::is_regular_file(dbFile, ec)) {
        logError("store: cannot open " + dbFile.string() + " (" + why + "); running without saving this session");
        return;
    }

    // Damaged: move the database and its companions aside, keeping them for inspection.
    // The companions go first: a stale WAL left beside a fresh database would be replayed into it.
    const std::string stamp = ".damaged-" + timestamp();
    fs::path aside = withSuffix(dbFile, stamp);
    for (int n = 2; fs::exists(aside, ec); ++n) aside = withSuffix(dbFile, stamp + "-" + std::to_string(n));
    bool moved = true;
    for (const char* side : kSidecars) {
        fs::path from = withSuffix(dbFile, side);
        if (fs::exists(from, ec)) {
            fs::rename(from, withSuffix(aside, side), ec);
            moved = moved && !ec;
        }
    }
    if (fs::exists(dbFile, ec)) {
        fs::rename(dbFile, aside, ec);
        moved = moved && !ec;
    }
    if (!moved) {
        logError("store: " + dbFile.string() + " is damaged (" + why +
                 ") and could not be moved aside; running without saving this session");
        return;
    }
    logError("store: " + dbFile.string() + " is damaged (" + why + "); moved it to " + aside.string() +
             " and starting with defaults");

    cache_.clear();
    db = std::make_unique<Db>(dbFile);
    if (db->open(cache_) == SQLITE_OK) {
        db_ = std::move(db);
    } else {
        cache_.clear();
        logError("store: cannot create " + dbFile.string() + " (" + db->lastError +
                 "); running without saving this session");
    }
}

bool Store::has(const std::string& key) const { return cache_.count(key) != 0; }

int32_t Store::getInt(const std::string& key, int32_t def) const {
    auto it = cache_.find(key);
    return it != cache_.end() && it->second.kind == PrefKind::Int ? it->second.i : def;
}

float Store::getFloat(const std::string& key, float def) const {
    auto it = cache_.find(key);
    return it != cache_.end() && it->second.kind == PrefKind::Float ? it->second.f : def;
}

std::string Store::getString(const std::string& key, const std::string& def) const {
    auto it = cache_.find(key);
    return it != cache_.end() && it->second.kind == PrefKind::Text ? it->second.s : def;
}

std::optional<PrefValue> Store::get(const std::string& key) const {
    auto it = cache_.find(key);
    if (it == cache_.end()) return std::nullopt;
    return it->second;
}

void Store::setInt(const std::string& key, int32_t v) { set(key, PrefValue{PrefKind::Int, v}); }
void Store::setFloat(const std::string& key, float v) { set(key, PrefValue{PrefKind::Float, 0, v}); }
void Store::setString(const std::string& key, const std::string& v) { set(key, PrefValue{PrefKind::Text, 0, 0.0f, v}); }

void Store::set(const std::string& key, PrefValue v) {
    cache_.insert_or_assign(key, std::move(v));
    persist(&key);
}

void Store::deleteKey(const std::string& key) {
    cache_.erase(key);
    persist(&key);
}

void Store::deleteAll() {
    cache_.clear();
    persist(nullptr);
}

std::vector<std::string> Store::keys() const {
    std::vector<std::string> out;
    out.reserve(cache_.size());
    for (const auto& [key, value] : cache_) out.push_back(key);
    std::sort(out.begin(), out.end());
    return out;
}

void Store::persist(const std::string* key) {
    if (!db_) return;
    Db& db = *db_;
    int rc;
    if (!key) {
        // Clearing supersedes every pending key.
        db.pending.clear();
        db.clearPending = true;
        rc = db.run(db.eraseAll);
    } else if (db.pending.empty() && !db.clearPending) {
        rc = db.writeKey(cache_, *key); // the common case: one statement, its own transaction
    } else {
        db.pending.insert(*key);
        rc = db.flush(cache_);
    }

    if (rc == SQLITE_OK) {
        db.pending.clear();
        db.clearPending = false;
        if (db.failing) log("store: writes to " + db.file.string() + " are saved again");
        db.failing = false;
        return;
    }
    if (key) db.pending.insert(*key);
    if (!db.failing)
        logError("store: cannot save to " + db.file.string() + " (" + db.lastError +
                 "); keeping values in memory and retrying with the next write");
    db.failing = true;
}

} // namespace engine
