#!/usr/bin/env bash
# Builds quorvella with warnings as errors and runs every test headless, after checking that the
# C++ sources are formatted, then replays each fuzz target's seeds. Installs the Debian packages
# it needs first.
#
#   ./test.sh                   the tests and the fuzz targets' seeds
#   ./test.sh --sanitize-logic  also the logic tests (label logic) in the fuzz build: clang with
#                               AddressSanitizer and UndefinedBehaviorSanitizer
#   ./test.sh --sanitize        also every test under the presets asan and ubsan
set -euo pipefail
cd "$(dirname "$0")"

sanitize=""
for argument in "$@"; do
    case "$argument" in
    --sanitize) sanitize=all ;;
    --sanitize-logic) [ "$sanitize" = all ] || sanitize=logic ;;
    *)
        echo "usage: $0 [--sanitize | --sanitize-logic]" >&2
        exit 2
        ;;
    esac
done
source scripts/packages.sh
ensure_packages "${QUORVELLA_BUILD_PACKAGES[@]}" "${QUORVELLA_RUN_PACKAGES[@]}" \
    "${QUORVELLA_TEST_PACKAGES[@]}"

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t sources < <(git ls-files '*.cpp' '*.h')
else
    mapfile -t sources < <(find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
fi
if [ ${#sources[@]} -gt 0 ] && ! clang-format --dry-run --Werror "${sources[@]}"; then
    echo "Some C++ files are not formatted; run: clang-format -i <file>" >&2
    exit 1
fi

export QT_QPA_PLATFORM=offscreen
cmake --preset debug >/dev/null
cmake --build --preset debug

# Private sound servers for the audio tests (scripts/sound_servers.sh): PulseAudio, and PipeWire
# with its PulseAudio service, stopped when this script ends, however it ends.
source scripts/sound_servers.sh
trap stop_sound_servers EXIT

# The audio tests record the sink's monitor, so each server plays for one test at a time. They run
# on PulseAudio and on PipeWire, each with two servers that share the tests between them about
# evenly: the words recorded at low latency and two long tests on one, the rest on the other. The
# four run at once, after the other tests, with nothing else playing. Each server also has a
# microphone: what is played into the sink quorvella_mic is recorded from the default source, its
# monitor (remapped, since Qt lists no monitor as an input).
start_pulseaudio pulseaudio_first
start_pulseaudio pulseaudio_rest
start_pipewire pipewire_first
start_pipewire pipewire_rest

status=0
PULSE_SERVER="$pulseaudio_first" ctest --preset debug -j "$(nproc)" -E '^DeviceAudio' || status=$?

audio_logs=$(mktemp -d "${TMPDIR:-/tmp}/quorvella-audio.XXXXXX")
sound_dirs+=("$audio_logs")
audio_runs=()
# run_audio NAME SERVER CTEST-ARGUMENTS...: runs those audio tests on SERVER in the background.
run_audio() {
    local name=$1 server=$2
    shift 2
    PULSE_SERVER="$server" ctest --preset debug "$@" >"$audio_logs/$name" 2>&1 &
    audio_runs+=("$name:$!")
}
first='^DeviceAudioWords/.*/LowLatency|^DeviceAudio\.(PauseIsSilent|AStallOfTheGuiThread)'
run_audio "PulseAudio, the first half" "$pulseaudio_first" -R "$first"
run_audio "PulseAudio, the second half" "$pulseaudio_rest" -R '^DeviceAudio' -E "$first"
run_audio "PipeWire, the first half" "$pipewire_first" -R "$first"
run_audio "PipeWire, the second half" "$pipewire_rest" -R '^DeviceAudio' -E "$first"
for run in "${audio_runs[@]}"; do
    wait "${run##*:}" || status=1
    echo "The audio tests on ${run%:*}:"
    cat "$audio_logs/${run%:*}"
done

# The fuzz targets (clang with libFuzzer, ASan and UBSan) replay their seeds; the same build
# holds the logic tests, which run there with --sanitize-logic. A timed run of the fuzz targets is
# fuzz/run_fuzzers.sh's, by hand.
if command -v clang++ >/dev/null 2>&1; then
    if cmake --preset fuzz >/dev/null && cmake --build --preset fuzz; then
        fuzz/run_fuzzers.sh build/fuzz 0 || status=$?
        if [ -n "$sanitize" ]; then
            ctest --preset fuzz -j "$(nproc)" || status=1
        fi
    else
        status=1
    fi
else
    echo "clang++ is not installed: the fuzz targets and the sanitized logic tests are not run" >&2
    [ -z "$sanitize" ] || status=1
fi

# run_sanitized PRESET: builds the preset and runs every test as the debug ones ran.
run_sanitized() {
    local preset=$1
    cmake --preset "$preset" >/dev/null || return 1
    cmake --build --preset "$preset" || return 1
    local result=0
    PULSE_SERVER="$pulseaudio_first" ctest --preset "$preset" -j "$(nproc)" -E '^DeviceAudio' ||
        result=1
    PULSE_SERVER="$pulseaudio_first" ctest --preset "$preset" -R '^DeviceAudio' || result=1
    return "$result"
}
if [ "$sanitize" = all ]; then
    run_sanitized asan || status=1
    run_sanitized ubsan || status=1
fi
exit "$status"
