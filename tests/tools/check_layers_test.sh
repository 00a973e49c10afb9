#!/usr/bin/env bash
# The layer check on a small tree of its own: the tree as its table allows
# it passes, and every fault planted in it fails the check with its message.
# Usage: check_layers_test.sh CHECK_LAYERS
set -euo pipefail
check=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

base=$work/base
mkdir -p "$base"/{tools,vocabulary,platform,lib,common,calc,parts,one,two,tests}
cat > "$base/tools/layers.tsv" <<'EOF'
# a table like the tree's, smaller
vocabulary  vocabulary  -                              -
platform    platform    vocabulary                     *
lib         library     vocabulary,platform(.cpp)      -
common      framework   vocabulary,lib                 -
calc        shared      lib,common                     ephem*.h
parts       shared      lib,common,calc                -
one         program     lib,common,parts               -
two         program     lib,common                     -
main.cpp    main        platform                       -
tests       test        *                              *
exception   common/old.cpp  <unistd.h>
cycle       common/b,common/a
EOF
put() { mkdir -p "$(dirname "$1")"; printf '%s\n' "${@:2}" > "$1"; }
put "$base/vocabulary/key.h" '#pragma once' '#include <string>'
put "$base/platform/files.h" '#include <unistd.h>' '#include <sys/stat.h>' '#include "vocabulary/key.h"'
put "$base/lib/files.h" '#include "vocabulary/key.h"'
put "$base/lib/files.cpp" '#include "lib/files.h"' '#include "platform/files.h"'
put "$base/common/table.h" '#include "lib/files.h"'
put "$base/common/table.cpp" '#include "common/table.h"' '#include <cstdint>'
put "$base/common/old.cpp" '#include <unistd.h>'
put "$base/common/a.h" '#include "common/b.h"'
put "$base/common/b.h" '#pragma once'
put "$base/common/b.cpp" '#include "common/a.h"'
put "$base/calc/ephemeris.cpp" '  #  include <ephemeris.h>' '#include "common/table.h"'
put "$base/parts/grid.h" '#include "common/table.h"' '#include "calc/ephemeris.h"'
put "$base/one/one.h" '#include "parts/grid.h"'
put "$base/one/one.cpp" '#include "one/one.h"' '#include <vector>'
put "$base/one/main.cpp" '#include "one/one.h"' '#include "platform/files.h"'
put "$base/two/two.h" '#pragma once'
put "$base/tests/one_test.cpp" '#include <gtest/gtest.h>' '#include <sys/stat.h>' \
    '#include "one/one.h"' '#include "two/two.h"' '#include "platform/files.h"'

failures=0
output=$("$check" "$base") || { echo "the tree the table allows fails:"; echo "$output"; failures=1; }

# Each case: a name, the text the check must print, then the plant (run in
# a copy of the tree).
planted() {
  local name=$1 expected=$2 plant=$3 tree=$work/$1 status=0
  cp -r "$base" "$tree"
  (cd "$tree" && eval "$plant")
  output=$("$check" "$tree") || status=$?
  if [ "$status" -ne 1 ] || [[ "$output" != *"$expected"* ]]; then
    echo "$name: wanted exit 1 and \"$expected\", got exit $status:"
    echo "$output"
    failures=$((failures + 1))
  fi
}
planted program_includes_program 'one/one.cpp:3: "two/two.h": a program includes another program' \
  'echo "#include \"two/two.h\"" >> one/one.cpp'
planted framework_includes_unistd 'common/table.cpp:3: <unistd.h>: a system header common/ may not include (only platform/)' \
  'echo "#include <unistd.h>" >> common/table.cpp'
planted library_header_includes_platform 'lib/files.h:2: "platform/files.h": a lib/ header includes a platform header' \
  'echo "#include \"platform/files.h\"" >> lib/files.h'
planted program_source_includes_platform "one/one.cpp:3: \"platform/files.h\": only lib/ and a program's main.cpp" \
  'echo "#include \"platform/files.h\"" >> one/one.cpp'
planted framework_includes_shared_part 'common/table.cpp:3: "parts/grid.h": common/ (framework) may not include parts/ (shared)' \
  'echo "#include \"parts/grid.h\"" >> common/table.cpp'
planted machine_header_outside_its_part 'one/one.cpp:3: <ephemeris.h>: a system header one/ may not include (only platform/, calc/)' \
  'echo "#include <ephemeris.h>" >> one/one.cpp'
planted header_not_named_from_the_root '"grid.h": name a header from the tree' \
  'echo "#include \"grid.h\"" >> parts/grid.h'
planted directory_without_a_row 'three/three.cpp: its directory has no row' \
  'mkdir three && echo "#include \"lib/files.h\"" > three/three.cpp'
planted modules_that_include_each_other 'common/a,common/b,common/table: these modules include each other' \
  'echo "#include \"common/table.h\"" >> common/b.h && echo "#include \"common/a.h\"" >> common/table.cpp'
planted table_lets_a_program_use_a_program 'one (program) may not use two (program)' \
  'sed -i "s/^one .*/one program lib,common,two -/" tools/layers.tsv'
planted exception_no_longer_needed 'the exception for common/old.cpp and <unistd.h> is no longer needed' \
  'echo "// its calls moved into platform/" > common/old.cpp'
planted cycle_gone 'the cycle common/a,common/b is gone' \
  'echo "#pragma once" > common/b.cpp'

[ "$failures" -eq 0 ] && echo "check-layers: the allowed tree passes, every planted fault fails"
exit "$((failures > 0))"
