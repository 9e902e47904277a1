#!/usr/bin/env bash
# Every program of the Windows build imports only DLLs that every Windows has: libstdc++,
# libgcc, winpthread and zlib are linked in, so a player installs nothing beside the game.
#   tests/win32/system_dlls.sh FOLDER   (every .exe below FOLDER)
set -euo pipefail
system='^(kernel32|user32|gdi32|advapi32|shell32|ole32|oleaut32|comctl32|comdlg32|msvcrt|ucrtbase|api-ms-win-[a-z0-9-]+|winmm|dwmapi|shcore|uxtheme|imm32|version|ws2_32|bcrypt|ntdll|shlwapi|dbghelp)\.dll$'
failed=0 checked=0
while IFS= read -r -d '' exe; do
  checked=$((checked + 1))
  others=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\tDLL Name: //p' |
    tr 'A-Z' 'a-z' | grep -v -E "$system" || true)
  if [ -n "$others" ]; then
    echo "$exe needs DLLs that Windows does not have:" $others
    failed=1
  fi
done < <(find "${1:?usage: system_dlls.sh FOLDER}" -name '*.exe' -not -path '*/wine/*' -print0)
[ "$checked" -gt 0 ] || { echo "no programs in $1"; exit 1; }
[ "$failed" -eq 0 ] && echo "system DLLs only: ok ($checked programs)"
exit "$failed"
