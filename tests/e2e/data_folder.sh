#!/bin/sh
# Where the preferences store goes without --prefs: $XDG_DATA_HOME/quillmarsh/velmora/prefs.sqlite,
# else ~/.local/share/quillmarsh/velmora/prefs.sqlite, its folders made as needed (the file earlier
# builds wrote, so a player's progress is found again); with no usable folder the run goes on with
# the store in memory and one warning.
# usage: data_folder.sh VELMORA ASSETS
set -u
velmora=$1 assets=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
play() { "$velmora" --headless --assets "$assets" --scene GamePlay --pref Level_Number=3 --frames 1 >/dev/null 2>"$root/err"; }

(XDG_DATA_HOME="$root/xdg" HOME="$root/home" play) || fail "run with XDG_DATA_HOME exited with $?"
[ -s "$root/xdg/quillmarsh/velmora/prefs.sqlite" ] || fail "no store in \$XDG_DATA_HOME/quillmarsh/velmora"
[ ! -e "$root/home/.local" ] || fail "\$HOME used although \$XDG_DATA_HOME is set"

(unset XDG_DATA_HOME; HOME="$root/home" play) || fail "run with HOME only exited with $?"
[ -s "$root/home/.local/share/quillmarsh/velmora/prefs.sqlite" ] || fail "no store in ~/.local/share/quillmarsh/velmora"

# A file where the folder should be: played from memory, one warning.
mkdir -p "$root/blocked" && : >"$root/blocked/quillmarsh"
(XDG_DATA_HOME="$root/blocked" play) || fail "run with an unusable data folder exited with $?"
grep -q '^warning: no data folder (cannot make .*quillmarsh/velmora' "$root/err" || fail "no warning: $(cat "$root/err")"
[ "$(grep -c . "$root/err")" = 1 ] || fail "more than one line on stderr: $(cat "$root/err")"
