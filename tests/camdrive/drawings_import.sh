#!/bin/bash
# Imports every drawing given (files or folders searched for *.dwg, *.dxf,
# *.dxfb) through `camdrive import`, each within 60 s.  A drawing may be
# refused with a message (exit 1); a crash, a hang or another exit code
# fails, and so does a sanitizer report.  Prints one line per drawing
# with the entity counts.
# usage: drawings_import.sh CAMDRIVE PATH...
camdrive=$(realpath "$1")
shift
failed=0
count=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
files=()
for p in "$@"; do
  p=$(realpath "$p")
  if [ -d "$p" ]; then
    while IFS= read -r f; do files+=("$f"); done < <(find "$p" -type f \( -iname '*.dwg' -o -iname '*.dxf' -o -iname '*.dxfb' \) | sort)
  elif [ -f "$p" ]; then
    files+=("$p")
  fi
done
for f in "${files[@]}"; do
  count=$((count + 1))
  out=$(cd "$scratch" && timeout 60 "$camdrive" import "$f" 2>&1)
  rc=$?
  summary=$(printf '%s\n' "$out" | grep -E '^(total objects|entity |drawings )' | tr '\n' ';')
  if printf '%s\n' "$out" | grep -qE 'runtime error|AddressSanitizer|LeakSanitizer'; then
    echo "FAIL sanitizer report $f"
    printf '%s\n' "$out" | grep -E -A8 'runtime error|Sanitizer' | head -20
    failed=$((failed + 1))
  elif [ $rc -ne 0 ] && [ $rc -ne 1 ]; then
    echo "FAIL rc=$rc $f"
    printf '%s\n' "$out" | tail -5
    failed=$((failed + 1))
  elif [ $rc -eq 1 ] && ! printf '%s\n' "$out" | grep -q 'refused'; then
    echo "FAIL rc=1 without a message $f"
    failed=$((failed + 1))
  else
    echo "ok rc=$rc $(basename "$f"): $summary"
  fi
done
echo "drawings $count failed $failed"
[ $count -gt 0 ] && [ $failed -eq 0 ] && echo "all drawings imported"
