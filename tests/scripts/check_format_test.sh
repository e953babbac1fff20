#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/check-format on scratch trees: files in the tree's form with their licence lines pass; a file that
# clang-format-14 would change and files without the licence line fail, each named.
set -euo pipefail
check=$1
style=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
cp "$style" "$root/.clang-format"
mkdir -p "$root"/src/common "$root"/scripts "$root"/tests/data
printf '// SPDX-License-Identifier: GPL-3.0-or-later\nint answer()\n{\n    return 42;\n}\n' > "$root/src/common/Fine.cpp"
printf '#!/usr/bin/env bash\n# SPDX-License-Identifier: GPL-3.0-or-later\necho fine\n' > "$root/scripts/fine"
printf '# SPDX-License-Identifier: GPL-3.0-or-later\nproject(x)\n' > "$root/CMakeLists.txt"
printf 'fixture text, never checked\n' > "$root/tests/data/page.txt"
"$check" "$root" || { echo "a tree in its form was refused"; exit 1; }

printf '// SPDX-License-Identifier: GPL-3.0-or-later\nint  answer( ){return 42;}\n' > "$root/src/common/Loose.cpp"
printf '#!/usr/bin/env bash\necho no licence\n' > "$root/scripts/bare"
printf '#pragma once\n' > "$root/src/common/Bare.h"
set +e
out=$("$check" "$root")
rc=$?
set -e
[[ $rc -eq 1 ]] || { echo "expected exit 1, got $rc"; exit 1; }
for expected in 'not in the tree'"'"'s form (clang-format-14 -i src/common/Loose.cpp)' \
                'no licence line at the top: scripts/bare' 'no licence line at the top: src/common/Bare.h'; do
    grep -qF "$expected" <<<"$out" || { echo "missing: $expected"; echo "$out"; exit 1; }
done
[[ $(wc -l <<<"$out") -eq 3 ]] || { echo "expected three faults:"; echo "$out"; exit 1; }
echo ok
