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

CANDIDATES holds "target<TAB>folder key<TAB>files per batch<TAB>path" lines,
OUTPUT gets
"target<TAB>path<TAB>group" lines. CACHE keeps each file's names by its time
stamp and size, so a configure reads only the files changed since the last.
"""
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


def main():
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
