#!/usr/bin/env bash
# The headless tool runner through camdrive_demo (camdrive with a
# demonstration tool): --select, --set, writes kept in memory, --save, a
# damaged IN.cam, two runs side by side with different --set values for
# the same key, and a run killed mid-run: the profile file's bytes stay
# those it had before every one of them.
#   toolrun.sh CAMDRIVE_DEMO
set -uo pipefail
demo=$(realpath "$1")
scratch=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null; done
  rm -rf "$scratch"
}
trap cleanup EXIT
cd "$scratch" || exit 1
fail() { echo "$1"; exit 1; }
export XDG_CONFIG_HOME=$scratch/config
mkdir -p config
# The profile as the program writes it, with the program folder the run keeps.
folder=$(dirname "$demo")/
printf '[PrefGeneral]\nPath=%s\n\n[Demo]\nKey=file\nOther=kept\n\n' "$folder" > config/Vorplex.ini
cp config/Vorplex.ini before.ini
same_profile() { cmp -s before.ini config/Vorplex.ini || fail "$1: the profile changed: $(cat config/Vorplex.ini)"; }

# A board of two layers: two flashes on layer 1, three on layer 2.
printf '%%FSLAX24Y24*%%\n%%MOIN*%%\n%%ADD10C,0.050*%%\nD10*\nX10000Y10000D03*\nX20000Y10000D03*\nM02*\n' > top.gbr
printf '%%FSLAX24Y24*%%\n%%MOIN*%%\n%%ADD10C,0.030*%%\nD10*\nX10000Y20000D03*\nX20000Y20000D03*\nX30000Y20000D03*\nM02*\n' > bot.gbr
"$demo" import top.gbr bot.gbr --save board.cam > /dev/null || fail "board import failed"
cp config/Vorplex.ini before.ini  # as the import left it

# --select: layers by list and range, all; bad lists are usage errors.
for c in "1:2" "2:3" "1,2:5" "1-2:5" "all:5" "3-7:0"; do
  out=$("$demo" demo-tool board.cam --select "${c%%:*}") || fail "--select ${c%%:*} failed: $out"
  [ "$out" = "selected ${c##*:}" ] || fail "--select ${c%%:*}: $out"
done
out=$("$demo" demo-tool board.cam) || fail "run without --select failed"
[ "$out" = "selected 0" ] || fail "selection without --select: $out"
for bad in 0 51 2-1 x 1, ,1 -3 "1 2" 1-; do
  "$demo" demo-tool board.cam --select "$bad" > /dev/null 2> err.txt
  [ $? -eq 2 ] || fail "--select '$bad' accepted"
  grep -q 'demo-tool: --select LAYERS' err.txt || fail "--select '$bad': $(cat err.txt)"
done

# --set: the run reads its own value, keys of other sections or not set
# read from the file, and the file is not rewritten.
out=$("$demo" demo-tool board.cam --set Demo/Key=run --read Demo/Key) || fail "--set run failed"
[ "$(printf '%s\n' "$out" | tail -1)" = "Demo/Key=run" ] || fail "--set not read: $out"
same_profile "--set"
out=$("$demo" demo-tool board.cam --set Demo/Key=run --read Demo/Other) || fail "--set run failed"
[ "$(printf '%s\n' "$out" | tail -1)" = "Demo/Other=kept" ] || fail "other key: $out"
out=$("$demo" demo-tool board.cam --set NEW/Fresh=1 --read new/fresh) || fail "--set of a new key failed"
[ "$(printf '%s\n' "$out" | tail -1)" = "new/fresh=1" ] || fail "new key: $out"
out=$("$demo" demo-tool board.cam --set Demo/Key= --read Demo/Key) || fail "--set of an empty value failed"
[ "$(printf '%s\n' "$out" | tail -1)" = "Demo/Key=" ] || fail "empty value: $out"
out=$("$demo" demo-tool board.cam --read Demo/Key) || fail "plain run failed"
[ "$(printf '%s\n' "$out" | tail -1)" = "Demo/Key=file" ] || fail "file value: $out"
for bad in Key=1 /Key=1 Demo/=1 Demo/Key; do
  "$demo" demo-tool board.cam --set "$bad" > /dev/null 2> err.txt
  [ $? -eq 2 ] || fail "--set '$bad' accepted"
  grep -q 'demo-tool: --set Section/Key=Value' err.txt || fail "--set '$bad': $(cat err.txt)"
done
same_profile "--set refusals"

# A write during the run stays in memory.
out=$("$demo" demo-tool board.cam --write Demo/Other=changed --read Demo/Other) || fail "write run failed"
[ "$(printf '%s\n' "$out" | tail -1)" = "Demo/Other=changed" ] || fail "write not read back: $out"
same_profile "a write during the run"

# --save after a copy in one undo step; the input is not changed.
cp board.cam board.orig
out=$("$demo" demo-tool board.cam --select 2 --copy 500 --save copied.cam) || fail "copy run failed: $out"
[ "$(printf '%s\n' "$out" | tail -1)" = "copied 3" ] || fail "copy: $out"
"$demo" cam-info copied.cam | grep -q '^layer 2 .* objects 6$' || fail "saved copy: $("$demo" cam-info copied.cam)"
"$demo" cam-info copied.cam | grep -q '^layer 1 .* objects 2$' || fail "layer 1 after the copy"
cmp -s board.cam board.orig || fail "the input changed"

# A damaged database: the loader's message, exit 1, nothing saved.
head -c 100 board.cam > damaged.cam
"$demo" demo-tool damaged.cam --save never.cam > out.txt 2> err.txt
[ $? -eq 1 ] || fail "damaged database accepted"
grep -q '^camdrive: message: Read Error!' err.txt || fail "no loader message: $(cat err.txt)"
grep -q 'demo-tool: cannot read damaged.cam' err.txt || fail "no refusal: $(cat err.txt)"
[ -s out.txt ] && fail "output for a damaged database: $(cat out.txt)"
[ -e never.cam ] && fail "saved after a refusal"
"$demo" demo-tool missing.cam > /dev/null 2>&1; [ $? -eq 1 ] || fail "missing input accepted"
"$demo" demo-tool board.cam --bogus > /dev/null 2>&1; [ $? -eq 2 ] || fail "unknown option accepted"

# The option table: the tool's own options, then the built-in ones.
help=$("$demo" demo-tool --help) || fail "--help failed"
for o in --read --write --copy --wait --select --set --out --save; do
  printf '%s\n' "$help" | grep -q "^  $o " || fail "--help lacks $o: $help"
done

# Two runs side by side: both lay their value, both wait, then each reads
# its own; the file is as before.
wait_for() {  # file text
  for _ in $(seq 500); do grep -q "$2" "$1" 2>/dev/null && return 0; sleep 0.02; done
  fail "no '$2' in $1"
}
"$demo" demo-tool board.cam --set Demo/Key=first --read Demo/Key --wait gate > a.txt 2>&1 & pids+=($!); a=$!
"$demo" demo-tool board.cam --set Demo/Key=second --read Demo/Key --wait gate > b.txt 2>&1 & pids+=($!); b=$!
wait_for a.txt waiting
wait_for b.txt waiting
touch gate
wait "$a" || fail "first run failed: $(cat a.txt)"
wait "$b" || fail "second run failed: $(cat b.txt)"
[ "$(tail -1 a.txt)" = "Demo/Key=first" ] || fail "first run read: $(cat a.txt)"
[ "$(tail -1 b.txt)" = "Demo/Key=second" ] || fail "second run read: $(cat b.txt)"
same_profile "two runs side by side"

# A run killed mid-run, its value laid and a write made in memory.
rm -f gate
"$demo" demo-tool board.cam --set Demo/Key=killed --write Demo/Other=killed --wait gate > k.txt 2>&1 &
k=$!; pids+=($k)
wait_for k.txt waiting
kill -9 "$k"
wait "$k" 2>/dev/null
same_profile "a run killed mid-run"
echo "tool runner ok"
