#!/usr/bin/env bash
# check_layering.sh links|symbols <graph file> [nm]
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
# Prints one line per violation and exits 1 when there is any.
set -euo pipefail

if [[ $# -lt 2 ]]; then
  echo "usage: $0 links|symbols <graph file> [nm]" >&2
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
  *)
    echo "unknown check $mode" >&2
    exit 2
    ;;
esac
