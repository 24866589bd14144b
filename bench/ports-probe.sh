#!/usr/bin/env bash
# The ports probe's budget: one run of the probe beside `ss -ltnH` (and beside lsof, which the
# probe would otherwise start every five seconds while its tile shows).
#
# usage: bench/ports-probe.sh [build folder, default build/release] [runs, default 21]
#   needs lsof and ss (Debian packages lsof and iproute2, both in scripts/bootstrap)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
runs=${2:-21}
tool=$build/bench/bench_ports_probe
[ -x "$tool" ] || { echo "build bench_ports_probe first (release preset)" >&2; exit 1; }
for t in /usr/bin/lsof /usr/bin/ss; do
  [ -x "$t" ] || { echo "$t is missing: run scripts/bootstrap" >&2; exit 1; }
done
echo "$(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg), $(ls /proc | grep -c '^[0-9]') processes, $(ss -ltnH | wc -l) listening TCP sockets"
exec "$tool" "$runs"
