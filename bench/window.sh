#!/usr/bin/env bash
# The client as a player runs it: in a window under Xvfb (a display of its own), on the main menu
# and in an autoplayed 4-seat match, with SDL's software renderer and with the default one. Prints
# the client's CPU share of one core over the measured seconds, its peak memory (VmHWM), and the
# peak memory of the same scenes headless. Every run starts from a fresh data folder, as a new
# player's first start does (it paints the art kit); "kept" rows start headless once more from a
# folder an earlier start left, which reads the kit back instead.
#
#   bench/window.sh [--seconds N] [--warmup N] [--size WxH] [label=]CLIENT [[label=]CLIENT ...]
#
# Several clients (e.g. today's build and a changed one) are measured scene by scene in turn, so
# each row compares them under the same load of the machine.
set -euo pipefail

seconds=10
warmup=4
size=450x800
match=vscpu:1:9  # stage 9 and up deal three CPU seats
clients=()

usage() { sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 2; }

while (($#)); do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --warmup) warmup="$2"; shift 2 ;;
    --size) size="$2"; shift 2 ;;
    --match) match="$2"; shift 2 ;;
    -h|--help) usage ;;
    *) clients+=("$1"); shift ;;
  esac
done
((${#clients[@]})) || usage
for tool in Xvfb /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "window.sh: $tool is missing (scripts/deps.sh installs it)" >&2; exit 2; }
done

scratch=$(mktemp -d)
xvfb_pid=""
client_pid=""
cleanup() {
  [[ -n "$client_pid" ]] && kill "$client_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

label_of() { [[ "$1" == *=* ]] && echo "${1%%=*}" || basename "$(dirname "$1")"; }
path_of() { [[ "$1" == *=* ]] && echo "${1#*=}" || echo "$1"; }

# Starts Xvfb on a display number it picks itself, so runs beside other displays never collide.
start_display() {
  local fd_file="$scratch/display"
  : >"$fd_file"
  Xvfb -displayfd 3 -screen 0 1400x1000x24 -nolisten tcp 3>"$fd_file" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [[ -s "$fd_file" ]] && break
    sleep 0.05
  done
  [[ -s "$fd_file" ]] || { echo "window.sh: Xvfb did not start" >&2; exit 1; }
  display=":$(head -n1 "$fd_file")"
}

stop_display() {
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
}

# Clock ticks the process has used, all its threads together.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
peak_kb() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"; }

scene_args() {
  case "$1" in
    menu) echo "--screen MainMenu" ;;
    match) echo "--start $match --autoplay" ;;
  esac
}

# Prints "cpu% peakMB" for one client in one scene under one renderer.
measure_window() {
  local client="$1" scene="$2" renderer="$3"
  local data="$scratch/data-$RANDOM$RANDOM"
  mkdir -p "$data"
  start_display
  local -a env_vars=(DISPLAY="$display")
  [[ "$renderer" == software ]] && env_vars+=(SDL_RENDER_DRIVER=software)
  # shellcheck disable=SC2046
  env "${env_vars[@]}" "$client" --data-dir "$data" --size "$size" --seed 7 \
    $(scene_args "$scene") >/dev/null 2>"$scratch/log" &
  client_pid=$!
  sleep "$warmup"
  if ! kill -0 "$client_pid" 2>/dev/null; then
    echo "window.sh: $client stopped early:" >&2
    tail -n 5 "$scratch/log" >&2
    client_pid=""
    stop_display
    echo "- -"
    return
  fi
  local hz t0 t1 start end
  hz=$(getconf CLK_TCK)
  t0=$(cpu_ticks "$client_pid")
  start=$(date +%s.%N)
  sleep "$seconds"
  t1=$(cpu_ticks "$client_pid")
  end=$(date +%s.%N)
  local peak
  peak=$(peak_kb "$client_pid")
  kill "$client_pid" 2>/dev/null || true
  wait "$client_pid" 2>/dev/null || true
  client_pid=""
  stop_display
  awk -v a="$t0" -v b="$t1" -v hz="$hz" -v s="$start" -v e="$end" -v p="$peak" \
    'BEGIN { printf "%.1f %.1f\n", 100 * (b - a) / hz / (e - s), p / 1024 }'
}

# Prints the peak MB of one client headless, running the scene for as many frames as a window
# shows in the warm-up and measured seconds together; "kept" after an earlier start.
measure_headless() {
  local client="$1" scene="$2" start="$3"
  local data="$scratch/data-$RANDOM$RANDOM"
  mkdir -p "$data"
  [[ "$start" == kept ]] && "$client" --headless --frames 1 --data-dir "$data" >/dev/null 2>&1
  local frames=$(((warmup + seconds) * 30))
  # shellcheck disable=SC2046
  /usr/bin/time -f "%M" -o "$scratch/rss" "$client" --headless --frames "$frames" \
    --data-dir "$data" --seed 7 $(scene_args "$scene") >/dev/null 2>"$scratch/log" || true
  awk '{ kb = $1 } END { printf "%.1f\n", kb / 1024 }' "$scratch/rss"
}

printf '%-7s %-14s %-9s %8s %9s\n' scene renderer client "cpu %" "peak MB"
for scene in menu match; do
  for renderer in software default; do
    for entry in "${clients[@]}"; do
      read -r cpu peak < <(measure_window "$(path_of "$entry")" "$scene" "$renderer")
      printf '%-7s %-14s %-9s %8s %9s\n' "$scene" "$renderer" "$(label_of "$entry")" "$cpu" "$peak"
    done
  done
  for start in first kept; do
    for entry in "${clients[@]}"; do
      peak=$(measure_headless "$(path_of "$entry")" "$scene" "$start")
      printf '%-7s %-14s %-9s %8s %9s\n' "$scene" "headless-$start" "$(label_of "$entry")" - "$peak"
    done
  done
done
