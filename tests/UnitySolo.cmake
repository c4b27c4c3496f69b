# Test sources compiled on their own rather than in a batch with the other sources of
# their program. None is: a batch is one unit, where two file-local helpers, types or
# constants of the same name clash or, worse, overload each other. So each source names
# its own by what it does, takes the shared ones from its program's fixture headers or
# tests/support (ValoriProva.h, BarraTesti.h, ListaVoci.h, QtPrinters.h), or, where
# short names read best in its tables of cases, keeps them in a namespace named for the
# file (test_import_ordinaria.cpp). A source goes here only when none of these can do.
set(RAVO_TEST_SOLO_SOURCES
)

# Programs whose sources are all compiled one by one. client_main_tests: batched, its
# cases register in another order, and the window pictures then run after the
# start-up cases, which leave state behind that cuts the pictures' labels.
set(RAVO_TEST_NO_UNITY client_main_tests)
