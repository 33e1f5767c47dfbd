#!/usr/bin/python
# -*- coding: utf-8 -*-
# An Ansible module over tessary-cli: applies or checks one custom conversation's key map on a
# server, reporting changed from the command's own result.

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
---
module: tessary_keymap
short_description: Apply or check the key map of an Orlune server's custom conversation
description:
  - Runs C(tessary-cli --json) on the host: C(apply) of a key map file, or C(check).
  - C(changed) comes from the result's outcome; an unchanged key map writes nothing.
  - In check mode the dry run is run and nothing is written; with C(--diff) the diff of the
    scripts is shown.
  - A refused or failed command fails the task with the command's findings.
  - A Python module does not run on Windows hosts; there use C(ansible.windows.win_command)
    with C(changed_when) read from the C(--json) result (see the README).
options:
  cli:
    description: Path of C(tessary-cli).
    type: path
    default: tessary-cli
  registry:
    description: The server's registry export (Linux); the system registry when not given.
    type: path
  program_folder:
    description:
      - The program folder of documents and backups for this server; created when missing.
    type: path
  conversation:
    description: The custom conversation, 1, 2 or 3.
    type: int
    default: 1
    choices: [1, 2, 3]
  keymap:
    description: The key map file to apply; required with I(state=applied).
    type: path
  state:
    description:
      - C(applied) applies the key map file; C(checked) only runs the save's rules.
    type: str
    default: applied
    choices: [applied, checked]
  documents:
    description: The key map documents a save writes.
    type: list
    elements: str
    default: []
    choices: [html, pdf]
  force_partial:
    description: Apply the rows that match even where the file and the server differ.
    type: bool
    default: false
"""

EXAMPLES = r"""
- name: Apply the key map of the fleet
  tessary_keymap:
    cli: /opt/tessary/tessary-cli
    registry: /srv/orlune/registry.reg
    program_folder: /var/lib/tessary
    keymap: /etc/tessary/keymap.json
"""

RETURN = r"""
outcome:
  description: changed, unchanged, refused, failed or skipped.
  type: str
  returned: always
findings:
  description: The command's findings, each with its code, severity, tab, token, keys, message.
  type: list
  returned: always
files:
  description: The scripts, backups and documents written (in check mode, that would be).
  type: dict
  returned: always
exit_status:
  description: The exit status of tessary-cli.
  type: int
  returned: always
"""

import json
import os
import tempfile

from ansible.module_utils.basic import AnsibleModule


def run_cli(module, args):
    """Runs tessary-cli with --json; its result object, status and messages."""
    status, out, err = module.run_command(args)
    try:
        result = json.loads(out)
    except ValueError:
        result = None
    if not isinstance(result, dict):
        module.fail_json(
            msg="tessary-cli gave no result (exit %d): %s" % (status, err.strip()),
            exit_status=status,
            stderr=err,
        )
    return result, status, err


def main():
    module = AnsibleModule(
        argument_spec=dict(
            cli=dict(type="path", default="tessary-cli"),
            registry=dict(type="path"),
            program_folder=dict(type="path"),
            conversation=dict(type="int", default=1, choices=[1, 2, 3]),
            keymap=dict(type="path"),
            state=dict(type="str", default="applied", choices=["applied", "checked"]),
            documents=dict(type="list", elements="str", default=[], choices=["html", "pdf"]),
            force_partial=dict(type="bool", default=False),
        ),
        required_if=[("state", "applied", ["keymap"])],
        supports_check_mode=True,
    )
    p = module.params
    folder = p["program_folder"]
    scratch = None
    if folder and not os.path.isdir(folder):
        if module.check_mode:
            # Nothing is made in check mode: the dry run looks at an empty folder instead.
            scratch = tempfile.TemporaryDirectory()
            folder = scratch.name
        else:
            os.makedirs(folder)

    def command(*words):
        args = [p["cli"], "--json"]
        if p["registry"]:
            args += ["--registry", p["registry"]]
        if folder:
            args += ["--program-folder", folder]
        args += ["--conversation", str(p["conversation"])]
        for document in p["documents"]:
            args += ["--documents", document]
        return args + list(words)

    diff = None
    if p["state"] == "checked":
        result, status, err = run_cli(module, command("check"))
    else:
        apply = ["apply"] + (["--force-partial"] if p["force_partial"] else [])
        if module.check_mode or module._diff:
            result, status, err = run_cli(module, command(*(apply + ["--dry-run", p["keymap"]])))
            diff = {"prepared": result.get("diff", "")}
        if not module.check_mode and (diff is None or result.get("outcome") == "changed"):
            result, status, err = run_cli(module, command(*(apply + [p["keymap"]])))
    if scratch is not None:
        scratch.cleanup()

    outcome = result.get("outcome", "failed")
    answer = dict(
        changed=outcome == "changed" or scratch is not None,
        outcome=outcome,
        findings=result.get("findings", []),
        files=result.get("files", {}),
        exit_status=status,
        stderr=err,
    )
    if diff is not None and answer["changed"]:
        answer["diff"] = diff
    if outcome in ("refused", "failed"):
        errors = [f.get("message", "") for f in answer["findings"] if f.get("severity") == "error"]
        reason = "; ".join(errors) if errors else err.strip()
        module.fail_json(msg="tessary-cli %s (exit %d): %s" % (outcome, status, reason), **answer)
    module.exit_json(**answer)


if __name__ == "__main__":
    main()
