#!/usr/bin/python3
"""Opens each DXF file with ezdxf (ASCII or binary), runs its audit and
prints every error it reports; exits 1 when a file does not open or has
an audit error.

usage: audit_ezdxf.py FILE...
"""
import sys

import ezdxf


def main(paths):
    bad = 0
    for path in paths:
        try:
            doc = ezdxf.readfile(path)
        except Exception as error:  # the reason is printed, the run goes on
            print(f"{path}: does not open: {error}")
            bad += 1
            continue
        auditor = doc.audit()
        for error in auditor.errors:
            print(f"{path}: audit error {error.code}: {error.message}")
        if auditor.errors:
            bad += 1
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
