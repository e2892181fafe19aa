#!/bin/sh
# Usage: check-executables.sh GUI_EXE CONSOLE_EXE
# Fails unless GUI_EXE is a Windows GUI program (no console window from
# Explorer) and CONSOLE_EXE a console program, and unless both import only
# DLLs that are part of every Windows installation: everything else (the C++
# runtime, threads, SDL, giflib) must be linked in.
set -eu
status=0
check() {
  exe=$1
  subsystem=$2
  headers=$(x86_64-w64-mingw32-objdump -p "$exe")
  if ! echo "$headers" | grep -q "^Subsystem[[:space:]].*($subsystem)"; then
    echo "$exe: not a $subsystem program" >&2
    status=1
  fi
  dlls=$(echo "$headers" | sed -n 's/^[[:space:]]*DLL Name: //p')
  [ -n "$dlls" ] || { echo "$exe: no imports found" >&2; status=1; }
  for dll in $dlls; do
    case $(echo "$dll" | tr '[:upper:]' '[:lower:]') in
      kernel32.dll | user32.dll | gdi32.dll | advapi32.dll | shell32.dll | ole32.dll | oleaut32.dll | \
      imm32.dll | winmm.dll | version.dll | setupapi.dll | msvcrt.dll) ;;
      *) echo "$exe: imports $dll, which not every Windows has" >&2; status=1 ;;
    esac
  done
}
check "$1" "Windows GUI"
check "$2" "Windows CUI"
[ $status -ne 0 ] || echo "check-executables: GUI and console subsystems right, only Windows' own DLLs imported"
exit $status
