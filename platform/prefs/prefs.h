// The preference store: 32-bit integers by string key, kept in memory and written through to
// one JSON file holding a flat object ({"cur_lvl_txt": 3, "snd": 1}).
//
// Every set that changes a value rewrites the whole file through a temporary file, fsync and
// rename, so a crash leaves either the old or the new file, never half of one. A file that
// cannot be read is moved aside to "<file>.bad", reported on standard error, and the store
// starts empty. Reads never touch the disk. Sets made together inside a Batch are written
// once, when the batch ends: the file then holds all of them or none.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace eng {

class Prefs {
public:
    // Opens the store at path (created on first write). An empty path keeps it in memory only.
    void open(std::string path);
    // The default location: $XDG_DATA_HOME/chainroll/prefs.json, else ~/.local/share/chainroll/prefs.json.
    static std::string default_path();

    int32_t get_int(std::string_view key, int32_t def = 0) const;
    void set_int(std::string_view key, int32_t value);
    bool has_key(std::string_view key) const;

    // Holds back the writes of the sets made while it lives and writes the file once at its
    // end, if anything changed (the menu's fifteen flags: one write instead of fifteen).
    class Batch {
    public:
        explicit Batch(Prefs& p) : prefs_(p) { ++prefs_.batch_depth_; }
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Prefs& prefs_;
    };

    const std::string& path() const { return path_; }
    const std::map<std::string, int32_t, std::less<>>& values() const { return values_; }
    // False after a write failed (disk full, read-only folder); the value stays in memory.
    bool last_write_ok() const { return last_write_ok_; }

    // Parses the file format; false when it is not a JSON object of integers. Exposed for tests
    // and the fuzz target.
    static bool parse(std::string_view text, std::map<std::string, int32_t, std::less<>>& out, std::string& error);
    static std::string serialise(const std::map<std::string, int32_t, std::less<>>& values);

private:
    bool write_file();

    std::string path_;
    std::map<std::string, int32_t, std::less<>> values_;
    bool last_write_ok_ = true;
    int batch_depth_ = 0;
    bool batch_changed_ = false;
};

Prefs& prefs();

}  // namespace eng
