// Invoice posting: each printed, not yet posted invoice or credit note of the
// sibling product becomes a main journal entry and the settlement entries of the
// amounts it settled at once, its due dates get the main registration and the
// invoice its posted flag, all in one transaction per document. A document that is
// refused or fails leaves nothing behind and the run goes on with the next one.
#include "core/LettureTransazione.h"
#include "core/modComuniRavo.h"
#include "core/modRavoServer.h"
#include "db/DbError.h"
#include "db/ResultSet.h"
#include "db/Recordset.h"
#include "duedates/clsElaboraFatture.h"
#include "duedates/clsElaboraFatture_Corsa.h"
#include "duedates/clsScadenze.h"
#include "journal/clsCausaliContabili.h"
#include "journal/clsPrimaNota.h"
#include "registry/clsClientiFornitori.h"
#include "registry/clsCodiciIva.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "setup/clsTabRiferimenti.h"
#include "ui/UserInterface.h"
#include <QHash>
#include <QPair>
#include <algorithm>
#include <cmath>
#include <optional>

namespace ravo {

using namespace modComuniRavo;
using elaborazionefatture::ChiaveDocumento;
using elaborazionefatture::CorsaFatture;
using elaborazionefatture::Fattura;
using elaborazionefatture::kSqlRicaviDocumento;

namespace {

const QString kTitolo = QStringLiteral("Elaborazione fatture");

QString testo(const Variant& v) { return v.isNull() || v.isEmpty() ? QString() : vb::AsText(v); }
QString conto(const Variant& v) { return testo(v).trimmed(); }

bool EData(const Variant& v) { return !v.isNull() && !v.isEmpty() && vb::IsDate(v) && vb::DateValue(v).date().isValid(); }

QString DataTesto(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// A number of the VAT slots, written by the sibling product in the Italian form; a
// blank reads 0, anything else that is no number is an error of the document.
double NumeroSlot(const QString& s) {
    const QString t = s.trimmed();
    if (t.isEmpty()) return 0;
    if (!vb::IsNumeric(Variant(t)))
        throw RuntimeError(err::TypeMismatch, QStringLiteral("tabella IVA non valida (\"%1\")").arg(t));
    return vb::CDbl(Variant(t));
}

// Rows 1 to 5 from the five slots of 42 characters (code, taxable, rate; 14 each).
void RiempiTabellaIva(const QString& tabella, TabellaIvaDocumento& t) {
    for (int n = 1; n <= 5; ++n) {
        const QString slot = tabella.mid(42 * (n - 1), 42);
        const double codice = std::round(NumeroSlot(slot.mid(0, 14)));
        if (codice == 0) continue;
        auto& r = t[size_t(n)];
        r[1] = codice;
        r[3] = NumeroSlot(slot.mid(14, 14));
        r[4] = NumeroSlot(slot.mid(28, 14));
    }
}


// The base codes of the document's VAT slots, as the stamp duty's look-up asks them;
// none when the slots do not read (the posting then tells why).
QStringList CodiciTabellaIva(clsCodiciIva& codici, const QString& tabella) {
    QStringList out;
    if (tabella.isEmpty()) return out;
    TabellaIvaDocumento t{};
    try {
        RiempiTabellaIva(tabella, t);
    } catch (const RuntimeError&) {
        return out;
    }
    for (int i = 1; i <= 5; ++i)
        if (t[size_t(i)][1] != 0) {
            const QString puro = codici.GetCodiceIVAPuro(Variant(FormattaCodice3Bis(Variant(t[size_t(i)][1]))));
            if (!out.contains(puro)) out << puro;
        }
    return out;
}

// Whether the document settles an amount at once (a settlement entry pays one of its
// due dates): split payment, advance, withholdings, write-off, gifts.
bool Rileva(const Fattura& f) {
    if (!f.split.isZero() || !f.acconto.isZero() || !f.ritenuta1.isZero() || !f.ritenuta2.isZero() ||
        !f.abbuono.isZero())
        return true;
    if (f.tabellaIva.isEmpty()) return false;
    TabellaIvaDocumento t{};
    try {
        RiempiTabellaIva(f.tabellaIva, t);
    } catch (const RuntimeError&) {
        return false;
    }
    for (int i = 1; i <= 5; ++i) {
        const QString codice = vb::Format(Variant(t[size_t(i)][1]), QStringLiteral("000"));
        if (t[size_t(i)][1] != 0 && (codice.startsWith(QLatin1Char('8')) || codice.startsWith(QLatin1Char('9'))))
            return true;
    }
    return false;
}

} // namespace

void clsElaboraFatture::ElaboraFatture(modRavoServer::BarraStato* objFormAttiva, clsPrimaNota& objPrimaNota,
                                       clsCausaliContabili& objCausaliContabili,
                                       clsClientiFornitori& objClientiFornitori, clsSaldaconto* /*objSaldaconto*/,
                                       clsScadenze& objScadenze, clsTabRiferimenti& objTabRiferimenti,
                                       clsCodiciIva& objCodiciIVA, const ArgomentiElaborazioneFatture& rif,
                                       const Variant& clientID, qint32 hWnd, const QString& Caption) {
    auto msgBar = [&](const QString& t) {
        if (objFormAttiva) objFormAttiva->MsgBar(t, 1);
    };
    qint32 registrazioni = 0;
    QStringList codiciAzienda;

    // Each document below starts again after a DuplicateKey.
    const NumeriPrevisti previsti(objPrimaNota);
    // The rows of the tables a posting never writes (the causal, the company table, the
    // VAT codes, the currency) kept across the documents on the server kind, checked in
    // each document's flight.
    const letture::Conservazione conservate(cn);
    EsercizioChiusoPostato chiuso(objPrimaNota);
    MousePointerClessidra();
    // On the server kind each document is one flight: what it is built on is read before
    // (its revenues with its piece of the run, its customer's account with the selection)
    // and checked by the server with its writes.
    const bool unVolo = cn->kind() == db::Kind::PostgreSQL;
    const QDate da = vb::DateValue(rif.avar_DaData).date(), a = vb::DateValue(rif.avar_AData).date();
    CorsaFatture corsa(cn, {Variant(da), Variant(a.addDays(1))}, FatturePerLettura);
    Fattura f;
    bool presente = false;
    try {
        presente = corsa.Prossima(f);
    } catch (...) {
        MousePointerDefault();
        throw;
    }
    if (!presente) {
        MousePointerDefault();
        Beep();
        MsgBox(QStringLiteral("Nessuna fattura da elaborare."), vbExclamation, Caption);
        return;
    }
    // As the company table named them when the run began: the first document asks them with
    // its other reads (named otherwise now, it asks those too).
    codiciAzienda = corsa.CodiciIvaAzienda();

    for (; presente; presente = corsa.Prossima(f)) {
        const QString serieTesto = FormattaSerieDocumento(Variant(f.serie));
        const QString numeroTesto = QString::number(f.numero) + serieTesto;
        AvvisiDifferiti avvisi;
        // On the server kind the warnings of a settlement without its due date follow those
        // that come with the document's answers (an account not in the chart), as where
        // each comes at once.
        AvvisiDifferiti avvisiScadenze;
        const auto unisci = [&] {
            for (const AvvisiDifferiti::Avviso& a : avvisiScadenze.Elenco()) avvisi.Aggiungi(a.testo, a.titolo, a.beep, a.icona);
            avvisiScadenze.clear();
        };
        qint32 registrazioniDocumento = 0;
        // The server refused what the document took as read before its transaction: made
        // again, the document reads it.
        bool ricaviRifiutati = false, clienteRifiutato = false, scadenzeRifiutate = false, testataRifiutata = false;
        const auto giaContabilizzata = [&] {
            return QStringLiteral("La fattura n. %1 risulta già contabilizzata (da un'altra postazione): non è stata "
                                  "contabilizzata di nuovo.")
                .arg(numeroTesto);
        };

        // Everything of one document; false when it is refused (nothing kept).
        auto posta = [&]() -> bool {
            registrazioniDocumento = 0;
            avvisiScadenze.clear();
            // The header as this transaction reads it: on the file kind always (nothing changes
            // it under the write lock the transaction holds), on the server kind under the
            // claim's lock when it cannot be checked or its check refused what the run read.
            const bool testataLetta = !unVolo || testataRifiutata ||
                                      !std::all_of(f.testata.begin(), f.testata.end(), letture::ValoreConfrontabile);
            if (testataLetta) {
                if (!RileggiFattura(f)) {
                    avvisi.Aggiungi(giaContabilizzata(), kTitolo);
                    return false;
                }
                // Printed no more, or of a kind the posting leaves: left out as the run's
                // selection leaves it.
                if (!f.daContabilizzare) return false;
            }
            // A refusal told on the header as the run read it holds only if the header still
            // is so: checked first, changed meanwhile the document is made again reading it.
            const auto rifiutoSullaTestata = [&] {
                if (!testataLetta && VerificaFattura(f, testataRifiutata)) cn->Sincronizza();
            };
            const bool notaCredito = f.tipoDocumento == QLatin1String("NOTA CREDITO");
            const char* latoCliente = notaCredito ? "A" : "D";
            const char* latoRicavi = notaCredito ? "D" : "A";
            const Variant tipoScadenza(f.tipoCliFor == QLatin1String("F") ? QStringLiteral("FO") : QStringLiteral("CL"));
            // The run's next reads go with this document's flight, the due dates of its piece
            // too when it settles an amount.
            corsa.AccodaLetture(Rileva(f));
            // What the document reads of the tables a posting never writes, announced at
            // once: kept from the documents before, it is checked with the writes.
            objPrimaNota.PrecaricaCausale(!f.causale.isEmpty() ? f.causale
                                                               : conto(notaCredito ? rif.avar_CausaleNoteCredito
                                                                                   : rif.avar_CausaleFatture));
            modRavoServer::PrecaricaDecimaliValuta(Variant(f.valuta), cn);
            objTabRiferimenti.PrecaricaTabellaAzienda();
            // The VAT codes the company table named for the document before: read again
            // here, the codes it names now come further down.
            for (const QString& codice : codiciAzienda) objCodiciIVA.PrecaricaCodice(Variant(codice));
            for (const QString& codice : CodiciTabellaIva(objCodiciIVA, f.tabellaIva)) objCodiciIVA.PrecaricaCodice(Variant(codice));
            // The revenues by account, the lines summed by the database where their
            // arithmetic is the same (account, VAT included, rate): read with the same.
            struct Gruppo {
                QString conto;
                ExactAmount lordo, somma;
            };
            std::vector<Gruppo> letti;
            bool ricaviLetti = false;
            const auto leggiRicavi = [&](const db::ResultSet& ricavi) {
                const auto percento = [](float p) { return Currency::fromDouble(double(p)); };
                const Currency s1 = percento(f.sconto1), s2 = percento(f.sconto2),
                               sp = percento(f.scontoPagamento);
                for (size_t i = 0; i < ricavi.rows; ++i) {
                    const QString c = conto(ricavi.at(i, 0));
                    ExactAmount netto(ConvertiInCurrency(ricavi.at(i, 3)));
                    const Variant aliquota = ricavi.at(i, 2);
                    if (ConvertiInDouble(ricavi.at(i, 1)) != 0) {
                        // VAT included at a rate nobody knows: no revenue to take out of it.
                        if (aliquota.isNull()) continue;
                        netto = netto.withoutVat(Currency::fromDouble(ConvertiInDouble(aliquota)));
                    }
                    if (letti.empty() || letti.back().conto != c) letti.push_back({c, {}, {}});
                    letti.back().lordo += netto;
                    letti.back().somma += netto.lessPercent(s1).lessPercent(s2).lessPercent(sp);
                }
                ricaviLetti = true;
            };
            const std::vector<Variant> documento{Variant(f.numero), Variant(f.serie)};
            const elaborazionefatture::RicaviPezzo* ricaviPezzo = unVolo && !ricaviRifiutati ? corsa.Ricavi() : nullptr;
            const db::ResultSet ricaviCorsa = ricaviPezzo ? ricaviPezzo->Di(ChiaveDocumento(f.numero, f.serie)) : db::ResultSet();
            // Read with the document's piece, checked by the server in this flight: changed
            // meanwhile, the document is made again on its revenues read in its transaction.
            if (ricaviPezzo &&
                letture::VerificaRighe(cn, kSqlRicaviDocumento, documento, ricaviCorsa,
                                       QStringLiteral("Le righe della fattura n. %1 sono state variate nel frattempo.")
                                           .arg(numeroTesto),
                                       [&ricaviRifiutati] { ricaviRifiutati = true; }))
                leggiRicavi(ricaviCorsa);
            else
                cn->AccodaLettura(kSqlRicaviDocumento, documento, leggiRicavi);

            // Customer account: on the server kind as the selection read it, checked by the
            // server in this flight (changed meanwhile, the document is made again on the
            // account read in its transaction).
            QString cliente;
            if (unVolo && !clienteRifiutato) {
                cliente = conto(f.sottocontoCliente);
                VerificaSottocontoCliente(f.codiceCliente, f.clienteTrovato, f.sottocontoCliente, clienteRifiutato);
            } else {
                cliente = conto(objClientiFornitori.GetSottocontoCliFor(Variant("C"), Variant(f.codiceCliente)));
            }
            if (cliente.isEmpty()) {
                cliente = conto(rif.avar_ClientiStandard);
            } else {
                objPrimaNota.SeSottocontoManca(cliente, [&avvisi, codice = f.codiceCliente, numeroTesto, cliente] {
                    avvisi.Aggiungi(QStringLiteral("Attenzione per il cliente con codice %1 (utilizzato nella fattura "
                                                   "numero %2) è stato impostato il sottoconto %3 non esistente nel "
                                                   "piano dei conti.")
                                        .arg(codice, numeroTesto, cliente),
                                    QStringLiteral("ElaborazioneFatture"), true, AvvisiDifferiti::Informazione);
                });
            }

            // The causal and the VAT account.
            const bool causalePropria = !f.causale.isEmpty();
            QString causale = conto(notaCredito ? rif.avar_CausaleNoteCredito : rif.avar_CausaleFatture);
            QString contoIva = conto(rif.avar_IvaVendite);
            QString tipoRegistro = QStringLiteral("1"), registro = QStringLiteral("01");
            if (causalePropria) {
                const Variant c(f.causale);
                const QString tipoCausale = objCausaliContabili.GetTipoCausale(c);
                tipoRegistro = objCausaliContabili.GetTipoRegistroIvaCausaleContabile(c);
                if (tipoRegistro == QLatin1String("1"))
                    contoIva = conto(tipoCausale == QLatin1String("7") || tipoCausale == QLatin1String("8")
                                         ? rif.avar_IvaEsigDiff : rif.avar_IvaVendite);
                else if (tipoRegistro == QLatin1String("3")) contoIva = conto(rif.avar_IvaCorrispettiviScorporo);
                else if (tipoRegistro == QLatin1String("5")) contoIva = conto(rif.avar_IvaSospensione);
                else if (tipoRegistro == QLatin1String("7")) contoIva = conto(rif.avar_IvaEsigDiff);
                QString rifiuto;
                if (!objCausaliContabili.ExistCausaleContabile(c))
                    rifiuto = QStringLiteral("Impossibile elaborare la fattura/nota credito n. %1 la causale contabile "
                                             "indicata non è codificata su RavoPlus.");
                else if (!QStringList{"1", "3", "5", "7"}.contains(tipoRegistro))
                    rifiuto = QStringLiteral("Impossibile elaborare la fattura/nota credito n. %1 la causale contabile "
                                             "indicata non è una causale IVA utilizzabile.");
                else if (notaCredito && tipoCausale != QLatin1String("1") && tipoCausale != QLatin1String("8"))
                    rifiuto = QStringLiteral("Impossibile elaborare la nota credito n. %1 la causale contabile indicata "
                                             "non è allineata al tipo di documento.");
                else if (!notaCredito && tipoCausale != QLatin1String("0") && tipoCausale != QLatin1String("7"))
                    rifiuto = QStringLiteral("Impossibile elaborare la fattura n. %1 la causale contabile indicata non "
                                             "è allineata al tipo di documento.");
                if (!rifiuto.isEmpty()) {
                    rifiutoSullaTestata();
                    avvisi.Aggiungi(rifiuto.arg(numeroTesto), kTitolo);
                    return false;
                }
                causale = f.causale;
                Variant proposto;
                objCausaliContabili.GetRegistroIVAProposto(c, proposto);
                registro = testo(proposto).trimmed();
                if (registro.isEmpty() || registro == QLatin1String("0") || registro == QLatin1String("00"))
                    registro = QStringLiteral("01");
            }

            msgBar(QStringLiteral("Elaborazione fattura n. %1 %2 del %3")
                       .arg(QString::number(f.numero), serieTesto,
                            EData(f.data) ? DataTesto(vb::DateValue(f.data).date()) : testo(f.data)));
            if (!EData(f.data)) {
                rifiutoSullaTestata();
                avvisi.Aggiungi(QStringLiteral("Impossibile elaborare la fattura n. %1 data documento non indicata.")
                                    .arg(numeroTesto),
                                kTitolo, true, AvvisiDifferiti::NessunaIcona);
                return false;
            }
            const QDate dataDocumento = vb::DateValue(f.data).date();
            // Only the invoice of this date (the same number and series return every
            // year), claimed first inside the document's transaction: the row's lock
            // keeps a second workstation waiting, which then finds it posted.
            if (!PrenotaFattura(Variant(f.numero), Variant(f.serie), dataDocumento)) {
                avvisi.Aggiungi(giaContabilizzata(), kTitolo);
                return false;
            }
            // Under the claim's lock: the header the run read is still the stored one.
            if (!testataLetta) VerificaFattura(f, testataRifiutata);
            // The number of a document that cannot foresee it (the run's first) is read with
            // the next statement that waits, under the counters' lock taken after the claim.
            objPrimaNota.AnnunciaNumero();
            const Variant dataRegistrazione(rif.bool_ContabilizzaDataFattura
                                                ? dataDocumento
                                                : vb::DateValue(rif.avar_DataContabilizzazione).date());

            // A line of this document: its number, dates, causal, document and currency.
            auto riga = [&](qint32 numero, const char* tipo, int n, const char* lato, const QString& sottoconto,
                            const Currency& importo, const QString& causaleRiga, const QString& descrizione) {
                RigaAutomaticaPrimaNota r;
                r.NumeroRegistrazioneTmp = Variant(numero);
                r.DataRegistrazioneTmp = dataRegistrazione;
                r.DataCompetenzaTmp = dataRegistrazione;
                r.TipoRigaIvaNormaleTmp = Variant(QString::fromLatin1(tipo));
                r.NumRigaAVideoTmp = Variant(n);
                r.DareAvereTmp = Variant(QString::fromLatin1(lato));
                r.SottocontoTmp = Variant(sottoconto);
                r.IndClienteFornitoreTmp = Variant(QString());
                r.CodClienteFornitoreTmp = Variant(QString());
                r.CodiceCausaleTmp = Variant(causaleRiga);
                r.DescrizioneSupplementareTmp = Variant(descrizione);
                r.ImportoMovimentoTmp = importo;
                r.CodiceIvaTmp = Variant(QString());
                r.IndicatoreCliFor_IvaTmp = Variant(QString());
                r.CodiceCliFor_IvaTmp = Variant(QString());
                r.TipoRegistroIvaTmp = Variant("0");
                r.NumRegistroIvaTmp = Variant("00");
                r.DataDocumentoTmp = Variant(dataDocumento);
                r.SerieDocumentoTmp = Variant(f.serie);
                r.NumeroDocumentoTmp = f.numero;
                r.ValutaTmp = Variant(f.valuta);
                r.CambioTmp = f.cambio;
                return r;
            };
            auto scrivi = [&](RigaAutomaticaPrimaNota& r) {
                ScriviRecordPrimaNota(objPrimaNota, objCausaliContabili, r, clientID, hWnd, true);
            };

            // The VAT codes of the company table (read with the customer's account): read
            // already when they are those of the document before, else with the next read.
            codiciAzienda.clear();
            for (const Variant& codice : {objTabRiferimenti.GetCodiceIvaSpeseIncasso(),
                                          objTabRiferimenti.GetCodiceIvaEsclusoArt15()})
                if (!conto(codice).isEmpty()) {
                    objCodiciIVA.PrecaricaCodice(Variant(conto(codice)));
                    codiciAzienda << conto(codice);
                }

            // ---- The main entry ----
            const qint32 numero = vb::CLng(objPrimaNota.GetNumeroNuovaRegistrazionePrimaNota());
            ++registrazioniDocumento;
            int n = 1;
            {
                RigaAutomaticaPrimaNota r = riga(numero, "", n, latoCliente, cliente, f.totale, causale, QString());
                r.IndClienteFornitoreTmp = Variant(f.tipoCliFor);
                r.CodClienteFornitoreTmp = Variant(f.codiceCliente);
                r.DataCompetenzaIvaTmp = f.dataCompetenzaIva;
                scrivi(r);
            }
            auto ricavo = [&](const QString& sottoconto, const Currency& importo) {
                RigaAutomaticaPrimaNota r = riga(numero, "", ++n, latoRicavi, sottoconto, importo, causale, f.ragioneSociale);
                r.DataCompetenzaIvaTmp = f.dataCompetenzaIva;
                scrivi(r);
            };

            // Revenues, one row per account: the VAT taken out and the discounts applied
            // exactly, rounded once per account.
            const int decimaliDocumento = DecimaliImporto(f.valuta.trimmed().isEmpty() ? Variant() : Variant(f.valuta), cn);
            {
                // Read before the run, or with the first statement that waited (announced above).
                if (!ricaviLetti) cn->Sincronizza();
                struct Ricavo {
                    QString conto;
                    Currency somma;
                };
                std::vector<Ricavo> gruppi;
                for (const Gruppo& g : letti)
                    if (!g.lordo.isZero()) gruppi.push_back({g.conto, g.somma.round(decimaliDocumento)});
                if (gruppi.empty()) {
                    avvisi.Aggiungi(QStringLiteral("Attenzione per il documento n. %1 non sono state rilevate "
                                                   "contropartite di ricavo.").arg(numeroTesto),
                                    kTitolo);
                    ricavo(conto(rif.avar_RicaviStandard), Currency());
                }
                for (const Ricavo& g : gruppi) {
                    QString sottoconto = g.conto;
                    if (sottoconto.isEmpty()) {
                        sottoconto = conto(rif.avar_RicaviStandard);
                    } else {
                        objPrimaNota.SeSottocontoManca(sottoconto, [&avvisi, numero, sottoconto] {
                            avvisi.Aggiungi(QStringLiteral("Attenzione per la registrazione n. %1 è stato impostato il "
                                                           "sottoconto %2 non esistente nel piano dei conti.")
                                                .arg(numero)
                                                .arg(sottoconto),
                                            QStringLiteral("ElaborazioneFatture"), true, AvvisiDifferiti::Informazione);
                        });
                    }
                    ricavo(sottoconto, g.somma);
                }
            }

            // Accessory revenues.
            if (ConvertiInLong(rif.avar_TipoContabRicAcc) == 1) {
                const std::pair<const Variant*, Currency> separate[] = {
                    {&rif.avar_SottRicaviSpeseTrasporto, f.trasporto},
                    {&rif.avar_SottRicaviAccessori2, f.accessorie + f.varie},
                    {&rif.avar_SottRicaviSpeseIncasso, f.incasso},
                    {&rif.avar_SottRicaviBolli, f.bolli}};
                for (const auto& [sottoconto, importo] : separate)
                    if (!importo.isZero()) ricavo(conto(*sottoconto), importo);
            } else {
                const Currency accessori = f.trasporto + f.incasso + f.accessorie + f.varie + f.bolli;
                if (!accessori.isZero()) ricavo(conto(rif.avar_RicaviAccessori), accessori);
            }

            // Split payment: the VAT not collected, both rows under one number.
            if (!f.split.isZero()) {
                ++n;
                RigaAutomaticaPrimaNota r = riga(numero, "", n, latoCliente, contoIva, f.split, causale, QString());
                r.DataCompetenzaIvaTmp = f.dataCompetenzaIva;
                scrivi(r);
                r = riga(numero, "", n, latoRicavi, conto(rif.avar_SottIVASplitPaymentVend), f.split, causale, QString());
                r.DataCompetenzaIvaTmp = f.dataCompetenzaIva;
                scrivi(r);
            }

            // VAT: the document's table completed, then summed by code without the
            // gift prefix, one row per code.
            TabellaIvaDocumento tabella{};
            if (!f.tabellaIva.isEmpty()) RiempiTabellaIva(f.tabellaIva, tabella);
            {
                AvvisiDifferiti calcolo;
                if (!CompletaTabellaIva(objTabRiferimenti, objCodiciIVA, tabella, f.sconto1, f.sconto2,
                                        f.scontoPagamento, f.incasso, f.trasporto, f.accessorie + f.varie,
                                        f.totaleRighe, f.bolli, calcolo, Variant(f.valuta)))
                    throw RuntimeError(9, calcolo.Elenco().front().testo);
            }
            TabellaIvaRiepilogata = TabellaIvaDocumento{};
            for (int i = 1; i <= 5; ++i) {
                const auto& r = tabella[size_t(i)];
                if (r[1] == 0) continue;
                const QString codice = vb::Format(Variant(r[1]), QStringLiteral("###"));
                const QString ultime = vb::Format(Variant(codice.right(2)), QStringLiteral("###"));
                const double riepilogo = ultime.isEmpty() ? 0 : vb::CDbl(Variant(ultime));
                if (!CompilaTabellaIvaRiepilogata(riepilogo, double(float(r[4])), r[7],
                                                  ConvertiInCurrency(Variant(r[5])).toDouble(), r[2]))
                    throw RuntimeError(9, QStringLiteral("Impossibile gestire piu' di 5 codici iva."));
            }
            QString ultimoTipo = QStringLiteral("0"), ultimoRegistro = QStringLiteral("00");
            int nIva = 0;
            for (int i = 1; i <= 5; ++i) {
                const auto& s = TabellaIvaRiepilogata[size_t(i)];
                if (s[1] == 0) continue;
                RigaAutomaticaPrimaNota r = riga(numero, "I", ++nIva, latoRicavi, contoIva,
                                                 ConvertiInCurrency(Variant(s[5])), causale, f.ragioneSociale);
                r.imponibileTmp = ConvertiInCurrency(Variant(s[7] + s[2]));
                r.CodiceIvaTmp = Variant(vb::Format(Variant(s[1]), QStringLiteral("000")));
                r.IndicatoreCliFor_IvaTmp = Variant(f.tipoCliFor);
                r.CodiceCliFor_IvaTmp = Variant(f.codiceCliente);
                r.TotaleDocumentoTmp = f.totale;
                r.TipoRegistroIvaTmp = Variant(tipoRegistro);
                r.NumRegistroIvaTmp = Variant(registro);
                r.DataCompetenzaIvaTmp = f.dataCompetenzaIva;
                scrivi(r);
                ultimoTipo = tipoRegistro;
                ultimoRegistro = registro;
            }
            objPrimaNota.AggiornaProgressiviPrimaNota(Variant(numero), dataRegistrazione, Variant(ultimoTipo),
                                                     Variant(ultimoRegistro), Variant(f.serie), Variant(f.numero),
                                                     Variant(dataDocumento), Variant(0), clientID, hWnd);
            AccodaDatiRegistrazioneInScadenza(tipoScadenza, Variant(f.codiceCliente), Variant(dataDocumento),
                                              Variant(f.serie), Variant(f.numero), Variant(numero), dataRegistrazione);

            // ---- Settlement entries: customer against the counter account(s), with
            // the payment on the due date the sibling product made for the amount ----
            struct Contropartita {
                QString conto;
                Currency importo;
            };
            auto rilevazione = [&](const Currency& importo, const char* tipoEffetto, const QString& nota,
                                   const Variant& causaleRilevazione, const QString& descrizione,
                                   const QString& pagamento, const std::vector<Contropartita>& contropartite) {
                const QString causaleR = conto(causaleRilevazione);
                // The due date from those of the piece, checked by the server in this flight.
                qint32 scadenza = -1;
                const db::ResultSet* scadenzePezzo = unVolo && !scadenzeRifiutate ? corsa.Scadenze() : nullptr;
                if (scadenzePezzo) {
                    scadenza = ScadenzaAccontoVerificata(*scadenzePezzo, tipoScadenza, Variant(f.codiceCliente),
                                                         Variant(dataDocumento), Variant(f.serie), Variant(f.numero),
                                                         Variant(tipoEffetto), Variant(importo), Variant(nota),
                                                         [&scadenzeRifiutate] { scadenzeRifiutate = true; });
                }
                if (scadenza < 0)
                    scadenza = GetNumeroScadenzaAcconto(tipoScadenza, Variant(f.codiceCliente), Variant(dataDocumento),
                                                        Variant(f.serie), Variant(f.numero), Variant(tipoEffetto),
                                                        Variant(importo), Variant(nota));
                // Under the counters' lock this transaction holds the next numbers follow
                // the main entry's: the server kind takes them without a read.
                const qint32 numeroR = unVolo ? numero + registrazioniDocumento
                                              : vb::CLng(objPrimaNota.GetNumeroNuovaRegistrazionePrimaNota());
                ++registrazioniDocumento;
                RigaAutomaticaPrimaNota r = riga(numeroR, "", 1, latoRicavi, cliente, importo, causaleR, descrizione);
                r.IndClienteFornitoreTmp = Variant(f.tipoCliFor);
                r.CodClienteFornitoreTmp = Variant(f.codiceCliente);
                r.KeyScadenzeTmp = scadenza;
                scrivi(r);
                if (scadenza == 0) {
                    // No due date to pay: the entry stands alone rather than a payment
                    // belonging to nothing.
                    (unVolo ? avvisiScadenze : avvisi)
                        .Aggiungi(QStringLiteral("Attenzione per la fattura n. %1 non è stata trovata la scadenza "
                                                 "\"%2\" di %3: il pagamento non è stato registrato.")
                                      .arg(numeroTesto, nota, vb::Format(Variant(importo), QStringLiteral("#,##0.00"))),
                                  kTitolo, true, AvvisiDifferiti::Informazione);
                } else {
                    PagamentoDati p;
                    p.Numero_progressivo = Variant(scadenza);
                    p.Importo_Pagato = Variant(importo);
                    p.Data_pagamento = dataRegistrazione;
                    p.Descrizione_Pagamento = Variant(pagamento);
                    p.numeroRegistrazione = Variant(numeroR);
                    p.DataRegistrazione = dataRegistrazione;
                    p.tipo = tipoScadenza;
                    p.Codice_Cliente = Variant(f.codiceCliente);
                    p.Numero_Documento = Variant(f.numero);
                    p.Serie = Variant(f.serie);
                    p.Data_Documento = Variant(dataDocumento);
                    p.Codice_valuta = Variant(f.valuta);
                    p.Cambio = Variant(f.cambio);
                    p.Importo_Documento = Variant(f.totale);
                    if (!objScadenze.AccodaPagamento(p, clientID, hWnd) && !objScadenze.AggiungiPagamento(p, clientID, hWnd))
                        avvisi.Aggiungi(QStringLiteral("Errore in fase di registrazione del pagamento relativo alla "
                                                       "scadenza n. %1").arg(scadenza),
                                        QStringLiteral("Attenzione"), true, AvvisiDifferiti::Informazione);
                }
                int nR = 1;
                for (const Contropartita& c : contropartite) {
                    RigaAutomaticaPrimaNota r2 = riga(numeroR, "", ++nR, latoCliente, c.conto, c.importo, causaleR,
                                                      descrizione);
                    scrivi(r2);
                }
                objPrimaNota.AggiornaProgressiviPrimaNota(Variant(numeroR), dataRegistrazione, Variant("0"),
                                                         Variant("00"), Variant(f.serie), Variant(f.numero),
                                                         Variant(dataDocumento), Variant(0), clientID, hWnd);
            };
            const QString alGiorno = DataTesto(dataDocumento);
            if (!f.split.isZero())
                rilevazione(f.split, "RD", QStringLiteral("Rilevaz. Split Payment"), rif.avar_CausaleSplitPayment,
                            QStringLiteral("Giroconto split payment al ") + alGiorno, QStringLiteral("Split payment"),
                            {{conto(rif.avar_SottIVASplitPaymentVend), f.split}});
            if (!f.acconto.isZero())
                rilevazione(f.acconto, "CO", QStringLiteral("Rilevaz. acconto"), rif.avar_CausaleIncassi,
                            QStringLiteral("Contanti al ") + alGiorno, QStringLiteral("Acconto"),
                            {{conto(rif.avar_SottocontoCassa), f.acconto}});
            if (!f.ritenuta1.isZero())
                rilevazione(f.ritenuta1, "RD", QStringLiteral("Rilevaz. ritenuta 1"), rif.avar_CausaleRitenuteSubite,
                            QString(), QStringLiteral("Ritenuta"), {{conto(rif.avar_SottocontoRitenuteSubite), f.ritenuta1}});
            if (!f.ritenuta2.isZero())
                rilevazione(f.ritenuta2, "RD", QStringLiteral("Rilevaz. ritenuta 2"), rif.avar_CausaleRitenuteSubite,
                            QString(), QStringLiteral("Ritenuta"), {{conto(rif.avar_SottocontoRitenuteSubite), f.ritenuta2}});
            if (!f.abbuono.isZero())
                rilevazione(f.abbuono, "RD", QStringLiteral("Rilevaz. abbuono"), rif.avar_CausaleAbbuoni, QString(),
                            QStringLiteral("Abbuono"), {{conto(rif.avar_SottocontoAbbuoni), f.abbuono}});
            for (int i = 1; i <= 5; ++i) {
                const auto& r = tabella[size_t(i)];
                if (r[1] == 0) continue;
                const QString codice = vb::Format(Variant(r[1]), QStringLiteral("000"));
                if (!codice.startsWith(QLatin1Char('8')) && !codice.startsWith(QLatin1Char('9'))) continue;
                const Currency imponibile = ConvertiInCurrency(Variant(r[3]));
                if (codice.startsWith(QLatin1Char('8'))) {
                    const Currency iva = PercentualeImporto(imponibile, r[4]);
                    rilevazione(imponibile + iva, "CO", QStringLiteral("Rilevaz. omaggi"), rif.avar_CausaleOmaggi,
                                QString(), QStringLiteral("Omaggi"),
                                {{conto(rif.avar_SottocontoImponibileOmaggi), imponibile},
                                 {conto(rif.avar_SottocontoIvaOmaggi), iva}});
                } else {
                    rilevazione(imponibile, "CO", QStringLiteral("Rilevaz. omaggi"), rif.avar_CausaleOmaggi, QString(),
                                QStringLiteral("Omaggi"), {{conto(rif.avar_SottocontoImponibileOmaggi), imponibile}});
                }
            }
            // The next document's number is foreseen after the settlement entries' too.
            if (unVolo) objPrimaNota.NumeriPresiInFila(registrazioniDocumento);

            return true;
        };

        // One transaction per document, its numbers taken under the journal counters'
        // lock; a number stored meanwhile by a writer outside that lock makes the
        // document start again with the next one.
        bool postata = false;
        for (int tentativo = 0;; ++tentativo) {
            cn->BeginTrans();
            try {
                // Counted only once its COMMIT held: a statement kept for the COMMIT
                // may still refuse the document there.
                const bool scritta = posta();
                if (scritta) cn->CommitTrans();
                else cn->RollbackTrans();
                unisci();
                postata = scritta;
                break;
            } catch (const FatturaGiaContabilizzata&) {
                // Another workstation posted it first: what this one wrote goes with the rollback.
                cn->RollbackTrans();
                postata = false;
                avvisi.clear();
                avvisiScadenze.clear();
                avvisi.Aggiungi(giaContabilizzata(), kTitolo);
                break;
            } catch (const db::DbError& e) {
                cn->RollbackTrans();
                if (e.Number() == db::dberr::DuplicateKey && tentativo < 20) {
                    avvisi.clear();
                    continue;
                }
                unisci();
                avvisi.Aggiungi(QStringLiteral("Impossibile elaborare la fattura n. %1: %2").arg(numeroTesto, e.Description()),
                                kTitolo);
                break;
            } catch (const RuntimeError& e) {
                cn->RollbackTrans();
                unisci();
                avvisi.Aggiungi(QStringLiteral("Impossibile elaborare la fattura n. %1: %2").arg(numeroTesto, e.Description()),
                                kTitolo);
                break;
            } catch (const std::exception& e) {
                cn->RollbackTrans();
                unisci();
                avvisi.Aggiungi(QStringLiteral("Impossibile elaborare la fattura n. %1: %2")
                                    .arg(numeroTesto, QString::fromLocal8Bit(e.what())),
                                kTitolo);
                break;
            }
        }
        if (postata) registrazioni += registrazioniDocumento;
        if (!avvisi.empty()) {
            MousePointerDefault();
            avvisi.Mostra();
            MousePointerClessidra();
        }
    }
    msgBar(QStringLiteral("Elaborazione fattura completata."));
    MousePointerDefault();
    Beep();
    MsgBox(registrazioni > 0 ? QStringLiteral("Create %1 registrazioni di prima nota.").arg(registrazioni)
                             : QStringLiteral("Nessuna fattura da elaborare."),
           vbExclamation, kTitolo);
    chiuso.Mostra(kTitolo);
}

} // namespace ravo
