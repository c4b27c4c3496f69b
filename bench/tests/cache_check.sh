#!/usr/bin/env bash
# The benchmarks' cached companies, on a tiny size: a run stopped in the middle of its
# turns leaves its company to be built again by the next run, which prints its ratio;
# a run that ended well leaves it ready; a run that finds the cache held waits for it,
# saying so, on the server longer than the connection's lock timeout; on the file kind
# a run killed while its bare side writes the company leaves a log the next run does
# not trust: it builds the company again and prints its ratio. Both kinds (the server
# kind through RAVO_TEST_PG).
set -euo pipefail
bench="$1"
export RAVO_BENCH_DIR
RAVO_BENCH_DIR="$(mktemp -d)"
trap 'rm -rf "$RAVO_BENCH_DIR"' EXIT
kinds=(sqlite)
if [ -n "${RAVO_TEST_PG:-}" ]; then kinds+=(postgresql)
elif [ "${CI:-}" = "true" ]; then echo "RAVO_TEST_PG is not set under CI" >&2; exit 1; fi
fail() { echo "cache_check: $*" >&2; exit 1; }
for kind in "${kinds[@]}"; do
  run() { "$bench" ledgercards "$kind" --registrations 3000 --turns 1 2>/dev/null; }
  # A first run, whatever the cache held before, then a run stopped in its turns.
  run > /dev/null || fail "$kind: first run failed"
  if RAVO_BENCH_FERMA_AI_TURNI=1 run > /dev/null; then fail "$kind: the stopped run did not stop"; fi
  out=$(run) || fail "$kind: run after the stop failed: $out"
  grep -q 'building the synthetic company' <<< "$out" || fail "$kind: company not built again after a stopped run: $out"
  grep -q 'ratio [0-9]' <<< "$out" || fail "$kind: no ratio after a stopped run: $out"
  out=$(run) || fail "$kind: run on a ready cache failed: $out"
  if grep -q 'building the synthetic company' <<< "$out"; then fail "$kind: a ready company was built again: $out"; fi
  grep -q 'ratio [0-9]' <<< "$out" || fail "$kind: no ratio on a ready cache: $out"
  # Another run holding the cache: this one waits for it, then measures.
  if [ "$kind" = sqlite ]; then
    exec {held}>"$RAVO_BENCH_DIR/ledgercards.lock"
    flock "$held"
    ( sleep 2; flock -u "$held" ) &
  else
    # Held for longer than the lock timeout (5 s) of the bench's connections.
    fifo="$RAVO_BENCH_DIR/held"; mkfifo "$fifo"
    psql -qAt "$RAVO_TEST_PG" -c "SELECT pg_advisory_lock(hashtext('ravo_ledgercards'))" \
         -c "SELECT 'held'" -c "SELECT pg_sleep(7)" > "$fifo" &
    # The lock is held once psql says "held" (its first line answers the lock).
    exec {held}<"$fifo"
    read -r _ <&"$held"; read -r _ <&"$held"
  fi
  out=$(run) || fail "$kind: run behind a held cache failed: $out"
  wait
  exec {held}>&-
  grep -q 'another ravo-bench run is using this cached company; waiting' <<< "$out" || fail "$kind: no word of the wait: $out"
  grep -q 'ratio [0-9]' <<< "$out" || fail "$kind: no ratio after the wait: $out"
  if [ "$kind" = sqlite ]; then
    # Killed right after its bare side's first commit to the cached company and the
    # checkpoint of its log: the log beside the file is no longer provably its own.
    posting() { "$bench" posting sqlite --count 50 2>/dev/null; }
    posting > /dev/null || fail "posting: first run failed"
    if RAVO_BENCH_FERMA_NEL_GREZZO=1 posting > /dev/null; then fail "posting: the killed run did not stop"; fi
    [ -s "$RAVO_BENCH_DIR/bench.mdb-wal" ] || fail "posting: the killed run left no log beside the company"
    out=$(posting) || fail "posting: run after a kill in the bare phase failed: $out"
    grep -q 'cannot be used' <<< "$out" || fail "posting: the log left by the kill was not refused: $out"
    grep -q 'building the synthetic company' <<< "$out" || fail "posting: company not built again after the kill: $out"
    grep -q 'ratio [0-9]' <<< "$out" || fail "posting: no ratio after the kill: $out"
  fi
  echo "$kind: cache check passed"
done
