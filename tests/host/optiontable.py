#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
# SPDX-License-Identifier: MIT
"""Holds the bash completion and the manual pages to the program's command table.

The commands come from PROGRAM --help, each command's options from PROGRAM CMD --help
(made from that command's own option table). The completion must offer each command's
options, no more, complete a FILE value with file names and no other value with them; each
manual page's OPTIONS section must tell of every option of every command, each entry naming
the commands that take it ("watch: ...", in German "Bei watch: ..."; no names: every
command), with a value where the option takes one.

    tests/host/optiontable.py PROGRAM COMPLETION PAGE:LOCALE...
"""
import os
import re
import subprocess
import sys
import tempfile

COMMANDS_START = re.compile(r'^\S.*\(.*help.*\):$')
OPTION = re.compile(r'^  (?:-(\w), )?--([a-z][a-z-]*)(?: <([^>]+)>)?')


def run(program, arguments, locale):
    environment = dict(os.environ, LC_ALL=locale, LANGUAGE='')
    done = subprocess.run([program] + arguments, env=environment, capture_output=True, text=True, check=False)
    if done.returncode != 0:
        sys.exit(f'optiontable.py: {program} {" ".join(arguments)} failed ({done.returncode}): {done.stderr}')
    return done.stdout


def commands_of(help_text):
    """The command names that the program's --help lists."""
    lines = help_text.splitlines()
    start = next(i for i, line in enumerate(lines) if line.rstrip().endswith('):') and '--help' in line)
    names = []
    for line in lines[start + 1:]:
        if not line.strip():
            break
        names.append(line.split()[0])
    return names


def subcommands_of(help_text, program, command):
    """The commands of a command ("watch add") that its --help's usage lines name."""
    usage = re.compile(r'^(?:Usage:|Aufruf:)?\s+' + re.escape(os.path.basename(program)) + r' ' + re.escape(command)
                       + r' ([a-z]+)\b')
    lines = help_text.splitlines()
    head = lines[:lines.index('')] if '' in lines else lines
    return list(dict.fromkeys(match.group(1) for match in map(usage.match, head) if match))


def options_of(help_text):
    """{long name: value name or None} of a --help text."""
    return {match.group(2): match.group(3) for match in map(OPTION.match, help_text.splitlines()) if match}


def completion(completion_file, name, words, cwd):
    """What the completion offers for the command line words (the last being completed)."""
    function = '_' + name.replace('-', '_')
    script = ('source "$1" || exit 2; shift; COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); COMPREPLY=(); '
              + function + '; printf "%s\\n" "${COMPREPLY[@]}"')
    done = subprocess.run(['bash', '-c', script, 'optiontable', completion_file] + words, cwd=cwd,
                          capture_output=True, text=True, check=False)
    if done.returncode != 0:
        sys.exit(f'optiontable.py: {completion_file} fails for "{" ".join(words)}": {done.stderr}')
    return set(filter(None, done.stdout.splitlines()))


def page_entries(page, commands):
    """{long option: (the commands its entry names, or None for all; whether it shows a value)}
    from the page's OPTIONS section, in whichever language."""
    text = open(page, encoding='utf-8').read()
    section = re.search(r'^\.SH (?:OPTIONS|OPTIONEN)\n(.*?)^\.SH ', text, re.S | re.M)
    if not section:
        sys.exit(f'optiontable.py: {page} has no OPTIONS section')
    entries = {}
    lines = section.group(1).splitlines()
    for i, line in enumerate(lines):
        if line != '.TP' or i + 2 >= len(lines):
            continue
        tag, first = lines[i + 1], lines[i + 2]
        names = [name.replace('\\-', '-') for name in re.findall(r'\\-\\-((?:[a-z]|\\-)+)', tag)]
        name = '(?:' + '|'.join(map(re.escape, commands)) + ')'
        # "search, watch: ..." in English, "Bei search und watch: ..." in German.
        prefix = re.match(rf'^(?:Bei )?({name}(?:(?:, | und ){name})*):', first)
        named = set(re.split(r', | und ', prefix.group(1))) if prefix else None
        for long_name in names:
            entries[long_name] = (named, tag.startswith('.BI'))
    return entries


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    program, completion_file = sys.argv[1], os.path.abspath(sys.argv[2])
    name = os.path.basename(program)
    failures = []
    top_help = run(program, ['--help'], 'C.UTF-8')
    commands = commands_of(top_help)
    top_options = options_of(top_help)
    table = {}
    for command in list(commands):
        help_text = run(program, [command, '--help'], 'C.UTF-8')
        table[command] = options_of(help_text)
        for sub in subcommands_of(help_text, program, command):
            commands.append(command + ' ' + sub)
            table[command + ' ' + sub] = options_of(run(program, [command, sub, '--help'], 'C.UTF-8'))

    with tempfile.TemporaryDirectory() as folder:
        open(os.path.join(folder, 'probe-file'), 'w').close()
        offered = completion(completion_file, name, [name, ''], folder)
        for word in [c for c in commands if ' ' not in c] + ['help'] + ['--' + option for option in top_options]:
            if word not in offered:
                failures.append(f'completion: "{name} " does not offer {word}')
        for command, options in table.items():
            expected = {'--' + option for option in options}
            got = {word for word in completion(completion_file, name, [name] + command.split() + ['--'], folder)}
            for word in sorted(expected - got):
                failures.append(f'completion: "{name} {command} --" does not offer {word}')
            for word in sorted(got - expected):
                failures.append(f'completion: "{name} {command} --" offers {word}, which {command} does not take')
            for option, value in options.items():
                if value is None:
                    continue
                files = 'probe-file' in completion(completion_file, name, [name] + command.split() + ['--' + option, ''],
                                                   folder)
                if files != (value in ('FILE', 'DATEI')):
                    failures.append(f'completion: "{name} {command} --{option} " '
                                    + ('offers file names for ' if files else 'offers no file names for ') + value)

    for argument in sys.argv[3:]:
        page, locale = argument.rsplit(':', 1)
        entries = page_entries(page, commands)
        # The options as the page's language has them (their names are the same in each).
        for command in commands:
            options = options_of(run(program, command.split() + ['--help'], locale))
            if options.keys() != table[command].keys():
                failures.append(f'{command} --help lists other options in {locale}')
            for option, value in options.items():
                if option not in entries:
                    failures.append(f'{page}: no entry for --{option} of {command}')
                    continue
                named, shows_value = entries[option]
                if named is not None and command not in named:
                    failures.append(f'{page}: --{option} is for {", ".join(sorted(named))}, but {command} takes it too')
                if shows_value != (value is not None):
                    failures.append(f'{page}: --{option} ' + ('shows a value it does not take' if shows_value
                                                               else 'takes a value the page does not show'))
        for option, (named, _) in entries.items():
            takers = {command for command in commands if option in table[command]}
            # An entry that names no command is for every command; the commands of a command
            # (watch add) may take it too.
            top = {command for command in commands if ' ' not in command}
            if named is None and takers & top != top and option not in top_options:
                failures.append(f'{page}: --{option} names no command, but only {", ".join(sorted(takers))} take it')
            for command in sorted((named or set()) - takers):
                failures.append(f'{page}: --{option} names {command}, which does not take it')

    for failure in failures:
        print('optiontable.py: ' + failure, file=sys.stderr)
    count = sum(len(options) for options in table.values())
    if not failures:
        print(f'optiontable.py: the completion and {len(sys.argv) - 3} pages agree with the '
              f'{count} options of the {len(commands)} commands')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
