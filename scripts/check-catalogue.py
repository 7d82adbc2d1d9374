#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
# SPDX-License-Identifier: MIT
# Reads a catalogue of translations (.ts) that lupdate has just brought up to date, and
# names every text that is unfinished, obsolete or vanished, and every translation whose
# places (%1, %2, ..., %n) are not its English text's. Exits 1 if there is any.
#
#   check-catalogue.py [--name SHOWN] CATALOGUE.ts
import re
import sys
import xml.etree.ElementTree as ElementTree

PLACE = re.compile(r"%(?:[1-9][0-9]?|n|L[1-9])")


def places(text):
    return sorted(PLACE.findall(text or ""))


def main(arguments):
    shown = None
    if len(arguments) >= 2 and arguments[0] == "--name":
        shown, arguments = arguments[1], arguments[2:]
    if len(arguments) != 1:
        print("usage: check-catalogue.py [--name SHOWN] CATALOGUE.ts", file=sys.stderr)
        return 2
    path = arguments[0]
    shown = shown or path
    problems = []
    for context in ElementTree.parse(path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            source = message.findtext("source") or ""
            translation = message.find("translation")
            kind = translation.get("type") if translation is not None else "unfinished"
            where = "%s: %s \"%s\"" % (shown, name, source)
            if kind in ("obsolete", "vanished"):
                problems.append("%s: no source uses it any more" % where)
                continue
            forms = [translation.text or ""] if translation is not None else []
            if translation is not None and translation.find("numerusform") is not None:
                forms = [form.text or "" for form in translation.iter("numerusform")]
            if kind == "unfinished" or not any(forms):
                problems.append("%s: not translated" % where)
                continue
            for form in forms:
                if places(form) != places(source):
                    problems.append("%s: the translation \"%s\" has not the places of the English text" % (where, form))
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
