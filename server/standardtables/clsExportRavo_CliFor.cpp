// The transfer file's CLI and FOR records: the customers and the suppliers.
#include "standardtables/clsExportRavo_Interno.h"
#include "registry/clsAgenti.h"
#include "registry/clsAnagraficaListini.h"
#include "registry/clsBanche.h"
#include "registry/clsClientiFornitori.h"
#include "registry/clsCodiciIva.h"
#include "registry/clsNazioni.h"
#include "registry/clsPagamenti.h"
#include "registry/clsSpedizioni.h"
#include "registry/clsZone.h"
#include <QHash>
#include <cmath>
#include <cstdlib>

namespace ravo {

namespace mcs = modComuniRavo;
using namespace trasferimento;

namespace {

// Writes customers or suppliers as records of 151 fields and reads such records back, one set of
// code serving both kinds. The export first gathers the country and bank codes of the archive into
// caches, then streams the rows and writes each field straight to the output line. The import
// turns a line into blocks of data (registry, commercial, transport and balances among them),
// fills in descriptions looked up by code, and saves the blocks in one call. The order of the
// writing calls in the export fixes the field numbers that the import reads, so the two must
// change together.
const Tipo kCLI{"CLI", "RavoPlus - Funzione Import Cli/For", "Export Cli/For: ", "Import cliente/fornitore: "};
const Tipo kFOR{"FOR", "RavoPlus - Funzione Import Cli/For", "Export Cli/For: ", "Import cliente/fornitore: "};

// Exactly "F" selects the suppliers; another value selects the customers, with their table, prefix
// and record kind.
bool Fornitori(const Variant& FlagCliFor) { return vb::AsText(FlagCliFor) == QLatin1String("F"); }

// A flag as the record carries it: the absolute value of its number, "0" for Null.
QString FlagNumero(const Variant& v) {
    // Null is tested before the number is taken. A flag stored as -1 and one stored as 1 both give
    // "1", because the sign is dropped after rounding.
    if (v.isNull() || v.isEmpty()) return QStringLiteral("0");
    if (const bool* b = v.get<bool>()) return *b ? QStringLiteral("1") : QStringLiteral("0");
    return QString::number(std::llabs(qint64(std::llround(vb::Val(v)))));
}

// The columns the record reads, in the order of its query.
enum ColonnaCli {
    // The values serve as indexes into kColonneCli and as column numbers of the export's
    // recordset, so a new column goes at the same place in both lists. cNumeroColonneCli must stay
    // last, since it is the count.
    cCodiceCliente, cRagioneSociale, cNome, cCognome, cPartitaIva, cCodiceFiscale, cIndirizzo, cCap, cLocalita,
    cProvincia, cCodiceNazione, cTelefono, cFax, cDataNascita, cLocalitaNascita, cProvinciaNascita, cPersonaFisica,
    cSesso, cContatto, cCodiceSelezione, cObsoleto, cCodiceValuta, cSottocontoApparten, cFido, cSaldoInizPeriodo,
    cSaldoDarePeriodo, cSaldoAverePeriodo, cSaldoInizProgress, cSaldoDareProgress, cSaldoAvereProgress, cCodiceIva,
    cNumeroEsenzione, cDataEsenzione, cProtocolloEsenzione, cCodAgente, cCodicePagamento, cCodiceBanca,
    cCodiceAgenzia, cCodiceZona, cCodiceSottozona, cCodMezzo, cCodVettore, cCodPorto, cNumeroListino, cSconto,
    cSconto2, cFatturaRiepilogativa, cScaglioneProvvigioni, cMeseEscluso1, cMeseEscluso2, cScadenzaAl,
    cStampaPrezziDDT, cAddebitoBolli, cAddebitoSpeseIncasso, cCodAspettoBeni, cScorporoIva, cPropostaUltimiPrezzi,
    cContrCostoRic, cNumeroCC, cGestioneUltimiPrezzi, cEmail, cSitoWeb, cCellulare, cAutorizzazioneTrattamentoDati,
    cIban, cBban, cTipoSoggettoAllegati, cNumeroColonneCli
};
// The assertion below compares the lengths of the two lists and not their order: two names swapped
// here would still build and would put each column's value in the other's field.
const char* const kColonneCli[] = {
    "Codice Cliente", "Ragione Sociale", "Nome", "Cognome", "Partita Iva", "Codice Fiscale", "Indirizzo", "Cap",
    "Località", "Provincia", "Codice Nazione", "Telefono", "Fax", "Data nascita", "Località nascita",
    "Provincia nascita", "Persona Fisica", "Sesso", "Contatto", "Codice selezione", "Obsoleto", "Codice valuta",
    "SottocontoApparten", "Fido", "SaldoInizPeriodo", "SaldoDarePeriodo", "SaldoAverePeriodo", "SaldoInizProgress",
    "SaldoDareProgress", "SaldoAvereProgress", "Codice Iva", "Numero Esenzione", "Data Esenzione",
    "Protocollo Esenzione", "Cod agente", "Codice Pagamento", "Codice Banca", "Codice Agenzia", "Codice zona",
    "Codice sottozona", "Cod Mezzo", "Cod Vettore", "Cod Porto", "Numero Listino", "Sconto %", "Sconto2 %",
    "Fattura riepilogativa", "Scaglione provvigioni", "1 Mese Escluso", "2 Mese Escluso", "Scadenza al",
    "Stampa prezzi in DDT", "Addebito bolli in fattura", "Addebito spese incasso", "Cod Aspetto Beni", "Scorporo iva",
    "Proposta ultimi prezzi", "ContrCostoRic", "Numero C/C", "Gestione ultimi prezzi", "E-mail", "Sito Web",
    "Cellulare", "Autorizzazione trattamento dati", "IBAN", "BBAN", "Tipo soggetto allegati"};
static_assert(std::size(kColonneCli) == cNumeroColonneCli);

// The text of a stored value as it is, without a copy when it is a text already.
QStringView Testo(const Variant& v, QString& appoggio) {
    // The view points into the variant or into appoggio, so it is valid while both live and until
    // appoggio is written again. Use it before the next call that shares the same buffer.
    if (const QString* s = v.get<QString>()) return *s;
    if (v.isNull() || v.isEmpty()) return {};
    appoggio = vb::AsText(v);
    return appoggio;
}

} // namespace

QString clsExportRavo::SqlEsportaCliFor(bool fornitori) {
    // The columns are listed in the order of ColonnaCli, which lets the export reach them by
    // number. The names are read as UTF-8 because some hold accented letters, such as Località.
    QStringList c;
    for (const char* n : kColonneCli) c << QStringLiteral("[%1]").arg(QString::fromUtf8(n));
    // One call of arg puts in both texts in a single pass, so the percent sign in a column name
    // such as "Sconto %" is not scanned as a place marker.
    return QStringLiteral("SELECT %1 FROM %2")
        .arg(c.join(QStringLiteral(", ")),
             fornitori ? QStringLiteral("[Anagrafica Fornitori]") : QStringLiteral("[Anagrafica Clienti]"));
}

Variant clsExportRavo::ExportCliFor(modRavoServer::BarraStato& formAttiva, clsNazioni& objNazioni,
                                     clsBanche& objBancheClienti, const Variant& FlagCliFor, const QString& PrefissoCli,
                                     const QString& PrefissoFor, const QString& nomeFile, qint16 Separatore) {
    const bool fornitori = Fornitori(FlagCliFor);
    const QString prefisso = fornitori ? PrefissoFor : PrefissoCli;
    const Variant vuoto{QString()};
    auto testo = [&vuoto](const db::Field& campo) {
        const Variant x = mcs::GetValoreCampo(campo, vuoto);
        return x.isNull() || x.isEmpty() ? QString() : vb::AsText(x);
    };
    // Look-ups kept per code for the length of the export.
    QHash<QString, QString> iso, abi;
    // The CAB depends on bank and agency together, so the key is the pair: the same agency code
    // under two banks keeps two entries.
    QHash<std::pair<QString, QString>, QString> cab;
    auto cerca = [](auto& cache, const auto& chiave, const std::function<QString()>& chiedi) {
        // The answer is stored whatever it is, an empty one included, so a code without a result
        // is asked once and not for each row that carries it.
        auto it = cache.constFind(chiave);
        if (it == cache.constEnd()) it = cache.insert(chiave, chiedi());
        return *it;
    };
    auto codiceIso = [&](const QString& nazione) {
        return cerca(iso, nazione, [&] { return objNazioni.GetCodiceIsoNazione(nazione); });
    };
    auto codiceAbi = [&](const QString& banca) {
        return cerca(abi, banca, [&] { return vb::AsText(objBancheClienti.GetAbiBanca(Variant(banca))); });
    };
    auto codiceCab = [&](const QString& banca, const QString& agenzia) {
        return cerca(cab, std::pair(banca, agenzia), [&] {
            return vb::AsText(objBancheClienti.GetCabBanca(Variant(banca), Variant(agenzia)));
        });
    };
    // The codes of the archive are looked up before its rows are read: a query while
    // they stream in would make the server kind keep all the rest in memory first.
    {
        // This pass runs for its effect on the caches; the returned values are dropped. The keys
        // are made with the same testo as in the row lambda below, so Null and empty share one key
        // and the later look-ups find their entry.
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT DISTINCT [Codice Nazione], [Codice Banca], [Codice Agenzia] FROM %1")
                    .arg(fornitori ? QStringLiteral("[Anagrafica Fornitori]") : QStringLiteral("[Anagrafica Clienti]")),
                cn);
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString banca = testo(rs.Fields(1));
            codiceIso(testo(rs.Fields(0)));
            codiceAbi(banca);
            codiceCab(banca, testo(rs.Fields(2)));
        }
    }
    const QString zero = QStringLiteral("0"), spazio = QStringLiteral(" ");
    const Variant zeroNumero(0);
    // The fields of the export's recordset, taken once.
    db::Field* campi[cNumeroColonneCli] = {};
    Esporta(cn, formAttiva, nomeFile, Separatore, fornitori ? kFOR : kCLI, SqlEsportaCliFor(fornitori),
            [&](db::Recordset& rs, RigaExport& r) {
                // The first row fills the pointers and later rows reuse them, with campi[0]
                // telling whether that was done. This relies on the recordset keeping the same
                // field objects while it moves from row to row.
                if (!campi[0])
                    for (int c = 0; c < cNumeroColonneCli; ++c) campi[c] = &rs.Fields(c);
                auto v = [&](ColonnaCli c) -> const Variant& { return campi[c]->Value(); };
                auto d = [&](ColonnaCli c, const Variant& def) { return mcs::GetValoreCampo(*campi[c], def); };
                auto t = [&](ColonnaCli c) { return testo(*campi[c]); };
                // Text columns go to the line as they are stored: sx and dx trim them.
                QString appoggio;
                // Both helpers share appoggio. That works because r.sx and r.dx take the text into
                // the line before the next column is converted.
                auto sx = [&](ColonnaCli c, int w) { r.sx(Testo(v(c), appoggio), w); };
                auto dx = [&](ColonnaCli c, int w) { r.dx(Testo(v(c), appoggio), w); };
                // A number column: Null reads 0.
                auto numero = [&](ColonnaCli c) -> const Variant& {
                    // The result is a reference, so the replacement for Null has to outlive the
                    // call: zeroNumero is declared outside the row lambda for this reason.
                    const Variant& x = v(c);
                    return x.isNull() ? zeroNumero : x;
                };
                auto importo = [&](ColonnaCli c) { Importo(r, numero(c)); };
                auto perc = [&](ColonnaCli c) { Percentuale(r, numero(c)); };
                auto data = [&](ColonnaCli c) { r.dx(Data(v(c)), 8); };
                auto flag = [&](ColonnaCli c) { r.campo(FlagNumero(v(c))); };
                auto intero = [&](ColonnaCli c, int w) { r.sx(InteroOVuoto(Variant(t(c))), w); };
                const QString nazione = t(cCodiceNazione), banca = t(cCodiceBanca), agenzia = t(cCodiceAgenzia);
                const QString codIso = codiceIso(nazione), codAbi = codiceAbi(banca), codCab = codiceCab(banca, agenzia);
                // The two addresses of the record are the same.
                auto indirizzo = [&] {
                    sx(cIndirizzo, 35);
                    sx(cCap, 5);
                    sx(cLocalita, 25);
                    sx(cProvincia, 3);
                };

                // From here each field written moves the count on by one, and campi(x, n) moves it
                // by n. The code is field 1, the supplier mark field 2 and the name field 3; an
                // added or dropped call would shift all the later fields against the numbers used
                // in ImportCliFor.
                r.dx(NumeroCodice(ApplicaPrefisso(t(cCodiceCliente), prefisso)), 6).campo(fornitori ? u"1" : u"0");
                sx(cRagioneSociale, 40);
                sx(cNome, 20);
                sx(cCognome, 20);
                sx(cPartitaIva, 16);
                sx(cCodiceFiscale, 16);
                indirizzo();
                r.sx(codIso, 3).campi({}, 2).blank(18).blank(18).campo({});
                // This second address fills fields 18 to 21. The import takes the address from the
                // first one, fields 8 to 11.
                indirizzo();
                r.sx(nazione, 3).campi({}, 2);
                sx(cTelefono, 18);
                sx(cFax, 18);
                r.campo({});
                data(cDataNascita);
                sx(cLocalitaNascita, 30);
                sx(cProvinciaNascita, 3);
                r.sx(vb::AsText(d(cPersonaFisica, Variant(zero))), 1)
                    .campo(mcs::SessoExport(d(cSesso, Variant(QStringLiteral("M")))));
                sx(cContatto, 35);
                sx(cCodiceSelezione, 4);
                r.campo(mcs::ObsoletoExport(d(cObsoleto, Variant(0)))).campi({}, 2).campi(zero, 2);
                dx(cCodiceValuta, 2);
                r.campo({}).blank(30).blank(30).blank(20).blank(20).campo({}).campi(spazio, 4);
                // Constant amounts, empty texts and blanks fill fields 51 to 61, so that
                // SottocontoApparten falls on field 62.
                r.campi(u"              0.00", 4).campo({}).campi(spazio, 4).campi(zero, 2);
                sx(cSottocontoApparten, 7);
                r.blank(6).campi(zero, 2).campo({});
                importo(cFido);
                r.campo({});
                // The six balances become fields 69 to 74: first the three of the period, then the
                // three progressive ones. The import fills CliForSaldi in this same order.
                for (ColonnaCli c : {cSaldoInizPeriodo, cSaldoDarePeriodo, cSaldoAverePeriodo, cSaldoInizProgress,
                                     cSaldoDareProgress, cSaldoAvereProgress})
                    importo(c);
                intero(cCodiceIva, 3);
                sx(cNumeroEsenzione, 8);
                data(cDataEsenzione);
                sx(cProtocolloEsenzione, 8);
                intero(cCodAgente, 6);
                sx(cCodicePagamento, 3);
                // Bank and agency take fields 81 and 82, from which the import reads them. The ABI
                // and CAB looked up for them are written further on, in 128 and 129, and the
                // import does not read those two.
                r.dx(NumeroCodice(banca), 5).dx(NumeroCodice(agenzia), 5);
                sx(cCodiceZona, 3);
                sx(cCodiceSottozona, 3);
                dx(cCodMezzo, 3);
                r.campo({});
                intero(cCodVettore, 6);
                r.sx(NumeroCodice(t(cCodPorto)), 3);
                sx(cNumeroListino, 2);
                perc(cSconto);
                perc(cSconto2);
                r.campo(zero).campo({});
                flag(cFatturaRiepilogativa);
                r.campo(zero);
                sx(cScaglioneProvvigioni, 1);
                // Fields 97 to 99: the two excluded months and the due day, which the import reads
                // back as numbers.
                for (ColonnaCli c : {cMeseEscluso1, cMeseEscluso2, cScadenzaAl}) r.dx(InteroOVuoto(v(c)), 2);
                r.campi({}, 2);
                flag(cStampaPrezziDDT);
                flag(cAddebitoBolli);
                flag(cAddebitoSpeseIncasso);
                r.campo(zero).campo({});
                dx(cCodAspettoBeni, 3);
                r.campo(u" 0");
                flag(cScorporoIva);
                // Seven empty fields, 110 to 116, bring the flag of the proposed last prices to
                // field 117; the three after it bring ContrCostoRic to 121.
                r.campi({}, 7);
                flag(cPropostaUltimiPrezzi);
                r.campi({}, 3);
                sx(cContrCostoRic, 7);
                r.campi({}, 2);
                sx(cNumeroCC, 20);
                r.blank(5).blank(5).blank(7).sx(codAbi, 5).sx(codCab, 5).campo(zero).campo(u"0   ").campo(zero);
                flag(cGestioneUltimiPrezzi);
                r.campi(zero, 2).blank(6).campo({});
                sx(cEmail, 40);
                sx(cSitoWeb, 60);
                sx(cCellulare, 18);
                r.campi(zero, 2);
                flag(cAutorizzazioneTrattamentoDati);
                sx(cIban, 4);
                sx(cBban, 30);
                r.campo(u"0       ").campi(zero, 3).campo(u"0    ");
                // This is field 151, the last one, and the import asks for 151 fields. A field
                // added after it calls for a new count there.
                r.sx(vb::AsText(d(cTipoSoggettoAllegati, Variant(zero))), 1);
            },
            [&](db::Recordset& rs) { return testo(rs.Fields(cCodiceCliente)); });
    return Variant();
}

bool clsExportRavo::ImportCliFor(modRavoServer::BarraStato& formAttiva, clsClientiFornitori& objClientiFornitori,
                                 clsCodiciIva& objCodiciIVA, clsZone& objZone, clsPagamenti& objPagamenti,
                                 clsBanche& objBanche, clsAnagraficaListini& objAnagraficaListini, clsAgenti& objAgenti,
                                 clsSpedizioni& objSpedizioni, const Variant& FlagCliFor, const QString& nomeFile,
                                 qint16 Separatore, const QString& PrefissoCli, const QString& PrefissoFor,
                                 const Variant& clientID, qint32 hWnd, bool ConPrimaNota) {
    const bool fornitori = Fornitori(FlagCliFor);
    const Variant ind(fornitori ? QStringLiteral("F") : QStringLiteral("C"));
    const QString prefisso = fornitori ? PrefissoFor : PrefissoCli;
    const QString tabella = fornitori ? QStringLiteral("[Anagrafica Fornitori]") : QStringLiteral("[Anagrafica Clienti]");
    // Look-ups kept per code for the length of the import: the archives they read
    // are not written by it (the carrier apart, asked again until it is found).
    QHash<QString, Variant> cache;
    // The kind is part of the key because one code can serve several look-ups: the VAT code gives
    // both a description and a rate. The zero character between kind and code keeps the two from
    // running together.
    auto cerca = [&cache](const char* tipo, const QString& chiave, const std::function<Variant()>& chiedi) {
        const QString k = QLatin1String(tipo) + QChar(0) + chiave;
        auto it = cache.constFind(k);
        if (it == cache.constEnd()) it = cache.insert(k, chiedi());
        return *it;
    };
    // Carriers have their own cache because their names can appear while the import runs: an empty
    // answer must not be kept here, whereas cerca keeps whatever it gets.
    QHash<QString, Variant> vettori;

    Importa(cn, formAttiva, nomeFile, Separatore, fornitori ? kFOR : kCLI, 151, [&](const QStringList& f, QString& chiave) {
        // The field numbers count from 1, as in the export: c(3) is f[2]. c trims the field and g
        // leaves it as it stands, for values that are cut by position first.
        auto c = [&f](int n) { return f[n - 1].trimmed(); };
        auto g = [&f](int n) { return f[n - 1]; };   // untrimmed
        auto v = [&c](int n) { return Variant(c(n)); };
        auto numero = [&c](int n) { return NumeroFile(c(n)); };
        const QString codice = mcs::NumeroImport6Cifre(Variant(c(1)));
        if (codice.isEmpty()) return QStringLiteral("codice cliente/fornitore vuoto o zero (\"%1\")").arg(c(1));
        // The prefix replaces leading characters, so the code must be in its full form first:
        // "000123" with "9" gives "900123", while a bare "123" would give "923". From here on this
        // is the key of the record.
        chiave = ApplicaPrefisso(codice, prefisso);
        const Variant k(chiave);
        bool Cancel = false;

        CliForDatiAnagrafici a;
        a.Codice_Cliente = k;
        a.Ragione_Sociale = v(3);
        a.Indirizzo = v(8);
        a.Cap = v(9);
        a.Località = v(10);
        a.Provincia = v(11);
        a.Telefono = v(15);
        a.Fax = v(16);
        a.Cellulare = v(140);
        // The field is written 16 characters wide and the first 11 are kept. The cut comes before
        // the trimming, so blanks at the front count towards the 11.
        a.Partita_IVA = Variant(g(6).left(11).trimmed());
        a.Codice_Nazione = v(12);
        a.Codice_Fiscale = v(7);
        a.Persona_Fisica = numero(31);
        a.Richiesta_trattamento_dati = Variant(0);
        a.Autorizzazione_trattamento_dati = numero(143);
        a.Codice_selezione = v(34);
        a.Contatto = v(33);
        a.E_mail = v(138);
        a.Sito_Web = v(139);
        a.Cognome = v(5);
        a.Nome = v(4);
        a.Località_nascita = v(29);
        a.Provincia_nascita = v(30);
        a.Data_nascita = mcs::DataImport(v(28));
        a.Sesso = Variant(mcs::SessoImport(v(32)));
        a.Obsoleto = Variant(mcs::ObsoletoImport(Variant(g(35))));
        // The record has no place for these members, the notes and the PEC among them, so the save
        // receives empty texts for them, also when the code is already in the archive.
        for (Variant* x : {&a.Ragione_Sociale_2, &a.Telefono2, &a.Fax2, &a.Cellulare2, &a.Libero1, &a.Libero2, &a.Libero3,
                           &a.Libero4, &a.Libero5, &a.Libero6, &a.Libero7, &a.Libero8, &a.Libero9, &a.Libero10, &a.PEC,
                           &a.User_Web, &a.Password_Web, &a.Nazione_nascita, &a.Nazione_domicilio, &a.Note})
            *x = Variant(QString());

        // The codes are brought to their import form once, here. The same text is then the cache
        // key, the argument of the look-up and the value stored, so the three cannot differ.
        const QString iva = mcs::NumeroImport3Cifre(v(75)), zona = g(83).left(2).trimmed(), sottozona = c(84),
                      pagamento = c(80), banca = mcs::CodiceImport5Cifre(Variant(g(81))),
                      agenzia = mcs::CodiceImport5Cifre(Variant(g(82))), listino = c(89),
                      agente = mcs::NumeroImport6Cifre(v(79));
        CliForDatiCommerciali m;
        m.Codice_Cliente = k;
        m.CodiceIva = Variant(iva);
        // The file carries codes without descriptions. These come from the master data of the
        // database that is being filled, so those archives need their rows before this import for
        // a description to be found.
        m.Descrizione_Iva = cerca("iva", iva, [&] { return objCodiciIVA.GetDescrizioneIva(Variant(iva)); });
        m.aliquota = cerca("aliquota", iva, [&] { return objCodiciIVA.GetAliquotaIva(Variant(iva)); });
        m.Numero_Esenzione = v(76);
        m.Data_Esenzione = mcs::DataImport(v(77));
        m.Protocollo_Esenzione = v(78);
        m.Codice_Zona = Variant(zona);
        m.Codice_Sottozona = Variant(sottozona);
        m.Descrizione_Zona =
            cerca("zona", zona, [&] { return objZone.GetDescrizioneZona(Variant(zona), Variant(QStringLiteral("   "))); });
        // A sub-zone is looked up within its zone, so both codes form the key. The zero character
        // keeps zone "1" with sub-zone "23" apart from zone "12" with sub-zone "3". The agency
        // below is keyed by its bank in the same way.
        m.Descrizione_Sottozona = cerca("sottozona", zona + QChar(0) + sottozona,
                                        [&] { return objZone.GetDescrizioneSottozona(Variant(zona), Variant(sottozona)); });
        m.CodiceGruppo = Variant(mcs::NumeroImport6Cifre(v(136)));
        m.Codice_Pagamento = Variant(pagamento);
        m.Descrizione_Pagamento =
            cerca("pagamento", pagamento, [&] { return objPagamenti.GetDescrizionePagamento(Variant(pagamento)); });
        m.Mese_Escluso_1 = numero(97);
        m.Mese_Escluso_2 = numero(98);
        m.Scadenza_al = numero(99);
        m.Codice_Banca = Variant(banca);
        m.Descrizione_Banca =
            cerca("banca", banca, [&] { return objBanche.GetDescrizioneBanca(Variant(banca), Variant(QString())); });
        m.Codice_Agenzia = Variant(agenzia);
        m.Descrizione_Agenzia = cerca("agenzia", banca + QChar(0) + agenzia,
                                      [&] { return objBanche.GetDescrizioneAgenzia(Variant(banca), Variant(agenzia)); });
        m.numero_C_C = v(124);
        m.IBAN = v(144);
        m.BBAN = v(145);
        m.Numero_Listino = Variant(listino);
        m.Descrizione_Listino =
            cerca("listino", listino, [&] { return objAnagraficaListini.GetDescrizioneListino(Variant(listino)); });
        m.CodiceValuta = Variant(mcs::NumeroImport2Cifre(v(40)));
        m.Sconto_ = numero(90);
        m.Sconto2_ = numero(91);
        m.Saldo = Variant(0);
        m.Fido = numero(67);
        m.Scaglione_provvigioni = v(96);
        m.Scaglione_provvigioni_subagente = m.Provvigioni_su_ricavo = Variant(QStringLiteral("0"));
        m.Cod_agente = Variant(agente);
        m.Rag_agente = cerca("agente", agente, [&] { return objAgenti.GetRagioneSocialeAgente(Variant(agente)); });
        m.Cod_Subagente = m.Rag_Subagente = Variant(QString());
        m.Addebito_spese_incasso = numero(104);
        m.Addebito_bolli_in_fattura = numero(103);
        m.Scorporo_iva = numero(109);
        m.Fattura_riepilogativa = numero(94);
        m.Stampa_prezzi_in_DDT = numero(102);
        m.No_stampa_codart_docven = Variant(0);
        m.Gestione_ultimi_prezzi = numero(133);
        m.Proposta_ultimi_prezzi = numero(117);
        m.Note_su_documenti_vendita = m.Note2 = Variant(QString());
        m.ContrCostoRic = v(121);
        m.SottocontoApparten = v(62);
        m.Tipo_soggetto_allegati = numero(151);
        m.No_su_allegati_IVA = Variant(0);
        m.Lingua = Variant(QStringLiteral("0"));
        m.NumeroIscrizioneAlbo = Variant(QString());

        const CliForDatiRecord2 r2{Variant(0), Variant(0), Variant(QString()), Variant(0), Variant(0)};

        const QString aspetto = mcs::CodiceImport2Cifre(Variant(g(107))), porto = mcs::CodiceImport2Cifre(Variant(g(88))),
                      mezzo = mcs::CodiceImport2Cifre(Variant(g(85))), vettore = mcs::NumeroImport6Cifre(v(87));
        // The letter is both the argument of GetDescrizione and the kind in the cache key, so the
        // same code used for goods aspect, port and means of transport keeps three entries.
        auto spedizione = [&](const char* tipo, const QString& cod) {
            return cerca(tipo, cod, [&] { return objSpedizioni.GetDescrizione(Variant(QString::fromLatin1(tipo)), Variant(cod)); });
        };
        CliForDatiTrasporto tr;
        tr.Cod_Aspetto_Beni = Variant(aspetto);
        tr.Des_Aspetto_Beni = spedizione("A", aspetto);
        tr.Cod_Porto = Variant(porto);
        tr.Des_Porto = spedizione("P", porto);
        tr.Cod_Mezzo = Variant(mezzo);
        tr.Des_Mezzo = spedizione("M", mezzo);
        tr.Mezzo_di_trasporto = Variant(mcs::IndiceOpzioneImport(Variant(g(86))));
        tr.Cod_Vettore = Variant(vettore);
        // A carrier imported earlier in this call is found: only a name is kept.
        if (vettore.isEmpty()) {
            tr.Rag_Vettore = Variant(QString());   // no carrier: nothing to look up
        } else if (const auto it = vettori.constFind(vettore); it != vettori.constEnd()) {
            tr.Rag_Vettore = *it;
        } else if (fornitori && vettore == chiave) {
            // The supplier is its own carrier: the name this record stores.
            tr.Rag_Vettore = a.Ragione_Sociale;
            if (!vb::AsText(tr.Rag_Vettore).isEmpty()) vettori.insert(vettore, tr.Rag_Vettore);
        } else {
            // Reached when the carrier is neither cached nor the supplier being read. If the
            // supplier 000020 is imported after a line that names it as carrier, this call is
            // repeated for the later lines, and its name is cached once it is found.
            tr.Rag_Vettore = objClientiFornitori.GetRagioneSocialeCliFor(Variant(QStringLiteral("F")), Variant(vettore));
            if (!vb::AsText(tr.Rag_Vettore).isEmpty()) vettori.insert(vettore, tr.Rag_Vettore);
        }
        tr.Codice_Banca_Azienda = tr.Codice_Agenzia_Azienda = Variant(QString());
        tr.FlagVettore = Variant(0);

        // The file's balances in the order of the export: fields 69 to 71 for the period, 72 to 74
        // for the progressive ones. The block below replaces the first three when the journal is
        // imported too.
        CliForSaldi saldi{numero(69), numero(70), numero(71), numero(72), numero(73), numero(74)};
        if (ConPrimaNota) {
            // The journal imported in the same run moves these: they keep what the row
            // holds (a new row holds 0).
            db::Recordset rs;
            // The row is read by the prefixed key and before the save, which would otherwise put
            // the file's period balances over those held. A customer whose SaldoDarePeriodo is 100
            // keeps 100 whatever field 70 says.
            rs.Open(QStringLiteral("SELECT [SaldoInizPeriodo], [SaldoDarePeriodo], [SaldoAverePeriodo] FROM %1 "
                                   "WHERE [Codice Cliente] = ?")
                        .arg(tabella),
                    cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {k});
            const bool esiste = !rs.Eof();
            // Zero covers two cases: no row yet, and a row whose column is Null. The recordset is
            // not touched when it has no row.
            saldi.SaldoInizPeriodo = esiste ? mcs::GetValoreCampo(rs.Fields(0), Variant(0)) : Variant(0);
            saldi.SaldoDarePeriodo = esiste ? mcs::GetValoreCampo(rs.Fields(1), Variant(0)) : Variant(0);
            saldi.SaldoAverePeriodo = esiste ? mcs::GetValoreCampo(rs.Fields(2), Variant(0)) : Variant(0);
            rs.Close();
        }
        // The five blocks with one read and one write of the row.
        objClientiFornitori.SalvaRecordCompleto(ind, k, a, m, r2, tr, saldi, clientID, hWnd, Cancel, true);
        // The name joins the key after the save, for the messages. Added earlier it would break
        // the comparison of the carrier with chiave above, which needs the bare code.
        chiave += QLatin1Char(' ') + c(3);
        return QString();
    });
    // The result is False on each normal return and says nothing about the lines that were not
    // saved; those go to the batch-error report.
    return false;
}

} // namespace ravo
