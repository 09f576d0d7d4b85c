/*
 * Runs the service's prepared statements on one PostgreSQL connection through libpqxx. A caller
 * begins a transaction, runs statements in it and commits or rolls back; work_ holds the open
 * transaction between those calls, so run needs a begin before it. Failures pass through guarded,
 * which sorts them into those worth repeating, thrown as sql_retry, and those that leave the
 * connection broken.
 */
#include "boards/postgres_db.h"
#include "boards/schema.h"
#include <array>
#include <pqxx/pqxx>

namespace gyre::boards {

namespace {

constexpr pqxx::oid bytea_type = 17;

class postgres_connection final : public sql_connection {
  public:
    explicit postgres_connection(const std::string& url) : c_(url) {
        for (int s = 0; s < static_cast<int>(stmt::count_of_statements); ++s)
            c_.prepare(name_of(static_cast<stmt>(s)),
                       statement_text(static_cast<stmt>(s), sql_dialect::postgresql));
    }

    void make_schema() {
        pqxx::work w(c_);
        // Two servers starting at once make the tables one after the other. Tables already
        // made are left alone: making an index, even one that is there, would lock its table
        // against the servers already at work on it.
        w.exec("SELECT pg_advisory_xact_lock(7301995)");
        // to_regclass gives null for a missing table where a plain SELECT would fail and abort the
        // transaction, so meta is read only once it is known to exist.
        const pqxx::result made = w.exec("SELECT to_regclass('public.meta') IS NOT NULL");
        if (made[0][0].as<bool>()) {
            const pqxx::result v = w.exec("SELECT value FROM meta WHERE key = 'schema'");
            if (!v.empty() && v[0][0].as<std::string>() == std::to_string(schema_version)) {
                w.commit();
                return;
            }
        }
        for (const std::string& s : schema_statements(sql_dialect::postgresql)) w.exec(s);
        // A version row already there is kept as it is, even if its number differs.
        w.exec("INSERT INTO meta(key, value) VALUES('schema', '" + std::to_string(schema_version) +
               "') ON CONFLICT(key) DO NOTHING");
        w.commit();
    }

    void begin(bool) override {
        // libpqxx allows one transaction at a time on a connection, so the last one must have been
        // committed or rolled back.
        guarded([&] { work_ = std::make_unique<pqxx::work>(c_); });
    }
    void commit() override {
        guarded([&] {
            work_->commit();
            work_.reset();
        });
    }
    void rollback() noexcept override {
        try {
            work_.reset(); // aborts
        } catch (...) {
            broken_ = true;
        }
    }
    bool broken() const override { return broken_ || !c_.is_open(); }

    std::vector<sql_row> run(stmt s, const std::vector<sql_param>& params) override {
        // Every parameter travels as text and the server converts it to the type the statement
        // expects: the number 42 goes as "42", and bytes go in PostgreSQL's escaped form.
        std::vector<std::string> values;
        values.reserve(params.size());
        for (const sql_param& p : params) {
            if (const auto* n = std::get_if<std::int64_t>(&p))
                values.push_back(std::to_string(*n));
            else if (const auto* t = std::get_if<std::string>(&p))
                values.push_back(*t);
            else {
                const auto& b = std::get<sql_blob>(p).bytes;
                values.push_back(
                    c_.esc_raw(reinterpret_cast<const unsigned char*>(b.data()), b.size()));
            }
        }
        std::vector<sql_row> rows;
        guarded([&] {
            const pqxx::result r =
                work_->exec_prepared(name_of(s), pqxx::prepare::make_dynamic_params(values));
            rows.reserve(r.size());
            for (const auto& row : r) {
                sql_row out(row.size());
                for (std::size_t c = 0; c < row.size(); ++c) {
                    const auto& f = row[static_cast<pqxx::row::size_type>(c)];
                    // A null column leaves its slot as the row was constructed with it.
                    if (f.is_null()) continue;
                    // Binary columns arrive escaped and are turned back into raw bytes; other
                    // types are passed on as the server's text.
                    if (f.type() == bytea_type)
                        out[c] = c_.unesc_raw(f.c_str());
                    else
                        out[c] = std::string(f.c_str(), f.size());
                }
                rows.push_back(std::move(out));
            }
        });
        return rows;
    }

  private:
    // Built by appending: GCC 12 warns wrongly of the copies inside a concatenation.
    static std::string name_of(stmt s) {
        std::string name = "s";
        name += std::to_string(static_cast<int>(s));
        return name;
    }

    // Runs a call on the connection, saying which failures are worth another try.
    template <class F> void guarded(F&& f) {
        try {
            f();
        } catch (const pqxx::transaction_rollback& e) {
            // The server has already undone the transaction, for instance after a deadlock, so the
            // caller must begin again and repeat all of it, not just the last statement.
            work_.reset();
            throw sql_retry(std::string("PostgreSQL: ") + e.what());
        } catch (const pqxx::broken_connection& e) {
            broken_ = true;
            work_.reset();
            throw std::runtime_error(std::string("PostgreSQL: the connection was lost: ") +
                                     e.what());
        } catch (const pqxx::in_doubt_error& e) {
            // The connection failed during the commit and nobody knows whether it took effect.
            // This is not a sql_retry, since a repeat might do the work twice.
            broken_ = true;
            work_.reset();
            throw std::runtime_error(std::string("PostgreSQL: ") + e.what());
        }
    }

    pqxx::connection c_;
    // Declared after c_ so that it is destroyed first: an open transaction aborts while its
    // connection still exists.
    std::unique_ptr<pqxx::work> work_;
    bool broken_ = false;
};

} // namespace

std::unique_ptr<sql_connection> open_postgres(const std::string& url, bool make_tables) {
    try {
        auto c = std::make_unique<postgres_connection>(url);
        if (make_tables) c->make_schema();
        return c;
    } catch (const pqxx::broken_connection& e) {
        throw std::runtime_error(std::string("PostgreSQL: cannot connect: ") + e.what());
    }
}

} // namespace gyre::boards
