#!/usr/bin/env bash
# compare_builds.sh OLD_BIN NEW_BIN [CORPUS] [JOBS]
#
# Runs the camdrive of two builds (the bin folders of, say, the parent
# commit's build and this one's) on every file of the corpus and compares
# what they give: import --dump, import --save then cam-copy, export-gerber
# in the three formats, export-drill of layer 1, export-rout of every layer
# and export-dxf.  Each command runs in the same folder for both builds, so
# names written into the outputs agree; stdout, stderr, the exit status and
# every file written must be byte-identical.  Both builds' programs are
# copied in turn into one folder (the database stores the program folder).  Prints one line per
# difference and a summary; exits 1 when anything differs.
set -uo pipefail
old=$(realpath "${1:?old bin folder}")
new=$(realpath "${2:?new bin folder}")
corpus=$(realpath "${3:-$(dirname "$0")/../../../shared/corpus}")
jobs=${4:-$(nproc)}
work=$(mktemp -d "${TMPDIR:-/tmp}/vorplex-compare-XXXXXX")
trap 'rm -rf "$work"' EXIT

one() {
  local file=$1 side=$2 work=$3
  local key=${file//[^A-Za-z0-9._-]/_}
  local run=$work/run/$key
  rm -rf "$run"; mkdir -p "$run"
  (
    cd "$run" || exit
    export XDG_CONFIG_HOME=$run/config HOME=$run
    c() { local name=$1; shift; timeout 120 "$work/bin/camdrive" "$@" >"$name.out" 2>"$name.err" </dev/null; echo $? >"$name.rc"; }
    c dump import --dump "$file"
    c save import --save in.cam "$file"
    [[ -f in.cam ]] && c copy cam-copy in.cam copy.cam
    for f in 274d 274x fire9000; do mkdir -p "g$f"; c "gerber_$f" export-gerber "$file" --format "$f" --out "g$f"; done
    c drill export-drill "$file" --layer 1 --out drill.drl
    c rout export-rout "$file" --layer 0 --out rout.rou
    c dxf export-dxf "$file" --out out.dxf
    rm -rf config
  )
  mkdir -p "$work/$side"
  mv "$run" "$work/$side/$key"
}
export -f one
find "$corpus" -type f ! -name '*.png' ! -name '*.jpg' ! -name '*.svg' ! -name '*.gz' ! -name '*.md' ! -name 'LICENSE*' \
  -print0 | sort -z >"$work/files"
count=$(tr -cd '\0' <"$work/files" | wc -c)
for side in old new; do
  bin=$old
  [[ $side == new ]] && bin=$new
  rm -rf "$work/bin"; mkdir -p "$work/bin"
  # The program with what it loads beside itself.
  cp -a "$bin/camdrive" "$bin"/*.so "$bin/fabsym.lib" "$work/bin/"
  [[ -d $bin/SHXFONT ]] && cp -a "$bin/SHXFONT" "$work/bin/"
  xargs -0 -P "$jobs" -I{} bash -c 'one "$@"' _ {} "$side" "$work" <"$work/files"
done
(cd "$work/old" && for key in *; do
  diff -r -q "$work/old/$key" "$work/new/$key" >/dev/null 2>&1 ||
    diff -r -q "$work/old/$key" "$work/new/$key" 2>&1 | sed "s|$work/old/||g; s|$work/new/||g"
done) >"$work/report"
if [[ -s $work/report ]]; then
  cat "$work/report"
  echo "compare: $(wc -l <"$work/report") difference(s) over $count files"
  exit 1
fi
echo "compare: $count files, every output of the two builds byte-identical"
