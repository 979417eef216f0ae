#!/bin/sh
# Fails when an include line of src/ runs up the layers instead of down:
#   platform -> services -> subsystems -> shell.
# Every folder of src/ is in one layer below; a file may include its own
# folder and the folders its layer lists. A new folder of src/ has to be
# placed here before it passes.
set -eu

src=${1:-$(dirname "$0")/../src}
cd "$src"

# The folders a file in folder $1 may include ("*": any).
may_include() {
    case $1 in
        platform) echo "platform" ;;
        services) echo "platform services" ;;
        # The subsystems the print and editing windows build on: the area
        # selection panels and the master grid rules.
        selection | masters) echo "platform services $1" ;;
        parcels | documents | listings | witness) echo "platform services selection masters $1" ;;
        # The shell: the main menu, the start-up, About, the application.
        app | .) echo "*" ;;
        *) echo "" ;;
    esac
}

bad=0
for f in $(find . -mindepth 1 -maxdepth 1 -type d | sed 's|^\./||' | sort); do
    if [ -z "$(may_include "$f")" ]; then
        echo "src/$f: a folder in no layer; place it in tools/check_layers.sh"
        bad=1
    fi
done

# "file line header" for every include of a header by its folder.
list=$(mktemp)
trap 'rm -f "$list"' EXIT
grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"][^">/]+/' --include='*.h' --include='*.cpp' . |
    sed -E 's|^\./||; s|^([^:]*):([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^">]*)[">].*|\1 \2 \3|' >"$list" || true
while read -r file line header; do
    case $file in */*) from=${file%%/*} ;; *) from=. ;; esac
    to=${header%%/*}
    [ -d "$to" ] || continue                    # Qt, SQLite, the system
    allowed=$(may_include "$from")
    [ -n "$allowed" ] || continue               # reported above
    [ "$allowed" = "*" ] && continue
    case " $allowed " in *" $to "*) continue ;; esac
    echo "src/$file:$line: includes $header (src/$from may include: $allowed)"
    bad=1
done <"$list"

[ $bad -eq 0 ] && echo "includes run one way: platform -> services -> subsystems -> shell"
exit $bad
