#pragma once
// The API's tests run against both databases: each test has a database of its own and the
// real program serving it on a loopback port.
#include "boards/kit/board_run.h"
#include "boards/kit/service.h"
#include <gtest/gtest.h>
#include <iostream>
#include <memory>

namespace gyre::boards::kit {

/// Which database a test runs on.
enum class backend { sqlite, postgresql };

/// Names the backend in the tests' names.
inline std::string backend_name(const ::testing::TestParamInfo<backend>& i) {
    return i.param == backend::sqlite ? "sqlite" : "postgresql";
}

/// A fresh database of the test's backend and a server on it.
class api_test : public ::testing::TestWithParam<backend> {
  protected:
    void SetUp() override {
        if (GetParam() == backend::sqlite) {
            db = "sqlite:" + (folder.path() / "boards.db").string();
        } else {
            std::string why;
            postgres_cluster* cluster = postgres_cluster::shared(why);
            ASSERT_TRUE(cluster) << why;
            db = cluster->new_database();
        }
        server = std::make_unique<boards_process>(db, options());
        c = std::make_unique<client>(server->port());
    }

    void TearDown() override {
        if (HasFailure() && server) std::cerr << "gyre-boards said:\n" << server->errors();
    }

    /// The options the test's server runs with; tests of limits give their own.
    virtual std::vector<std::string> options() const { return {}; }

    /// Another server on the same database.
    std::unique_ptr<boards_process> second(const std::vector<std::string>& o = {}) const {
        return std::make_unique<boards_process>(db, o);
    }

    /// Submits the replay of a run played for a ticket; the answer.
    http_answer play(const test_player& p, const nlohmann::json& ticket,
                     const board_play& how = {}) const {
        board_play play = how;
        play.seed = std::stoull(ticket["seed"].get<std::string>());
        const std::string replay = record_board_run(play);
        EXPECT_FALSE(replay.empty());
        return c->post("/v1/runs", run_body(ticket["board"], ticket["ticket"], replay), p.token);
    }

    temp_folder folder;
    std::string db;
    std::unique_ptr<boards_process> server;
    std::unique_ptr<client> c;
};

} // namespace gyre::boards::kit
