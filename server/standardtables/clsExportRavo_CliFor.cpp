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

const Tipo kCLI{"CLI", "RavoPlus - Funzione Import Cli/For", "Export Cli/For: ", "Import cliente/fornitore: "};
const Tipo kFOR{"FOR", "RavoPlus - Funzione Import Cli/For", "Export Cli/For: ", "Import cliente/fornitore: "};

bool Fornitori(const Variant& FlagCliFor) { return vb::AsText(FlagCliFor) == QLatin1String("F"); }

// The fields of an open recordset by name, looked up once per name for the whole
// export (the field objects stay for the recordset's life).
class Colonne {
public:
    db::Field& operator()(db::Recordset& rs, const char* nome) {
        if (m_rs != &rs) {
            m_rs = &rs;
            m_campi.clear();
        }
        auto it = m_campi.constFind(nome);   // keyed by the literal's address
        if (it == m_campi.constEnd()) it = m_campi.insert(nome, &rs.Fields(QString::fromUtf8(nome)));
        return **it;
    }

private:
    db::Recordset* m_rs = nullptr;
    QHash<const char*, db::Field*> m_campi;
};

// A flag as the record carries it: the absolute value of its number, "0" for Null.
QString FlagNumero(const db::Field& campo) {
    const Variant& v = campo.Value();
    if (v.isNull() || v.isEmpty()) return QStringLiteral("0");
    if (const bool* b = v.get<bool>()) return *b ? QStringLiteral("1") : QStringLiteral("0");
    return QString::number(std::llabs(qint64(std::llround(vb::Val(v)))));
}

} // namespace

Variant clsExportRavo::ExportCliFor(modRavoServer::BarraStato& formAttiva, clsNazioni& objNazioni,
                                     clsBanche& objBancheClienti, const Variant& FlagCliFor, const QString& PrefissoCli,
                                     const QString& PrefissoFor, const QString& nomeFile, qint16 Separatore) {
    const bool fornitori = Fornitori(FlagCliFor);
    const QString prefisso = fornitori ? PrefissoFor : PrefissoCli;
    // Look-ups kept per code for the length of the export.
    QHash<QString, QString> iso, abi, cab;
    Colonne col;
    auto cerca = [](QHash<QString, QString>& cache, const QString& chiave, const std::function<QString()>& chiedi) {
        auto it = cache.constFind(chiave);
        if (it == cache.constEnd()) it = cache.insert(chiave, chiedi());
        return *it;
    };
    Esporta(cn, formAttiva, nomeFile, Separatore, fornitori ? kFOR : kCLI,
            fornitori ? QStringLiteral("SELECT * FROM [Anagrafica Fornitori]") : QStringLiteral("SELECT * FROM [Anagrafica Clienti]"),
            [&](db::Recordset& rs) {
                const Variant vuoto{QString()};
                auto t = [&](const char* c) {
                    const Variant x = mcs::GetValoreCampo(col(rs, c), vuoto);
                    return x.isNull() || x.isEmpty() ? QString() : vb::AsText(x);
                };
                auto d = [&](const char* c, const Variant& def) { return mcs::GetValoreCampo(col(rs, c), def); };
                auto sx = [&t](const char* c, int w) { return Sx(t(c), w); };
                auto dx = [&t](const char* c, int w) { return Dx(t(c), w); };
                auto importo = [&](const char* c) { return Importo(d(c, Variant(0))); };
                auto perc = [&](const char* c) { return Dx(mcs::PercentualeExport(d(c, Variant(0))), 9); };
                auto data = [&](const char* c) { return Dx(Data(col(rs, c).Value()), 8); };
                auto codiceNumero = [&t](const char* c) { return NumeroCodice(t(c)); };
                auto blanks = [](int n) { return QString(n, u' '); };
                const QString nazione = t("Codice Nazione"), banca = t("Codice Banca"), agenzia = t("Codice Agenzia");
                const QString codIso = cerca(iso, nazione, [&] { return objNazioni.GetCodiceIsoNazione(nazione); });
                const QString codAbi =
                    cerca(abi, banca, [&] { return vb::AsText(objBancheClienti.GetAbiBanca(Variant(banca))); });
                const QString codCab = cerca(cab, banca + QChar(0) + agenzia, [&] {
                    return vb::AsText(objBancheClienti.GetCabBanca(Variant(banca), Variant(agenzia)));
                });
                QStringList f;
                f.reserve(151);
                f << Dx(NumeroCodice(ApplicaPrefisso(t("Codice Cliente"), prefisso)), 6)
                  << (fornitori ? QStringLiteral("1") : QStringLiteral("0")) << sx("Ragione Sociale", 40) << sx("Nome", 20)
                  << sx("Cognome", 20) << sx("Partita Iva", 16) << sx("Codice Fiscale", 16) << sx("Indirizzo", 35)
                  << sx("Cap", 5) << sx("Località", 25) << sx("Provincia", 3) << Sx(codIso, 3)
                  << QString() << QString() << blanks(18) << blanks(18) << QString() << sx("Indirizzo", 35)
                  << sx("Cap", 5) << sx("Località", 25) << sx("Provincia", 3) << Sx(nazione, 3)
                  << QString() << QString() << sx("Telefono", 18) << sx("Fax", 18) << QString() << data("Data nascita")
                  << sx("Località nascita", 30) << sx("Provincia nascita", 3)
                  << Sx(vb::AsText(d("Persona Fisica", Variant(QStringLiteral("0")))), 1)
                  << mcs::SessoExport(d("Sesso", Variant(QStringLiteral("M")))) << sx("Contatto", 35)
                  << sx("Codice selezione", 4) << mcs::ObsoletoExport(d("Obsoleto", Variant(0))) << QString() << QString()
                  << QStringLiteral("0") << QStringLiteral("0") << dx("Codice valuta", 2) << QString() << blanks(30)
                  << blanks(30) << blanks(20) << blanks(20) << QString();
                for (int i = 47; i <= 50; ++i) f << QStringLiteral(" ");
                for (int i = 51; i <= 54; ++i) f << Dx(QStringLiteral("0.00"), 18);
                f << QString();
                for (int i = 56; i <= 59; ++i) f << QStringLiteral(" ");
                f << QStringLiteral("0") << QStringLiteral("0") << sx("SottocontoApparten", 7) << blanks(6)
                  << QStringLiteral("0") << QStringLiteral("0") << QString() << importo("Fido") << QString();
                for (const char* c : {"SaldoInizPeriodo", "SaldoDarePeriodo", "SaldoAverePeriodo", "SaldoInizProgress",
                                      "SaldoDareProgress", "SaldoAvereProgress"})
                    f << importo(c);
                f << Sx(InteroOVuoto(Variant(t("Codice Iva"))), 3) << sx("Numero Esenzione", 8)
                  << data("Data Esenzione") << sx("Protocollo Esenzione", 8)
                  << Sx(InteroOVuoto(Variant(t("Cod agente"))), 6) << sx("Codice Pagamento", 3)
                  << Dx(codiceNumero("Codice Banca"), 5)
                  << Dx(codiceNumero("Codice Agenzia"), 5) << sx("Codice zona", 3)
                  << sx("Codice sottozona", 3) << dx("Cod Mezzo", 3) << QString()
                  << Sx(InteroOVuoto(Variant(t("Cod Vettore"))), 6)
                  << Sx(codiceNumero("Cod Porto"), 3) << sx("Numero Listino", 2) << perc("Sconto %")
                  << perc("Sconto2 %") << QStringLiteral("0") << QString() << FlagNumero(col(rs, "Fattura riepilogativa"))
                  << QStringLiteral("0") << sx("Scaglione provvigioni", 1);
                for (const char* c : {"1 Mese Escluso", "2 Mese Escluso", "Scadenza al"})
                    f << Dx(InteroOVuoto(col(rs, c).Value()), 2);
                f << QString() << QString() << FlagNumero(col(rs, "Stampa prezzi in DDT"))
                  << FlagNumero(col(rs, "Addebito bolli in fattura")) << FlagNumero(col(rs, "Addebito spese incasso"))
                  << QStringLiteral("0") << QString() << dx("Cod Aspetto Beni", 3) << QStringLiteral(" 0")
                  << FlagNumero(col(rs, "Scorporo iva"));
                for (int i = 110; i <= 116; ++i) f << QString();
                f << FlagNumero(col(rs, "Proposta ultimi prezzi")) << QString() << QString() << QString()
                  << sx("ContrCostoRic", 7) << QString() << QString() << sx("Numero C/C", 20) << blanks(5) << blanks(5)
                  << blanks(7) << Sx(codAbi, 5) << Sx(codCab, 5)
                  << QStringLiteral("0") << QStringLiteral("0   ") << QStringLiteral("0")
                  << FlagNumero(col(rs, "Gestione ultimi prezzi")) << QStringLiteral("0") << QStringLiteral("0") << blanks(6)
                  << QString() << sx("E-mail", 40) << sx("Sito Web", 60) << sx("Cellulare", 18) << QStringLiteral("0")
                  << QStringLiteral("0") << FlagNumero(col(rs, "Autorizzazione trattamento dati")) << sx("IBAN", 4)
                  << sx("BBAN", 30) << QStringLiteral("0       ") << QStringLiteral("0") << QStringLiteral("0")
                  << QStringLiteral("0") << QStringLiteral("0    ")
                  << Sx(vb::AsText(d("Tipo soggetto allegati", Variant(QStringLiteral("0")))), 1);
                return f;
            },
            [&](db::Recordset& rs) { return vb::AsText(mcs::GetValoreCampo(col(rs, "Codice Cliente"), Variant(QString()))); });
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
    auto cerca = [&cache](const char* tipo, const QString& chiave, const std::function<Variant()>& chiedi) {
        const QString k = QLatin1String(tipo) + QChar(0) + chiave;
        auto it = cache.constFind(k);
        if (it == cache.constEnd()) it = cache.insert(k, chiedi());
        return *it;
    };
    QHash<QString, Variant> vettori;

    Importa(cn, formAttiva, nomeFile, Separatore, fornitori ? kFOR : kCLI, 151, [&](const QStringList& f, QString& chiave) {
        auto c = [&f](int n) { return f[n - 1].trimmed(); };
        auto g = [&f](int n) { return f[n - 1]; };   // untrimmed
        auto v = [&c](int n) { return Variant(c(n)); };
        auto numero = [&c](int n) { return NumeroFile(c(n)); };
        const QString codice = mcs::NumeroImport6Cifre(Variant(c(1)));
        if (codice.isEmpty()) return QStringLiteral("codice cliente/fornitore vuoto o zero (\"%1\")").arg(c(1));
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
        for (Variant* x : {&a.Ragione_Sociale_2, &a.Telefono2, &a.Fax2, &a.Cellulare2, &a.Libero1, &a.Libero2, &a.Libero3,
                           &a.Libero4, &a.Libero5, &a.Libero6, &a.Libero7, &a.Libero8, &a.Libero9, &a.Libero10, &a.PEC,
                           &a.User_Web, &a.Password_Web, &a.Nazione_nascita, &a.Nazione_domicilio, &a.Note})
            *x = Variant(QString());

        const QString iva = mcs::NumeroImport3Cifre(v(75)), zona = g(83).left(2).trimmed(), sottozona = c(84),
                      pagamento = c(80), banca = mcs::CodiceImport5Cifre(Variant(g(81))),
                      agenzia = mcs::CodiceImport5Cifre(Variant(g(82))), listino = c(89),
                      agente = mcs::NumeroImport6Cifre(v(79));
        CliForDatiCommerciali m;
        m.Codice_Cliente = k;
        m.CodiceIva = Variant(iva);
        m.Descrizione_Iva = cerca("iva", iva, [&] { return objCodiciIVA.GetDescrizioneIva(Variant(iva)); });
        m.aliquota = cerca("aliquota", iva, [&] { return objCodiciIVA.GetAliquotaIva(Variant(iva)); });
        m.Numero_Esenzione = v(76);
        m.Data_Esenzione = mcs::DataImport(v(77));
        m.Protocollo_Esenzione = v(78);
        m.Codice_Zona = Variant(zona);
        m.Codice_Sottozona = Variant(sottozona);
        m.Descrizione_Zona =
            cerca("zona", zona, [&] { return objZone.GetDescrizioneZona(Variant(zona), Variant(QStringLiteral("   "))); });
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
            tr.Rag_Vettore = objClientiFornitori.GetRagioneSocialeCliFor(Variant(QStringLiteral("F")), Variant(vettore));
            if (!vb::AsText(tr.Rag_Vettore).isEmpty()) vettori.insert(vettore, tr.Rag_Vettore);
        }
        tr.Codice_Banca_Azienda = tr.Codice_Agenzia_Azienda = Variant(QString());
        tr.FlagVettore = Variant(0);

        CliForSaldi saldi{numero(69), numero(70), numero(71), numero(72), numero(73), numero(74)};
        if (ConPrimaNota) {
            // The journal imported in the same run moves these: they keep what the row
            // holds (a new row holds 0).
            db::Recordset rs;
            rs.Open(QStringLiteral("SELECT [SaldoInizPeriodo], [SaldoDarePeriodo], [SaldoAverePeriodo] FROM %1 "
                                   "WHERE [Codice Cliente] = ?")
                        .arg(tabella),
                    cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {k});
            const bool esiste = !rs.Eof();
            saldi.SaldoInizPeriodo = esiste ? mcs::GetValoreCampo(rs.Fields(0), Variant(0)) : Variant(0);
            saldi.SaldoDarePeriodo = esiste ? mcs::GetValoreCampo(rs.Fields(1), Variant(0)) : Variant(0);
            saldi.SaldoAverePeriodo = esiste ? mcs::GetValoreCampo(rs.Fields(2), Variant(0)) : Variant(0);
            rs.Close();
        }
        // The five blocks with one read and one write of the row.
        objClientiFornitori.SalvaRecordCompleto(ind, k, a, m, r2, tr, saldi, clientID, hWnd, Cancel, true);
        chiave += QLatin1Char(' ') + c(3);
        return QString();
    });
    return false;
}

} // namespace ravo
