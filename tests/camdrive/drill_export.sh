#!/bin/bash
# camdrive export-drill and nc-report: a drill file read and written again
# in the default format (2.3, ",LZ", inch) with its report beside it, the
# basic export's tool binding, the step-and-repeat codes of a database,
# the drill and rout reports, and the refusals.
# usage: drill_export.sh CAMDRIVE
camdrive=$(realpath "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
fail() { echo "$1"; exit 1; }
crlf() { printf "$1" | sed 's/$/\r/'; }

printf 'M48\nINCH,TZ\nT01C0.035\nT02C0.050\n%%\nT01\nX1000Y1000\nX2000Y1000\nT02\nX1000Y2000G85X2000Y2000\nM30\n' > in.drl
out=$("$camdrive" export-drill in.drl --layer 1 --out out.drl --nc-format 2.4) || fail "export failed: $out"
printf '%s\n' "$out" | grep -q '^T01 2$' || fail "tool 1 count: $out"
printf '%s\n' "$out" | grep -q '^T02 1$' || fail "tool 2 count: $out"
# Automatic order: the band of y 1 in runs right to left.
expected=$(crlf 'G92\nM48\nINCH,LZ\nFMAT,2\nT01C0.0350\nT02C0.0500\nDETECT,ON\n%%\nG90\nT01\nX02Y01\nX01\nT02\nX01Y02G85X02\nM30')
[ "$(cat out.drl)" = "$expected" ] || fail "drill file: $(cat -A out.drl)"
[ -f out.rpt ] || fail "no report beside the file"
grep -q $'^Format: 2.4\r$' out.rpt || fail "report format line"
grep -q $'^ 1 \t\t0.0350\t\t2\r$' out.rpt || fail "report tool 1: $(cat -A out.rpt)"

# --no-report, the zero and unit options; the file read back gives the same holes.
"$camdrive" export-drill in.drl --layer 1 --out mm.drl --nc-units mm --nc-zero lead --no-report > /dev/null ||
  fail "metric export failed"
[ -e mm.rpt ] && fail "report written with --no-report"
grep -q $'^METRIC,TZ\r$' mm.drl || fail "metric header: $(cat -A mm.drl)"
a=$("$camdrive" import --kind drill --dump in.drl | sort)
b=$("$camdrive" import --kind drill --nc-format 2.4 --dump out.drl | sort)
[ "$a" = "$b" ] || fail "read back differs: $a / $b"

# The basic export binds the layer's flashes to free tools.
printf 'G04 x*\n%%FSLAX24Y24*%%\n%%MOIN*%%\n%%ADD12C,0.025*%%\n%%ADD15R,0.040X0.040*%%\nD12*\nX10000Y10000D03*\nD15*\nX20000Y10000D03*\nM02*\n' > pads.gbr
"$camdrive" import pads.gbr --save pads.cam > /dev/null || fail "pads import failed"
out=$("$camdrive" export-drill pads.cam --layer 1 --basic --out pads.drl) || fail "basic export failed: $out"
grep -q $'^T01C0.0250\r$' pads.drl || fail "basic tool 1: $(cat -A pads.drl)"
grep -q $'^T02C0.0400\r$' pads.drl || fail "basic tool 2: $(cat -A pads.drl)"
[ -f pads.rpt ] || fail "basic export without report"

# Reports of the whole document.
"$camdrive" nc-report drill in.drl Drill.RPT || fail "drill report failed"
expected=$(crlf 'Vorplex 2000  Drill Report\nUnits: English (Inch)\n\nTOOL\t\tSIZE\t\tCOUNT\n====\t\t======\t\t=====\n\n 1 \t\t0.0350\t\t2')
[ "$(cat Drill.RPT)" = "$expected" ] || fail "Drill.RPT: $(cat -A Drill.RPT)"
printf 'M48\nINCH,TZ\nT01C0.125\n%%\nT01\nG00X0Y0\nG01X1000Y0\nG01X1000Y1000\nM16\nM30\n' > path.rte
"$camdrive" nc-report rout path.rte Rout.RPT || fail "rout report failed"
grep -q $'^ 1 \t\t0.1250\t\t1\t2.0000\r$' Rout.RPT || fail "Rout.RPT: $(cat -A Rout.RPT)"

# Refusals.
"$camdrive" export-drill in.drl --out x.drl > /dev/null 2>&1; [ $? -eq 2 ] || fail "no --layer accepted"
"$camdrive" export-drill in.drl --layer 7 --out x.drl > /dev/null 2>&1; [ $? -eq 1 ] || fail "unnamed layer accepted"
"$camdrive" export-drill in.drl --layer 1 --out nofolder/x.drl > /dev/null 2> err.txt; [ $? -eq 1 ] ||
  fail "unwritable file accepted"
grep -q 'Cannot Open File for Drill Output' err.txt || fail "no message for the unwritable file"
"$camdrive" nc-report both in.drl x.RPT > /dev/null 2>&1; [ $? -eq 2 ] || fail "nc-report both accepted"
echo "drill export ok"
