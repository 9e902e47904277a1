/*
 * Handles the parts of a command line that programs share: recognising the standard options,
 * printing their answers, reporting usage errors and running the body under a catch-all. Each
 * function returns a value for the caller to act on and none exits the process. Normal answers go
 * to standard output and errors to standard error.
 */
#include "cli/cli.hpp"

#include <cstdio>
#include <exception>
#include <new>

namespace blockshift::cli {

namespace {

void put(std::FILE* to, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), to);
}

} // namespace

std::string_view version() {
    return BLOCKSHIFT_VERSION;
}

// The whole argument must match, so "--help=x" gives none.
Standard standardOption(std::string_view arg) {
    if (arg == "--help" || arg == "-h") return Standard::help;
    if (arg == "--version") return Standard::version;
    return Standard::none;
}

int answer(Standard option, std::string_view program, std::string_view synopsis,
           std::string_view details) {
    if (option == Standard::version) {
        put(stdout, program);
        put(stdout, " ");
        put(stdout, version());
        put(stdout, "\n");
    } else {
        put(stdout, synopsis);
        put(stdout, details);
    }
    // Output may sit in the buffer until here, so a full disk can first show as a failed flush.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int usageError(std::string_view program, std::string_view message, std::string_view synopsis) {
    put(stderr, program);
    put(stderr, ": ");
    put(stderr, message);
    put(stderr, "\n");
    put(stderr, synopsis);
    return kUsageError;
}

int guarded(std::string_view program, int (*body)(int argc, char** argv), int argc, char** argv) {
    const auto fail = [program](const char* reason) {
        std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(program.size()), program.data(),
                     reason);
        return 1;
    };
    // bad_alloc derives from std::exception, so its handler must come first to give its own
    // wording.
    try {
        return body(argc, argv);
    } catch (const std::bad_alloc&) {
        return fail("out of memory");
    } catch (const std::exception& e) {
        return fail(e.what());
    } catch (...) {
        return fail("an unknown failure");
    }
}

} // namespace blockshift::cli
