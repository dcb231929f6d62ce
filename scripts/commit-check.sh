#!/usr/bin/env bash
# Checks the commit subjects of the history since CONTRIBUTING.md came in,
# as CONTRIBUTING.md asks: each subject at most 72 characters and in the form
# `area: what it does`, and no merge commits (a branch is rebased on main,
# not merged from it). The commits before that one keep their old subjects.
#
# Usage: bash scripts/commit-check.sh [folder]   (default: this repository)
# Prints one line a fault and exits 1 when there is any; prints why and
# exits 0 when there is no history to check (no git, a copy of the files
# without .git, no CONTRIBUTING.md yet). A shallow clone is checked from its
# oldest commit on.
set -euo pipefail
# Subjects are measured in characters: a dash or a quote of UTF-8 is one.
export LC_ALL=C.UTF-8
top=${1:-$(cd "$(dirname "$0")/.." && pwd)}
MaxSubject=72
# An area (a folder, a file, or a name of one to three words such as
# `bench` or `command line`), optionally several separated by commas, a
# colon, a space, then what the commit does.
Area='[A-Za-z0-9][A-Za-z0-9._/+-]*( [a-z0-9][a-z0-9._/+-]*){0,2}'
SubjectForm="^$Area(, $Area)*: [^ ]"

skip() {
    echo "commit check skipped: $*"
    exit 0
}

command -v git >/dev/null || skip "git is not installed"
[ "$(git -C "$top" rev-parse --is-inside-work-tree 2>/dev/null)" = true ] ||
    skip "$top has no git history"
git -C "$top" rev-parse -q --verify HEAD >/dev/null || skip "$top has no commits yet"

# The oldest commit that adds CONTRIBUTING.md; the commits after it are held
# to the rule.
start=$(git -C "$top" log --diff-filter=A --format=%H --reverse -- CONTRIBUTING.md | head -n 1)
[ -n "$start" ] || skip "no commit adds CONTRIBUTING.md yet"

# A shallow clone's oldest commit seems to add every file: the commit that
# really added CONTRIBUTING.md may lie beyond it, so only the commits after
# it are known to be held to the rule. The list of shallow commits lies in
# the repository's common folder, which a worktree shares.
shallow=$(git -C "$top" rev-parse --path-format=absolute --git-common-dir)/shallow
if [ -f "$shallow" ] && grep -qx "$start" "$shallow"; then
    echo "commit check: the shallow history begins at ${start:0:10}; checking the commits after it"
fi

faults=0
checked=0
# The fields apart by a unit separator, which no subject holds and which,
# unlike a tab, read does not run together when the parents are empty.
while IFS=$'\x1f' read -r hash parents subject; do
    checked=$((checked + 1))
    short=${hash:0:10}
    if [ "$(wc -w <<<"$parents")" -gt 1 ]; then
        echo "$short is a merge: rebase the branch on main instead ($subject)"
        faults=$((faults + 1))
        continue
    fi
    length=${#subject}
    if [ "$length" -gt "$MaxSubject" ]; then
        echo "$short: the subject has $length characters, more than $MaxSubject ($subject)"
        faults=$((faults + 1))
    fi
    if ! grep -qE "$SubjectForm" <<<"$subject"; then
        echo "$short: the subject does not start with its area, as in 'timeline: ...' ($subject)"
        faults=$((faults + 1))
    fi
done < <(git -C "$top" log --format='%H%x1f%P%x1f%s' "$start..HEAD")

if [ "$faults" -gt 0 ]; then
    echo "commit check: $faults faults in the $checked commits after ${start:0:10}" \
        "(CONTRIBUTING.md, \"Commits\")"
    exit 1
fi
echo "commit check: the $checked commits after ${start:0:10} keep the subject rule"
