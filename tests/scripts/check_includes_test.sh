#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/check-includes on scratch trees: a downward include passes; an include up a floor, one beside on the
# same floor and one from src/ into app/ each fail with their file and line named.
set -euo pipefail
check=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root"/src/{common,storage,browse,fleet,ui} "$root"/app/cli
printf '#include "common/Numbers.h"\n#include "storage/Connection.h"\n#include "browse/Other.h"\n#include "Local.h"\n' \
    > "$root/src/browse/Fine.cpp"
printf '#include "browse/QueryBuilder.h"\n#include "ui/MainWindow.h"\n' > "$root/app/cli/Fine.cpp"
"$check" "$root" || { echo "a tree with downward includes only was refused"; exit 1; }

printf '#include "common/Numbers.h"\n#include "ui/ports/Ports.h"\n' > "$root/src/browse/Up.h"
printf '#include "fleet/FlightCalculator.h"\n' > "$root/src/browse/Beside.cpp"
printf '// a comment\n#include "app/cli/Command.h"\n' > "$root/src/storage/IntoApp.cpp"
set +e
out=$("$check" "$root")
rc=$?
set -e
[[ $rc -eq 1 ]] || { echo "expected exit 1, got $rc"; exit 1; }
for expected in 'src/browse/Up.h:2: includes "ui/ports/Ports.h"' 'src/browse/Beside.cpp:1: includes "fleet/FlightCalculator.h"' \
                'src/storage/IntoApp.cpp:2: includes "app/cli/Command.h"'; do
    grep -qF "$expected" <<<"$out" || { echo "missing: $expected"; echo "$out"; exit 1; }
done
[[ $(wc -l <<<"$out") -eq 3 ]] || { echo "expected three faults:"; echo "$out"; exit 1; }
echo ok
