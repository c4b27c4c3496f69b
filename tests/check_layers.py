#!/usr/bin/env python3
"""Checks that every client module includes only headers of the client modules it
declares as dependencies (directly or through them), that every server module does
the same with the server modules and names none that names it back, and that no
platform, server or maintenance file names a client header. Includes in angle
brackets count as quoted ones, and a relative include ("../einvoice/X.h") is
resolved against the including file's folder, as the compiler does. Run by CTest as
include_layers."""
import os, re, sys

root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
client = os.path.join(root, 'client')
module_re = re.compile(r'ravo_module\(\s*(\w+)(.*?)\)', re.S)
include_re = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)', re.M)
layers = ('client', 'server', 'platform', 'jetmaint')

def beside(src, quoted):
    """The path from the root of the file a quoted include finds from the including
    file's folder, or None."""
    path = os.path.normpath(os.path.join(os.path.dirname(src), quoted))
    if not os.path.isfile(path):
        return None
    rel = os.path.relpath(path, root).replace(os.sep, '/')
    return rel if rel.split('/')[0] in layers else None

def includes(src):
    """The headers a file includes. A quoted include found beside the file is named
    by its path from the root ("client/einvoice/X.h"), a server header without
    "server/" as the server's include root names it."""
    for quoted, angled in include_re.findall(open(src, encoding='utf-8').read()):
        inc = quoted or angled
        rel = beside(src, quoted) if quoted else None
        if rel:
            inc = rel[len('server/'):] if rel.startswith('server/') else rel
        yield inc

def modules(layer):
    """The folders of a layer that have a CMakeLists.txt, and for each module its
    declared dependencies on modules of the same layer."""
    top = os.path.join(root, layer)
    names = sorted(d for d in os.listdir(top) if os.path.isfile(os.path.join(top, d, 'CMakeLists.txt')))
    declared = {}
    for d in names:
        m = module_re.search(open(os.path.join(top, d, 'CMakeLists.txt'), encoding='utf-8').read())
        if not m:
            continue
        words = m.group(2).split()
        own = []
        if 'DEPS' in words:
            for w in words[words.index('DEPS') + 1:]:
                if w == 'TEST_DEPS':
                    break
                own.append(w)
        declared[m.group(1)] = [w for w in own if w.startswith(layer + '_')]
    return names, declared

def closure(deps, name, seen=None):
    seen = set() if seen is None else seen
    for dep in deps.get(name, []):
        if dep not in seen:
            seen.add(dep)
            closure(deps, dep, seen)
    return seen

folders, deps = modules('client')

def sources(folder):
    for base, dirs, files in os.walk(folder):
        dirs[:] = [x for x in dirs if x != 'tests']
        for f in files:
            if f.endswith(('.h', '.cpp')):
                yield os.path.join(base, f)

def client_header(inc):
    """The client folder an include names, or None when it names no client header."""
    path = inc[len('client/'):] if inc.startswith('client/') else inc
    parts = path.split('/')
    if len(parts) < 2 or parts[0] not in folders:
        return None
    if not inc.startswith('client/') and os.path.exists(os.path.join(root, 'server', path)):
        return None   # the server root comes first: this is the server's header
    return parts[0] if os.path.exists(os.path.join(client, path)) else None

# Folders that exist on both sides: a client header in one is named with "client/".
both_sides = {d for d in folders if os.path.isdir(os.path.join(root, 'server', d))}
faults = []
for d in folders:
    name = 'client_' + d
    allowed = closure(deps, name) | {name}
    for src in sources(os.path.join(client, d)):
        for inc in includes(src):
            other = client_header(inc)
            if other in both_sides and not inc.startswith('client/'):
                faults.append('%s: "%s" names a folder that server/ has too: write "client/%s"' % (os.path.relpath(src, root), inc, inc))
            if other and 'client_' + other not in allowed:
                faults.append('%s: includes "%s" but %s does not depend on client_%s'
                              % (os.path.relpath(src, root), inc, name, other))
# The server's folders: a module includes the server modules it declares, directly or
# through them, and the declarations have no cycle (two libraries that need each other
# link only by luck of their order).
server = os.path.join(root, 'server')
server_folders, server_deps = modules('server')
for name in sorted(server_deps):
    if name in closure(server_deps, name):
        faults.append('%s depends on itself through %s' % (name, ', '.join(
            d for d in server_deps[name] if name in closure(server_deps, d) | {d})))
for d in server_folders:
    name = 'server_' + d
    allowed = closure(server_deps, name) | {name}
    for src in sources(os.path.join(server, d)):
        for inc in includes(src):
            parts = inc.split('/')
            if len(parts) >= 2 and parts[0] in server_folders and os.path.exists(os.path.join(server, inc)) \
                    and 'server_' + parts[0] not in allowed:
                faults.append('%s: includes "%s" but %s does not depend on server_%s'
                              % (os.path.relpath(src, root), inc, name, parts[0]))
for layer in ('platform', 'server', 'jetmaint'):
    for src in sources(os.path.join(root, layer)):
        for inc in includes(src):
            if inc.startswith('client/'):
                faults.append('%s: a %s file includes the client header "%s"' % (os.path.relpath(src, root), layer, inc))
# The include roots keep the platform and the maintenance library off the server's
# headers; a relative include would pass them by.
for layer in ('platform', 'jetmaint'):
    for src in sources(os.path.join(root, layer)):
        for quoted, _ in include_re.findall(open(src, encoding='utf-8').read()):
            rel = beside(src, quoted) if quoted else None
            if rel and rel.startswith('server/'):
                faults.append('%s: a %s file includes the server header "%s"' % (os.path.relpath(src, root), layer, quoted))
for f in faults:
    print(f)
sys.exit(1 if faults else 0)
