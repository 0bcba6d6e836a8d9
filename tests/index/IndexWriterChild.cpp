// index_writer DB KEY VALUE [keep-log]: another process that writes one meta
// value into an index and ends, as the index service does. It closes its
// connection the ordinary way (alone, it then folds the log and removes the
// -wal and -shm files), or with "keep-log" leaves its write in the log, as a
// service that is stopped mid-run does. The index tests drive it.
#include <sqlite3.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: index_writer DB KEY VALUE [keep-log]\n");
        return 2;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "index_writer: %s\n", sqlite3_errmsg(db));
        return 1;
    }
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt* statement = nullptr;
    int status = sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    if (status == SQLITE_OK)
        status = sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO meta(key, value) VALUES (?, ?)", -1, &statement, nullptr);
    if (status == SQLITE_OK) {
        sqlite3_bind_text(statement, 1, argv[2], -1, SQLITE_STATIC);
        sqlite3_bind_text(statement, 2, argv[3], -1, SQLITE_STATIC);
        status = sqlite3_step(statement) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
    }
    sqlite3_finalize(statement);
    if (status == SQLITE_OK && argc > 4)
        status = sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (status != SQLITE_OK) std::fprintf(stderr, "index_writer: %s\n", sqlite3_errmsg(db));
    sqlite3_close(db);
    return status == SQLITE_OK ? 0 : 1;
}
