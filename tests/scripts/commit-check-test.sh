#!/usr/bin/env bash
# scripts/commit-check.sh on small repositories made here: it passes a
# history that keeps the subject rule, fails each kind of fault after the
# commit that adds CONTRIBUTING.md (and only after it), and skips, saying
# why, where there is no history to check.
set -euo pipefail
check=$(cd "$(dirname "$0")/../.." && pwd)/scripts/commit-check.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

fail() {
    echo "FAIL: $*"
    failed=1
}

# A repository with an old commit of a long subject, then CONTRIBUTING.md.
new_repository() {
    local repo=$work/$1
    git init -q -b main "$repo"
    git -C "$repo" config user.name Tester
    git -C "$repo" config user.email tester@example.org
    commit "$repo" "An old commit from before the rule, whose subject runs on far longer than the rule allows"
    echo rules >"$repo/CONTRIBUTING.md"
    git -C "$repo" add CONTRIBUTING.md
    git -C "$repo" commit -q -m "docs: say how the project is worked on"
    echo "$repo"
}

# A commit of one more line in FILE (default: file).
commit() {
    local repo=$1 subject=$2 file=${3:-file}
    echo "$subject" >>"$repo/$file"
    git -C "$repo" add "$file"
    git -C "$repo" commit -q -m "$subject"
}

# Runs the check on a repository; expects a status and a line in its output.
expect() {
    local repo=$1 status=$2 line=$3 output got=0
    output=$(bash "$check" "$repo" 2>&1) || got=$?
    [ "$got" -eq "$status" ] || fail "$(basename "$repo"): status $got, not $status: $output"
    grep -qF -- "$line" <<<"$output" || fail "$(basename "$repo"): no \"$line\" in: $output"
}

good=$(new_repository good)
commit "$good" "timeline: let the cursor run a second past the last keyframe"
commit "$good" "bench, docs: time the pick on the start site"
# 72 characters, 74 bytes: the dash is one character of three bytes.
commit "$good" "README: name the guide — say where the package puts it, and its pictures"
expect "$good" 0 "the 3 commits after"

long=$(new_repository long)
commit "$long" "clearance: work out the pairs again whenever the site changes, not before"
expect "$long" 1 "the subject has 73 characters, more than 72"

for subject in "Work out the pairs when the site changes" "clearance:no space" ": no area" \
    "clearance work out the pairs"; do
    repo=$(new_repository "area-$RANDOM")
    commit "$repo" "$subject"
    expect "$repo" 1 "does not start with its area, as in 'timeline: ...' ($subject)"
done

merged=$(new_repository merged)
git -C "$merged" checkout -q -b branch
commit "$merged" "motion: a change on the branch" branch-file
git -C "$merged" checkout -q main
commit "$merged" "motion: a change on main" main-file
git -C "$merged" checkout -q branch
git -C "$merged" merge -q --no-edit main
expect "$merged" 1 "is a merge: rebase the branch on main instead"

mkdir "$work/copy"
expect "$work/copy" 0 "commit check skipped: $work/copy has no git history"

before=$work/before
git init -q -b main "$before"
git -C "$before" config user.name Tester
git -C "$before" config user.email tester@example.org
commit "$before" "Any subject at all before the rule exists"
expect "$before" 0 "commit check skipped: no commit adds CONTRIBUTING.md yet"

git clone -q --depth 1 "file://$long" "$work/shallow"
expect "$work/shallow" 0 "the shallow history begins at"

exit $failed
