#!/usr/bin/env bash
# The 1,006-byte program download through the serial link against NQC's, both talking to
# tollemarcher-sim on a pseudo-terminal at real 2400-baud timing (--realistic, --echo).
#
#   bench/brick/nqc_compare.sh [BUILD_DIR]      (default build/bench; needs nqc)
#
# The simulated brick traces every byte with its time. The download is timed from the moment
# the begin-task request arrives to the last byte of the reply to the last block, so start-up,
# pings and the station's pause after a download are left out on both sides. "wire" is what
# the requests and replies of that window need on the line (11 bits per byte); "ratio" is the
# download's time over it.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/bench}
sim=$build/src/sim_main/tollemarcher-sim
cli=$build/src/cli/tollemarcher-cli
command -v nqc >/dev/null || { echo "nqc_compare: nqc is not installed, skipped" >&2; exit 0; }
[ -x "$sim" ] && [ -x "$cli" ] || { echo "nqc_compare: build $build first" >&2; exit 2; }

work=$(mktemp -d)
trap "${KEEP:+:} rm -rf \"$work\"" EXIT
# The same body for both: motors A, B and C at power 7 and forward, then 200 variable settings.
{
  echo "int x;"
  echo "task main() {"
  for i in $(seq 300 499); do echo "  x = $i;"; done
  echo "}"
} >"$work/big.nqc"
{
  echo "BeginOfTask(0)"
  echo "SetPower(012,2,7)"
  echo "SetFwd(012)"
  for i in $(seq 300 499); do echo "SetVar(0,2,$i)"; done
  echo "EndOfTask()"
} >"$work/big.rcp"

# Runs one download against a fresh simulated brick; prints "milliseconds wire_ms".
measure() {
  local trace=$work/trace.$1 out=$work/out.$1 pid device
  "$sim" --pty --echo --realistic --trace </dev/null >"$out" 2>"$trace" &
  pid=$!
  for _ in $(seq 50); do device=$(head -n 1 "$out"); [ -n "$device" ] && break; sleep 0.1; done
  [ -n "$device" ] || { echo "nqc_compare: tollemarcher-sim did not start" >&2; kill "$pid"; exit 1; }
  if [ "$1" = nqc ]; then
    nqc -TRCX -S"$device" -d "$work/big.nqc" >/dev/null 2>&1 || echo "nqc_compare: nqc failed" >&2
  else
    "$cli" download --port "$device" --brick rcx "$work/big.rcp" >/dev/null 2>&1 ||
      echo "nqc_compare: tollemarcher-cli failed" >&2
  fi
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  awk '
    # Frames are found by their header 55 ff 00 and opcode, across trace lines.
    $2 == "in" {
      for (i = 3; i <= NF; ++i) {
        if (h2 == "55" && h1 == "ff" && h0 == "00") {
          op = $i
          if ((op == "25" || op == "2d") && start == "") start = $1
          block = (op == "45" || op == "4d")
        }
        h2 = h1; h1 = h0; h0 = $i
      }
      if (start != "") bytes += NF - 2
      next
    }
    $2 == "out" && start != "" {
      outBytes += NF - 2
      if (block) { end = $1; wire = bytes + outBytes }
    }
    END {
      if (start == "" || end == "") { print "0 0"; exit }
      printf "%.0f %.0f\n", end - start, wire * 11000 / 2400
    }' "$trace"
}

read -r nqcMs nqcWire < <(measure nqc)
read -r ourMs ourWire < <(measure ours)
awk -v nm="$nqcMs" -v nw="$nqcWire" -v om="$ourMs" -v ow="$ourWire" 'BEGIN {
  printf "%-22s %9s %9s %7s\n", "1,006-byte download", "ms", "wire ms", "ratio"
  printf "%-22s %9d %9d %7.3f\n", "nqc", nm, nw, nw ? nm / nw : 0
  printf "%-22s %9d %9d %7.3f\n", "tollemarcher (serial)", om, ow, ow ? om / ow : 0
}'
