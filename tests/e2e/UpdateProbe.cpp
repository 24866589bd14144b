// The program of the release that updates.sh serves, installed as bin/Quorvelle of the tree: when
// the updater relaunches it, it writes one line to $XDG_RUNTIME_DIR/update-probe, the version that
// its library (lib/ of the same tree, found through $ORIGIN) reports and the program it runs as,
// then ends. A tiny program of its own, so the test needs no second build of the application.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" const char* updateProbeVersion();

int main()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime)
        return 2;
    char program[4096] = {};
    const ssize_t length = ::readlink("/proc/self/exe", program, sizeof program - 1);
    if (length <= 0)
        return 2;
    const std::string path = std::string(runtime) + "/update-probe";
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (!out)
        return 2;
    std::fprintf(out, "%s %s\n", updateProbeVersion(), program);
    return std::fclose(out) == 0 ? 0 : 2;
}
