#!/usr/bin/env bash
# Tries the README's two commands on a truly fresh machine: a minimal Debian 12 root file system
# (debootstrap --variant=minbase bookworm) with the committed project (HEAD) in /root/tessary, each
# command run there as root in a chroot with an environment as empty as a container's first shell
# (PATH and HOME only: no LANG, no LC_*). Reports each step's result and time. It downloads and
# builds everything, which takes a while: run it by hand before a release; CI does not.
#   bash scripts/check-fresh-machine.sh [folder]   (default: a new folder under /var/tmp)
# Needs root and the Debian archive (DEBIAN_MIRROR, default http://deb.debian.org/debian); installs
# debootstrap with apt-get when it is missing. The folder is kept for a look afterwards (each step's
# output is in its log/ folder); remove it with rm -rf once nothing is mounted there.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

if [ "$(id -u)" != 0 ]; then
  echo "check-fresh-machine: run it as root (debootstrap and chroot need root)" >&2
  exit 1
fi
if ! command -v git >/dev/null 2>&1 || ! git -C "$root" rev-parse HEAD >/dev/null 2>&1; then
  echo "check-fresh-machine: needs git and a git checkout: the fresh machine gets HEAD" >&2
  exit 1
fi
target=${1:-$(mktemp -d /var/tmp/tessary-fresh-XXXXXX)}
mkdir -p "$target"
target=$(cd "$target" && pwd)
log="$target/log"
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}

results=()
status=0
# step <name> <command...>: runs the command, its output into log/<name>.log, and notes the result.
step() {
  local name=$1
  shift
  local start rc
  start=$(date +%s)
  echo "check-fresh-machine: $name ..."
  if "$@" >"$log/$name.log" 2>&1; then rc=0; else rc=$?; fi
  local took=$(($(date +%s) - start))
  if [ "$rc" = 0 ]; then
    results+=("$(printf '%-10s passed  %5d s' "$name" "$took")")
  else
    results+=("$(printf '%-10s FAILED  %5d s  (exit %d, see %s)' "$name" "$took" "$rc" "$log/$name.log")")
    status=1
  fi
  echo "check-fresh-machine: $name: exit $rc after $took s"
  return "$rc"
}
report() {
  echo
  echo "check-fresh-machine: results in $target"
  printf '  %s\n' "${results[@]}"
}

mounted=()
unmount() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount -l "${mounted[$i]}" 2>/dev/null || true
  done
  mounted=()
}
trap 'unmount; report' EXIT

mkdir -p "$log"
if ! command -v debootstrap >/dev/null 2>&1; then
  step install-debootstrap bash -c \
    'DEBIAN_FRONTEND=noninteractive apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends debootstrap'
fi

fs="$target/rootfs"
if [ -x "$fs/bin/bash" ]; then
  echo "check-fresh-machine: $fs exists, it is used as it is"
else
  step debootstrap debootstrap --variant=minbase bookworm "$fs" "$mirror"
fi

# The project as a fresh clone has it: the committed files, nothing built.
rm -rf "$fs/root/tessary"
mkdir -p "$fs/root/tessary"
git -C "$root" archive --format=tar HEAD | tar -x -C "$fs/root/tessary"
cp /etc/resolv.conf "$fs/etc/resolv.conf"

# The program finds its folder through /proc; Wine needs /dev/shm.
mkdir -p "$fs/proc" "$fs/dev"
mount -t proc proc "$fs/proc" && mounted+=("$fs/proc")
mount --rbind /dev "$fs/dev" && mounted+=("$fs/dev")

fresh() {
  chroot "$fs" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root /bin/bash -c "cd /root/tessary && $1"
}
# No display in the chroot: the demo stops after the copy and prints how to start the editor.
step demo fresh "bash scripts/demo.sh --no-start" || true
step test fresh "bash scripts/test.sh" || true
exit $status
