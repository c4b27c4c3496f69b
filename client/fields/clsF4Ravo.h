// clsF4Ravo: the program's lookup service, one member per master or document
// table. Each member builds one statement over its table, filtered by the text
// typed in the calling field (a text of digits only searches the code, anything
// else the description), opens the value list frmLookup over it and returns the
// key the user chose: the key text, "" (confirmed with no row current) or an
// Empty Variant (closed without a choice; "" for the members that return text).
//
// Statements run on the open company (modRavoClient::cnAziendaAttiva), written
// for the engine of its kind. Typed text enters between apostrophes with every
// apostrophe doubled; the LIKE wildcards the user types keep their meaning.
#pragma once
#include "runtime/Variant.h"
#include <QString>
#include <QStringList>
#include <vector>

namespace ravo {

class clsF4Ravo {
public:
    // ---- Frame ----
    static Variant Show_Form_Lookup(const Variant& TitoloLookup, const Variant& sqlstm,
                                    const Variant& ColonnaCodice = Variant(), const Variant& LarghezzaForm = Variant(),
                                    const Variant& PulsanteFiltri = Variant());
    // "WHERE (c1 AND c2 ...)" from up to 100 conditions; the first blank entry ends the list.
    static QString MakeSqlCondizione(const QStringList& arr_Condizioni);

    // ---- People and firms with filters ----
    // tipoArchivio "F" suppliers, "C" customers, "A" agents, anything else the common
    // registry. conFiltri not null: the filter window comes first (and after "Mostra filtri").
    QString F4_Anagrafiche(const QString& stringaIniziale, const QString& tipoArchivio, bool* conFiltri = nullptr);
    Variant F4_ClientiFornitori(const Variant& IndClientefornitore, const Variant& Codice_Cliente,
                                const Variant& sottoconto, const Variant& CampoOrdinamento);

    // ---- Catalogue ----
    Variant F4_AnagraficaListini(const Variant& Numero_Listino, const Variant& CampoOrdinamento);
    Variant F4_AnagraficheComuni(const Variant& Codice_anagrafico, const Variant& CampoOrdinamento);
    Variant F4_Valute(const Variant& CodiceValuta, const Variant& CampoOrdinamento);
    Variant F4_Nazioni(const Variant& Codice_Nazione, const Variant& CampoOrdinamento);
    Variant F4_GruppiCliFor(const Variant& CodiceGruppo, const Variant& CampoOrdinamento);
    Variant F4_CodiciIva(const Variant& CodiceIva, const Variant& CampoOrdinamento);
    Variant F4_Banche(const Variant& Codice_Banca, const Variant& CampoOrdinamento);
    Variant F4_Zone(const Variant& Codice_Zona, const Variant& CampoOrdinamento);
    Variant F4_Agenti(const Variant& Codice_Agente, const Variant& CampoOrdinamento);
    Variant F4_BancheAzienda(const Variant& Codice_Banca, const Variant& CampoOrdinamento);
    Variant F4_CausaliContabili(const Variant& codiceCausale, const Variant& CampoOrdinamento);
    // A typed code of digits is written back in its dotted form.
    Variant F4_PianoDeiConti(Variant& CodiceSottoconto, const Variant& CampoOrdinamento);
    // Entries: group in characters 1-2, account in 3-4; the first five are read.
    Variant F4_PianoContiGruppiCliFor(const std::vector<Variant>& Gruppi_Cli_For);
    // A value that is no date becomes today's date ("dd/mm/yyyy").
    Variant F4_PrimaNota(Variant& dataRegistrazione, const Variant& CampoOrdinamento);
    Variant F4_PianoDeiContiCompleto(Variant& CodiceSottoconto, const Variant& CampoOrdinamento);
    Variant F4_Spedizioni(const Variant& IndTipoRecord, const Variant& Codice, const Variant& CampoOrdinamento);
    Variant F4_Lingue(const Variant& Codice, const Variant& CampoOrdinamento);
    Variant F4_Pagamenti(const Variant& Codice_Pagamento, const Variant& CampoOrdinamento);
    Variant F4_Scadenze_Documenti(const Variant& tipo, const Variant& Codice_Cliente, const Variant& dataDocumento,
                                  const Variant& Serie, const Variant& numeroDocumento);
    QString F4_Localita(const Variant& Localita);
    QString F4_Sedi(const Variant& Tipo_clifor, const Variant& Codice_anagrafico, const Variant& Tipo_record);
    Variant F4_Vettori(const Variant& Codice_Cliente, const Variant& CampoOrdinamento);
    Variant F4_CausaliMagazzino(const Variant& codiceCausale, const Variant& CampoOrdinamento);
    QString F4_DistinteBonifici(const QString& Numero_Distinta);
    Variant F4_CespitiCategorie(const Variant& codiceCategoria, const Variant& CampoOrdinamento);
    Variant F4_CausaliCespiti(const Variant& Codice, const Variant& CampoOrdinamento);
    Variant F4_Cespiti(const Variant& codiceCespite, const Variant& CampoOrdinamento);
    QString F4_CespitiMovimenti(const QString& numeroMovimento);
    Variant F4_PAContratti(const Variant& Codice);

    // Width of the lists that take the whole screen: its width in twips less 1500.
    static int LarghezzaSchermoMeno1500();
};

} // namespace ravo
