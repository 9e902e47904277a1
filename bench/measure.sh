# What the side-by-side benchmarks share (sourced): a process's CPU and wake-ups from /proc.
# CPU is utime + stime of /proc/PID/stat (all threads, in clock ticks); wake-ups are the
# voluntary and involuntary context switches of every thread of it.

# cpu_ticks PID...: the processes' CPU time so far, in clock ticks, summed.
cpu_ticks() {
  local t=0 p f
  for p in "$@"; do
    # The name in field 2 may hold spaces: the fields are counted after its closing ")".
    f=$(sed 's/^.*) //' "/proc/$p/stat" 2>/dev/null) || continue
    set -- $f
    t=$(( t + ${12} + ${13} ))
    shift $#
  done
  echo "$t"
}

# switches PID...: context switches so far of every thread of the processes, summed.
switches() {
  local s=0 p
  for p in "$@"; do
    s=$(( s + $(cat /proc/"$p"/task/*/status 2>/dev/null |
                awk '/^(voluntary|nonvoluntary)_ctxt_switches/ { n += $2 } END { print n + 0 }') ))
  done
  echo "$s"
}

load() { cut -d' ' -f1-3 /proc/loadavg; }

# sample SECONDS PERIOD ACTION PID...: measures the processes for SECONDS, running ACTION (a
# shell command; ":" for none) every PERIOD seconds meanwhile; prints "CPU% WAKE-UPS/s".
HZ=$(getconf CLK_TCK)
sample() {
  local seconds=$1 period=$2 action=$3
  shift 3
  local c0 s0 t0 c1 s1 t1 i
  c0=$(cpu_ticks "$@"); s0=$(switches "$@"); t0=$(date +%s.%N)
  if [ "$action" = : ]; then
    sleep "$seconds"
  else
    for i in $(seq "$(echo "$seconds / $period" | bc)"); do sleep "$period"; eval "$action"; done
  fi
  c1=$(cpu_ticks "$@"); s1=$(switches "$@"); t1=$(date +%s.%N)
  echo "$c0 $c1 $s0 $s1 $t0 $t1 $HZ" |
    awk '{ w = $6 - $5; printf "%.2f %.1f\n", 100 * ($2 - $1) / $7 / w, ($4 - $3) / w }'
}
