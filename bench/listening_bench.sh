#!/usr/bin/env bash
# 跟读 through a virtual microphone: starts a private PulseAudio server as the tests have it
# (scripts/sound_servers.sh: what is played into the null sink quorvella_mic is what the default
# input hears), builds listening_bench (Release) and runs it there. Arguments go to
# listening_bench:
#
#   bench/listening_bench.sh                 200 words, voices 1 and 5, in quiet and over a floor
#   bench/listening_bench.sh --words 30      a quick look
#   bench/listening_bench.sh --help
#
# The server is stopped when the script ends, however it ends.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
ensure_packages "${QUORVELLA_BUILD_PACKAGES[@]}" "${QUORVELLA_SPEECH_PACKAGES[@]}" \
    libbenchmark-dev libpocketsphinx-dev pocketsphinx-en-us pulseaudio pulseaudio-utils

if [ -z "${QUORVELLA_BENCH_NO_BUILD:-}" ]; then
    cmake --preset default -DQUORVELLA_BENCHMARKS=ON >/dev/null
    cmake --build build/release --target listening_bench quorvella_audio
fi
bench=build/release/bin/listening_bench

source scripts/sound_servers.sh
trap stop_sound_servers EXIT
start_pulseaudio server
[ -n "$server" ] || exit 1
export PULSE_SERVER="$server"

QT_QPA_PLATFORM=offscreen "$bench" --sink quorvella_mic "$@"
