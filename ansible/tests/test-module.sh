#!/usr/bin/env bash
# The Ansible module run by ansible-playbook on localhost over copies of the sample server: check
# mode reports changed and writes nothing, the first run changes the scripts, the second reports
# ok and writes nothing; a key map the save refuses fails the task with its findings.
#   bash ansible/tests/test-module.sh PATH/TO/tessary-cli
# Exit 77 (a skip for CTest) when ansible-playbook is not installed, unless
# TESSARY_REQUIRE_ANSIBLE=1 (CI), which makes that a failure.
set -euo pipefail
cli=$(realpath "$1")
here=$(cd "$(dirname "$0")/.." && pwd)
source=$(cd "$here/.." && pwd)
if ! command -v ansible-playbook >/dev/null 2>&1; then
  echo "ansible-playbook is not installed (Debian: apt-get install ansible)"
  [ "${TESSARY_REQUIRE_ANSIBLE:-0}" = 1 ] && exit 1
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Two servers, each a copy of samples/ with its registry export pointing at it.
for name in voice-a voice-b; do
  cp -r "$source/samples" "$work/$name"
  sed "s#\"/opt/orlune/\"#\"$work/$name/\"#" "$source/samples/registry.reg" >"$work/$name.reg"
  rm "$work/$name/registry.reg"
done
"$cli" --registry "$work/voice-a.reg" --program-folder "$work/voice-a" export "$work/keymap.json"
python3 - "$work/keymap.json" <<'PY'
import json, sys
path = sys.argv[1]
doc = json.load(open(path))
for row in doc["tabs"][0]["rows"]:
    if row["token"] == "MENU_NEW":
        row["keys"] = "9"
json.dump(doc, open(path, "w"), indent=2)
PY
cat >"$work/inventory.ini" <<INI
[servers]
voice-a tessary_registry=$work/voice-a.reg tessary_program_folder=$work/programs/voice-a
voice-b tessary_registry=$work/voice-b.reg tessary_program_folder=$work/programs/voice-b

[servers:vars]
ansible_connection=local
tessary_cli=$cli
tessary_keymap=$work/keymap.json
INI

# A digest of every file under the work folder but the playbook's output and the lock files (a
# writer that takes the lock leaves its process in it, whatever it writes).
state() {
  (cd "$work" && find . -path ./out -prune -o -type f ! -name Tessary.lock -print0 | sort -z |
    xargs -0 sha256sum)
}
play() {
  ANSIBLE_LIBRARY="$here/library" ANSIBLE_STDOUT_CALLBACK=json ANSIBLE_NOCOLOR=1 \
    ANSIBLE_PYTHON_INTERPRETER=auto_silent ANSIBLE_LOCAL_TEMP="$work/out/tmp" \
    ansible-playbook -i "$work/inventory.ini" "$here/examples/rollout.yml" "$@" >"$work/out/play.json" ||
    return $?
}
# The outcome of the "Apply the key map" task on every host: "changed", "ok" or "failed".
applied() {
  python3 - "$work/out/play.json" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
for task in doc["plays"][0]["tasks"]:
    if task["task"]["name"] != "Apply the key map":
        continue
    for host, r in sorted(task["hosts"].items()):
        word = "failed" if r.get("failed") else "changed" if r.get("changed") else "ok"
        print(host, word, "diff" if r.get("diff") else "-", r.get("outcome"))
PY
}
fail() {
  echo "test-module: $*" >&2
  cat "$work/out/play.json" >&2 || true
  exit 1
}
mkdir -p "$work/out"

before=$(state)
play --check --diff || fail "check mode failed"
[ "$(applied)" = $'voice-a changed diff changed\nvoice-b changed diff changed' ] ||
  fail "check mode: $(applied)"
grep -q '+MENU_NEW= \\"9\\"' "$work/out/play.json" || fail "check mode shows no diff of MENU_NEW"
[ "$(state)" = "$before" ] || fail "check mode wrote files"

play || fail "the first run failed"
[ "$(applied)" = $'voice-a changed - changed\nvoice-b changed - changed' ] || fail "first run: $(applied)"
for name in voice-a voice-b; do
  grep -q 'MENU_NEW= "9"' "$work/$name/Localize/Scripts/Macros_MenuAlternate_Custom.cdh" ||
    fail "$name: MENU_NEW not applied"
  [ -f "$work/programs/$name/Backup/Macros_MenuAlternate_Custom.cdh" ] || fail "$name: no backup"
done

after=$(state)
play --diff || fail "the second run failed"
[ "$(applied)" = $'voice-a ok - unchanged\nvoice-b ok - unchanged' ] || fail "second run: $(applied)"
[ "$(state)" = "$after" ] || fail "the second run wrote files"

# A key map the save refuses: the task fails and names the finding.
python3 - "$work/keymap.json" <<'PY'
import json, sys
path = sys.argv[1]
doc = json.load(open(path))
for row in doc["tabs"][0]["rows"]:
    if row["token"] == "MENU_SEND":
        row["keys"] = "9"
json.dump(doc, open(path, "w"), indent=2)
PY
if play; then fail "a refused key map passed"; fi
[ "$(applied)" = $'voice-a failed - refused\nvoice-b failed - refused' ] || fail "refused: $(applied)"
grep -q '"code": "duplicate-key"' "$work/out/play.json" || fail "the failure names no duplicate-key"
[ "$(state | grep -v keymap.json)" = "$(echo "$after" | grep -v keymap.json)" ] ||
  fail "a refused key map wrote files"
echo "test-module: check mode, the first and the second run and a refusal as expected"
