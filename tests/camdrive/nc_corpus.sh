#!/bin/bash
# Every drill file of the corpus (gerbv test inputs and examples, the
# binary SE_SG_IF_V2.DRL too, tracespace drill fixtures and boards) imports
# through camdrive import --kind drill without a crash or a hang; prints the
# objects by NC code of each.
# usage: nc_corpus.sh CAMDRIVE CORPUS
camdrive=$(realpath "$1")
corpus=$(realpath "$2")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
shopt -s globstar nullglob
files=("$corpus"/gerbv/test/inputs/*.exc "$corpus"/gerbv/test/inputs/*.drl
       "$corpus"/gerbv/example/**/*.{exc,drl,DRL,drd,cnc,ncd,tap}
       "$corpus"/tracespace/gerbers/drill/*.drl "$corpus"/tracespace/boards/**/*.{drl,drd,TXT}
       "$corpus"/tracespace/boards/8bit-mixtape/mixtape.txt)
[ ${#files[@]} -ge 25 ] || { echo "only ${#files[@]} drill files found"; exit 1; }
status=0
for f in "${files[@]}"; do
  out=$(timeout 60 "$camdrive" import --kind drill "$f" 2>&1)
  rc=$?
  if [ $rc -ne 0 ] || ! printf '%s\n' "$out" | grep -q '^total objects'; then
    echo "${f#"$corpus"/}: failed ($rc)"
    status=1
    continue
  fi
  echo "${f#"$corpus"/}: $(printf '%s\n' "$out" | grep -E '^nc (layer|complaints)' | tr '\n' ' ')"
done
[ $status -eq 0 ] && echo "all drill files imported"
exit $status
