#!/usr/bin/env python3
"""Packs a target's files into unity batches that define no file-local name twice.

cmake/BuildSpeedups.cmake calls it once per configure with every batched file
of every target. The files of one folder of one target go, in name order,
into the first of that folder's batches that has room and defines none of
their file-local names (anonymous-namespace and static names, macros, read
the way scripts/unity-clashes.py reads them); a file that fits none opens a
new batch. A file whose helpers share names with its neighbours' is thus
still compiled in a batch, only not beside them: compiled alone, it paid the
whole cost of its headers and of the inline code they bring for itself.

  unity-groups.py CANDIDATES OUTPUT CACHE
  unity-groups.py --report [BUILD_DIR]     (default build/debug)

CANDIDATES holds "target<TAB>folder key<TAB>files per batch<TAB>path" lines,
OUTPUT gets
"target<TAB>path<TAB>group" lines. CACHE keeps each file's names by its time
stamp and size, so a configure reads only the files changed since the last.

--report reads a configured tree's candidates again and prints the batches
made against the fewest its folders could have, each folder that has more,
and the names that cost the most extra batches: for each, how many batches
its folder would save if no other file defined it, and the files that do.
"""
import collections
import importlib.util
import json
import os
import sys


def load_reader():
    here = os.path.dirname(os.path.abspath(__file__))
    found = importlib.util.spec_from_file_location('unity_clashes', os.path.join(here, 'unity-clashes.py'))
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module.names


def pack(paths, size, local_names, ignored=frozenset()):
    """The batches of one folder's files: [(names, [paths])], in name order."""
    batches = []
    for path in sorted(paths):
        mine = local_names(path) - ignored
        for taken, members in batches:
            if len(members) < size and not (taken & mine):
                taken |= mine
                members.append(path)
                break
        else:
            batches.append((set(mine), [path]))
    return batches


def report(build):
    names = load_reader()
    folders = collections.defaultdict(list)
    for line in open(os.path.join(build, 'unity-candidates.txt')).read().splitlines():
        if line.count('\t') == 3:
            target, key, size, path = line.split('\t')
            folders[(target, key, int(size))].append(path)
    known = {}

    def local_names(path):
        if path not in known:
            known[path] = set(names(path))
        return known[path]

    made = fewest = 0
    costly = collections.Counter()
    holders = collections.defaultdict(list)
    crowded = []
    for (target, key, size), paths in sorted(folders.items()):
        batches = len(pack(paths, size, local_names))
        least = -(-len(paths) // size)
        made += batches
        fewest += least
        if batches == least:
            continue
        crowded.append(f'{batches - least:4}  {target} {key}: {batches} batches of {len(paths)} files')
        shared = collections.Counter(n for path in paths for n in local_names(path))
        for name, count in shared.items():
            if count < 2:
                continue
            saved = batches - len(pack(paths, size, local_names, frozenset([name])))
            costly[name.lstrip(':')] += saved
            holders[name.lstrip(':')].append(
                f'{key} ' + ' '.join(os.path.basename(p) for p in sorted(paths) if name in local_names(p)))
    print(f'{made} batches, {fewest} if no two files of a folder shared a name ({made - fewest} extra)')
    print('\nextra batches per folder')
    print('\n'.join(sorted(crowded, reverse=True)))
    print('\nnames by the batches their folder saves without them (0: another name keeps the folder apart too)')
    for name, saved in sorted(costly.items(), key=lambda item: (-item[1], item[0])):
        print(f'{saved:4}  {name}: ' + '; '.join(holders[name]))
    return 0


def main():
    if len(sys.argv) > 1 and sys.argv[1] == '--report':
        here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
        return report(sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, 'build', 'debug'))
    candidates, output, cache_path = sys.argv[1], sys.argv[2], sys.argv[3]
    names = load_reader()
    # Names read by another version of the reader are read again.
    reader = os.stat(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'unity-clashes.py'))
    reader_stamp = [reader.st_mtime_ns, reader.st_size]
    try:
        cache = json.load(open(cache_path))
        if cache.get('reader') != reader_stamp:
            cache = {}
        cache = cache.get('files', {})
    except (OSError, ValueError, AttributeError):
        cache = {}
    fresh = {}

    def local_names(path):
        st = os.stat(path)
        stamp = [st.st_mtime_ns, st.st_size]
        kept = cache.get(path)
        if kept and kept[0] == stamp:
            found = kept[1]
        else:
            found = sorted(names(path))
        fresh[path] = [stamp, found]
        return set(found)

    folders = {}
    for line in open(candidates).read().splitlines():
        if line.count('\t') != 3:
            continue
        target, key, size, path = line.split('\t')
        folders.setdefault((target, key, int(size)), []).append(path)

    lines = []
    for (target, key, size), paths in folders.items():
        batches = []  # [(names, count)]
        for path in sorted(paths):
            mine = local_names(path)
            for index, (taken, count) in enumerate(batches):
                if count < size and not (taken & mine):
                    taken |= mine
                    batches[index] = (taken, count + 1)
                    break
            else:
                index = len(batches)
                batches.append((set(mine), 1))
            lines.append(f'{target}\t{path}\t{key}_{index}\n')

    with open(output, 'w') as out:
        out.writelines(lines)
    tmp = cache_path + '.new'
    with open(tmp, 'w') as out:
        json.dump({'reader': reader_stamp, 'files': fresh}, out)
    os.replace(tmp, cache_path)
    return 0


if __name__ == '__main__':
    sys.exit(main())
