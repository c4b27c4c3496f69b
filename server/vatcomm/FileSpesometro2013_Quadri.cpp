// The file writer's sections of quadri FA, SA, BL, DF, FN, SE and TU.
#include "vatcomm/FileSpesometro2013.h"
#include "vatcomm/LetturaRiga.h"
#include "vatcomm/Spesometro2013Sql.h"
#include "vatcomm/clsSpesometro2013.h"
#include "runtime/Currency.h"
#include "telematics/CampiTelematici.h"
#include "ui/UserInterface.h"
#include <map>

namespace ravo {

using namespace lettura_riga;

namespace {

// The kind code each Accoda call here passes last: DT goes with dates, NP with amounts, CB with
// boxes, PI and CF with a VAT number and a tax code used as a key. AN also carries a VAT number
// where the field may hold a tax code instead.
const QString AN = QStringLiteral("AN"), CB = QStringLiteral("CB"), CF = QStringLiteral("CF"),
              DT = QStringLiteral("DT"), NP = QStringLiteral("NP"), PI = QStringLiteral("PI"),
              PN = QStringLiteral("PN"), UIC = QStringLiteral("UIC");
// Both endings start with a blank because AvvisoDocumento appends them straight after the
// document's date.
const QString kNegativo = QStringLiteral(" è stato riscontrato un imponibile o un'imposta negativa, si consiglia di "
                                         "verificare questo documento.");
const QString kZero = QStringLiteral(" è stato riscontrato un imponibile uguale a zero e un'imposta uguale a zero, si "
                                     "consiglia di verificare questo documento.");

// Record E's counts of these quadri, in its order.
enum Contatore { cFA = 0, cSA = 1, cBL002 = 2, cBL003 = 3, cBL004 = 4, cDF = 11, cFN = 12, cSE = 13, cTU = 14 };

// A Null column reads as empty text, so the warnings can be joined and tested with isEmpty without
// a Null check.
QString Testo(db::Recordset& T, const char* nome) { return vb::AsText(Campo(T, nome, Variant(QString()))); }
// A Null amount reads as zero, so a document with neither amount stored gets the zero warning too.
Currency Importo(db::Recordset& T, const char* nome) { return vb::CCur(Campo(T, nome, Variant(0))); }

} // namespace

// Reads the subject and the document from the row T stands on, so call it before MoveNext. The row
// needs NumeroFatt and DataDocumento; DF rows carry neither, which is why SezioneDF words its own
// warnings.
void GeneratoreFileSpesometro::AvvisoDocumento(Quadro q, db::Recordset& T, const QString& fine) {
    Segnala(QStringLiteral("Quadro %1: Per il soggetto ").arg(Sigla(q)) + Testo(T, "IndicatoreCliFor") +
            QLatin1Char(' ') + Testo(T, "CodiceCliFor") + QStringLiteral(" ed il documento numero ") +
            Testo(T, "NumeroFatt") + QStringLiteral(" del ") + Giorno(Campo(T, "DataDocumento", Variant(QString()))) +
            fine);
}

// The frame shared by DF, FN, SE and TU. localizza opens T and tells whether there are rows; riga
// writes the columns of the current row, asking the function it receives for each field code.
// Counting, moving on and closing stay here, so riga must not move or close T.
void GeneratoreFileSpesometro::SezioneAnalitica(
    Quadro q, int contatore, const std::function<bool(db::Recordset&)>& localizza,
    const std::function<void(db::Recordset&, const std::function<QString(int)>&)>& riga) {
    IniziaQuadro(q, false);
    qint32 letti = 0;
    // Closed before the warning: an open read would keep another workstation's
    // rebuild waiting behind the box.
    db::Recordset T;
    if (localizza(T)) {
        IniziaQuadro(q, true);
        // Set once before the loop: the pointer stays the same while T moves, so it shows the
        // current row.
        m_riga = &T;
        for (; !T.Eof(); T.MoveNext()) {
            ++letti;
            ++operazioni[size_t(contatore)];
            // The code is the quadro, the row and the column: with prefix FN, row 2 and column 11
            // it is FN002011. The row number is read anew on each turn. The function captures
            // prefisso by reference, so riga may use it only during its call.
            const QString prefisso = Sigla(q) + Zeri(quadri[q].contatoreRiga, 3);
            riga(T, [&](int colonna) { return prefisso + Zeri(colonna, 3); });
            ChiudiRiga(q);
        }
        ChiudiQuadro(q);
    }
    T.Close();
    // letti stays 0 when localizza returns false and also when it opens a recordset already at its
    // end, so both cases give the same notice.
    if (letti == 0) QuadroVuoto(q);
}

// Writes the subject by its kind: 3 fills the personal columns 1 to 6, 2 fills the company columns
// 7 to 10, 4 fills both groups. Any other kind, a Null read as 0 included, writes nothing, and the
// columns after it keep their numbers because callers pass them explicitly.
void GeneratoreFileSpesometro::Soggetto(db::Recordset& T, const std::function<QString(int)>& c) {
    const qint32 soggetto = vb::CLng(Campo(T, "IndSoggettoSpesometro", Variant(0)));
    const QString vuoto;
    if (soggetto == 3 || soggetto == 4) {
        Accoda(c(1), Campo(T, "Cognome", Variant(vuoto)), AN);
        Accoda(c(2), Campo(T, "Nome", Variant(vuoto)), AN);
        Accoda(c(3), Campo(T, "DataNascita", Variant(vuoto)), DT);
        Accoda(c(4), Campo(T, "ComuneNascita", Variant(vuoto)), AN);
        Accoda(c(5), Campo(T, "ProvinciaNascita", Variant(vuoto)), PN);
        Accoda(c(6), Campo(T, "CodiceUICNazioneDomicilio", Variant(vuoto)), UIC);
    }
    if (soggetto == 2 || soggetto == 4) {
        Accoda(c(7), Campo(T, "RagioneSociale", Variant(vuoto)), AN);
        Accoda(c(8), Campo(T, "CittaSedeLegale", Variant(vuoto)), AN);
        Accoda(c(9), Campo(T, "CodiceUICNazioneSedeLegale", Variant(vuoto)), UIC);
        Accoda(c(10), Campo(T, "IndirizzoSedeLegale", Variant(vuoto)), AN);
    }
}

// Writes consecutive columns from colonna, and the hire type shifts those after it by one. FN
// starts at 11 with it: dates 11 and 12, number 13, hire 14, amounts 15 and 16, box 17. SE starts
// at 12 without it and also ends at 17; TU starts at 9 and ends at 14.
void GeneratoreFileSpesometro::Documento(db::Recordset& T, const std::function<QString(int)>& c, int colonna,
                                         bool noleggio) {
    const Variant imponibile = Campo(T, "Imponibile", Variant(0));
    Accoda(c(colonna++), Campo(T, "DataDocumento", Variant(QString())), DT);
    Accoda(c(colonna++), Campo(T, "DataRegistrazione", Variant(QString())), DT);
    Accoda(c(colonna++), Campo(T, "NumeroFatt", Variant(QString())), AN);
    if (noleggio) Accoda(c(colonna++), Campo(T, "TipoNoleggio", Variant(QString())), AN);
    Accoda(c(colonna++), imponibile, NP);
    Accoda(c(colonna++), Campo(T, "Imposta", Variant(0)), NP);
    // The box is decided on the taxable amount alone; the tax does not enter the test.
    Accoda(c(colonna), Variant(m_s.IsImportoOltre999999(imponibile)), CB);
}

// ---- FA and SA ----

void GeneratoreFileSpesometro::RigaAggregata(Quadro q, const RigaQuadroAggregato& r) {
    // The same three digits serve the fixed codes and the XXX of the summed fields: in row 7,
    // FAXXX010 is written as FA007010.
    const QString rrr = Zeri(quadri[q].contatoreRiga, 3);
    const QString testa = Sigla(q) + rrr;
    const Variant k(r.numero);
    // A totals row has no recordset behind it, so the subject being written is identified by these
    // members instead of m_riga.
    m_chiave = (r.perPartitaIVA ? QStringLiteral("partita IVA ") : QStringLiteral("codice fiscale ")) + r.numero;
    m_valoreChiave = r.numero;
    m_chiavePerPartitaIVA = r.perPartitaIVA;
    // Anything but FA is counted and written as SA, so this method serves these two quadri only.
    ++operazioni[q == FA ? cFA : cSA];
    if (q == FA) {
        // One of the two columns is written, never both: 001 for a VAT number, 002 for a tax code.
        Accoda(testa + (r.perPartitaIVA ? QStringLiteral("001") : QStringLiteral("002")), k, r.perPartitaIVA ? PI : CF);
        Accoda(testa + QStringLiteral("004"), Variant(r.attive), NP);
        Accoda(testa + QStringLiteral("005"), Variant(r.passive), NP);
    } else {
        // SA rows are keyed by tax code and carry only the active count; r.passive is not written
        // here.
        Accoda(testa + QStringLiteral("001"), k, CF);
        Accoda(testa + QStringLiteral("002"), Variant(r.attive), NP);
    }
    // The amounts summed exactly per field, rounded once when written.
    for (const auto& [identificativo, valore] : r.importi)
        Accoda(QString(identificativo).replace(QStringLiteral("XXX"), rrr), Variant(valore), NP);
    ChiudiRiga(q);
}

// The aggregated subjects that neither list of the quadro holds (no VAT number nor
// tax code in FA, no tax code or a VAT number in SA): not in the file, so named.
void GeneratoreFileSpesometro::AvvisoScartati(Quadro q) {
    // Leaves before the query, so a run without checks does not pay for it.
    if (m_senzaVerifiche) return;
    const bool fa = q == FA;
    const QString pi = QStringLiteral("coalesce(trim(t.[PartitaIVA]), '')"),
                  cf = QStringLiteral("coalesce(trim(t.[CodiceFiscale]), '')");
    // The reverse of what the lists select: FA takes a subject with either number, SA one with a
    // tax code and no VAT number. coalesce makes a Null count as blank; without it the comparison
    // would be unknown and the subject would go unnamed.
    const QString fuori = fa ? pi + QStringLiteral(" = '' AND ") + cf + QStringLiteral(" = ''")
                             : QStringLiteral("(") + cf + QStringLiteral(" = '' OR ") + pi + QStringLiteral(" <> '')");
    QString da, a;
    // Gives a half-open range on the field code: for FA from FA up to but excluding FB, which
    // covers FAXXX007 to FAXXX016.
    spesometro_sql::IntervalloQuadro(Sigla(q), da, a);
    db::Recordset T;
    // Grouped by subject, so one with several totals gets one warning. The name comes from the
    // registry when the totals hold none, as happens with the rows of AppendiSA, which stores no
    // name.
    T.Open(QStringLiteral("SELECT t.[IndicatoreCliFor], t.[CodiceCliFor], coalesce(max(nullif(trim(t.[RagioneSociale]), "
                          "'')), max(CASE WHEN t.[IndicatoreCliFor] = 'F' THEN f.[Ragione Sociale] ELSE "
                          "c.[Ragione Sociale] END)) AS [RagioneSociale], max(%2) AS [CodiceFiscale] "
                          "FROM [Spesometro2013Totali] t "
                          "LEFT JOIN [Anagrafica Clienti] c ON c.[Codice Cliente] = t.[CodiceCliFor] "
                          "LEFT JOIN [Anagrafica Fornitori] f ON f.[Codice Cliente] = t.[CodiceCliFor] "
                          "WHERE t.[Anno] = ? AND t.[Identificativo] >= ? AND t.[Identificativo] < ? AND %1 "
                          "GROUP BY t.[IndicatoreCliFor], t.[CodiceCliFor] ORDER BY t.[IndicatoreCliFor], t.[CodiceCliFor]")
               .arg(fuori, cf),
           m_s.cn, db::LockType::ReadOnly, {Variant(vb::CLng(m_p.AnnoRiferimento)), Variant(da), Variant(a)});
    // The texts are gathered first and reported after Close, so no read stays open behind a
    // warning.
    std::vector<QString> righe;
    for (; !T.Eof(); T.MoveNext()) {
        const QString nome = Testo(T, "RagioneSociale");
        // For SA a missing tax code is named first, even if a VAT number is there too; the VAT
        // number is given as the reason only when the tax code exists.
        righe.push_back(QStringLiteral("Quadro %1: Per il soggetto ").arg(Sigla(q)) + Testo(T, "IndicatoreCliFor") +
                        QLatin1Char(' ') + Testo(T, "CodiceCliFor") + (nome.isEmpty() ? QString() : QLatin1Char(' ') + nome) +
                        (fa ? QStringLiteral(" è stata riscontrata l'assenza della partita IVA e del codice fiscale")
                         : Testo(T, "CodiceFiscale").isEmpty()
                             ? QStringLiteral(" è stata riscontrata l'assenza del codice fiscale")
                             : QStringLiteral(" è stata riscontrata la presenza della partita IVA")) +
                        QStringLiteral(": le sue operazioni non sono comunicate, occorre correggere l'anagrafica."));
    }
    T.Close();
    for (const QString& r : righe) Segnala(r);
}

void GeneratoreFileSpesometro::SezioneFA() {
    // Rebuilt and committed under the year's lock; the reads and the warning follow.
    m_s.AggregaAnno(m_p.AnnoRiferimento, true, false);
    // Opened with true whether or not rows follow, unlike the analytic sections, which do so only
    // after their lookup finds some.
    IniziaQuadro(FA, true);
    const QString fa = QStringLiteral("FA");
    for (const RigaQuadroAggregato& r : m_s.RigheAggregate(m_p.AnnoRiferimento, fa)) RigaAggregata(FA, r);
    ChiudiQuadro(FA);
    AvvisoScartati(FA);
    if (operazioni[cFA] == 0) QuadroVuoto(FA);
}

void GeneratoreFileSpesometro::SezioneSA() {
    // Must come before RigheAggregate, which reads the year's totals; the flags here ask for SA
    // where SezioneFA asks for FA.
    m_s.AggregaAnno(m_p.AnnoRiferimento, false, true);
    IniziaQuadro(SA, true);
    for (const RigaQuadroAggregato& r : m_s.RigheAggregate(m_p.AnnoRiferimento, QStringLiteral("SA")))
        RigaAggregata(SA, r);
    ChiudiQuadro(SA);
    AvvisoScartati(SA);
    if (operazioni[cSA] == 0) QuadroVuoto(SA);
}

// ---- BL ----

void GeneratoreFileSpesometro::SezioneBL() {
    // Pairs a field code with the column that fills it. Inside this method the name hides the
    // Importo function above.
    struct Importo {
        const char* codice;
        const char* colonna;
    };
    // One kind of BL record: the field ticked to declare it, its place in operazioni, and its
    // amounts in writing order.
    struct Tipo {
        const char* box;
        int contatore;
        std::vector<Importo> importi;
    };
    static const Tipo k002{"BL002002",
                           cBL002,
                           {{"BL003001", "Imponibile"},
                            {"BL003002", "Imposta"},
                            {"BL004001", "NonSoggettoCessioneBeni"},
                            {"BL004002", "NonSoggettoCessioneServizi"},
                            {"BL005001", "ImponibileNoteVar"},
                            {"BL005002", "ImpostaNoteVar"},
                            {"BL006001", "ImponibilePassivo"},
                            {"BL006002", "ImpostaPassivo"},
                            {"BL007001", "NonSoggettoPassivo"},
                            {"BL008001", "ImponibileNoteVarPassivo"},
                            {"BL008002", "ImpostaNoteVarPassivo"}}};
    static const Tipo k003{"BL002003",
                           cBL003,
                           {{"BL003001", "Imponibile"},
                            {"BL003002", "Imposta"},
                            {"BL006001", "ImponibilePassivo"},
                            {"BL006002", "ImpostaPassivo"}}};
    // The amounts arrive under the plain names but go to the BL006 fields, where the other kinds
    // write their Passivo columns, because this extraction takes suppliers only.
    static const Tipo k004{"BL002004", cBL004, {{"BL006001", "Imponibile"}, {"BL006002", "Imposta"}}};

    IniziaQuadro(BL, true);
    const Variant& anno = m_p.AnnoRiferimento;
    db::Recordset T;
    // Writes what T already holds: the lookup runs as the argument, before this body. Both calls
    // for kind 0 share T, so the first must finish reading before the second lookup opens it
    // again.
    const auto righe = [&](const Tipo& t, bool trovate) {
        // Restarts the numbering for each BL kind, even when its lookup found nothing.
        quadri[BL].contatoreRiga = 1;
        if (!trovate) return;
        m_riga = &T;
        for (; !T.Eof(); T.MoveNext()) {
            ++operazioni[size_t(t.contatore)];
            // BL codes carry no row number: column 7 is BL001007 for every subject.
            Soggetto(T, [](int colonna) { return QStringLiteral("BL001") + Zeri(colonna, 3); });
            // The VAT number wins and the tax code stands in for it; Numero makes a text of blanks
            // empty, so such a number does not win.
            const QString pi = Numero(T, "PartitaIVA");
            Accoda(QStringLiteral("BL002001"), Variant(pi.isEmpty() ? Numero(T, "CodiceFiscale") : pi), AN);
            Accoda(QString::fromLatin1(t.box), Variant(1), CB);
            for (const Importo& i : t.importi)
                Accoda(QString::fromLatin1(i.codice), Campo(T, i.colonna, Variant(0)), NP);
            ChiudiRiga(BL);
        }
    };
    // The black-list kind reads its own extraction, of the period as extracted.
    const auto tipo = clsSpesometro2013::Tipo(m_p.indiceTipo);
    // Stays false for a communication of another kind: no lookup runs for it, so no notice of an
    // empty quadro is given.
    bool vuoto = false;
    if (tipo && *tipo == 1) {
        righe(k002, m_s.LocalizzaRecordQuadroBL_TipoBL002002(T, anno, m_p.PeriodoRiferimento, m_p.indiceTipo));
        vuoto = operazioni[cBL002] == 0;
    } else if (tipo && *tipo == 0) {
        righe(k003, m_s.LocalizzaRecordQuadroBL_TipoBL002003(T, anno));
        righe(k004, m_s.LocalizzaRecordQuadroBL_TipoBL002004(T, anno));
        vuoto = operazioni[cBL003] + operazioni[cBL004] == 0;
    }
    T.Close();
    ChiudiQuadro(BL);
    if (vuoto) QuadroVuoto(BL);
}

// ---- DF, FN, SE, TU ----

void GeneratoreFileSpesometro::SezioneDF() {
    SezioneAnalitica(
        DF, cDF, [&](db::Recordset& T) { return m_s.LocalizzaRecordQuadroDF(T, m_p.AnnoRiferimento); },
        [&](db::Recordset& T, const std::function<QString(int)>& c) {
            const Variant importo = Campo(T, "ImportoDocumento", Variant(0));
            const QString cf = Numero(T, "CodiceFiscale");
            Accoda(c(1), Variant(cf), CF);
            Accoda(c(2), Campo(T, "DataOperazione", Variant(QString())), DT);
            Accoda(c(3), importo, NP);
            Accoda(c(4), Campo(T, "TipoNoleggio", Variant(QString())), AN);
            Accoda(c(5), Variant(m_s.IsImportoOltre999999(importo)), CB);
            // Built from the operation's date, since these rows have no invoice number to name.
            const QString testa = QStringLiteral("Quadro DF: Per il soggetto ") + Testo(T, "IndicatoreCliFor") +
                                  QLatin1Char(' ') + Testo(T, "CodiceCliFor") + QStringLiteral(" e l'operazione del ") +
                                  Giorno(Campo(T, "DataOperazione", Variant(QString())));
            // The checks come after the fields have been passed to Accoda: they warn about the row
            // and do not hold it back.
            if (cf.isEmpty())
                Segnala(testa + QStringLiteral(" è stata riscontrata l'assenza del codice fiscale, occorre impostare "
                                               "uno di questo campo."));
            // Strictly below: 3599.99 is named, 3600 is not. A Null amount counts as 0 and is
            // named.
            if (vb::CCur(importo) < Currency(3600))
                Segnala(testa + QStringLiteral(" è stato riscontrato un importo inferiore a 3600 euro."));
        });
}

namespace {
// The negative and the zero check of a document's amounts.
template <class Avviso>
void ControllaImporti(db::Recordset& T, bool negativo, Avviso avviso) {
    // At most one warning comes out: -10 and 0 is negative, 0 and 0 is zero, and no pair is both.
    // TU passes negativo as false and gets the zero check alone.
    const Currency ni = Importo(T, "Imponibile"), nv = Importo(T, "Imposta");
    if (negativo && (ni < Currency() || nv < Currency())) avviso(kNegativo);
    if (ni == Currency() && nv == Currency()) avviso(kZero);
}
} // namespace

void GeneratoreFileSpesometro::SezioneFN() {
    SezioneAnalitica(
        FN, cFN, [&](db::Recordset& T) { return m_s.LocalizzaRecordQuadroFN(T, m_p.AnnoRiferimento); },
        [&](db::Recordset& T, const std::function<QString(int)>& c) {
            Soggetto(T, c);
            Documento(T, c, 11, true);
            ControllaImporti(T, true, [&](const QString& fine) { AvvisoDocumento(FN, T, fine); });
        });
}

void GeneratoreFileSpesometro::SezioneSE() {
    const auto tipo = clsSpesometro2013::Tipo(m_p.indiceTipo);
    const bool rsm = tipo && *tipo == 2;
    SezioneAnalitica(
        SE, cSE,
        [&](db::Recordset& T) {
            return m_s.LocalizzaRecordQuadroSE(T, m_p.AnnoRiferimento, rsm, m_p.PeriodoRiferimento, m_p.indiceTipo);
        },
        [&](db::Recordset& T, const std::function<QString(int)>& c) {
            Soggetto(T, c);
            // Column 11 is written only when the seat's country passes this test; the document
            // still starts at 12, so leaving it out shifts nothing.
            if (ColonnaOperatoreSanMarino(Campo(T, "CodiceUICNazioneSedeLegale", Variant(QString())))) {
                const QString pi = Numero(T, "PartitaIVA"), cf = Numero(T, "CodiceFiscale");
                Accoda(c(11), Variant(pi.isEmpty() ? cf : pi), AN);
                if (pi.isEmpty() && cf.isEmpty())
                    AvvisoDocumento(SE, T,
                                    QStringLiteral(" è stata riscontrata l'assenza della partita IVA e del codice "
                                                   "fiscale, dato obbligatorio per acquisti da operatori San Marino."));
            }
            Documento(T, c, 12, false);
            ControllaImporti(T, true, [&](const QString& fine) { AvvisoDocumento(SE, T, fine); });
        });
}

void GeneratoreFileSpesometro::SezioneTU() {
    qint32 nonPersonaFisica = 0;
    SezioneAnalitica(
        TU, cTU, [&](db::Recordset& T) { return m_s.LocalizzaRecordQuadroTU(T, m_p.AnnoRiferimento); },
        [&](db::Recordset& T, const std::function<QString(int)>& c) {
            // Soggetto is not used here because TU puts the residence abroad in columns 6 to 8. A
            // subject of another kind leaves 1 to 8 out, yet its document is still written from
            // column 9.
            if (vb::CLng(Campo(T, "IndSoggettoSpesometro", Variant(0))) == 3) {
                const QString vuoto;
                Accoda(c(1), Campo(T, "Cognome", Variant(vuoto)), AN);
                Accoda(c(2), Campo(T, "Nome", Variant(vuoto)), AN);
                Accoda(c(3), Campo(T, "DataNascita", Variant(vuoto)), DT);
                Accoda(c(4), Campo(T, "ComuneNascita", Variant(vuoto)), AN);
                Accoda(c(5), Campo(T, "ProvinciaNascita", Variant(vuoto)), PN);
                Accoda(c(6), Campo(T, "CittaEsteraResidenza", Variant(vuoto)), AN);
                Accoda(c(7), Campo(T, "CodiceUICNazioneResidenza", Variant(vuoto)), UIC);
                Accoda(c(8), Campo(T, "IndirizzoResidenza", Variant(vuoto)), AN);
            } else {
                ++nonPersonaFisica;
            }
            Documento(T, c, 9, false);
            ControllaImporti(T, false, [&](const QString& fine) { AvvisoDocumento(TU, T, fine); });
        });
    // One box for all such documents, not one per document (both writers).
    if (nonPersonaFisica > 0)
        Avviso(QStringLiteral("Rilevata operazione turismo (record TU) con Indicatore Soggetto Spesometro diverso "
                              "da SOGGETTO NON RESIDENTE PERSONA FISICA. Documenti: %1")
                   .arg(nonPersonaFisica));
}

} // namespace ravo
