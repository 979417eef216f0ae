// Builds the delivered database from its SQL text, only when the target file
// does not exist yet: a user's database is never overwritten or truncated.
#include <sqlite3.h>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: makedb DB-FILE SQL-FILE...\n");
        return 2;
    }
    struct stat st;
    if (stat(argv[1], &st) == 0) return 0;  // already there: leave it alone
    std::stringstream ss;
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "makedb: cannot read %s\n", argv[i]);
            return 1;
        }
        ss << in.rdbuf() << "\n";
    }
    std::string tmp = std::string(argv[1]) + ".part";
    std::remove(tmp.c_str());
    // The file holds names, addresses and birth dates: only its owner may
    // read it. Made empty with that mode before the engine fills it (its
    // journal takes the same mode), whatever the umask allows.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0 || ::fchmod(fd, 0600) != 0) {
        std::perror("makedb: create");
        return 1;
    }
    ::close(fd);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(tmp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "makedb: %s\n", sqlite3_errmsg(db));
        return 1;
    }
    char* err = nullptr;
    std::string sql = "BEGIN;\n" + ss.str() + "\nCOMMIT;";
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "makedb: %s\n", err ? err : "error");
        sqlite3_free(err);
        sqlite3_close(db);
        std::remove(tmp.c_str());
        return 1;
    }
    sqlite3_close(db);
    // Appear under the final name only when complete.
    if (std::rename(tmp.c_str(), argv[1]) != 0) {
        std::perror("makedb: rename");
        return 1;
    }
    return 0;
}
