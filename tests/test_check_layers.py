#!/usr/bin/env python3
"""Feeds check_layers.py a small tree (client_einvoice over client_fields, client_registri
over client_vat, server_ledger over server_vat, one platform module) with one include per
case, and checks which ones it refuses.
Run by CTest as include_layers_forms."""
import os, subprocess, sys, tempfile

script = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'check_layers.py')

# (the including file, its include line, refused)
cases = [
    ('client/einvoice/Lettura.cpp', '#include "fields/Campo.h"', False),
    ('client/einvoice/Lettura.cpp', '#include <fields/Campo.h>', False),
    ('client/einvoice/Lettura.cpp', '#include "../fields/Campo.h"', False),
    ('client/fields/Uso.cpp', '#include "Campo.h"', False),
    ('client/fields/Uso.cpp', '#include <QString>', False),
    ('client/fields/Uso.cpp', '#include "vat/clsIva.h"', False),
    ('client/fields/Uso.cpp', '#include "einvoice/ImportFEComune.h"', True),
    ('client/fields/Uso.cpp', '#include <einvoice/ImportFEComune.h>', True),
    ('client/fields/Uso.cpp', '#include "../einvoice/ImportFEComune.h"', True),
    ('client/fields/Uso.cpp', '#  include  <einvoice/ImportFEComune.h>', True),
    ('server/vat/clsIva.cpp', '#include "../../client/fields/Campo.h"', True),
    ('server/vat/clsIva.cpp', '#include <client/fields/Campo.h>', True),
    ('platform/db/Uso.cpp', '#include "../../client/fields/Campo.h"', True),
    ('platform/db/Uso.cpp', '#include "../../server/vat/clsIva.h"', True),
    ('jetmaint/Uso.cpp', '#include "../server/vat/clsIva.h"', True),
    ('jetmaint/Uso.cpp', '#include "../platform/db/Uso.h"', False),
    # A folder both sides have: the client's header is named with "client/", the
    # server's without.
    ('client/registri/Uso.cpp', '#include "vat/frmIva.h"', True),
    ('client/registri/Uso.cpp', '#include <vat/frmIva.h>', True),
    ('client/registri/Uso.cpp', '#include "client/vat/frmIva.h"', False),
    ('client/registri/Uso.cpp', '#include "vat/clsIva.h"', False),
    # A server module that includes one above it, in each form, and the other way round.
    ('server/vat/clsIva.cpp', '#include "ledger/clsMastrini.h"', True),
    ('server/vat/clsIva.cpp', '#include <ledger/clsMastrini.h>', True),
    ('server/vat/clsIva.cpp', '#include "../ledger/clsMastrini.h"', True),
    ('server/ledger/clsMastrini.cpp', '#include "vat/clsIva.h"', False),
    ('server/ledger/clsMastrini.cpp', '#include <vat/clsIva.h>', False),
    ('server/ledger/clsMastrini.cpp', '#include "../vat/clsIva.h"', False),
]

tree = {
    'client/fields/CMakeLists.txt': 'ravo_module(client_fields DEPS ravo_platform)\n',
    'client/fields/Campo.h': '#pragma once\n',
    'client/einvoice/CMakeLists.txt': 'ravo_module(client_einvoice DEPS client_fields)\n',
    'client/einvoice/ImportFEComune.h': '#pragma once\n',
    'server/vat/CMakeLists.txt': 'ravo_module(server_vat DEPS ravo_platform)\n',
    'server/vat/clsIva.h': '#pragma once\n',
    'server/ledger/CMakeLists.txt': 'ravo_module(server_ledger DEPS server_vat)\n',
    'server/ledger/clsMastrini.h': '#pragma once\n',
    'client/vat/CMakeLists.txt': 'ravo_module(client_vat DEPS client_fields)\n',
    'client/vat/frmIva.h': '#pragma once\n',
    'client/registri/CMakeLists.txt': 'ravo_module(client_registri DEPS client_vat)\n',
    'platform/db/CMakeLists.txt': '\n',
    'jetmaint/CMakeLists.txt': '\n',
    'platform/db/Uso.h': '#pragma once\n',
}

def refused(src, line):
    with tempfile.TemporaryDirectory() as root:
        for name, text in list(tree.items()) + [(src, line + '\n')]:
            path = os.path.join(root, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, 'a', encoding='utf-8') as f:
                f.write(text)
        run = subprocess.run([sys.executable, script, root], capture_output=True, text=True)
        return run.returncode != 0, run.stdout + run.stderr

wrong = []
for src, line, expected in cases:
    got, output = refused(src, line)
    if got != expected:
        wrong.append('%s: %s: %s, expected %s\n%s' % (src, line, 'refused' if got else 'passed',
                                                    'refused' if expected else 'passed', output))
for w in wrong:
    print(w)
sys.exit(1 if wrong else 0)
