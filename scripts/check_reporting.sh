#!/usr/bin/env bash
# Checks that a change is reported one way. Every change ends with the changed object's
# `reportChange()`, which each class binds to itself once; `notify()` is only the telling of the
# observers; a holder of observers forwards `Observable` through `ObservableForwarding`. Exits
# non-zero and names every line that
#   - spells the report otherwise (reportChanged, notifyChange, ...);
#   - calls notify() anywhere but in a reportChange (where a report ends), a notify (an
#     override passing its telling on), an observerUpdate (an observer passing news on) or the
#     collector's notifyCollected (which tells what a collection gathered);
#   - calls reportChange(self) anywhere but in a reportChange of its own, or reports in a
#     notify;
#   - forwards `Observable` by hand: declares attach, attachWithoutNotifyDelay or detach of an
#     `Observer`, or holds a `Subject` member, outside `Subject` and `ObservableForwarding`.
# The enclosing function of a line is the last definition opened at the left margin (or one
# level in, for members defined in a class body). Comments are not read.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
src="${1:-$root/src/orvanta}"

failures=$(find "$src" \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z |
  xargs -0 awk -v src="$src/" '
    function isIdent(c) { return c ~ /[A-Za-z0-9_~]/ }
    # The identifier that ends `text`, or "".
    function lastIdent(text,   i) {
      i = length(text)
      while (i > 0 && isIdent(substr(text, i, 1))) i--
      return substr(text, i + 1)
    }
    function complain(why) {
      print file ":" FNR ": " why ": " original
      found++
    }
    FNR == 1 {
      file = substr(FILENAME, length(src) + 1)
      fn = ""
      # The notification machinery and the forwarding piece themselves.
      machinery = (file ~ /^model\/(Observable|Subject|ObservableForwarding)\.(h|cpp)$/)
    }
    {
      original = $0
      code = $0
      sub(/\/\/.*$/, "", code)
      if (code ~ /^[ \t]*$/ || code ~ /^[ \t]*#/) next

      # A definition opens at the left margin, or one level in within a class body.
      body = code
      if ((code ~ /^[^ \t}:,)]/ || code ~ /^  [^ \t}:,)]/) && code !~ /;[ \t]*$/ &&
          index(code, "(") > 0) {
        first = code
        sub(/^[ \t]+/, "", first)
        split(first, words, /[ \t(]/)
        if (words[1] !~ /^(if|for|while|switch|return|catch|else|do|case|try|throw|delete|new|using|typedef|static_assert|co_return|goto)$/) {
          name = lastIdent(substr(code, 1, index(code, "(") - 1))
          if (name != "") {
            fn = name
            # Only what follows the opening brace of a one-line definition is its body.
            body = index(code, "{") > 0 ? substr(code, index(code, "{") + 1) : ""
          }
        }
      }

      # Other spellings of the report.
      rest = code
      while (match(rest, /(report|notify)[A-Za-z]*Change[A-Za-z]*/)) {
        before = substr(rest, 1, RSTART - 1)
        word = substr(rest, RSTART, RLENGTH)
        after = substr(rest, RSTART + RLENGTH, 1)
        if (!isIdent(substr(before, length(before), 1)) && !isIdent(after) &&
            word != "reportChange") {
          complain("the report of a change is spelled reportChange, not " word)
        }
        rest = substr(rest, RSTART + RLENGTH)
      }

      if (!machinery) {
        # A call of notify().
        rest = body
        while (match(rest, /notify\(\)/)) {
          before = substr(rest, 1, RSTART - 1)
          rest = substr(rest, RSTART + RLENGTH)
          if (isIdent(substr(before, length(before), 1)) || before ~ /void[ \t]+([A-Za-z_0-9<>]*::)?$/) {
            continue
          }
          if (fn !~ /^(reportChange|notify|observerUpdate|notifyCollected)$/) {
            complain("notify() called in " fn "; a change ends with reportChange()")
          }
        }
        # A report bound to something else than the object that makes it.
        rest = body
        while (match(rest, /reportChange\([^)]/)) {
          before = substr(rest, 1, RSTART - 1)
          rest = substr(rest, RSTART + RLENGTH)
          if (isIdent(substr(before, length(before), 1)) || before ~ /void[ \t]+([A-Za-z_0-9<>]*::)?$/) {
            continue
          }
          if (fn != "reportChange") {
            complain("reportChange(self) called in " fn "; bind it once, in a reportChange()")
          }
        }
        # A notify that reports instead of telling.
        if (fn == "notify" && body ~ /(^|[^A-Za-z0-9_])reportChange\(/) {
          complain("notify() reports a change; it only tells the observers")
        }
        # Observable forwarded by hand.
        if (code ~ /void[ \t]+([A-Za-z_0-9<>]*::)?(attach|attachWithoutNotifyDelay|detach)\(Observer\*[^)]*\)[ \t]*const/) {
          complain("Observable forwarded by hand; derive from ObservableForwarding")
        }
        if (code ~ /(^|[ \t:])Subject[ \t]+[A-Za-z_][A-Za-z0-9_]*_;/) {
          complain("a Subject member; derive from ObservableForwarding")
        }
      }
    }
    END { exit 0 }
  ')

if [ -n "$failures" ]; then
  echo "$failures"
  echo "reporting check: $(printf '%s\n' "$failures" | wc -l) line(s) report a change another way"
  exit 1
fi
echo "reporting check: passed"
