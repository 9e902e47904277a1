#!/usr/bin/env bash
# The game code stays free of host APIs: no SDL, emscripten or POSIX header outside
# src/platform/<host>/, app/ and tools/. The tests of a host (tests/<host>/) may use its API, and
# the tests of app/ (tests/app/) what app/ itself may use.
set -euo pipefail
cd "$(dirname "$0")/.."
posix='unistd|fcntl|dirent|termios|pthread|poll|signal|dlfcn|sys/[a-z_]+|sched|spawn|pwd|grp|glob|regex|semaphore|netdb|arpa/[a-z_]+|netinet/[a-z_]+'
pattern="^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]((SDL2?/)?SDL[^>\"]*|emscripten[^>\"]*|(${posix})\.h)[>\"]"
hits=$(git ls-files 'src/*' 'tests/*' 'bench/*' 'art/*' |
  grep -Ev '^(src/platform|tests)/(sdl|posix|web|headless)/|^tests/app/' | grep -E '\.(c|cc|cpp|h|hpp)$' |
  xargs -r grep -HnE "$pattern" || true)
if [ -n "$hits" ]; then
  echo "Host headers included outside src/platform/<host>/, app/ and tools/:"
  echo "$hits"
  exit 1
fi
echo "include check: ok"
