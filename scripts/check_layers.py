#!/usr/bin/env python3
"""Fails when a source reads a header of a library its own target does not link.

    python3 scripts/check_layers.py [build dir...]      (default: build/dev)

For each configured build tree it reads
  - the target graph, from CMake's --graphviz output (written afresh into the
    build tree's check-layers/ folder): a target reaches what it links,
    publicly or privately, and what those link publicly, on and on (a
    private link serves only the target that makes it);
  - which target each .cpp belongs to, from compile_commands.json (the
    object path names the target: CMakeFiles/<target>.dir/...);
  - which library each header belongs to: the library whose folder (a
    bd_library folder in the CMakeLists, or the folder of a target's sources)
    is the longest prefix of the header's path. A header generated into the
    build tree belongs to the target that compiles the sources beside it
    (pb.pb.h to realtime_pb). Third-party headers belong to the imported
    target that provides them (PACKAGES below: glm/ to glm::glm, ...).
Then every file of the source tree that belongs to a configured target (its
.cpp and .h files, tests, benchmarks and apps alike) is read with every
project header it includes, through any chain of includes: each header, and
each third-party header they include, must belong to the file's own target
or one it reaches. So a test binary includes only what it links, and a
library's header that includes what the library links privately fails for
each dependant that reads it. A header of another program (a test fixture
shared by two test binaries) links nothing itself: it is read through.
Each violation is printed as "file:line: includes <header> of <library>, which
<target> does not link"; the exit status is 1 when there is any.
"""

import json
import os
import re
import subprocess
import sys
from collections import defaultdict

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')
BD_LIBRARY = re.compile(r'bd_library\(\s*(\w+)\s+("[^"]*"|\S+)')
OBJECT = re.compile(r'CMakeFiles/([^/]+)\.dir/')
NODE = re.compile(r'^\s*"(node\d+)"\s*\[\s*label\s*=\s*"([^"]+)",\s*shape\s*=\s*(\w+)')
EDGE = re.compile(r'^\s*"(node\d+)"\s*->\s*"(node\d+)"(.*)$')
# Third-party headers by the imported targets that provide them (any one of
# a header's targets will do): an include matching the pattern, the targets.
PACKAGES = [(re.compile(pattern), set(targets.split())) for pattern, targets in (
    (r'^glm/', 'glm::glm'),
    (r'^(btBullet\w*\.h|BulletCollision/|BulletDynamics/|LinearMath/)', 'PkgConfig::BULLET'),
    (r'^nlohmann/', 'nlohmann_json::nlohmann_json'),
    (r'^recastnavigation/', 'Recast::Recast Recast::Detour'),
    (r'^curl/', 'CURL::libcurl'),
    (r'^asio(\.hpp$|/)', 'Asio::Asio'),
    (r'^zlib\.h$', 'ZLIB::ZLIB'),
    (r'^openssl/', 'OpenSSL::Crypto OpenSSL::SSL'),
    (r'^unicode/', 'PkgConfig::ICU'),
    (r'^google/protobuf/', 'protobuf::libprotobuf'),
    (r'^httplib\.h$', 'PkgConfig::HTTPLIB'),
    (r'^ZXing/', 'PkgConfig::ZXING'),
    (r'^qrcodegen', 'PkgConfig::QRCODEGEN'),
    (r'^gtest/', 'GTest::gtest GTest::gmock'),
    (r'^gmock/', 'GTest::gmock'),
    (r'^benchmark/', 'benchmark::benchmark'),
)]
SKIP_DIRS = {'build', '.git', '.ccache'}


def rel(path):
    return os.path.relpath(os.path.realpath(path), ROOT)


def read_graph(build):
    """(target -> {linked target: whether the link is private}, executables)."""
    out = os.path.join(build, 'check-layers')
    os.makedirs(out, exist_ok=True)
    dot = os.path.join(out, 'targets.dot')
    subprocess.run(['cmake', '--graphviz=' + dot, build], check=True,
                   stdout=subprocess.DEVNULL)
    names, links, programs = {}, defaultdict(dict), set()
    with open(dot) as f:
        lines = f.readlines()
    for line in lines:
        m = NODE.match(line)
        if m:
            names[m.group(1)] = m.group(2)
            links[m.group(2)]
            if m.group(3) == 'egg':
                programs.add(m.group(2))
    for line in lines:
        m = EDGE.match(line)
        if m and m.group(1) in names and m.group(2) in names:
            links[names[m.group(1)]][names[m.group(2)]] = 'dotted' in m.group(3)
    return links, programs


def reach(links, target):
    """What a target may include: itself, what it links, and what those link
    publicly, on and on (a private link serves only its own target)."""
    seen = {target} | set(links.get(target, {}))
    todo = list(seen - {target})
    while todo:
        for nxt, private in links.get(todo.pop(), {}).items():
            if not private and nxt not in seen:
                seen.add(nxt)
                todo.append(nxt)
    return seen


def read_sources(build):
    """Source path (relative) -> target, from the compile commands."""
    owner = {}
    with open(os.path.join(build, 'compile_commands.json')) as f:
        for entry in json.load(f):
            cmd = entry.get('command') or ' '.join(entry.get('arguments', []))
            m = OBJECT.search(entry.get('output', '') or cmd)
            if m:
                owner[rel(os.path.join(entry['directory'], entry['file']))] = m.group(1)
    return owner


def library_folders(sources):
    """Folder (relative) -> library: bd_library folders, then sources' folders."""
    folders = {}
    for dirpath, dirnames, filenames in os.walk(ROOT):
        dirnames[:] = [d for d in dirnames if d not in SKIP_DIRS]
        if 'CMakeLists.txt' in filenames:
            with open(os.path.join(dirpath, 'CMakeLists.txt')) as f:
                text = f.read()
            for name, dirs in BD_LIBRARY.findall(text):
                for d in dirs.strip('"').split(';'):
                    if not d.startswith('$'):
                        folders[d.rstrip('/')] = name
    for path, target in sources.items():
        folders.setdefault(os.path.dirname(path), target)
    return folders


def folder_owner(folders, path):
    d = os.path.dirname(path)
    while d:
        if d in folders:
            return folders[d]
        d = os.path.dirname(d)
    return None


def resolve(include, including, generated, sources):
    for base in (os.path.dirname(os.path.join(ROOT, including)), ROOT, generated):
        p = os.path.normpath(os.path.join(base, include))
        if os.path.isfile(p):
            return p
    # A generated header not made yet (the build makes it): known by the
    # generated source beside it.
    stem = os.path.splitext(os.path.normpath(os.path.join(generated, include)))[0]
    for ext in ('.cc', '.cpp'):
        if rel(stem + ext) in sources:
            return stem + os.path.splitext(include)[1]
    return None


def includes(path, generated, folders, sources, cache):
    """[(line, include text, header, owning library or None)] of one project file."""
    if path not in cache:
        found = []
        if not os.path.isfile(os.path.join(ROOT, path)):
            cache[path] = found  # a generated header the build has not made yet
            return found
        with open(os.path.join(ROOT, path), errors='replace') as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                header = resolve(m.group(1), path, generated, sources)
                if not header:
                    for pattern, packages in PACKAGES:
                        if pattern.match(m.group(1)):
                            found.append((number, m.group(1), None, packages))
                            break
                    continue  # else a system header
                lib = folder_owner(folders, rel(header))
                found.append((number, m.group(1), rel(header), lib))
        cache[path] = found
    return cache[path]


def check(build):
    build = os.path.abspath(build)
    links, programs = read_graph(build)
    sources = read_sources(build)
    folders = library_folders(sources)
    generated = os.path.join(build, 'generated')
    reaches, cache, reported = {}, {}, set()
    problems = []
    for dirpath, dirnames, filenames in os.walk(ROOT):
        dirnames[:] = [d for d in dirnames if d not in SKIP_DIRS]
        for name in sorted(filenames):
            if not name.endswith(('.cpp', '.h', '.hpp', '.inl')):
                continue
            path = rel(os.path.join(dirpath, name))
            target = sources.get(path) or folder_owner(folders, path)
            if target not in links:
                continue  # a file of no target configured in this tree
            if target not in reaches:
                reaches[target] = reach(links, target)
            within = reaches[target]
            # Every header the file reads, through any chain of includes, is
            # compiled into the target: each must be the target's or one it
            # reaches, and so must the third-party headers they read. A
            # header of another program (a test fixture of another test
            # binary) links nothing itself and is only read through.
            todo, seen = [path], {path}
            while todo:
                file = todo.pop()
                for number, text, header, lib in includes(file, generated, folders, sources, cache):
                    # Read on through headers the target may include; one it
                    # may not is reported once, not its own includes.
                    followed = lib is None or lib in within or lib in programs
                    if header and followed and header not in seen:
                        seen.add(header)
                        todo.append(header)
                    if isinstance(lib, set):  # a third-party header
                        if lib & within:
                            continue
                        lib = ' or '.join(sorted(lib))
                    elif lib is None or lib in within or lib in programs:
                        continue
                    where = f'{file}:{number}'
                    if (where, target) in reported:
                        continue
                    reported.add((where, target))
                    via = '' if file == path else f' (read by {path})'
                    problems.append(f'{where}: includes {text} of {lib}, which {target} does not link{via}')
    return problems


def main(argv):
    builds = argv[1:] or [os.path.join(ROOT, 'build', 'dev')]
    problems = []
    for build in builds:
        if not os.path.isfile(os.path.join(build, 'compile_commands.json')):
            print(f'check_layers: {build} is not a configured build tree', file=sys.stderr)
            return 2
        problems += [p for p in check(build) if p not in problems]
    for p in problems:
        print(p)
    if problems:
        print(f'check_layers: {len(problems)} include(s) reach above their target\'s links',
              file=sys.stderr)
        return 1
    print('check_layers: every include stays within its target\'s links')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
