#!/usr/bin/env bash
# tools/check-includes.sh on a scratch tree: a clean one passes, and each planted include that
# breaks a floor is refused, naming the file.
set -euo pipefail
source_dir=$1
check=$source_dir/tools/check-includes.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

reset_tree() {
  rm -rf "$scratch/tree"
  mkdir -p "$scratch/tree"/{src/game,src/pc,src/hosts/common,src/hosts/sdl,src/hosts/web,src/script,app/desktop}
  cd "$scratch/tree"
  printf '#include "pc/pc.hpp"\n#include "display/video.hpp"\n' >src/game/entry.cpp
  printf '#include "data/types.hpp"\n#include <cstdint>\n' >src/pc/pc.hpp
  printf '#include "pc/host.hpp"\n' >src/hosts/common/frame_copy.cpp
  printf '#include <SDL.h>\n#include "hosts/common/scaler.hpp"\n#include "hosts/posix/open_file.hpp"\n' \
    >src/hosts/sdl/sdl_host.cpp
  printf '#include <emscripten.h>\n#include "hosts/web/touch.hpp"\n' >src/hosts/web/web_host.cpp
  printf '#include "state/game.hpp"\n' >src/script/player.cpp
  printf '#include <SDL.h>\n#include "hosts/sdl/sdl_host.hpp"\n#include "script/player.hpp"\n' \
    >app/desktop/main.cpp
}

reset_tree
"$check" "$scratch/tree" >/dev/null || { echo "a clean tree was refused"; "$check" "$scratch/tree"; exit 1; }

# Each case: the file to plant in, and the line planted.
cases=(
  'src/game/entry.cpp|#include "hosts/sdl/sdl_host.hpp"'
  'src/game/entry.cpp|#include "script/player.hpp"'
  'src/game/entry.cpp|#include "app/desktop/options.hpp"'
  'src/game/entry.cpp|#include <SDL.h>'
  'src/game/entry.cpp|#include <unistd.h>'
  'src/game/entry.cpp|#include <windows.h>'
  'src/pc/pc.hpp|#include "display/video.hpp"'
  'src/pc/pc.hpp|#include "hosts/common/frame.hpp"'
  'src/hosts/common/frame_copy.cpp|#include "hosts/sdl/scaler.hpp"'
  'src/hosts/common/frame_copy.cpp|#include <poll.h>'
  'src/hosts/sdl/sdl_host.cpp|#include "hosts/web/keyboard.hpp"'
  'src/hosts/sdl/sdl_host.cpp|#include "game/program.hpp"'
  'src/hosts/web/web_host.cpp|#include "hosts/posix/open_file.hpp"'
  'src/script/player.cpp|#include "hosts/headless/headless_host.hpp"'
)
for c in "${cases[@]}"; do
  file=${c%%|*} line=${c#*|}
  reset_tree
  echo "$line" >>"$file"
  if out=$("$check" "$scratch/tree" 2>&1); then
    echo "not refused: '$line' in $file"
    exit 1
  fi
  grep -q "^$file:" <<<"$out" || { echo "the refusal of '$line' does not name $file:"; echo "$out"; exit 1; }
done
echo "every broken floor refused (${#cases[@]} cases)"
