# Sourced by the benchmark scripts: one target of `make bench` as the line
# tools/bench collects (its format and goals are described there).
#   bench_row KEY TARGET FIGURE UNIT REFERENCE VALUE GOAL
# REFERENCE and VALUE are "-" for a goal that is a plain bound.
bench_row() {
  if [ $# -ne 7 ]; then
    echo "bench_row: 7 fields wanted, $# given: $*" >&2
    return 1
  fi
  printf 'bench-row\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$@"
}
