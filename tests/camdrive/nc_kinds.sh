#!/bin/bash
# camdrive import of drill and rout files: kinds told by content (Excellon
# with or without M48, a DXF named .drl, HPGL read as a plot, Gerber kept), the
# NC summary, the report in the current folder, and --dump of a Gerber and
# a drill file in the one format.
# usage: nc_kinds.sh CAMDRIVE CORPUS_DWG
camdrive=$(realpath "$1")
corpus=$(realpath "$2")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
fail() { echo "$1"; exit 1; }

# Excellon without M48: a tool definition before the first coordinate.
printf 'INCH,TZ\nT01C0.035\nT01\nX1000Y1000\nX2000Y1000\n' > noheader.gbr
out=$("$camdrive" import --nc-format 2.4 noheader.gbr) || fail "no-header drill failed"
printf '%s\n' "$out" | grep -q '^nc layer 1:  code 1: 2$' || fail "no-header drill not read as drill: $out"
printf '%s\n' "$out" | grep -q '^tool T01 D500 size 0.0350' || fail "tool missing: $out"
[ -e DRLREAD.ERR ] && fail "clean drill import wrote a report"

# With M48 and a complaint: the report goes to the current folder.
printf 'M48\nINCH,TZ\nT01C0.035\n%%\nT01\nX1000Y1000\nQ\nM30\n' > header.txt
out=$("$camdrive" import header.txt) || fail "drill with header failed"
printf '%s\n' "$out" | grep -q '^nc complaints 1$' || fail "complaint not counted: $out"
[ -f DRLREAD.ERR ] || fail "no DRLREAD.ERR"
head -c 23 DRLREAD.ERR | grep -q $'^Excellon Drill Report\r' || fail "report heading"

# A rout file: the path ended by M16, its layer typed Rout/Mill.
printf 'M48\nINCH,TZ\nT01C0.125\n%%\nT01\nG00X0Y0\nG01X10000Y0\nG01X10000Y10000\nM16\nM30\n' > path.rte
out=$("$camdrive" import --kind rout --nc-format 2.4 path.rte) || fail "rout failed"
printf '%s\n' "$out" | grep -q '^nc layer 1:  code 0: 1$' || fail "rout path missing: $out"
dump=$("$camdrive" import --kind rout --nc-format 2.4 --dump path.rte) || fail "rout dump failed"
[ "$dump" = "1 track 500 Round 0.125000 0.125000 0 0 0.000000000,0.000000000 1.000000000,0.000000000 1.000000000,1.000000000" ] ||
  fail "rout dump: $dump"

# A DXF named .drl is a drawing, an HPGL plot after PJL escapes a plot.
cp "$corpus/example_r14.dxf" drawing.drl
out=$("$camdrive" import drawing.drl) || fail "DXF named .drl failed"
printf '%s\n' "$out" | grep -q '^drawings 1  refused 0' || fail "DXF named .drl not read as a drawing"
printf '\033%%-12345X@PJL ENTER LANGUAGE=HPGL2\n\033E IN;SP1;PU0,0;PD100,100;\n' > plot.drl
"$camdrive" import plot.drl > hp.out 2> hp.err || fail "HPGL plot named .drl failed: $(cat hp.err)"
grep -q '^plots 1  refused 0' hp.out || fail "HPGL named .drl not read as a plot: $(cat hp.out)"
grep -q '^layer 1: .*plot.drl  objects 1  track 1' hp.out || fail "HPGL plot's track missing: $(cat hp.out)"
hp=$("$camdrive" import --kind hpgl --dump plot.drl) || fail "--kind hpgl failed"
[ "$hp" = "1 track 10 Round 0.010000 0.010000 0 0 0.000000000,0.000000000 0.098425000,0.098425000" ] ||
  fail "--kind hpgl dump: $hp"

# Gerber stays Gerber; --dump gives one format for both kinds.
printf 'G04 x*\n%%FSLAX24Y24*%%\n%%MOIN*%%\n%%ADD10C,0.035*%%\nD10*\nX10000Y10000D03*\nM02*\n' > g.gbr
out=$("$camdrive" import g.gbr) || fail "Gerber failed"
printf '%s\n' "$out" | grep -q '^nc layer' && fail "Gerber read as drill"
g=$("$camdrive" import --dump g.gbr) || fail "Gerber dump failed"
d=$("$camdrive" import --nc-format 2.4 --dump noheader.gbr | head -1) || fail "drill dump failed"
[ "$g" = "1 round 10 Round 0.035000 0.035000 0 0 1.000000000,1.000000000" ] || fail "Gerber dump: $g"
[ "$d" = "1 round 500 Round 0.035000 0.035000 0 1 0.100000000,0.100000000" ] || fail "drill dump: $d"

# Bad option values are usage errors.
"$camdrive" import --nc-format 9.9 g.gbr > /dev/null 2>&1; [ $? -eq 2 ] || fail "--nc-format 9.9 accepted"
"$camdrive" import --nc-zero both g.gbr > /dev/null 2>&1; [ $? -eq 2 ] || fail "--nc-zero both accepted"
# The plot kind's options: bad values are usage errors.
"$camdrive" import --pen colour plot.drl > /dev/null 2>&1; [ $? -eq 2 ] || fail "--pen colour accepted"
"$camdrive" import --pen-width 0.0005 plot.drl > /dev/null 2>&1; [ $? -eq 2 ] || fail "--pen-width 0.0005 accepted"
echo "nc kinds ok"
