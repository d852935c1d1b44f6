#!/usr/bin/env bash
# Builds a release build with the benchmarks and runs mirvo-bench, passing the arguments on
# (for example --benchmark_format=json or --benchmark_filter=BM_Reread).
# The PostgreSQL benchmarks run on a throwaway cluster on loopback, started here as test.sh does
# and removed afterwards, unless MIRVO_BENCH_PG already names a cluster.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DMIRVO_BUILD_BENCH=ON -DMIRVO_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench -j"$(nproc)" --target mirvo-bench

if [ -z "${MIRVO_BENCH_PG:-}" ] && compgen -G "/usr/lib/postgresql/*/bin/pg_ctl" >/dev/null; then
  pg="$(pwd)/scripts/test-postgres.sh"
  cluster=$(mktemp -d /tmp/mirvo-bench-pg.XXXXXX)
  trap '"$pg" stop "$cluster"' EXIT
  MIRVO_BENCH_PG=$("$pg" start "$cluster")
  export MIRVO_BENCH_PG
fi
build-bench/mirvo-bench "$@"
