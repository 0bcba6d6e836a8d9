#!/usr/bin/env python3
"""Lists the file-local names two files of one unity batch both define.

The files of a batch are compiled as one translation unit, so two definitions
of one anonymous-namespace or static name either stop the build (the same
signature) or, worse, turn into overloads, and a call in one file may then
reach its neighbour's function. This finds both, from the batches the build
tree lists (unity-batches.txt, written by cmake/BuildSpeedups.cmake), by a
light reading of each file's namespace-scope declarations.

  scripts/unity-clashes.py [BUILD_DIR]     (default build/debug)

Prints one line per clash and exits 1 when there is any. The batches are
packed by scripts/unity-groups.py with this reading, so a clash here means
the packing and this check disagree, or the batches were made otherwise.
"""
import collections
import os
import re
import sys

def strip(src):
    """The source without comments, literals' contents and preprocessor lines."""
    src = re.sub(r'//[^\n]*', '', src)
    src = re.sub(r'/\*.*?\*/', '', src, flags=re.S)
    src = re.sub(r'R"(\w*)\((.*?)\)\1"', '""', src, flags=re.S)
    src = re.sub(r'"(\\.|[^"\\\n])*"', '""', src)
    src = re.sub(r"'(\\.|[^'\\\n])*'", "''", src)
    src = re.sub(r'^\s*#.*$', '', src, flags=re.M)
    return src


def at_namespace_scope(stack):
    return all(kind == 'anon' or kind.startswith('ns') for kind in stack)


def names(path):
    """The file-local names a file defines, each with its named namespaces, and its macros."""
    raw = open(path, errors='replace').read()
    out = set('#define ' + m for m in re.findall(r'^\s*#\s*define\s+(\w+)', raw, flags=re.M))
    src = strip(raw)
    # The open braces: 'anon' (an anonymous namespace), 'ns:<name>', 'ns' (extern "C"), 'other'.
    stack = []
    stmt = ''
    for ch in src:
        if ch == '{':
            s = stmt.strip()
            local = at_namespace_scope(stack)
            anon = 'anon' in stack
            if re.search(r'\bnamespace\s*$', s):
                stack.append('anon')
            elif named := re.search(r'\bnamespace\s+([\w:]+)\s*$', s):
                stack.append('ns:' + named.group(1))
            elif re.search(r'extern\s*"?"?\s*$', s):
                stack.append('ns')
            else:
                if local:
                    record(s, anon, out, stack)
                stack.append('other')
            stmt = ''
        elif ch == '}':
            if stack: stack.pop()
            stmt = ''
        elif ch == ';':
            if at_namespace_scope(stack):
                record(stmt.strip(), 'anon' in stack, out, stack)
            stmt = ''
        else:
            if at_namespace_scope(stack):
                stmt += ch
    return out


def record(s, anon, out, stack):
    """Adds the name one namespace-scope declaration defines, if it is file-local."""
    scope = '::'.join(k[3:] for k in stack if k.startswith('ns:'))
    s = ' '.join(s.split())
    if not s: return
    lead = ' ' + s.split('(')[0].split('=')[0] + ' '
    # Namespace-scope const variables are file-local too.
    local = ' static ' in lead or ('(' not in s.split('=')[0] and (' const ' in lead or ' constexpr ' in lead)
                                   and ' extern ' not in lead)
    if not (anon or local): return
    m = re.match(r'(?:template\s*<.*>\s*)?(struct|class|enum(?:\s+class)?|union)\s+(\w+)', s)
    if m: out.add(scope + '::' + m.group(2)); return
    m = re.match(r'using\s+(\w+)\s*=', s)
    if m: out.add(scope + '::' + m.group(1)); return
    head = s.split('=')[0]
    # Template arguments (a return type of std::function<void()>) name no
    # declaration.
    while (bare := re.sub(r'<[^<>]*>', '', head)) != head:
        head = bare
    m = re.search(r'(\w+)\s*\(', head)
    if m and m.group(1) not in ('operator','decltype','alignas','sizeof','Q_DECLARE_METATYPE','Q_LOGGING_CATEGORY','Q_DECLARE_LOGGING_CATEGORY','TEST','TEST_F','TEST_P','if','for','while','return'):
        out.add(scope + '::' + m.group(1)); return
    m = re.search(r'(\w+)\s*(\[[^\]]*\])?\s*$', head)
    if m: out.add(scope + '::' + m.group(1))


def main():
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, 'build', 'debug')
    manifest = os.path.join(build, 'unity-batches.txt')
    try:
        lines = open(manifest).read().splitlines()
    except OSError as error:
        print(f'unity-clashes: cannot read {manifest}: {error.strerror}', file=sys.stderr)
        return 2
    batches = collections.defaultdict(list)
    for line in lines:
        if '\t' in line:
            batch, path = line.split('\t', 1)
            batches[batch].append(path)
    clashes = 0
    for batch, files in sorted(batches.items()):
        seen = collections.defaultdict(list)
        for path in files:
            for name in names(path):
                seen[name].append(path)
        for name, paths in sorted(seen.items()):
            if len(paths) > 1:
                clashes += 1
                print(f'{batch}: {name.lstrip(":")} in ' + ' and '.join(os.path.basename(p) for p in paths))
    if clashes:
        print('unity-clashes: the batches were not packed by scripts/unity-groups.py (cmake/BuildSpeedups.cmake)',
              file=sys.stderr)
    return 1 if clashes else 0


if __name__ == '__main__':
    sys.exit(main())
