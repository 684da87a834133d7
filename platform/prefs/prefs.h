// The preference store: 32-bit integers by string key, kept in memory and written through to
// one JSON file holding a flat object ({"cur_lvl_txt": 3, "snd": 1}).
//
// Every set that changes a value rewrites the whole file through a temporary file of its own,
// fsync and rename, so a crash leaves either the old or the new file, never half of one. Reads
// never touch the disk. Sets made together inside a Batch are written once, when the batch
// ends: the file then holds all of them or none.
//
// One instance of the game writes a store at a time: the first to open it holds a lock
// ("<file>.lock") until it ends; another one opened meanwhile reads the store and plays
// without saving, and says so. A damaged store (text starting with "{" that is not a JSON
// object, or a file that is empty or all NUL bytes, as an interrupted write leaves it) is moved
// aside to the next numbered backup ("<file>.bad.N", the last few kept) and the store starts
// empty; entries that are not 32-bit integers are dropped, reported and the original kept as a
// backup. Any other file (a text file, a program, a JSON array), anything that is not a regular
// file at the path (a folder, a link, a device, a FIFO) and a file that cannot be read are never
// renamed or replaced: the game then plays without saving. A file over 1 MB is never read whole;
// it is moved aside only when its first bytes look like a damaged store.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

namespace store_files {
class StoreLock;
struct StoreRead;
}

class Prefs {
public:
    Prefs();
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // Opens the store at path (created on first write). An empty path keeps it in memory only.
    void open(std::string path);
    // Opens the store at default_path(), or in memory only, saying so, when there is none.
    void open_default();
    // $XDG_DATA_HOME/chainroll/prefs.json, else $HOME/.local/share/chainroll/prefs.json; only
    // absolute values count. Empty when neither gives a folder.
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
    // Whether sets reach the file: false for a store in memory only, one another instance
    // holds, or one that could not be read or moved aside.
    bool saving() const { return saving_; }
    // False after a write failed (disk full, read-only folder); the value stays in memory.
    bool last_write_ok() const { return last_write_ok_; }

    // Parses the file format. False (with the reason) when the text is not a JSON object;
    // otherwise out holds every entry that is a 32-bit integer, and the others are left out
    // and named, with why, in *dropped. Exposed for tests and the fuzz target.
    static bool parse(std::string_view text, std::map<std::string, int32_t, std::less<>>& out, std::string& error,
                      std::vector<std::string>* dropped = nullptr);
    static std::string serialise(const std::map<std::string, int32_t, std::less<>>& values);

private:
    void close();
    void keep_readable_entries(const std::string& original, const std::vector<std::string>& dropped);
    void set_aside(const store_files::StoreRead& seen, const std::string& problem);
    static std::string not_a_store(const store_files::StoreRead& r);
    void leave_foreign(const std::string& why);
    bool write_file();

    std::string path_;
    std::map<std::string, int32_t, std::less<>> values_;
    std::unique_ptr<store_files::StoreLock> lock_;
    bool saving_ = false;
    bool last_write_ok_ = true;
    int batch_depth_ = 0;
    bool batch_changed_ = false;
};

Prefs& prefs();

}  // namespace eng
