#!/bin/bash
# winvm guest init -- runs as PID 1 inside the emulated Debian guest
# (kernel command line: init=/sbin/winvm-init).
#
# No systemd, no udev, no getty: it mounts the pseudo file systems, mounts the
# 9p shares the host offers, then executes command files that the host drops
# into the control share, and finally powers the VM off.
#
# Control share (9p mount tag "ctl", mounted at /mnt/ctl):
#   mounts          lines "TAG PATH": extra 9p shares to mount at PATH
#                   (the host runner uses the same PATH as on the host, so
#                   host paths work unchanged inside the guest)
#   env             optional, sourced before the command loop (KEY=VALUE lines)
#   cmd/ID.sh       command files (bash scripts); the host creates them
#                   atomically (rename) and deletes them after the result
#   out/ID.out/.err stdout / stderr of the command
#   out/ID.rc       exit status, written last when the command is done
#   out/ID.time     guest-side wall time of the command, in 1/100 s
#   ready           written once the loop is up: "uptime_at_init uptime_ready"
#   poweroff        created by the host to make the guest shut down
# Wake-up: virtio-serial port named "winvm.kick"; the host writes a line to it
# after queuing a command (see nap below).
#
# Kernel command line options read here:
#   winvm.mode=serve   (default) loop until ctl/poweroff appears
#   winvm.mode=once    run the command files present, then power off
#   winvm.x=0          do not start Xvfb (default: start Xvfb on :99)
#   winvm.warm=0       do not pre-start wineserver/wine (default: pre-warm)

export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
export HOME=/root LANG=C.UTF-8 TERM=dumb
umask 022
T_INIT=$(cut -d' ' -f1 /proc/uptime 2>/dev/null)

log() { echo "winvm-init: $*" >/dev/console 2>/dev/null; }

# --- pseudo file systems (the initramfs may already have moved some over) ---
mountpoint -q /proc || mount -t proc proc /proc
T_INIT=$(cut -d' ' -f1 /proc/uptime)
mountpoint -q /sys || mount -t sysfs sysfs /sys
mountpoint -q /dev || mount -t devtmpfs devtmpfs /dev
mkdir -p /dev/pts /dev/shm
mountpoint -q /dev/pts || mount -t devpts -o gid=5,mode=620,ptmxmode=666 devpts /dev/pts
mountpoint -q /dev/shm || mount -t tmpfs -o mode=1777 tmpfs /dev/shm
mountpoint -q /run || mount -t tmpfs -o mode=755 tmpfs /run
mountpoint -q /tmp || mount -t tmpfs -o mode=1777 tmpfs /tmp
mount -o remount,rw / 2>/dev/null
hostname winvm
ip link set lo up 2>/dev/null

MODE=serve; WANT_X=1; WARM=1
for w in $(cat /proc/cmdline); do
  case "$w" in
    winvm.mode=*) MODE=${w#*=} ;;
    winvm.x=*)    WANT_X=${w#*=} ;;
    winvm.warm=*) WARM=${w#*=} ;;
  esac
done

# any user process left besides PID 1?  (kernel threads have no cmdline)
others() {
  local d c
  for d in /proc/[0-9]*; do
    [ "${d#/proc/}" = 1 ] && continue
    c=; read -r -d '' c <"$d/cmdline" 2>/dev/null
    [ -n "$c" ] && return 0
  done
  return 1
}

poweroff_now() {
  log "powering off"
  wineserver -k >/dev/null 2>&1        # Wine processes quit, the server saves the registry
  kill -TERM -1 2>/dev/null
  for _ in $(seq 100); do others || break; sleep 0.1; done
  kill -KILL -1 2>/dev/null; sleep 0.3
  sync
  umount -a -t 9p 2>/dev/null
  # a clean read-only remount leaves the ext4 journal clean (matters when the
  # image is writable, i.e. while build-image.sh makes the Wine prefix)
  for _ in 1 2 3 4 5; do mount -o remount,ro / 2>/dev/null && break; sleep 0.5; done
  sync
  echo o >/proc/sysrq-trigger   # ACPI power off; qemu exits (-no-reboot)
  sleep 10
  exit 1                         # kernel panics -> reboot -> qemu exits
}

# --- 9p shares ---
modprobe -q 9pnet_virtio; modprobe -q 9p; modprobe -q virtio_rng
CTL=/mnt/ctl
mkdir -p $CTL
P9OPT=trans=virtio,version=9p2000.L,msize=512000
if ! mount -t 9p -o $P9OPT ctl $CTL; then
  log "cannot mount the ctl share (9p modules missing?); powering off"
  poweroff_now
fi
if [ -f $CTL/mounts ]; then
  while read -r tag path; do
    [ -n "$tag" ] || continue
    # cache=loose: without it, programs mapped from a share (Wine loads a
    # PE image that way) can read zero pages past the first megabyte. The
    # guest then keeps what it read: restart the machine after a rebuild.
    mkdir -p "$path" && mount -t 9p -o $P9OPT,cache=loose "$tag" "$path" || log "mount $tag on $path failed"
  done <$CTL/mounts
fi
mkdir -p $CTL/cmd $CTL/out /run/winvm

# --- environment for the commands ---
export WINEPREFIX=/root/.wine WINEARCH=win32 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="     # never offer Mono/Gecko installs
[ -f $CTL/env ] && { set -a; . $CTL/env; set +a; }

if [ "$WANT_X" = 1 ]; then
  Xvfb :99 -screen 0 1024x768x24 -nolisten tcp >/run/winvm/xvfb.log 2>&1 &
  export DISPLAY=:99
fi
if [ "$WARM" = 1 ] && [ -d "$WINEPREFIX" ]; then
  wineserver -p            # persistent wineserver: later wine starts skip it
  # One throw-away wine start brings up services.exe/winedevice/rpcss.
  (cd / && timeout 300 wine cmd.exe /c exit >/dev/null 2>&1)
  # keepalive.exe keeps the desktop (explorer.exe /desktop) alive, so GUI
  # programs do not each pay for starting it (~1-2 s under TCG).
  if [ "$WANT_X" = 1 ] && [ -f /usr/local/lib/winvm/keepalive.exe ]; then
    (cd / && setsid wine /usr/local/lib/winvm/keepalive.exe 'Z:\run\winvm\desktop.ready' \
       </dev/null >/dev/null 2>&1 &)
    for _ in $(seq 1200); do [ -e /run/winvm/desktop.ready ] && break; sleep 0.1; done
  fi
fi

# Wake-up channel: the host writes a line into the virtio-serial port
# "winvm.kick" whenever it queues a command, so the idle guest sleeps in a
# blocking read instead of polling the 9p share (polling 10x/s costs ~20% of
# a host core under TCG).  Without the port we fall back to polling.
modprobe -q virtio_console
KICK=
for d in /sys/class/virtio-ports/*; do
  [ "$(cat "$d/name" 2>/dev/null)" = winvm.kick ] && KICK=/dev/${d##*/}
done
if [ -n "$KICK" ] && exec 9<"$KICK"; then
  IDLE_WAIT=5            # also re-scan every 5 s, in case a kick was missed
else
  mkfifo /run/winvm/tick; exec 9<>/run/winvm/tick   # nobody writes: read -t = sleep
  IDLE_WAIT=0.1
fi
nap() {  # wait for a kick (or time out), then drain pending kicks
  read -r -t "$IDLE_WAIT" -u 9 _ 2>/dev/null
  while read -r -t 0 -u 9 2>/dev/null; do read -r -t 1 -u 9 _ 2>/dev/null || break; done
}
now() { local u; read -r u _ </proc/uptime; echo "$u"; }

echo "$T_INIT $(now)" >$CTL/ready.tmp && mv $CTL/ready.tmp $CTL/ready
log "ready (mode=$MODE, init at ${T_INIT}s, ready at $(now)s)"

declare -A STARTED
CMD_PIDS=()
run_one() {  # $1 = id.  Starts the command in the background, so several
             # host clients (e.g. ctest -j) can have commands running at once.
  local id=$1
  [ -n "${STARTED[$id]:-}" ] && return 1    # started already; the host deletes the file after the result
  STARTED[$id]=1
  (
    exec 9<&-
    read -r t0 _ </proc/uptime
    bash "$CTL/cmd/$id.sh" >"$CTL/out/$id.out" 2>"$CTL/out/$id.err" </dev/null
    rc=$?
    read -r t1 _ </proc/uptime
    echo $(( 10#${t1/./} - 10#${t0/./} )) >"$CTL/out/$id.time"   # centiseconds
    echo $rc >"$CTL/out/$id.rc"            # written last; the host waits for it
  ) &
  CMD_PIDS+=($!)
}

while :; do
  [ -e $CTL/poweroff ] && break
  did=0
  for f in $CTL/cmd/*.sh; do          # glob = readdir, no fork while idle
    [ -e "$f" ] || continue
    id=${f##*/}; id=${id%.sh}
    run_one "$id" && did=1
  done
  if [ $did = 0 ]; then
    # (not a bare "wait": that would also wait for Xvfb and the Wine daemons)
    if [ "$MODE" = once ]; then [ ${#CMD_PIDS[@]} -gt 0 ] && wait "${CMD_PIDS[@]}"; break; fi
    nap
  fi
done
poweroff_now
