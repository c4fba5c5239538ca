#!/usr/bin/env python3
"""Lists names defined in the anonymous namespaces of more than one source
file of one program: a unity build (scripts/test.sh) joins such files into
one unit, where they clash. Usage: python3 scripts/unity-namen.py [root]"""
import re, sys, os, collections, glob
root = sys.argv[1] if len(sys.argv) > 1 else '.'
def names(path):
    out = set()
    depth = 0; anon = []; named = []  # stack of depths at which an anonymous namespace opened
    txt = open(path, encoding='latin-1').read()
    # drop comments and strings roughly
    txt = re.sub(r'//[^\n]*', '', txt)
    txt = re.sub(r'/\*.*?\*/', '', txt, flags=re.S)
    txt = re.sub(r'"(\\.|[^"\\\n])*"', '""', txt)
    txt = re.sub(r"'(\\.|[^'\\\n])*'", "''", txt)
    stmt = ''
    i = 0
    for m in re.finditer(r'[{};]|[^{};]+', txt):
        t = m.group(0)
        if t == '{' and re.search(r'(^|\W)namespace\s*$', stmt):
            anon.append(depth + 1); depth += 1; stmt = ''; continue
        mns = re.search(r'(^|\W)namespace\s+([\w:]+)\s*$', stmt) if t == '{' else None
        if mns:
            named.append((depth + 1, mns.group(2))); depth += 1; stmt = ''; continue
        if t == '{' or t == ';':
            if anon and depth == anon[-1]:
                s = ' '.join(stmt.split())
                mm = (re.match(r'(?:template\s*<[^>]*>\s*)?(?:struct|class|enum(?:\s+class)?|union)\s+(\w+)', s)
                      or re.match(r'using\s+(\w+)\s*=', s)
                      or re.search(r'(\w+)\s*\([^()]*(\([^()]*\)[^()]*)*\)\s*(const)?\s*(noexcept)?\s*(->[^=]*)?$', s) if t == '{' else None
                      or re.search(r'(\w+)\s*(\[[^\]]*\])?\s*(=|\{|$)', s))
                if t == ';':
                    mm = re.match(r'using\s+(\w+)\s*=', s) or (re.search(r'(\w+)\s*(\[[^\]]*\])?\s*=', s) if re.match(r'(static\s+)?(constexpr|const|inline|[\w:<>]+\s)', s) else None)
                    if s.startswith('using namespace') or s.startswith('using ') and '=' not in s: mm = None
                if mm:
                    n = mm.group(1)
                    if n not in ('operator', 'if', 'for', 'while', 'return', 'switch'):
                        out.add('::'.join(x[1] for x in named) + '::' + n)
            if t == '{': depth += 1
            stmt = ''
            continue
        if t == '}':
            if anon and depth == anon[-1]: anon.pop()
            if named and depth == named[-1][0]: named.pop()
            depth -= 1; stmt = ''; continue
        stmt += t
    return out
groups = collections.defaultdict(list)
for f in glob.glob(os.path.join(root, 'src/**/*.cpp'), recursive=True):
    groups['src'].append(f)
for d in glob.glob(os.path.join(root, 'tests/*/')):
    name = os.path.basename(d.rstrip('/'))
    for f in glob.glob(os.path.join(d, '**/*.cpp'), recursive=True):
        groups['tests/' + name].append(f)
bad = 0
for g, files in sorted(groups.items()):
    seen = collections.defaultdict(list)
    for f in sorted(files):
        for n in names(f): seen[n].append(os.path.relpath(f, root))
    for n, fs in sorted(seen.items()):
        if len(fs) > 1:
            bad += 1
            print(f'{g}: {n}: ' + ' '.join(fs))
sys.exit(1 if bad else 0)
