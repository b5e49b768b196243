#!/usr/bin/env bash
# Private sound servers, sourced by test.sh and bench/listening_bench.sh: PulseAudio, and
# PipeWire with its PulseAudio service, each with a null sink "quorvella_test" as the default
# output, whose monitor records what the program plays, and a null sink "quorvella_mic" (16 kHz
# mono) whose monitor, passed on by the plain source "quorvella_microphone" (Qt lists no monitor
# as an input), is the default input: what is played into quorvella_mic is what the microphone
# hears. They run as whoever runs them (root too, not as system servers), each with its own
# runtime folder; stop_sound_servers, set as the caller's EXIT trap, stops them. A server that
# cannot start is said, and its address left empty.
sound_dirs=()
sound_pids=()
stop_sound_servers() {
    local pid dir
    for pid in "${sound_pids[@]}"; do
        kill -- "-$pid" 2>/dev/null || kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    for dir in "${sound_dirs[@]}"; do
        rm -rf "$dir"
    done
}
# wait_for_sound_server SOCKET PID: true once the server answers on SOCKET.
wait_for_sound_server() {
    local tries
    for tries in $(seq 100); do
        PULSE_SERVER="unix:$1" pactl info >/dev/null 2>&1 && return 0
        kill -0 "$2" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}
# start_pulseaudio VARIABLE: sets VARIABLE to the server's address, or leaves it empty.
start_pulseaudio() {
    printf -v "$1" '%s' ""
    if ! command -v pulseaudio >/dev/null 2>&1 || ! command -v pactl >/dev/null 2>&1; then
        echo "PulseAudio is not installed: the audio tests skip on it" >&2
        return 0
    fi
    local dir
    dir=$(mktemp -d "${TMPDIR:-/tmp}/quorvella-pulse.XXXXXX")
    sound_dirs+=("$dir")
    HOME="$dir" XDG_CONFIG_HOME="$dir" XDG_RUNTIME_DIR="$dir" PULSE_RUNTIME_PATH="$dir" \
        setsid pulseaudio --system=false --daemonize=no --exit-idle-time=-1 --use-pid-file=no -n \
        --load="module-native-protocol-unix socket=$dir/native auth-anonymous=1" \
        --load="module-null-sink sink_name=quorvella_test rate=48000" \
        --load="module-null-sink sink_name=quorvella_mic rate=16000 channels=1" \
        --load="module-remap-source master=quorvella_mic.monitor source_name=quorvella_microphone channels=1" \
        >"$dir/log" 2>&1 &
    sound_pids+=($!)
    if wait_for_sound_server "$dir/native" "$!" &&
        PULSE_SERVER="unix:$dir/native" pactl set-default-sink quorvella_test &&
        PULSE_SERVER="unix:$dir/native" pactl set-default-source quorvella_microphone; then
        printf -v "$1" '%s' "unix:$dir/native"
    else
        echo "PulseAudio did not start: the audio tests skip on it. Its log:" >&2
        cat "$dir/log" >&2
    fi
}
# start_pipewire VARIABLE: sets VARIABLE to the server's address, or leaves it empty.
start_pipewire() {
    printf -v "$1" '%s' ""
    local command
    for command in pipewire wireplumber pipewire-pulse dbus-run-session pactl; do
        if ! command -v "$command" >/dev/null 2>&1; then
            echo "$command is not installed: the audio tests skip on PipeWire" >&2
            return 0
        fi
    done
    local dir
    dir=$(mktemp -d "${TMPDIR:-/tmp}/quorvella-pipewire.XXXXXX")
    sound_dirs+=("$dir")
    mkdir -p "$dir/config" "$dir/state"
    HOME="$dir" XDG_RUNTIME_DIR="$dir" XDG_CONFIG_HOME="$dir/config" XDG_STATE_HOME="$dir/state" \
        setsid dbus-run-session -- sh -c 'pipewire & sleep 0.5; wireplumber & pipewire-pulse & wait' \
        >"$dir/log" 2>&1 &
    sound_pids+=($!)
    if wait_for_sound_server "$dir/pulse/native" "$!" &&
        PULSE_SERVER="unix:$dir/pulse/native" pactl load-module module-null-sink \
            sink_name=quorvella_test rate=48000 >/dev/null &&
        PULSE_SERVER="unix:$dir/pulse/native" pactl set-default-sink quorvella_test &&
        PULSE_SERVER="unix:$dir/pulse/native" pactl load-module module-null-sink \
            sink_name=quorvella_mic rate=16000 channels=1 >/dev/null &&
        PULSE_SERVER="unix:$dir/pulse/native" pactl load-module module-remap-source \
            master=quorvella_mic.monitor source_name=quorvella_microphone channels=1 >/dev/null &&
        PULSE_SERVER="unix:$dir/pulse/native" pactl set-default-source quorvella_microphone; then
        printf -v "$1" '%s' "unix:$dir/pulse/native"
    else
        echo "PipeWire did not start: the audio tests skip on it. Its log:" >&2
        cat "$dir/log" >&2
    fi
}
