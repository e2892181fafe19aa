#!/bin/sh
# Usage: check-imports.sh EXE...
# Fails if an executable imports a DLL that is not part of every Windows
# installation: everything else (C++ runtime, threads, SDL, giflib) must be
# linked in.
set -eu
status=0
for exe in "$@"; do
  dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p')
  [ -n "$dlls" ] || { echo "$exe: no imports found" >&2; status=1; }
  for dll in $dlls; do
    case $(echo "$dll" | tr '[:upper:]' '[:lower:]') in
      kernel32.dll | user32.dll | gdi32.dll | advapi32.dll | shell32.dll | ole32.dll | oleaut32.dll | \
      imm32.dll | winmm.dll | version.dll | setupapi.dll | msvcrt.dll) echo "$exe: $dll" ;;
      *) echo "$exe: $dll is not a DLL that every Windows has" >&2; status=1 ;;
    esac
  done
done
exit $status
