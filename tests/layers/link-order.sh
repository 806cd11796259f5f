#!/usr/bin/env bash
# The link half of the layer check: fails when a library's objects refer to a symbol that only a
# library it may not use defines (a function declared by hand and defined higher up), naming the
# object, the symbol and the library. The linker alone may miss it: once a higher member is
# loaded for someone else, a later archive's reference to it resolves silently.
# Usage: link-order.sh NAME=ARCHIVE:USED,USED,... ...   (USED are the NAMEs it may use)
set -euo pipefail
export LC_ALL=C

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

declare -A archive uses
names=()
for arg in "$@"; do
  name=${arg%%=*}
  rest=${arg#*=}
  archive[$name]=${rest%%:*}
  uses[$name]=${rest#*:}
  names+=("$name")
done

# Strong definitions (text, data, bss, read-only) and undefined references of each archive.
for name in "${names[@]}"; do
  file=$work/${name//\//_}
  nm --defined-only "${archive[$name]}" | awk '$2 ~ /^[TDBR]$/ {print $3}' | sort -u >"$file.def"
  nm -A -u "${archive[$name]}" | awk '{sub(/:$/, "", $1); print $NF "\t" $1}' | sort -u >"$file.und"
done

faults=0
for name in "${names[@]}"; do
  for other in "${names[@]}"; do
    [[ $other == "$name" || ",${uses[$name]}," == *",$other,"* ]] && continue
    while IFS=$'\t' read -r symbol object; do
      echo "link fault: ${name}/${object##*:} uses $(c++filt "$symbol"), which ${other} defines"
      faults=$((faults + 1))
    done < <(join -t $'\t' "$work/${name//\//_}.und" "$work/${other//\//_}.def")
  done
done
if ((faults > 0)); then
  echo "link-order: ${faults} reference(s) break the layer order" >&2
  exit 1
fi
echo "link-order: ${#names[@]} libraries refer only to the ones below them"
