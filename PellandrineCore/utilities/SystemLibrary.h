#pragma once

#include <QtCore/QString>

#include <optional>

namespace pellandrine {

// A library of the system opened where it is first needed instead of linked to the program. The
// dynamic loader maps and relocates every linked library, and all that each one links, before the
// program's first line runs; the libraries only some features use (event sounds, the sound server,
// calendar files, update archives, QR codes, digests) then cost every start-up time and nothing
// else. Opened here, they cost the first use of their feature, once: a library stays open for the
// life of the process.
//
// The functions a file calls make a table of pointers, each typed from the library's own header
// and found by its name (PELLANDRINE_SYSTEM_LIBRARY below); a library without a header of its own
// resolves its functions one by one.
class SystemLibrary {
public:
    // `soname` as the dynamic loader finds it: "libical.so.3".
    explicit SystemLibrary(const char* soname);

    // The function `name` of the library into `function`; nullptr when the library was not opened
    // or lacks it.
    template <typename Function>
    void resolve(Function& function, const char* name)
    {
        function = reinterpret_cast<Function>(symbol(name));
    }

    // Whether the library was opened and had every function resolved so far.
    [[nodiscard]] bool isComplete() const { return m_problem.isEmpty(); }
    // Why not: the dynamic loader's own words, or the functions the library lacks.
    [[nodiscard]] const QString& problem() const { return m_problem; }
    // Says the problem in the log, naming the feature left without the library.
    void warn(const char* feature) const;

private:
    [[nodiscard]] void* symbol(const char* name);

    QString m_soname;
    void* m_handle = nullptr;
    QString m_problem;
};

} // namespace pellandrine

#define PELLANDRINE_SYSTEM_LIBRARY_DECLARE(name) decltype(&::name) name = nullptr;
#define PELLANDRINE_SYSTEM_LIBRARY_RESOLVE(name) library.resolve(table.name, #name);

// Declares the struct `Table`, one pointer for each function the X-macro `calls` names (`call(name)`
// for each), and `Table::get()`: the functions of the library `soname`, opened at the first call
// from whichever thread makes it; nullptr, said once in the log for `feature`, when the library
// cannot be opened or lacks one of them. `Table::opened()` gives them by reference to code that
// only runs once `get` has answered.
#define PELLANDRINE_SYSTEM_LIBRARY(Table, soname, feature, calls)                                         \
    struct Table {                                                                                        \
        calls(PELLANDRINE_SYSTEM_LIBRARY_DECLARE)                                                         \
                                                                                                          \
        static const Table* get()                                                                         \
        {                                                                                                 \
            static const std::optional<Table> opened = [] {                                               \
                ::pellandrine::SystemLibrary library(soname);                                             \
                Table table;                                                                              \
                calls(PELLANDRINE_SYSTEM_LIBRARY_RESOLVE)                                                 \
                if (library.isComplete())                                                                 \
                    return std::optional<Table>(table);                                                   \
                library.warn(feature);                                                                    \
                return std::optional<Table>();                                                            \
            }();                                                                                          \
            return opened ? &*opened : nullptr;                                                           \
        }                                                                                                 \
        /* The functions, where `get` has already answered that the library is open. */                  \
        static const Table& opened() { return *get(); }                                                   \
    };
