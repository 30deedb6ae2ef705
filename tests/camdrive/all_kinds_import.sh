#!/bin/bash
# Writes the drawing of every entity kind (ASCII and binary DXF) with ezdxf
# and imports both through camdrive import.
# usage: all_kinds_import.sh CAMDRIVE WRITE_ALL_KINDS.py
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
/usr/bin/python3 "$2" "$scratch/all_kinds.dxf" "$scratch/all_kinds.dxfb" || exit 1
exec "$(dirname "$0")/drawings_import.sh" "$1" "$scratch/all_kinds.dxf" "$scratch/all_kinds.dxfb"
