# Sourced by the scripts that serve scales with scalesim.exe under Wine (POSIX sh; fine under set -e).
#   start_scales_on_ports LOADER SCALESIM_EXE PORT LOG
# Starts the emulator in the background ($sim is its process) with three scales at 127.0.0.1 on UDP
# ports PORT, PORT+10 and PORT+20 (TCP one above each) and the relay of their section
# 127.0.0.255:7001, and returns 0 once it serves them all; 1 when it never did. The relay binds port
# 7001, which under Wine is a bind of 0.0.0.0:7001: while anything else on the machine holds that port
# the emulator reports the section taken, and it is started again, for 90 seconds at most. It stops
# by itself after 300 s.
#   stop_scales
# Ends it.
sim=""
stop_scales() {
  [ -n "$sim" ] || return 0
  kill "$sim" 2>/dev/null || true
  wait "$sim" 2>/dev/null || true
  sim=""
}
start_scales_on_ports() {
  _tries=0
  _give_up=$(($(date +%s) + 90))
  while [ "$(date +%s)" -lt $_give_up ]; do
    "$1" "$2" --count 3 --first 127.0.0.1 --udp-port "$3" --port-step 10 --no-broadcast --quiet --run-for 300 \
      </dev/null >"$4" 2>&1 &
    sim=$!
    _waited=0
    while ! grep -qs "ready:" "$4" && kill -0 "$sim" 2>/dev/null && [ $_waited -lt 300 ]; do
      sleep 0.1
      _waited=$((_waited + 1))
    done
    if grep -q "ready:.*sections: 127.0.0.255:7001" "$4"; then
      [ $_tries -eq 0 ] || echo "scalesim.exe served its section at start $((_tries + 1))"
      return 0
    fi
    stop_scales
    sleep 1
    _tries=$((_tries + 1))
  done
  return 1
}
