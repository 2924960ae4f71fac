/*
 * Runs a program through the shell and collects its output and exit code, then helps tests look at
 * the files around such a run. Settings are read straight from the database and text files line by
 * line, so the checks do not rest on the program's own reading code.
 */
#pragma once

#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// Runs of the quorvel program from the tests, and what they leave behind.
struct ProgramRun {
    // Stays -1 when the command could not be started.
    int status = -1;
    std::string output;

    // `arguments` after the program, with the test environment; stderr joins stdout.
    static ProgramRun of(const std::string& arguments, const std::string& program = QUORVEL_PROGRAM,
                         const std::string& environment = "") {
        // The shell splits this line, so callers must quote what has spaces. `environment` comes
        // first, to hold a prefix such as "env -u NAME".
        const std::string command = environment + " " + program + " " + arguments + " 2>&1";
        ProgramRun run;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) {
            return run;
        }
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe)) {
            run.output += buffer;
        }
        const int raw = pclose(pipe);
        // Without a normal exit there is no exit code to take.
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return run;
    }
};

// Every row of a settings database, key -> "type:value", read with SQLite itself.
inline std::map<std::string, std::string> storedValues(const std::string& databasePath) {
    std::map<std::string, std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(databasePath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it must be closed too.
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM settings", -1, &select, nullptr) ==
        SQLITE_OK) {
        while (sqlite3_step(select) == SQLITE_ROW) {
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
            const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
            // SQL NULL arrives as a null pointer and is kept as an empty string. Type 1 with value
            // 42 gives "1:42".
            rows[key ? key : ""] =
                std::to_string(sqlite3_column_int(select, 1)) + ":" + (value ? value : "");
        }
    }
    // Must come before the close, which refuses while a statement is open.
    sqlite3_finalize(select);
    sqlite3_close(db);
    return rows;
}

// A file that cannot be opened gives no lines.
inline std::vector<std::string> linesOf(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Replaces what the file held; the last line gets its line feed too.
inline void writeLines(const std::string& path, const std::vector<std::string>& lines) {
    std::ofstream out(path, std::ios::trunc);
    for (const std::string& line : lines) {
        out << line << '\n';
    }
}
