#!/usr/bin/env bash
# Makes the 30- and 300-slide reference shows and times building each, ours beside the
# equivalent ffmpeg command lines (a skilled user's, and the plain one that encodes every
# frame), then prints one table.
#
# Usage: bench/run_build_bench.sh [build dir] [scratch folder]
#   FFMPEG_300=1   also time ffmpeg on the 300-slide show (its filter graph of 300 inputs
#                  takes a long time and a lot of memory; by default ffmpeg runs on 30)
#   FFMPEG_LOOP=1  also time the commonly written ffmpeg line with -loop 1 stills, on 30
# The pictures are drawn once and kept in the scratch folder; nothing is written in the
# source tree.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
scratch=${2:-/tmp/quillreel-build-bench}
bin=$build/bin
export QT_QPA_PLATFORM=offscreen

for program in bench_make_reference_show bench_build_bench; do
  if [ ! -x "$bin/$program" ]; then
    echo "$bin/$program is missing: build the target $program (Release) first" >&2
    exit 1
  fi
done

mkdir -p "$scratch"
show=$scratch/show
# The 300-slide show first: the 30-slide one then reuses its first pictures.
for slides in 300 30; do
  "$bin/bench_make_reference_show" "$show" "$slides" 2>/dev/null
done

summaries=()
for slides in 30 300; do
  options=()
  if [ "$slides" = 300 ] && [ "${FFMPEG_300:-0}" != 1 ]; then
    options+=(--no-ffmpeg)
  fi
  if [ "$slides" = 30 ] && [ "${FFMPEG_LOOP:-0}" = 1 ]; then
    options+=(--ffmpeg-loop)
  fi
  log=$scratch/build-$slides.log
  echo "== $slides slides (log: $log)"
  "$bin/bench_build_bench" "$show/reference-$slides.qrl" "$scratch/movie-$slides.mov" \
    "${options[@]}" 2>"$scratch/build-$slides.stderr" | tee "$log"
  summaries+=("$(grep '^summary ' "$log")")
done

echo
printf '%-7s %-16s %-16s %-11s %-16s %-11s %-16s %-11s %s\n' slides ours "ffmpeg, skilled" \
  "ratio w/cpu" "ffmpeg, plain" "ratio w/cpu" "ffmpeg, -loop 1" "ratio w/cpu" \
  "resident after load"
for line in "${summaries[@]}"; do
  value() {
    local found
    found=$(sed -n "s/.* $1=\([^ ]*\).*/\1/p" <<<"$line")
    echo "${found:--}"
  }
  printf '%-7s %-16s %-16s %-11s %-16s %-11s %-16s %-11s %s MiB\n' "$(value slides)" \
    "$(value ours)" "$(value ffmpeg_skilled)" \
    "$(value ffmpeg_skilled_ratio)/$(value ffmpeg_skilled_cpu_ratio)" \
    "$(value ffmpeg)" "$(value ffmpeg_ratio)/$(value ffmpeg_cpu_ratio)" "$(value ffmpeg_loop)" \
    "$(value ffmpeg_loop_ratio)/$(value ffmpeg_loop_cpu_ratio)" \
    "$(value resident_after_load_mib)"
done
echo "(wall seconds/peak MiB; ratios are ffmpeg's time over ours, wall and processor)"
