# Test sources compiled on their own rather than in a batch with the other sources of
# their program: each defines, in an anonymous namespace or as a static, a helper, type
# or constant named like one of an earlier source of the same program. In one unit the
# two would clash or, worse, overload each other. A new test source that fails to compile
# in its batch with "redefinition of" goes here (or renames its helper).
set(RAVO_TEST_SOLO_SOURCES
  client/administration/tests/test_exportravo_finestra.cpp
  client/assetprocessing/tests/test_spese_manutenzione.cpp
  client/assetprocessing/tests/test_stampa_movimenti_cespiti.cpp
  client/common/tests/test_formati.cpp
  client/companysetup/tests/test_parametri_azienda.cpp
  client/companysetup/tests/test_tabella_riferimenti.cpp
  client/einvoice/tests/test_import_ordinaria.cpp
  client/einvoice/tests/test_import_reverse_charge.cpp
  client/einvoice/tests/test_import_scadenze.cpp
  client/einvoiceimport/tests/test_import_finestra.cpp
  client/fields/tests/test_formanagrafica.cpp
  client/fields/tests/test_formevents.cpp
  client/inputs/tests/test_schede.cpp
  client/journal/tests/test_causalistandard.cpp
  client/main/tests/test_risorse.cpp
  client/maintenance/tests/test_ricostruzione_finestra.cpp
  client/payments/tests/test_distinte_finestra.cpp
  client/payments/tests/test_estrattoconto_finestra.cpp
  client/print/tests/test_ParametriStampa.cpp
  client/print/tests/test_StampaGriglia.cpp
  platform/schema/tests/test_parser.cpp
  server/assets/tests/test_calcolo_ammortamento.cpp
  server/assets/tests/test_scheda_cespite.cpp
  server/duedates/tests/test_clsDistinteBonifici.cpp
  server/duedates/tests/test_clsElaboraFatture.cpp
  server/duedates/tests/test_clsElaboraFatture_Effetti.cpp
  server/duedates/tests/test_clsElaboraFatture_Fatture.cpp
  server/duedates/tests/test_clsElaboraFatture_PrimaNota.cpp
  server/duedates/tests/test_clsElaboraFatture_Scontrini.cpp
  server/duedates/tests/test_clsEstrattoContoContabile.cpp
  server/duedates/tests/test_clsFlussoBonifici.cpp
  server/duedates/tests/test_clsSaldaconto.cpp
  server/duedates/tests/test_clsScadenze_Generazione.cpp
  server/journal/tests/test_clsCausaliContabili_lookups.cpp
  server/journal/tests/test_standard_tables.cpp
  server/ledger/tests/test_libro_giornale.cpp
  server/maintenance/tests/test_StampaPianoConti.cpp
  server/maintenance/tests/test_cambioesercizio.cpp
  server/setup/tests/test_banche.cpp
  server/setup/tests/test_fogli.cpp
  server/setup/tests/test_numerazione.cpp
  server/setup/tests/test_parametri.cpp
  server/setup/tests/test_progressivi.cpp
  server/setup/tests/test_riferimenti.cpp
  server/setup/tests/test_vuote.cpp
  server/standardtables/tests/test_trasferimento_clifor.cpp
  server/standardtables/tests/test_trasferimento_primanota.cpp
  server/telematics/tests/test_dati_fatture.cpp
  server/telematics/tests/test_trascodifiche.cpp
  server/vat/tests/test_registri_iva_ventilazione.cpp
  server/vat/tests/test_sezioni_liquidazione.cpp
  server/vatcomm/tests/test_campi.cpp
  server/vatcomm2011/tests/test_stampa2011.cpp
)

# Programs whose sources are all compiled one by one. client_main_tests: batched, its
# cases register in another order, and the window pictures then run after the
# start-up cases, which leave state behind that cuts the pictures' labels.
set(RAVO_TEST_NO_UNITY client_main_tests)
