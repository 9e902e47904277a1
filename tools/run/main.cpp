// blockshift-run [--dir DIR] [--no-mouse] [--max-refreshes N] SCRIPT
// Runs the game on the headless host, driven by SCRIPT ("-" for standard input).
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "run/runner.hpp"
#include "run/script.hpp"

namespace {

constexpr int kScriptError = 2;

int usage(const std::string& what) {
    std::fprintf(stderr, "blockshift-run: %s\n", what.c_str());
    std::fprintf(stderr,
                 "usage: blockshift-run [--dir DIR] [--no-mouse] [--max-refreshes N] SCRIPT\n");
    return kScriptError;
}

} // namespace

int main(int argc, char** argv) {
    blockshift::run::RunOptions options;
    std::string scriptName;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--dir" && i + 1 < argc) {
            options.directory = argv[++i];
        } else if (arg == "--no-mouse") {
            options.mouse = false;
        } else if (arg == "--max-refreshes" && i + 1 < argc) {
            const std::string_view n = argv[++i];
            const auto [end, ec] =
                std::from_chars(n.data(), n.data() + n.size(), options.maxRefreshes);
            if (ec != std::errc() || end != n.data() + n.size())
                return usage("--max-refreshes needs a number");
        } else if (scriptName.empty() && (arg == "-" || !arg.starts_with("-"))) {
            scriptName = arg;
        } else {
            return usage("unexpected argument '" + std::string(arg) + "'");
        }
    }
    if (scriptName.empty()) return usage("no script given");
    std::error_code ec;
    if (!std::filesystem::is_directory(options.directory, ec))
        return usage(options.directory.string() + " is not a directory");

    blockshift::run::Script script;
    std::string error;
    bool parsed = false;
    if (scriptName == "-") {
        parsed = blockshift::run::parseScript(std::cin, script, error);
    } else {
        std::ifstream in(scriptName);
        if (!in) return usage(scriptName + " cannot be read");
        parsed = blockshift::run::parseScript(in, script, error);
    }
    if (!parsed) {
        std::fprintf(stderr, "%s: %s\n", scriptName == "-" ? "stdin" : scriptName.c_str(),
                     error.c_str());
        return kScriptError;
    }

    blockshift::run::Runner runner(options);
    runner.schedule(script);
    const auto result = runner.run();
    for (const auto& e : result.errors)
        std::fprintf(stderr, "%s: %s\n", scriptName == "-" ? "stdin" : scriptName.c_str(),
                     e.c_str());
    if (!result.errors.empty()) return kScriptError;
    if (result.ended)
        std::printf("exit %d at refresh %llu\n", result.exitCode,
                    static_cast<unsigned long long>(result.refresh));
    else
        std::printf("running at refresh %llu\n", static_cast<unsigned long long>(result.refresh));
    return 0;
}
