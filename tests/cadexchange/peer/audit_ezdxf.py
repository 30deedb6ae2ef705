#!/usr/bin/python3
"""Reads every *.dxf of a folder with ezdxf and audits it: prints one line
per file with the audit's error and fix counts and exits 1 when any file
cannot be read or has errors; prints "audit ok" otherwise.

usage: audit_ezdxf.py FOLDER
"""
import pathlib
import sys

import ezdxf


def main():
    folder = pathlib.Path(sys.argv[1])
    bad = 0
    files = sorted(folder.glob("*.dxf"))
    for f in files:
        try:
            doc = ezdxf.readfile(str(f))
        except Exception as e:  # the peer's own refusal is reported as it is
            print(f"{f.name}: not read: {e}")
            bad += 1
            continue
        auditor = doc.audit()
        print(f"{f.name}: {len(auditor.errors)} errors, {len(auditor.fixes)} fixes")
        for e in auditor.errors:
            print(f"  error {e.code}: {e.message}")
        for e in auditor.fixes:
            print(f"  fix {e.code}: {e.message}")
        bad += len(auditor.errors) > 0
    if not files:
        print("no files")
        return 1
    if bad:
        return 1
    print("audit ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
