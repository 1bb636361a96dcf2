#!/bin/bash
# winvm.sh -- run (32-bit) Windows programs under Wine inside a software-
# emulated Debian VM (qemu-system-x86_64, TCG) built by build-image.sh.
# For hosts that cannot execute 32-bit x86 code themselves.
#
#   winvm.sh start [--share DIR]...      boot the VM in the background and wait
#                                        until it accepts commands (~25-50 s)
#   winvm.sh exec [OPTS] [--] CMD ARG... run CMD in the guest, print its stdout/
#                                        stderr, exit with its exit status
#   winvm.sh wine [OPTS] [--] PROG.exe ARG...   shorthand for: exec wine PROG.exe ARG...
#   winvm.sh stop                        power the VM off
#   winvm.sh status                      is it running?
#   winvm.sh run [--share DIR]... [OPTS] [--] CMD ARG...
#                                        one-shot: boot, run one command, power off
#
# OPTS for exec / wine / run:
#   --timeout SEC   kill the command after SEC seconds (default 600; rc 124)
#   --cwd DIR       working directory in the guest (default: the current dir)
#   --env K=V       export K=V for the command (repeatable)
#   --stdin         pass this script's stdin (read to EOF first) to the command;
#                   without it the command's stdin is /dev/null
#
# Shares: each --share DIR is mounted in the guest at the SAME path, read-
# write, over 9p, so host paths of test programs and their data work unchanged
# inside the guest (Wine sees them on drive Z:).  Default: $WINVM_SHARES
# (colon-separated) or else the current directory.  Commands run as root in
# the guest with WINEPREFIX=/root/.wine (WINEARCH=win32, made when the image
# was built), WINEDEBUG=-all, DISPLAY=:99 (Xvfb started at boot, no window
# manager).  stdin is /dev/null: for interactive/terminal tests run the test
# driver itself in the guest (tmux and xdotool are installed there).  Several
# commands may run at once (each exec is started in the background in the
# guest).  The root disk is opened with snapshot=on: what a test changes in the
# guest outside the shares is gone after "stop".
#
# Environment knobs:
#   WINVM_DIR       where build-image.sh put vmlinuz/initrd.img/root.img (default /tmp/winvm)
#   WINVM_INSTANCE  name of the VM instance (default "default"); its state is in
#                   $WINVM_DIR/run/$WINVM_INSTANCE; several instances may run at once
#   WINVM_AUTOSTART=1  exec/wine start the VM first if it is not running
#                   (with $WINVM_SHARES or the current dir shared)
#   WINVM_SHARES    colon-separated dirs to share when none is given with --share
#   WINVM_SMP       guest vCPUs (default 1: measured faster for Wine process
#                   start than 2; each vCPU is one host thread, multi-threaded TCG)
#   WINVM_MEM       guest memory in MiB (default 2048)
#   WINVM_CPU       qemu -cpu model (default max,smap=off; SMAP must stay off)
#   WINVM_X=0       do not start Xvfb in the guest
#   WINVM_WARM=0    do not pre-start wineserver, services and the desktop at boot
#   WINVM_WRITABLE=1  write to root.img for real (no snapshot) -- used by the build
#   WINVM_BOOT_TIMEOUT  seconds to wait for the guest to come up (default 600)
#   WINVM_ENV       file of KEY=VALUE lines exported in the guest before commands
#   WINVM_VERBOSE=1 print guest/host timing of each command on stderr
set -euo pipefail

WORK=${WINVM_DIR:-/tmp/winvm}
INSTANCE=${WINVM_INSTANCE:-default}
RUN=$WORK/run/$INSTANCE
CTL=$RUN/ctl
SMP=${WINVM_SMP:-1}
MEM=${WINVM_MEM:-2048}
# smap=off is REQUIRED: qemu 7.2's TCG does the stack reads of a user-mode
# IRET with kernel privileges, so with SMAP the guest kernel oopses as soon as
# 32-bit Wine executes an IRET (its syscall return path does).
CPU=${WINVM_CPU:-max,smap=off}
BOOT_TIMEOUT=${WINVM_BOOT_TIMEOUT:-600}

die() { echo "winvm: $*" >&2; exit 125; }
qemu_pid() { [ -f "$RUN/qemu.pid" ] && cat "$RUN/qemu.pid" 2>/dev/null; }
alive() { local p; p=$(qemu_pid) && [ -n "$p" ] && kill -0 "$p" 2>/dev/null; }
kill_vm() { local p; p=$(qemu_pid) || return 0; [ -n "$p" ] && kill "$p" 2>/dev/null; return 0; }
ms() { date +%s%3N; }

# prepare SHARE...: fresh state dir for the instance
VIRTFS=()
prepare() {
  [ -f "$WORK/root.img" ] || die "no $WORK/root.img; run build-image.sh first"
  alive && die "instance $INSTANCE already running (pid $(qemu_pid))"
  rm -rf "$CTL" "$RUN"/kick.* "$RUN"/qemu.pid "$RUN"/t_*
  mkdir -p "$CTL/cmd" "$CTL/out"
  mkfifo "$RUN/kick.in" "$RUN/kick.out"   # host -> guest wake-up channel
  if [ -n "${WINVM_ENV:-}" ]; then cp "$WINVM_ENV" "$CTL/env"; fi
  local i=0 d
  : >"$CTL/mounts"
  for d in "$@"; do
    d=$(cd "$d" && pwd) || die "bad share $d"
    VIRTFS+=(-virtfs "local,path=$d,mount_tag=data$i,security_model=none,id=data$i")
    echo "data$i $d" >>"$CTL/mounts"
    i=$((i + 1))
  done
}

# boot MODE   (MODE: serve | once)
boot() {
  local mode=$1
  local snap=",snapshot=on"; [ "${WINVM_WRITABLE:-0}" = 1 ] && snap=""
  local append="root=/dev/vda rw rootfstype=ext4 console=ttyS0 init=/sbin/winvm-init quiet"
  append+=" mitigations=off fsck.mode=skip panic=-1 tsc=reliable"
  append+=" winvm.mode=$mode winvm.x=${WINVM_X:-1} winvm.warm=${WINVM_WARM:-1}"
  ms >"$RUN/t_launch"
  qemu-system-x86_64 -name "winvm-$INSTANCE" \
    -machine pc -accel tcg,thread=multi -cpu "$CPU" -smp "$SMP" -m "$MEM" \
    -nodefaults -no-user-config -display none -vga none -nic none -no-reboot \
    -kernel "$WORK/vmlinuz" -initrd "$WORK/initrd.img" -append "$append" \
    -drive "file=$WORK/root.img,if=virtio,format=raw,cache=unsafe$snap" \
    -device virtio-rng-pci \
    -device virtio-serial-pci,id=vser -chardev "pipe,id=kick,path=$RUN/kick" \
    -device virtserialport,bus=vser.0,chardev=kick,name=winvm.kick \
    -virtfs "local,path=$CTL,mount_tag=ctl,security_model=none,id=ctl" "${VIRTFS[@]}" \
    -serial "file:$RUN/console.log" \
    -monitor "unix:$RUN/monitor.sock,server=on,wait=off" \
    -pidfile "$RUN/qemu.pid" -daemonize
}

wait_ready() {
  local t0; t0=$(cat "$RUN/t_launch")
  while [ ! -f "$CTL/ready" ]; do
    alive || { tail -30 "$RUN/console.log" >&2; die "VM died during boot"; }
    (( ($(ms) - t0) / 1000 < BOOT_TIMEOUT )) || { tail -30 "$RUN/console.log" >&2; kill_vm; die "boot timeout"; }
    sleep 0.1
  done
  local t1; t1=$(ms)
  echo "$(( t1 - t0 ))" >"$RUN/t_ready_ms"
  echo "winvm: $INSTANCE ready after $(( (t1 - t0) / 1000 )).$(( (t1 - t0) % 1000 / 100 )) s (guest uptime at init/ready: $(cat "$CTL/ready"))" >&2
}

# wake the guest up; <> opens the FIFO read-write, which never blocks
kick() { [ -p "$RUN/kick.in" ] && alive && { echo k 1<>"$RUN/kick.in"; } 2>/dev/null; return 0; }

# write_cmd TIMEOUT CWD CMD...  -> prints the command id  (uses ENVS)
write_cmd() {
  local timeout=$1 cwd=$2; shift 2
  local id e; id=$(date +%s%N)-$$-$RANDOM
  [ "$WANT_STDIN" = 1 ] && cat >"$CTL/cmd/$id.in"
  {
    for e in "${ENVS[@]}"; do printf 'export %q\n' "$e"; done
    [ "$WANT_STDIN" = 1 ] && printf 'exec </mnt/ctl/cmd/%s.in\n' "$id"
    printf 'cd %q 2>/dev/null || cd /\n' "$cwd"
    printf 'exec timeout -k 10 %s' "$timeout"; printf ' %q' "$@"; printf '\n'
  } >"$CTL/cmd/.$id.tmp"
  mv "$CTL/cmd/.$id.tmp" "$CTL/cmd/$id.sh"
  kick
  echo "$id"
}

# collect ID LIMIT: wait for the result, print it, return the command's status
collect() {
  local id=$1 limit=$2 t0; t0=$(ms)
  while [ ! -s "$CTL/out/$id.rc" ]; do
    if ! alive; then
      [ -s "$CTL/out/$id.rc" ] && break
      rm -f "$CTL/cmd/$id.sh"
      die "VM is not running (see $RUN/console.log)"
    fi
    # The guest ends a command at its own time limit, so silence past that
    # means the machine is stuck: stop it, so that a retry starts it again.
    (( ($(ms) - t0) / 1000 < limit )) || { kill_vm; die "no answer from the VM after $limit s"; }
    sleep 0.05
  done
  cat "$CTL/out/$id.out" 2>/dev/null || true
  cat "$CTL/out/$id.err" >&2 2>/dev/null || true
  local rc; rc=$(cat "$CTL/out/$id.rc")
  if [ -n "${WINVM_VERBOSE:-}" ]; then
    local cs; cs=$(cat "$CTL/out/$id.time" 2>/dev/null || echo 0)
    echo "winvm: guest time $((cs / 100)).$(printf %02d $((cs % 100))) s, host $(( $(ms) - t0 )) ms" >&2
  fi
  rm -f "$CTL/out/$id".* "$CTL/cmd/$id.sh" "$CTL/cmd/$id.in"
  return "$rc"
}

parse_opts() {  # sets TIMEOUT CWD SHARES ENVS, leaves the command in ARGS
  TIMEOUT=600; CWD=$PWD; SHARES=(); ENVS=(); ARGS=(); WANT_STDIN=0
  while [ $# -gt 0 ]; do
    case "$1" in
      --timeout) TIMEOUT=$2; shift 2 ;;
      --cwd) CWD=$2; shift 2 ;;
      --share) SHARES+=("$2"); shift 2 ;;
      --env) ENVS+=("$2"); shift 2 ;;
      --stdin) WANT_STDIN=1; shift ;;
      --) shift; break ;;
      *) break ;;
    esac
  done
  ARGS=("$@")
  if [ ${#SHARES[@]} -eq 0 ]; then
    if [ -n "${WINVM_SHARES:-}" ]; then IFS=: read -r -a SHARES <<<"$WINVM_SHARES"; else SHARES=("$PWD"); fi
  fi
}

start_locked() {  # boot unless running; serialised with flock (parallel autostarts)
  mkdir -p "$RUN"
  exec 7>"$RUN/.lock"
  flock 7
  if ! alive; then prepare "${SHARES[@]}"; boot serve; wait_ready; fi
  flock -u 7; exec 7>&-
}

cmd=${1:-}; shift || true
case "$cmd" in
  start)
    parse_opts "$@"
    alive && die "instance $INSTANCE already running (pid $(qemu_pid))"
    start_locked ;;
  exec|wine)
    parse_opts "$@"
    [ ${#ARGS[@]} -gt 0 ] || die "no command"
    [ "$cmd" = wine ] && ARGS=(wine "${ARGS[@]}")
    if ! alive; then
      [ "${WINVM_AUTOSTART:-0}" = 1 ] || die "instance $INSTANCE is not running (winvm.sh start)"
      start_locked
    fi
    id=$(write_cmd "$TIMEOUT" "$CWD" "${ARGS[@]}")
    collect "$id" $((TIMEOUT + 60)) ;;
  stop)
    alive || { echo "winvm: $INSTANCE not running" >&2; exit 0; }
    p=$(qemu_pid); touch "$CTL/poweroff"; kick
    for _ in $(seq 300); do kill -0 "$p" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$p" 2>/dev/null; then echo "winvm: forcing qemu $p down" >&2; kill "$p"; fi ;;
  status)
    if alive; then echo "running (pid $(qemu_pid))"; else echo "stopped"; exit 1; fi ;;
  run)
    parse_opts "$@"
    [ ${#ARGS[@]} -gt 0 ] || die "no command"
    # the command file is written before boot; the guest runs it and powers off
    mkdir -p "$RUN"
    prepare "${SHARES[@]}"
    id=$(write_cmd "$TIMEOUT" "$CWD" "${ARGS[@]}")
    boot once
    wait_ready
    set +e; collect "$id" $((TIMEOUT + BOOT_TIMEOUT)); rc=$?; set -e
    p=$(qemu_pid)
    for _ in $(seq 300); do kill -0 "$p" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$p" 2>/dev/null && kill "$p"
    exit $rc ;;
  *)
    sed -n '2,/^set -euo/p' "$0" | grep '^#' | sed 's/^# \{0,1\}//'; exit 2 ;;
esac
