#!/usr/bin/env bash
# Builds the fuzz targets through CMake (option MIRVO_BUILD_FUZZ) with clang's libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer in fuzz/build, and runs each for a bounded time:
#   fuzz/run.sh [SECONDS]   (default 60 per target)
# Needs, besides what the program's own build needs, clang and its libFuzzer runtime; on Debian 12:
#   apt-get install clang libclang-rt-14-dev
# Findings (crashing inputs) are written to fuzz/out/<target>/; the corpus grows in fuzz/corpus/.
set -euo pipefail
cd "$(dirname "$0")"
seconds=${1:-60}
build=build
out=out
targets=(fuzz_settings fuzz_time)

needs="fuzz/run.sh needs clang and libFuzzer; on Debian 12: apt-get install clang libclang-rt-14-dev"
if ! command -v clang >/dev/null || ! command -v clang++ >/dev/null; then
  echo "$needs" >&2
  exit 2
fi
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char *, unsigned long) { return 0; }' \
  >"$probe/probe.cpp"
if ! clang++ -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" 2>"$probe/log"; then
  cat "$probe/log" >&2
  echo "$needs" >&2
  exit 2
fi

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
CC=clang CXX=clang++ cmake -S .. -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Debug \
  -DMIRVO_BUILD_FUZZ=ON -DMIRVO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target "${targets[@]}"

status=0
for target in "${targets[@]}"; do
  mkdir -p "corpus/$target" "$out/$target"
  echo "== $target for ${seconds}s"
  "$build/fuzz/$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$out/$target/" "corpus/$target" "seeds/$target" 2>&1 | tail -n 12 || status=1
done
exit $status
