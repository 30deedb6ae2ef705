#!/usr/bin/env bash
# Builds Vorplex (installing missing Debian packages first) and starts it
# with the given files.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
vorplex_install_packages
vorplex_configure "$VORPLEX_TOP/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$VORPLEX_TOP/build" --target vorplex -j"$(nproc)"
exec "$VORPLEX_TOP/build/bin/vorplex" "$@"
