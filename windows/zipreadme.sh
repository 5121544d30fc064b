#!/bin/sh
# Writes the Windows zip's Read Me.txt the way TSUZURI's users keep theirs:
# the filled read-me kept in the project (windows/readme.txt, in code page
# 932 as TSUZURI writes it) is updated by `tsuzuri update` with the newest
# entry of the project's ChangeLog, which sets its version and date and goes
# into VerUp履歴 unless that already names the version. The result depends on
# those two files alone, so two builds of one version give the same bytes.
# `tsuzuri check` then refuses a read-me that does not carry VERSION, the
# version being built. Runs the Linux build of the program.
#   zipreadme.sh TSUZURI READ-ME CHANGELOG VERSION FOLDER
set -eu
tsuzuri=$1 readme=$2 changelog=$3 version=$4 folder=$5
target=$folder/Read\ Me.txt
rm -f "$target"
cp "$readme" "$target"
if ! "$tsuzuri" update "$target" --history-from "$changelog" >/dev/null; then
    rm -f "$target"
    echo "zipreadme: $readme does not update (above)" >&2
    exit 1
fi
if ! "$tsuzuri" check "$target" --version "$version" --history-from "$changelog" >/dev/null; then
    rm -f "$target"
    echo "zipreadme: the newest entry of $changelog is not version $version" >&2
    exit 1
fi
echo "$target"
