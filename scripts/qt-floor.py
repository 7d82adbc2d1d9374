#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Zettelbord search agent authors
# SPDX-License-Identifier: MIT
"""Lists every Qt API that the given sources use and that is newer than a Qt release.

    qt-floor.py --floor 5.9 --build BUILD_DIR --docs /usr/share/qt5/doc SOURCE_DIR...

Each translation unit under SOURCE_DIR that BUILD_DIR/compile_commands.json names is parsed
with libclang. Every declaration it (or one of our headers) refers to that lives in a Qt
header is looked up in Qt's offline documentation (Debian's qtbase5-doc-html): the .index
files give the documentation page of a declaration by header and line, the page says in
which release it, or the class that holds it, was introduced. Prints one line per use
newer than --floor and exits 1 when there is any, 0 when there is none.
"""

import argparse
import collections
import json
import multiprocessing
import os
import re
import shlex
import sys
import xml.etree.ElementTree as ElementTree

import clang.cindex as cindex

VERSION = re.compile(r'(?:was introduced|was introduced or modified) in Qt (\d+)\.(\d+)')
ANCHOR = re.compile(r'<h3 class="fn[^"]*" id="([^"]+)"')


class QtDocs:
    """Documentation nodes by (header base name, line), and the release of each page anchor."""

    _shared = None

    @classmethod
    def shared(cls, doc_root):
        """One reading of the documentation per process."""
        if cls._shared is None:
            cls._shared = cls(doc_root)
        return cls._shared

    def __init__(self, doc_root):
        self.doc_root = doc_root
        self.nodes = collections.defaultdict(list)
        self.pages = {}
        for module in sorted(os.listdir(doc_root)):
            index = os.path.join(doc_root, module, module + '.index')
            if os.path.isfile(index):
                self._read_index(module, index)
        if not self.nodes:
            sys.exit(f'qt-floor: no Qt .index files under {doc_root} (install qtbase5-doc-html)')

    def _read_index(self, module, path):
        for element in ElementTree.parse(path).iter():
            location, line, href = (element.get(k) for k in ('location', 'lineno', 'href'))
            if location and line and href:
                self.nodes[(location, int(line))].append(
                    (element.get('fullname') or element.get('name'), module, href,
                     element.get('since')))

    def _page(self, module, page):
        key = (module, page)
        if key not in self.pages:
            self.pages[key] = self._read_page(os.path.join(self.doc_root, module, page))
        return self.pages[key]

    @staticmethod
    def _read_page(path):
        """Release per anchor of the page, and of the page itself (its class or header)."""
        releases = {}
        try:
            with open(path, encoding='utf-8') as page:
                html = page.read()
        except OSError:
            return releases
        # The page head, up to the first documented member, says when the class came.
        head = html.split('<!-- $$$', 1)[0]
        found = VERSION.search(head)
        if found:
            releases[''] = (int(found[1]), int(found[2]))
        # Each member's block runs from "<!-- $$$" to "<!-- @@@"; one block may document
        # several signatures (a group of overloads), all introduced together.
        for block in html.split('<!-- $$$')[1:]:
            block = block.split('<!-- @@@', 1)[0]
            found = VERSION.search(block)
            if found:
                for anchor in ANCHOR.findall(block):
                    releases[anchor] = (int(found[1]), int(found[2]))
        return releases

    def release(self, header, line):
        """(name, (major, minor)) of the newest release named for this declaration, or None."""
        newest = None
        for name, module, href, since in self.nodes.get((header, line), []):
            page, _, anchor = href.partition('#')
            candidates = [self._page(module, page).get(anchor)] if anchor else []
            candidates.append(self._page(module, page).get(''))
            if since and re.fullmatch(r'\d+\.\d+', since):
                candidates.append(tuple(int(p) for p in since.split('.')))
            for release in candidates:
                if release and (newest is None or release > newest[1]):
                    newest = (name, release)
        return newest


def compile_arguments(entry):
    """The include paths, definitions and language standard of the entry: all libclang needs,
    and none of the compiler's own options, which another compiler may not know."""
    arguments = entry.get('arguments') or shlex.split(entry['command'])
    kept, take_next = [], False
    for argument in arguments[1:]:
        if take_next:
            kept.append(argument)
            take_next = False
        elif argument in ('-isystem', '-I', '-D', '-include'):
            kept.append(argument)
            take_next = True
        elif argument.startswith(('-I', '-D', '-std=', '-isystem')):
            kept.append(argument)
    return kept


def newer_uses(job):
    """(where, name) -> release for each use in one translation unit newer than the floor."""
    source, arguments, roots, floor, doc_root = job

    def ours(path):
        return path and any(os.path.realpath(path).startswith(r) for r in roots)

    docs = QtDocs.shared(doc_root)
    unit = cindex.Index.create().parse(source, args=arguments)
    errors = [d for d in unit.diagnostics if d.severity >= cindex.Diagnostic.Error]
    if errors:
        return None, f'{source} does not parse: {errors[0]}'
    newer = {}
    for top in unit.cursor.get_children():
        if not (top.location.file and ours(top.location.file.name)):
            continue
        for cursor in top.walk_preorder():
            declaration = cursor.referenced
            while declaration is not None and declaration.location.file is not None:
                path = declaration.location.file.name
                if '/qt' not in path.lower() or ours(path):
                    break
                found = docs.release(os.path.basename(path), declaration.location.line)
                if found and found[1] > floor:
                    where = f'{os.path.relpath(cursor.location.file.name)}:{cursor.location.line}'
                    newer[(where, found[0])] = found[1]
                parent = declaration.semantic_parent
                declaration = parent if parent is not None and parent != declaration else None
    return newer, None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('--floor', required=True, help='oldest Qt release to allow, e.g. 5.9')
    parser.add_argument('--build', required=True, help='build folder with compile_commands.json')
    parser.add_argument('--docs', default='/usr/share/qt5/doc', help="Qt's offline documentation")
    parser.add_argument('sources', nargs='+', help='folders whose sources are checked')
    options = parser.parse_args()

    floor = tuple(int(p) for p in options.floor.split('.'))
    roots = [os.path.realpath(s) + os.sep for s in options.sources]
    QtDocs.shared(options.docs)
    try:
        with open(os.path.join(options.build, 'compile_commands.json')) as commands:
            entries = json.load(commands)
    except OSError as error:
        sys.exit(f'qt-floor: {error} (configure with -DCMAKE_EXPORT_COMPILE_COMMANDS=ON)')

    jobs = {}
    for entry in entries:
        source = os.path.realpath(os.path.join(entry['directory'], entry['file']))
        if any(source.startswith(r) for r in roots) and source not in jobs:
            jobs[source] = (source, compile_arguments(entry), roots, floor, options.docs)
    checked = len(jobs)
    newer = {}
    with multiprocessing.Pool() as pool:
        for found, error in pool.imap_unordered(newer_uses, jobs.values()):
            if error:
                sys.exit(f'qt-floor: {error}')
            newer.update(found)

    if checked == 0:
        sys.exit('qt-floor: compile_commands.json names none of the given sources')
    for (where, name), release in sorted(newer.items()):
        print(f'{where}: {name} is Qt {release[0]}.{release[1]}, newer than Qt {options.floor}')
    print(f'qt-floor: {checked} sources checked against Qt {options.floor}: '
          f'{len(newer)} uses of newer Qt API', file=sys.stderr)
    return 1 if newer else 0


if __name__ == '__main__':
    sys.exit(main())
