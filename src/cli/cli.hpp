#pragma once
// The conventions every program's command line follows: --help prints the usage text and
// --version the version, both to standard output with exit status 0; a bad command line gives
// one line naming the fault, then the usage, on standard error with exit status 2.
#include <string_view>

namespace blockshift::cli {

constexpr int kUsageError = 2;

std::string_view version(); // the project's version, "1.0.0"

enum class Standard { none, help, version };
Standard standardOption(std::string_view arg);

// Prints what a standard option asks for: the version, or the help text (the synopsis, then the
// details). Returns the exit status, 0.
int answer(Standard option, std::string_view program, std::string_view synopsis,
           std::string_view details);

// "PROGRAM: MESSAGE", then the synopsis, on standard error; returns kUsageError.
int usageError(std::string_view program, std::string_view message, std::string_view synopsis);

// Runs a program's body. Bad input is the body's to report (status 2); an exception that
// escapes it is the machine failing (memory, most often): one line "PROGRAM: reason" on standard
// error and status 1, never an abort.
int guarded(std::string_view program, int (*body)(int argc, char** argv), int argc, char** argv);

} // namespace blockshift::cli
