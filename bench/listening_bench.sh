#!/usr/bin/env bash
# 跟读 through a virtual microphone: starts a private PulseAudio server with two null sinks, the
# default output (quorvella_speaker) and the microphone (quorvella_mic, 16 kHz mono, what is played
# into it is what the microphone hears), builds listening_bench (Release) and runs it there. Qt
# offers no monitor source as an input, so the default input is quorvella_input, a plain source
# that passes on quorvella_mic's monitor. Arguments go to listening_bench:
#
#   bench/listening_bench.sh                 200 words, voices 1 and 5, in quiet and over a floor
#   bench/listening_bench.sh --words 30      a quick look
#   bench/listening_bench.sh --help
#
# The server runs as whoever runs this, with its own runtime folder, and is stopped when the
# script ends, however it ends.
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

dir=$(mktemp -d "${TMPDIR:-/tmp}/quorvella-listening.XXXXXX")
server=""
cleanup() {
    if [ -n "$server" ]; then
        kill -- "-$server" 2>/dev/null || kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    rm -rf "$dir"
}
trap cleanup EXIT

HOME="$dir" XDG_CONFIG_HOME="$dir" XDG_RUNTIME_DIR="$dir" PULSE_RUNTIME_PATH="$dir" \
    setsid pulseaudio --system=false --daemonize=no --exit-idle-time=-1 --use-pid-file=no -n \
    --load="module-native-protocol-unix socket=$dir/native auth-anonymous=1" \
    --load="module-null-sink sink_name=quorvella_speaker rate=48000" \
    --load="module-null-sink sink_name=quorvella_mic rate=16000 channels=1 format=s16le" \
    --load="module-remap-source source_name=quorvella_input master=quorvella_mic.monitor" \
    >"$dir/log" 2>&1 &
server=$!
export PULSE_SERVER="unix:$dir/native"
for _ in $(seq 100); do
    pactl info >/dev/null 2>&1 && break
    if ! kill -0 "$server" 2>/dev/null; then
        echo "PulseAudio did not start. Its log:" >&2
        cat "$dir/log" >&2
        exit 1
    fi
    sleep 0.1
done
pactl set-default-sink quorvella_speaker
pactl set-default-source quorvella_input
[ "$(pactl get-default-source)" = quorvella_input ] || {
    echo "The default source is not quorvella_input" >&2
    exit 1
}

QT_QPA_PLATFORM=offscreen "$bench" --sink quorvella_mic "$@"
