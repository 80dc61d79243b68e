#!/usr/bin/env python3
"""Include cycles between folders (one folder, one target: the nearest folder
with a CMakeLists.txt). Prints each group of folders that reach one another
through their includes, every arrow inside it with one include that makes
it, and the pairs of folders that include each other.

    python3 scripts/include-cycles.py [source root]

An include is taken for the file it names beside the including file, else
for the project file of that name; Qt and system headers are not counted.
tests/ and bench/ are left out. tests/core/tst_layering.cpp checks the line
between the library and the application; this shows what lies on each
side."""
import collections, os, re, sys
root = sys.argv[1] if len(sys.argv) > 1 else '.'
skip = {'tests', 'bench', 'cmake', 'scripts', 'qml', 'languages', '.git', '.ci'}
folders, sources = set(), []
for dp, dn, fn in os.walk(root):
    rel = os.path.relpath(dp, root)
    top = rel.split(os.sep)[0]
    if rel != '.' and (top in skip or top.startswith('build')):
        dn[:] = []
        continue
    if 'CMakeLists.txt' in fn:
        folders.add('' if rel == '.' else rel)
    sources += [os.path.normpath(os.path.join(rel, f)) for f in fn if f.endswith(('.h', '.cpp', '.c', '.hpp'))]
def folder(p):
    d = os.path.dirname(p)
    while d and d not in folders:
        d = os.path.dirname(d)
    return d
byname = collections.defaultdict(list)
for f in sources:
    byname[os.path.basename(f)].append(f)
inc = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')
edges = collections.defaultdict(dict)
for f in sources:
    for n, line in enumerate(open(os.path.join(root, f), errors='replace'), 1):
        m = inc.match(line)
        if not m:
            continue
        name = m.group(1)
        beside = os.path.normpath(os.path.join(os.path.dirname(f), name))
        cands = [beside] if os.path.exists(os.path.join(root, beside)) else \
            [c for c in byname.get(os.path.basename(name), []) if c == name or c.endswith('/' + name)]
        for c in cands[:1]:
            a, b = folder(f), folder(c)
            if a != b:
                edges[a].setdefault(b, '%s:%d %s' % (f, n, name))
nodes = sorted(set(edges) | {b for a in edges for b in edges[a]})
index, low, stack, on, sccs = {}, {}, [], set(), []
sys.setrecursionlimit(10000)
def visit(v):
    index[v] = low[v] = len(index)
    stack.append(v); on.add(v)
    for w in edges.get(v, {}):
        if w not in index:
            visit(w); low[v] = min(low[v], low[w])
        elif w in on:
            low[v] = min(low[v], index[w])
    if low[v] == index[v]:
        group = []
        while True:
            w = stack.pop(); on.discard(w); group.append(w)
            if w == v:
                break
        sccs.append(group)
for v in nodes:
    if v not in index:
        visit(v)
name = lambda f: f or '(root)'
print('folders %d, include arrows %d' % (len(nodes), sum(len(v) for v in edges.values())))
for group in sorted((g for g in sccs if len(g) > 1), key=len, reverse=True):
    print('\ncycle of %d folders: %s' % (len(group), ', '.join(sorted(map(name, group)))))
    g = set(group)
    for a in sorted(g):
        for b in sorted(edges.get(a, {})):
            if b in g:
                print('  %s -> %s   (%s)' % (name(a), name(b), edges[a][b]))

print('\nfolder pairs that include each other:')
for a in sorted(edges):
    for b in sorted(edges[a]):
        if a < b and a in edges.get(b, {}):
            print('  %s <-> %s\n      %s\n      %s' % (name(a), name(b), edges[a][b], edges[b][a]))
