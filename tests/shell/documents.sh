#!/bin/bash
# The options and the keys as --help lists them, as the README and the
# manual page describe them: the same in all three.
#   documents.sh ZORBLIX README MANUAL   (MANUAL: the page's roff source)
set -u
game=$1
readme=$2
manual=$3
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}
# The lines of a README section, from its "## NAME" heading to the next.
readme_section() { awk -v h="## $1" '$0 == h {on = 1; next} /^## / {on = 0} on' "$readme"; }
# The lines of a manual page section, from ".SH NAME" to the next.
manual_section() { awk -v h=".SH $1" '$0 == h {on = 1; next} /^\.SH / {on = 0} on' "$manual"; }
# roff's markup taken off a line: macro names, quotes, escapes.
plain_roff() { sed -E 's/^\.[A-Z]+ //; s/"//g; s/\\-/-/g; s/\\\(aq/'"'"'/g; s/\\e/\\/g'; }
# The names of keys in rows of key columns, one a line, sorted: lower case,
# without commas, brackets of prose, and the words that join them.
key_words() {
  tr '[:upper:]' '[:lower:]' | tr ',()`' '    ' | tr -s ' ' '\n' |
    grep -v -x -E '|with|or|and|the|keys' | sort -u
}
same() {  # what, then three lists: --help's, the README's, the manual page's
  [ -n "$2" ] || fail "--help lists no $1"
  [ "$2" = "$3" ] || fail "$1: --help and the README differ: $(diff <(echo "$2") <(echo "$3") | grep '^[<>]' | tr '\n' ' ')"
  [ "$2" = "$4" ] || fail "$1: --help and the manual page differ: $(diff <(echo "$2") <(echo "$4") | grep '^[<>]' | tr '\n' ' ')"
}

help=$("$game" --help) || fail "--help fails"

options_help=$(echo "$help" | grep -o -E '^  --[a-z-]+' | tr -d ' ' | sort -u)
options_readme=$(readme_section "Command line" | grep -o -E -- '--[a-z][a-z-]*' | sort -u)
options_manual=$(manual_section OPTIONS | grep -E '^\.BI? \\-\\-' | plain_roff | grep -o -E -- '--[a-z][a-z-]*' | sort -u)
same options "$options_help" "$options_readme" "$options_manual"

# The key column: --help's text before the gap, the README's tables' first
# cells, the manual page's line under each .TP.
keys_help=$(echo "$help" | awk '/^Keys:$/ {on = 1; next} /^$/ {on = 0} on' |
  sed -E 's/^  //; s/  +.*//' | key_words)
keys_readme=$(readme_section Keys | grep '^| ' | grep -v -E '^\| (Key|---)' | cut -d '|' -f 2 | key_words)
keys_manual=$(manual_section KEYS | awk '/^\.TP$/ {getline; print}' | plain_roff | key_words)
same keys "$keys_help" "$keys_readme" "$keys_manual"

rows_help=$(echo "$help" | awk '/^Keys:$/ {on = 1; next} /^$/ {on = 0} on' | wc -l)
rows_readme=$(readme_section Keys | grep '^| ' | grep -v -E '^\| (Key|---)' | wc -l)
rows_manual=$(manual_section KEYS | grep -c '^\.TP$')
[ "$rows_help" = "$rows_readme" ] && [ "$rows_help" = "$rows_manual" ] ||
  fail "the keys' rows: --help $rows_help, README $rows_readme, manual page $rows_manual"

[ "$failed" = 0 ] && echo "PASS: $(echo "$options_help" | wc -l) options and $(echo "$keys_help" | wc -l) keys alike in --help, the README and the manual page"
exit "$failed"
