#!/usr/bin/env bash
# The pre-commit hook tsuzuri-check (.pre-commit-hooks.yaml at the top of
# the sources), run by Debian's pre-commit on a git repository made here:
# a commit with a stale read-me is refused with the finding, an updated one
# goes in, and a code page 932 read-me is checked like any other, never a
# crash.
#   precommit_hook.sh BUILD_DIR SOURCE_DIR
# BUILD_DIR holds the built tsuzuri, which goes first on the PATH as an
# installed one would be found. Nothing is fetched: the hook's repository is
# a local one made from the sources' .pre-commit-hooks.yaml, which
# pre-commit clones from its path, and language: system installs nothing.
set -euo pipefail

build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)

if ! command -v pre-commit >/dev/null 2>&1; then
    echo "skipped: pre-commit is not installed (bash scripts/setup.sh test)"
    exit 77
fi
[ -x "$build/tsuzuri" ] || { echo "precommit_hook: FAIL: no tsuzuri in $build" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Neither the user's git configuration nor pre-commit's cache take part.
export HOME=$work/home
export PRE_COMMIT_HOME=$work/cache
export XDG_CONFIG_HOME=$work/home/.config
export GIT_CONFIG_NOSYSTEM=1
export PATH="$build:$PATH"
unset SOURCE_DATE_EPOCH GIT_DIR GIT_WORK_TREE GIT_INDEX_FILE
mkdir -p "$HOME"
git config --global user.name "Hook Taro"
git config --global user.email "hook@example.jp"
git config --global commit.gpgsign false
git config --global init.defaultBranch main

fail() {
    echo "precommit_hook: FAIL: $*" >&2
    exit 1
}
# grep that reads its whole input (see package_check.sh).
has() { grep "$@" >/dev/null; }

# The names the hook takes, as pre-commit matches them (re.search on the
# path from the top of the repository), and the hook's other keys.
python3 - "$source_dir/.pre-commit-hooks.yaml" <<'PY'
import re, sys, yaml
hook = yaml.safe_load(open(sys.argv[1], encoding="utf-8"))[0]
pattern = re.compile(hook["files"])
taken = ["README.md", "Read Me.txt", "ReadMe.txt", "readme.txt", "README.TXT",
         "docs/README.md", "pkg/Read Me.txt"]
passed_over = ["README.rst", "notes.txt", "READMEX.md", "my-readme.md", "README.md.bak",
               "Read  Me.txt", "docs/README/index.md"]
wrong = [n for n in taken if not pattern.search(n)] + [n for n in passed_over if pattern.search(n)]
if wrong:
    sys.exit("precommit_hook: FAIL: the hook's files pattern is wrong for %s" % wrong)
if (hook["id"], hook["language"], hook["entry"], hook["pass_filenames"]) != (
        "tsuzuri-check", "system", "tsuzuri check --version-from auto", True):
    sys.exit("precommit_hook: FAIL: the hook is %s" % hook)
PY

# The hook's repository: this source tree's .pre-commit-hooks.yaml as it
# stands, committed in a repository of its own.
hooks=$work/hooks
mkdir -p "$hooks"
cp "$source_dir/.pre-commit-hooks.yaml" "$hooks/"
git -C "$hooks" init -q
git -C "$hooks" add .pre-commit-hooks.yaml
git -C "$hooks" commit -q -m hooks
rev=$(git -C "$hooks" rev-parse HEAD)

# The project: CMake says 1.4.0.
project=$work/project
mkdir -p "$project"
cd "$project"
git init -q
cat >CMakeLists.txt <<'EOF'
cmake_minimum_required(VERSION 3.16)
project(hook-demo
    VERSION 1.4.0)
EOF
cat >.pre-commit-config.yaml <<EOF
repos:
  - repo: $hooks
    rev: $rev
    hooks:
      - id: tsuzuri-check
EOF
pre-commit install >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "pre-commit install"; }
git add CMakeLists.txt .pre-commit-config.yaml
# No read-me among the files: the hook has nothing to check.
git commit -q -m "the project" >"$work/first.log" 2>&1 || { cat "$work/first.log"; fail "a commit without read-mes was refused"; }

# commit_refused NAME MESSAGE...: commits what is staged, which must be
# refused with each MESSAGE in pre-commit's output and no traceback.
commit_refused() {
    local name=$1 log=$work/$1.log
    shift
    if git commit -m "$name" >"$log" 2>&1; then
        cat "$log"
        fail "$name: the commit went in"
    fi
    for message in "$@"; do
        has -F -- "$message" "$log" || { cat "$log"; fail "$name: no \"$message\" in the hook's output"; }
    done
    if has -e Traceback -e UnicodeDecodeError -e "An unexpected error" "$log"; then
        cat "$log"
        fail "$name: pre-commit crashed"
    fi
    has -F "Failed" "$log" || { cat "$log"; fail "$name: the hook did not fail"; }
    echo "refused as it should be: $name"
}
commit_goes_in() {
    local name=$1 log=$work/$1.log
    git commit -m "$name" >"$log" 2>&1 || { cat "$log"; fail "$name: the commit was refused"; }
    has -F "Passed" "$log" || { cat "$log"; fail "$name: the hook did not run"; }
    echo "went in as it should: $name"
}

# A stale Markdown read-me.
tsuzuri new README.md --version 1.3.0 >/dev/null 2>&1
git add README.md
commit_refused stale-markdown \
    "README.md:4: バージョン: Read Meは「1.3.0」、正しくは「1.4.0」（CMakeLists.txt:3）" \
    "更新が要ります: README.md"
[ -z "$(git log --format=%H -n 1 -- README.md)" ] || fail "the stale read-me was committed"

tsuzuri update README.md --version-from auto >/dev/null 2>&1
git add README.md
commit_goes_in updated-markdown

# A code page 932 read-me whose bytes are not UTF-8 (its labels and title).
tsuzuri new "Read Me.txt" --version 1.3.0 --set "title=つづり見本" >/dev/null 2>&1
if iconv -f UTF-8 -t UTF-8 "Read Me.txt" >/dev/null 2>&1; then
    fail "the code page 932 read-me is UTF-8 after all"
fi
git add "Read Me.txt"
commit_refused stale-cp932 \
    "Read Me.txt:4: バージョン: Read Meは「1.3.0」、正しくは「1.4.0」（CMakeLists.txt:3）"

tsuzuri update "Read Me.txt" --version-from auto >/dev/null 2>&1
git add "Read Me.txt"
commit_goes_in updated-cp932

# The version moves on and the read-mes do not: a commit of the build file
# alone has no read-me to check, and `pre-commit run --all-files` (as CI
# runs it) finds both behind.
sed -i 's/VERSION 1.4.0/VERSION 1.5.0/' CMakeLists.txt
git add CMakeLists.txt
git commit -q -m "1.5.0" >"$work/bump.log" 2>&1 || { cat "$work/bump.log"; fail "the build file's commit was refused"; }
if pre-commit run --all-files >"$work/all.log" 2>&1; then
    cat "$work/all.log"
    fail "pre-commit run --all-files passed with stale read-mes"
fi
for message in "README.md:4: バージョン: Read Meは「1.4.0」、正しくは「1.5.0」（CMakeLists.txt:3）" \
    "Read Me.txt:4: バージョン: Read Meは「1.4.0」、正しくは「1.5.0」（CMakeLists.txt:3）"; do
    has -F -- "$message" "$work/all.log" || { cat "$work/all.log"; fail "--all-files: no \"$message\""; }
done
echo "precommit_hook: all passed"
