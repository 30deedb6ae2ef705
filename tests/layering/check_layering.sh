#!/usr/bin/env bash
# check_layering.sh links|symbols|includes <graph file> [nm | source top]
#
# Checks the project's libraries against the layer order of the graph file
# (written by vorplex_write_layer_graph, cmake/Vorplex.cmake).
#   links:   every library has a place in the order or stands alone; a
#            library links only libraries before it or standalone ones, and
#            a standalone one links no project library.
#   symbols: every symbol a static or shared library leaves undefined is
#            defined in the library itself, in a library it links (directly
#            or through others), or in no library of the graph (system
#            libraries); so a call up the order fails even when no link says so.
#   includes: every #include "..." of a library's own sources (the files
#            under its folder, less the folders of other libraries inside
#            it) names a header of the library itself, of a library before
#            it in the order or of a standalone one (a standalone library
#            includes only its own); and no library outside app/ includes
#            a wxWidgets header.  A quoted name is looked up from the source
#            top, then beside the including file.
# Prints one line per violation and exits 1 when there is any.
set -euo pipefail

if [[ $# -lt 2 ]]; then
  echo "usage: $0 links|symbols|includes <graph file> [nm | source top]" >&2
  exit 2
fi
mode=$1
graph=$2
nm=${3:-nm}
if [[ ! -r $graph ]]; then
  echo "cannot read $graph" >&2
  exit 2
fi

demangle() {
  if command -v c++filt >/dev/null; then c++filt; else cat; fi
}

case $mode in
  links)
    awk -F'\t' '
      $1 == "order" { n = split($2, o, " "); for (i = 1; i <= n; ++i) pos[o[i]] = i; next }
      $1 == "standalone" { n = split($2, s, " "); for (i = 1; i <= n; ++i) alone[s[i]] = 1; next }
      $1 == "library" {
        ++libs
        name = $2
        if (!(name in pos) && !(name in alone)) {
          print name " has no place in the layer order (VORPLEX_LAYER_ORDER in CMakeLists.txt)"; ++bad
        }
        n = split($5, d, " ")
        for (i = 1; i <= n; ++i) {
          ++links
          if (name in alone) { print "standalone " name " links the project library " d[i]; ++bad; continue }
          if (d[i] in alone) continue
          if (!(d[i] in pos)) { print name " links " d[i] ", which has no place in the layer order"; ++bad; continue }
          if ((name in pos) && pos[d[i]] >= pos[name]) {
            print name " links " d[i] ", which comes after it in the layer order"; ++bad
          }
        }
      }
      END {
        if (bad) { print bad " layering violation(s)"; exit 1 }
        print "layering: " libs " libraries, " links " direct links, all down the order"
      }' "$graph"
    ;;
  symbols)
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    while IFS=$'\t' read -r tag name kind file _; do
      [[ $tag == library && $file != - ]] || continue
      flags=(-P -g)
      [[ $kind == SHARED_LIBRARY ]] && flags+=(-D)
      if ! "$nm" "${flags[@]}" "$file" >"$work/$name.nm"; then
        echo "cannot list the symbols of $file" >&2
        exit 2
      fi
    done <"$graph"
    shopt -s nullglob
    tables=("$work"/*.nm)
    awk '
      FNR == 1 { lib = FILENAME; sub(/.*\//, "", lib); sub(/\.nm$/, "", lib) }
      FILENAME == ARGV[1] {
        split($0, f, "\t")
        if (f[1] == "library") { n = split(f[5], d, " "); for (i = 1; i <= n; ++i) dep[f[2], d[i]] = 1; names[f[2]] = 1 }
        if (f[1] == "order") { n = split(f[2], o, " "); for (i = 1; i <= n; ++i) pos[o[i]] = i }
        next
      }
      NF < 2 || $1 ~ /:$/ { next }
      {
        ++checked[lib]
        if ($2 == "U" || $2 == "w" || $2 == "v") { if (!((lib, $1) in need)) { need[lib, $1] = 1; needs[++nneed] = lib SUBSEP $1 } }
        else { own[lib, $1] = 1; if (!((lib, $1) in seen)) { seen[lib, $1] = 1; definers[$1] = definers[$1] " " lib } }
      }
      END {
        # Everything each library reaches through its links.
        for (a in names) reach[a, a] = 1
        for (k in dep) reach[k] = 1
        do {
          grew = 0
          for (k in reach) {
            split(k, ab, SUBSEP)
            for (c in names) if (((ab[2], c) in dep) && !((ab[1], c) in reach)) { reach[ab[1], c] = 1; grew = 1 }
          }
        } while (grew)
        for (i = 1; i <= nneed; ++i) {
          split(needs[i], ls, SUBSEP); l = ls[1]; s = ls[2]
          if ((l, s) in own || !(s in definers)) continue
          n = split(definers[s], by, " "); ok = 0; where = ""
          for (j = 1; j <= n; ++j) {
            if ((l, by[j]) in reach) ok = 1
            where = where " " by[j] ((by[j] in pos) && (l in pos) && pos[by[j]] > pos[l] ? " (after it in the order)" : " (not linked)")
          }
          if (!ok) { print l " uses " s ", defined in" where; ++bad }
        }
        libs = 0; for (l in checked) ++libs
        if (bad) { print bad " layering violation(s)"; exit 1 }
        print "layering: the undefined symbols of " libs " libraries resolve in them, below them or outside the project"
      }' "$graph" "${tables[@]}" | demangle
    exit "${PIPESTATUS[0]}"
    ;;
  includes)
    top=$(cd "${3:?the source top}" && pwd)
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    # Every library's folder, and the include lines of its sources.
    : >"$work/lines"
    awk -F'\t' '$1 == "library" && $6 != "" { print $2 "\t" $6 }' "$graph" >"$work/folders"
    [[ -s $work/folders ]] || { echo "no library folders in $graph" >&2; exit 2; }
    while IFS=$'\t' read -r name folder; do
      find "$folder" -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' -o -name '*.inc' \) -print0 |
        xargs -0 -r grep -H -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' |
        awk -v lib="$name" '{ print lib "\t" $0 }' >>"$work/lines" || true
    done <"$work/folders"
    (cd "$top" && find . -path ./build -prune -o -path ./.git -prune -o -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.inc' \) -print |
      sed 's|^\./||') >"$work/headers"
    awk -v top="$top" '
      function owner(path,    l, best, bl) {
        best = ""; bl = 0
        for (l in folder) if (index(path "/", folder[l] "/") == 1 && length(folder[l]) > bl) { best = l; bl = length(folder[l]) }
        return best
      }
      FILENAME == ARGV[1] {
        split($0, f, "\t")
        if (f[1] == "order") { n = split(f[2], o, " "); for (i = 1; i <= n; ++i) pos[o[i]] = i }
        if (f[1] == "standalone") { n = split(f[2], s, " "); for (i = 1; i <= n; ++i) alone[s[i]] = 1 }
        next
      }
      FILENAME == ARGV[2] { split($0, f, "\t"); folder[f[1]] = f[2]; next }
      FILENAME == ARGV[3] { have[$0] = 1; next }
      {
        tab = index($0, "\t"); lib = substr($0, 1, tab - 1); rest = substr($0, tab + 1)
        colon = index(rest, ":"); src = substr(rest, 1, colon - 1); line = substr(rest, colon + 1)
        # A source that lies in another library folder inside this one is that library s.
        if (owner(src) != lib) next
        ++lines
        if (match(line, /<wx\//)) {
          if (index(folder[lib] "/", top "/app/") != 1) { print lib ": " substr(src, length(top) + 2) " includes the toolkit header " substr(line, RSTART + 1, index(substr(line, RSTART), ">") - 2); ++bad }
          next
        }
        if (!match(line, /"[^"]+"/)) next
        name = substr(line, RSTART + 1, RLENGTH - 2)
        dir = src; sub(/\/[^\/]*$/, "", dir)
        rel = substr(dir, length(top) + 2)
        if (name in have) path = top "/" name
        else {
          cand = rel "/" name
          while (cand ~ /[^\/]+\/\.\.\//) sub(/[^\/]+\/\.\.\//, "", cand)
          if (!(cand in have)) next
          path = top "/" cand
        }
        ow = owner(path)
        shown = substr(src, length(top) + 2) " includes " name
        if (ow == lib) next
        if (ow == "") { print lib ": " shown ", which belongs to no library"; ++bad; next }
        if (lib in alone) { print "standalone " lib ": " shown ", a header of " ow; ++bad; next }
        if (ow in alone) next
        if (!(ow in pos) || !(lib in pos)) { print lib ": " shown ", a header of " ow ", which has no place in the layer order"; ++bad; next }
        if (pos[ow] >= pos[lib]) { print lib ": " shown ", a header of " ow ", which comes after it in the layer order"; ++bad }
      }
      END {
        if (bad) { print bad " layering violation(s)"; exit 1 }
        print "layering: " lines " include lines of the libraries name their own headers, those below them or standalone ones"
      }' "$graph" "$work/folders" "$work/headers" "$work/lines"
    ;;
  *)
    echo "unknown check $mode" >&2
    exit 2
    ;;
esac
