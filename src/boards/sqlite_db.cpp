#include "boards/sqlite_db.h"
#include "boards/schema.h"
#include <array>
#include <filesystem>
#include <sqlite3.h>

namespace gyre::boards {

namespace {

// The reason of SQLite's last failure on a connection.
std::string why(sqlite3* db, const std::string& doing) {
    // SQLite keeps this message on the handle and later calls may replace it, so it has to be read
    // before anything else is done with db. A null handle means that not even the handle could be
    // allocated.
    return "SQLite: " + doing + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
}

// A busy database is worth another try; anything else is not.
[[noreturn]] void fail(sqlite3* db, int code, const std::string& doing) {
    // The low eight bits hold the primary code and the higher ones add detail: 517, a busy
    // snapshot, gives 517 & 0xff = 5, which is SQLITE_BUSY.
    const int primary = code & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) throw sql_retry(why(db, doing));
    throw std::runtime_error(why(db, doing));
}

class sqlite_connection final : public sql_connection {
  public:
    explicit sqlite_connection(const std::string& path) {
        // NOMUTEX leaves out SQLite's own locking of the handle, which relies on one thread at a
        // time using the connection.
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        const int opened = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
        if (opened != SQLITE_OK) {
            // A failed open usually still leaves a handle, which holds the reason and must be
            // closed, so the message is copied out first.
            const std::string reason = why(db_, "cannot open " + path);
            sqlite3_close(db_);
            db_ = nullptr;
            throw std::runtime_error(reason);
        }
        sqlite3_busy_timeout(db_, 10000);
        exec("PRAGMA journal_mode=WAL");
        // Every commit reaches the disk before it returns: an accepted run is never lost.
        exec("PRAGMA synchronous=FULL");
        // SQLite keeps this setting per connection, not in the file, so each new connection has to
        // turn it on.
        exec("PRAGMA foreign_keys=ON");
    }

    ~sqlite_connection() override {
        // Statements go first, because sqlite3_close refuses to close a handle that still has
        // some. Slots not yet used are null, which finalize ignores.
        for (sqlite3_stmt* s : statements_) sqlite3_finalize(s);
        sqlite3_close(db_);
    }

    sqlite_connection(const sqlite_connection&) = delete;
    sqlite_connection& operator=(const sqlite_connection&) = delete;

    void exec(const std::string& text) {
        char* message = nullptr;
        const int code = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message);
        if (code != SQLITE_OK) {
            std::string reason = message ? message : "failed";
            sqlite3_free(message);
            const int primary = code & 0xff;
            if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
                throw sql_retry("SQLite: " + reason);
            throw std::runtime_error("SQLite: " + reason);
        }
    }

    // Taking the write lock at the start puts the wait before any work is done, rather than midway
    // when a read would have to turn into a write.
    void begin(bool write) override { exec(write ? "BEGIN IMMEDIATE" : "BEGIN"); }
    void commit() override { exec("COMMIT"); }
    void rollback() noexcept override {
        // Some errors make SQLite roll back by itself, and autocommit is then on again, so there
        // is nothing to undo. exec is not used here because it throws.
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    bool broken() const override { return false; }

    std::vector<sql_row> run(stmt s, const std::vector<sql_param>& params) override {
        sqlite3_stmt* st = prepared(s);
        // A reset keeps the old bindings, so they are cleared as well; a parameter left out would
        // otherwise keep the value of the last run.
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        for (std::size_t i = 0; i < params.size(); ++i) {
            // SQLite numbers parameters from 1, so params[0] is bound at 1.
            const int at = static_cast<int>(i + 1);
            int code = SQLITE_OK;
            if (const auto* n = std::get_if<std::int64_t>(&params[i]))
                code = sqlite3_bind_int64(st, at, *n);
            else if (const auto* t = std::get_if<std::string>(&params[i]))
                code = sqlite3_bind_text64(st, at, t->data(), t->size(), SQLITE_TRANSIENT,
                                           SQLITE_UTF8);
            else {
                // SQLITE_TRANSIENT, here and for text, makes SQLite copy the bytes, as the
                // statement outlives params.
                const auto& b = std::get<sql_blob>(params[i]).bytes;
                code = sqlite3_bind_blob64(st, at, b.data(), b.size(), SQLITE_TRANSIENT);
            }
            if (code != SQLITE_OK) fail(db_, code, "binding a parameter");
        }
        std::vector<sql_row> rows;
        for (;;) {
            const int code = sqlite3_step(st);
            if (code == SQLITE_DONE) break;
            if (code != SQLITE_ROW) {
                // Ends the failed statement before throwing, so that it is not still active when
                // the caller rolls back.
                sqlite3_reset(st);
                fail(db_, code, "running a statement");
            }
            const int columns = sqlite3_column_count(st);
            sql_row row(static_cast<std::size_t>(columns));
            for (int c = 0; c < columns; ++c) {
                // The type is asked before the value is fetched, since fetching as text may
                // convert the cell. A NULL cell stays an empty optional.
                const int type = sqlite3_column_type(st, c);
                if (type == SQLITE_NULL) continue;
                if (type == SQLITE_BLOB) {
                    const void* p = sqlite3_column_blob(st, c);
                    const int n = sqlite3_column_bytes(st, c);
                    row[static_cast<std::size_t>(c)] =
                        std::string(static_cast<const char*>(p), static_cast<std::size_t>(n));
                } else {
                    const unsigned char* p = sqlite3_column_text(st, c);
                    // Asked after the text, so it is the length of the converted form: the integer
                    // 42 gives "42" and 2. Using the length also keeps zero bytes inside a value.
                    const int n = sqlite3_column_bytes(st, c);
                    row[static_cast<std::size_t>(c)] =
                        std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(n));
                }
            }
            rows.push_back(std::move(row));
        }
        sqlite3_reset(st);
        return rows;
    }

  private:
    sqlite3_stmt* prepared(stmt s) {
        sqlite3_stmt*& st = statements_[static_cast<std::size_t>(s)];
        // Prepared at first use, not on opening, because SQLite needs the tables to exist by then.
        // st refers to the slot itself, so the next call finds the statement there.
        if (!st) {
            const std::string text = statement_text(s, sql_dialect::sqlite);
            const int code = sqlite3_prepare_v3(db_, text.c_str(), static_cast<int>(text.size()),
                                                SQLITE_PREPARE_PERSISTENT, &st, nullptr);
            if (code != SQLITE_OK) fail(db_, code, "preparing a statement");
        }
        return st;
    }

    sqlite3* db_ = nullptr;
    std::array<sqlite3_stmt*, static_cast<std::size_t>(stmt::count_of_statements)> statements_{};
};

} // namespace

std::unique_ptr<sql_connection> open_sqlite(const std::string& path, bool make_tables) {
    auto c = std::make_unique<sqlite_connection>(path);
    if (!make_tables) return c;
    c->begin(true);
    try {
        for (const std::string& s : schema_statements(sql_dialect::sqlite)) c->exec(s);
        // A version already stored is left as it is, so opening an older database does not mark it
        // as the current schema.
        c->exec("INSERT INTO meta(key, value) VALUES('schema', '" + std::to_string(schema_version) +
                "') ON CONFLICT(key) DO NOTHING");
        c->commit();
    } catch (...) {
        c->rollback();
        throw;
    }
    return c;
}

void backup_sqlite(const std::string& path, const std::string& to) {
    std::error_code ec;
    if (std::filesystem::exists(to, ec)) throw std::runtime_error(to + " is there already");
    // The copy takes its name only once it is whole.
    const std::string partial = to + ".partial";
    // Clears what an interrupted backup may have left under this name.
    std::filesystem::remove(partial, ec);
    sqlite3* from = nullptr;
    if (sqlite3_open_v2(path.c_str(), &from, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        const std::string reason = why(from, "cannot open " + path);
        sqlite3_close(from);
        throw std::runtime_error(reason);
    }
    sqlite3* into = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (sqlite3_open_v2(partial.c_str(), &into, flags, nullptr) != SQLITE_OK) {
        const std::string reason = why(into, "cannot make " + to);
        sqlite3_close(into);
        sqlite3_close(from);
        throw std::runtime_error(reason);
    }
    sqlite3_busy_timeout(from, 10000);
    sqlite3_backup* b = sqlite3_backup_init(into, "main", from, "main");
    int code = SQLITE_OK;
    if (b) {
        // A page at a time in steps, so the running service's writers get in between.
        do {
            // Copies up to 256 pages and then lets go of the source until the next step. Busy and
            // locked are passing states; any other code but OK ends the loop.
            code = sqlite3_backup_step(b, 256);
            if (code == SQLITE_BUSY || code == SQLITE_LOCKED) sqlite3_sleep(20);
        } while (code == SQLITE_OK || code == SQLITE_BUSY || code == SQLITE_LOCKED);
        sqlite3_backup_finish(b);
    }
    const std::string reason = why(into, "backing up into " + to);
    // If the backup could not even start, b is null and code is still SQLITE_OK, so all three are
    // checked. The reason is read above, while the handle is still open.
    const bool ok = b && code == SQLITE_DONE && sqlite3_errcode(into) == SQLITE_OK;
    sqlite3_close(into);
    sqlite3_close(from);
    if (!ok) {
        std::filesystem::remove(partial, ec);
        throw std::runtime_error(reason);
    }
    std::filesystem::rename(partial, to, ec);
    if (ec) throw std::runtime_error("cannot name the backup " + to + ": " + ec.message());
}

} // namespace gyre::boards
