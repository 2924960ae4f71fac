#pragma once

#include <optional>

namespace engine {

// A shared library the program opens itself (SDL_LoadObject) instead of linking it, so that its
// start does not wait for the library and everything it brings. The file stays open for the
// process: a library's threads and allocations may outlive any one user, and a table of its
// functions is kept for as long as the program runs.
//
// A table of a library's functions lists them once, as CALLS(CALL) with CALL(prefix, name) per
// function; its members are CALLS(QUORVEL_LIBRARY_MEMBER), and its `static const Table*
// shared()` is defined by QUORVEL_OPENED_LIBRARY (looked up in a file) or, where the library is
// linked in (the browser), QUORVEL_LINKED_LIBRARY.
class LibraryFile {
  public:
    // Opens `file`; when it cannot be opened, the file is incomplete and SDL's error says why.
    explicit LibraryFile(const char* file);

    // Sets `pointer` to the function called `name`; a function the file lacks leaves `pointer`
    // null, the file incomplete and SDL's error set.
    template <typename Function>
    void find(Function*& pointer, const char* name) {
        pointer = reinterpret_cast<Function*>(address(name));
    }

    // Whether the file opened and every function asked for was found.
    bool complete() const { return complete_; }

  private:
    void* address(const char* name);

    void* handle_ = nullptr;
    bool complete_ = false;
};

}  // namespace engine

// A table member for one function: `name`, typed as the library declares `prefix##name`.
#define QUORVEL_LIBRARY_MEMBER(prefix, name) decltype(&prefix##name) name = nullptr;
#define QUORVEL_LIBRARY_FIND(prefix, name) file.find(table.name, #prefix #name);
#define QUORVEL_LIBRARY_LINK(prefix, name) table.name = &prefix##name;

// Table::shared(): the table of the functions CALLS lists, looked up in `fileName` on the first
// call and kept for the process; nullptr (and SDL's error set) when the file cannot be opened or
// lacks one of the functions.
#define QUORVEL_OPENED_LIBRARY(Table, CALLS, fileName)                           \
    const Table* Table::shared() {                                               \
        static const std::optional<Table> library = [] {                         \
            Table table;                                                         \
            LibraryFile file(fileName);                                          \
            CALLS(QUORVEL_LIBRARY_FIND)                                          \
            return file.complete() ? std::optional<Table>(table) : std::nullopt; \
        }();                                                                     \
        return library ? &*library : nullptr;                                    \
    }

// Table::shared(): the table of the linked functions CALLS lists.
#define QUORVEL_LINKED_LIBRARY(Table, CALLS) \
    const Table* Table::shared() {           \
        static const Table library = [] {    \
            Table table;                     \
            CALLS(QUORVEL_LIBRARY_LINK)      \
            return table;                    \
        }();                                 \
        return &library;                     \
    }
