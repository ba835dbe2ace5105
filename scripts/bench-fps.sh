#!/usr/bin/env bash
# The frame rate a player gets: the built game in a real window (Xvfb, Mesa's
# software GL) playing a level with a busy highway for 20 s, from a fresh copy
# of the game folder, its "--fps" lines summed up: mean frames per second,
# the lowest second and the longest time between two presented frames.
# Beside it totem-stall-watch keeps an idle real-time thread on each CPU, so
# that a late frame the machine itself caused (the host of a shared virtual
# machine taking a CPU away) is told apart: the worst frame is given again
# over the seconds whose worst frame no such stall overlapped.
# Usage: bench-fps.sh [build dir] [level] [seconds]
set -euo pipefail
build="${1:-build}"
level="${2:-28}"      # the last level: the densest chart at the highest speed
seconds="${3:-20}"
here="$(dirname "$0")"
source "$here/fresh-game-dir.sh"
source "$here/xvfb-display.sh"

echo "== fps in a window (Xvfb), level $level, $seconds s of play"
if ! command -v Xvfb >/dev/null; then
  echo "skipped: Xvfb is not installed (apt-get install xvfb)"
  exit 0
fi
[ -x "$build/game/totem-riff" ] || { echo "no built game in $build/game"; exit 1; }

work="$(mktemp -d)"
game_pid=""
watch_pid=""
# The figures' status stands: the game ended here by a signal is no failure.
cleanup() {
  local status=$?
  if [ -n "$game_pid" ]; then kill "$game_pid" 2>/dev/null; wait "$game_pid" 2>/dev/null || true; fi
  if [ -n "$watch_pid" ]; then kill "$watch_pid" 2>/dev/null; wait "$watch_pid" 2>/dev/null || true; fi
  stop_xvfb
  rm -rf "$work"
  exit $status
}
trap cleanup EXIT
fresh_game_dir "$build/game" "$work/game"
start_xvfb || { echo "Xvfb did not start"; exit 1; }

log="$work/out.txt"
stalls="$work/stalls.txt"
: >"$stalls"
if [ -x "$build/bin/totem-stall-watch" ]; then
  "$build/bin/totem-stall-watch" $((seconds + 70)) >"$stalls" 2>&1 &
  watch_pid=$!
fi
(cd "$work/game" && exec env DISPLAY="$XVFB_DISPLAY" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
   LIBGL_ALWAYS_SOFTWARE=1 ./totem-riff --window --fps --trace --level "$level") >"$log" 2>&1 &
game_pid=$!

# Seconds are counted from the first frame shown, so the one in which play
# starts still holds loading: the count starts with the next whole second.
need=$((seconds + 1))
deadline=$((SECONDS + 60 + seconds))
while [ "$SECONDS" -lt "$deadline" ] && kill -0 "$game_pid" 2>/dev/null; do
  have=$(awk -v l="level $level playing" '$0 == l {p = 1; next} p && /^fps /' "$log" | wc -l)
  [ "$have" -ge "$need" ] && break
  sleep 1
done

awk -v l="level $level playing" -v n="$seconds" '
  # The stall watch first: "stall cpu C from F to T", in the steady clock.
  FNR == NR {
    if ($1 == "stall-watch" && $2 == "cpus") { watched = 1; kind = ($5 == "yes") ? "real-time" : "ordinary" }
    if ($1 == "stall" && $2 == "cpu") { stalls++; from[stalls] = $5; to[stalls] = $7 }
    next
  }
  # The game times its lines by its own clock; this maps them onto the steady one.
  /^fps clock: add / { offset = $4; clocked = 1; next }
  $0 == l { playing = 1; next }
  playing && /^fps / {
    if (skipped++ == 0) next
    if (count >= n) next
    count++; sum += $2
    if (lowest == "" || $2 < lowest) lowest = $2
    if ($4 > worst) worst = $4
    # The second'"'"'s worst gap, "fps F worst W ms at T", on the steady clock.
    gapEnd = $7 + offset; gapStart = gapEnd - $4
    if (playFrom == "" || gapEnd - 1000 < playFrom) playFrom = gapEnd - 1000
    if (playTo == "" || gapEnd > playTo) playTo = gapEnd
    under = 0
    for (i = 1; i <= stalls; i++) if (from[i] < gapEnd && to[i] > gapStart) under = 1
    if (under) stalled++
    else if ($4 > clean) clean = $4
  }
  END {
    if (count == 0) { print "no play measured: the level did not start or wrote no fps lines"; exit 1 }
    printf "mean %.1f fps over %d s, lowest second %d fps, worst frame %.1f ms\n", sum / count, count, lowest, worst
    if (!watched || !clocked) { print "machine stalls not watched"; exit 0 }
    during = 0; longest = 0
    for (i = 1; i <= stalls; i++)
      if (from[i] < playTo && to[i] > playFrom) { during++; if (to[i] - from[i] > longest) longest = to[i] - from[i] }
    printf "machine stalls (an idle %s thread on each CPU woke over 2 ms late) during the play: %d, longest %.1f ms;", kind, during, longest
    printf " %d of %d seconds had a stall under their worst frame; worst frame with none under it %.1f ms\n", stalled + 0, count, clean
  }' "$stalls" "$log"
