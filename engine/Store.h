#pragma once
// The persistent key-value store (player preferences and progress). Keys are text; values are
// int32, float or text. Reads come from an in-memory cache; every write is one committed,
// fsynced SQLite transaction, so a crash at any moment keeps every write that returned and
// never corrupts the file. A damaged file is moved aside and reported, and the game starts
// with defaults.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

/// The store's file name inside the data folder.
inline constexpr const char* kStoreFileName = "prefs.db";

enum class PrefKind { Int, Float, Text };

struct PrefValue {
    PrefKind kind;
    int32_t i = 0;
    float f = 0;
    std::string s{};
};

class Store {
public:
    /// In memory only: nothing is written to disk (for tests of other parts).
    Store();
    /// Opens `dbFile`, creating it (and its folder) when missing.
    explicit Store(const std::filesystem::path& dbFile);
    Store(Store&&) noexcept;
    Store& operator=(Store&&) noexcept;
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;
    ~Store();

    bool has(const std::string& key) const;
    /// A missing key, or a key holding another kind of value, reads as `def`.
    int32_t getInt(const std::string& key, int32_t def = 0) const;
    float getFloat(const std::string& key, float def = 0.0f) const;
    std::string getString(const std::string& key, const std::string& def = "") const;
    std::optional<PrefValue> get(const std::string& key) const;

    /// A write replaces the key's value whatever its kind was.
    void setInt(const std::string& key, int32_t v);
    void setFloat(const std::string& key, float v);
    void setString(const std::string& key, const std::string& v);
    void deleteKey(const std::string& key);
    void deleteAll();
    /// Every key, sorted.
    std::vector<std::string> keys() const;

    /// True when writes reach a database file (false in memory, or when the file could not
    /// be opened at all).
    bool persistent() const { return db_ != nullptr; }

private:
    struct Db;

    void set(const std::string& key, PrefValue v);
    /// Writes `key`'s cached state (or, for null, the clearing of everything) to the file,
    /// together with any earlier writes that failed.
    void persist(const std::string* key);

    std::unordered_map<std::string, PrefValue> cache_;
    std::unique_ptr<Db> db_;
};

} // namespace engine
