#!/usr/bin/env bash
# Prints the slowest steps of the last build from Ninja's log, and the compile time summed by kind
# of target (tests, sanitized twins, libraries and programs, generated moc/uic code).
# Usage: scripts/build-times.sh [build folder] [how many steps]
set -eu
build="${1:-build}"
count="${2:-25}"
log="$build/.ninja_log"
[ -f "$log" ] || { echo "no $log: build first" >&2; exit 1; }
# Ninja appends a line per step run (start ms, end ms, mtime, output, hash); a later run of the
# same output replaces the earlier one.
awk -F'\t' -v count="$count" '
  !/^#/ { took[$4] = ($2 - $1) / 1000.0 }
  END {
    for (o in took) {
      kind = "libraries and programs"
      if (o ~ /_autogen|mocs_compilation|\/moc_|\/ui_[a-z]/) kind = "moc and uic"
      else if (o ~ /_san\.dir/) kind = "sanitized twins"
      else if (o ~ /_tests?\.dir|tests\//) kind = "tests"
      sum[kind] += took[o]; total += took[o]; n++
      printf "%9.1f s  %s\n", took[o], o | "sort -rn | head -n " count
    }
    close("sort -rn | head -n " count)
    printf "\n%d steps, %.0f s of step time in all\n", n, total
    for (k in sum) printf "%9.0f s  %s\n", sum[k], k
  }' "$log"
