// The statement window's reconciliation of advances: the selected advances are
// closed with a payment of their amount, the invoice receives one payment per
// advance, and a forced closing writes off what is left. One transaction holds it
// all (the write-off included); messages come after it.
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/FlexGrid.h"
#include "core/AvvisiDifferiti.h"
#include "db/Recordset.h"
#include "duedates/clsElaboraFatture.h"
#include "duedates/clsSaldaconto.h"
#include "duedates/clsScadenze.h"
#include "journal/clsCausaliContabili.h"
#include "journal/clsPrimaNota.h"
#include "payments/frmEstrattoContoContabile.h"
#include "payments/frmRiconciliazioneAcconti.h"
#include "registry/clsClientiFornitori.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <vector>

namespace ravo::client {

namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;

// The default blocks in exec() until the dialog closes. Its result code is not used: the caller
// reads premutoOk and the dialog's other public fields afterwards, so a replacement has to set
// those fields itself.
std::function<void(frmRiconciliazioneAcconti&)> frmEstrattoContoContabile::MostraRiconciliazione =
    [](frmRiconciliazioneAcconti& f) { f.exec(); };

namespace {

// Zero-based columns of vsMovimenti, read through TextMatrix; they must follow the column order of
// the statement grid.
constexpr int kColDescrizione = 0, kColData = 4, kColImporto = 6, kColProgr = 10, kColCausale = 12;
// Starts with a comma because it is appended to either of the two messages about the number of
// invoices.
const QString kRegola = QStringLiteral(
    ", per riconciliare gli acconti con la successiva fattura vanno selezionate tutte le righe relative ad essi e la riga "
    "relativa alla fattura (che deve essere solo una).");

// Null and Empty become an empty string, so results can be compared and joined without further
// checks.
QString testo(const Variant& v) { return v.isNull() || v.isEmpty() ? QString() : vb::AsText(v).trimmed(); }

// Null, Empty or anything that is not a date gives an empty string; a time part is dropped.
QString testoData(const Variant& v) {
    return v.isNull() || v.isEmpty() || !vb::IsDate(v) ? QString()
                                                       : vb::DateValue(v).date().toString(QStringLiteral("dd/MM/yyyy"));
}

// The way back from grid text to a date. Only an existing day in exactly this format is accepted:
// "31/02/2024" gives Null.
Variant dataDi(const QString& t) {
    const QDate d = QDate::fromString(t.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? Variant(d) : Variant::null();
}

// What the reconciliation keeps of an advance: its amount and its due date's document.
struct Anticipo {
    // Taken from the grid cell with its sign, not from the due date record.
    Currency importo;
    PagamentoDati documento;   // only the document's fields
};

} // namespace

// Counts the invoice rows before any write, then closes the advances, finds the invoice and
// replaces its advance payments. It opens no transaction of its own, so the writes to the
// different due dates hold together only through the caller's.
bool frmEstrattoContoContabile::EseguiRiconciliazioneAcconti(qint32& NumeroScadenza, Currency& Residuo,
                                                            QStringList& messaggi) {
    // Trimmed because the grid cells and journal causals they are compared with are trimmed too.
    const QString causaleDDT = riferimenti.CausAnticipiDDT.trimmed();
    const QString causaleForn = riferimenti.CausAnticipoForn.trimmed();
    // An empty causal cell is no advance, whatever the references hold.
    const auto anticipo = [&](const QString& c) { return !c.isEmpty() && (c == causaleDDT || c == causaleForn); };
    const std::vector<int> selezionate = vsMovimenti->SelectedRows();
    // A row with an empty causal is neither advance nor invoice. Selected causals of "", one
    // advance and one other code therefore give fatture = 1 and pass.
    int fatture = 0;
    for (int r : selezionate) {
        const QString c = vsMovimenti->TextMatrix(r, kColCausale).trimmed();
        if (!c.isEmpty() && !anticipo(c)) ++fatture;
    }
    if (fatture != 1) {
        messaggi << (fatture > 1 ? QStringLiteral("Attenzione è stata selezionata più di una registrazione di fattura")
                                 : QStringLiteral("Attenzione non è stata selezionata nessuna registrazione di fattura")) +
                        kRegola;
        return false;
    }
    const Variant clientID = mrc::clientID;
    const qint32 hWnd = mrc::HandleFinestra(this);
    // Fills the document fields from a due date record. For number 0 or a record that does not
    // open it returns false and leaves `d` untouched. The invoice asks for the due date's amount
    // too; the advances pass nullptr.
    const auto leggiScadenza = [&](qint32 numero, PagamentoDati& d, Currency* importoScadenza) {
        db::Recordset t;
        if (numero == 0 || !objScadenze->LocalizzaRecord(t, Variant(numero), clientID, hWnd)) return false;
        d.numeroRegistrazione = Variant(testo(t.Fields(QStringLiteral("NumeroRegistrazione")).Value()));
        d.DataRegistrazione = t.Fields(QStringLiteral("DataRegistrazione")).Value();
        d.tipo = Variant(testo(t.Fields(QStringLiteral("Tipo")).Value()));
        d.Codice_Cliente = Variant(testo(t.Fields(QStringLiteral("Codice Cliente")).Value()));
        d.Numero_Documento = Variant(mcr::ConvertiInLong(t.Fields(QStringLiteral("Numero Documento")).Value()));
        d.Serie = Variant(testo(t.Fields(QStringLiteral("Serie")).Value()));
        d.Data_Documento = t.Fields(QStringLiteral("Data Documento")).Value();
        d.Codice_valuta = Variant(testo(t.Fields(QStringLiteral("Codice valuta")).Value()));
        const Variant cambio = t.Fields(QStringLiteral("Cambio")).Value();
        // A missing exchange rate counts as 1.
        d.Cambio = cambio.isNull() ? Variant(1.0) : cambio;
        d.Importo_Documento = Variant(mcr::ConvertiInCurrency(t.Fields(QStringLiteral("Importo Documento")).Value()));
        if (importoScadenza) *importoScadenza = mcr::ConvertiInCurrency(t.Fields(QStringLiteral("Importo Scadenza")).Value());
        return true;
    };
    // Adds one payment to due date `numero`. The document is copied first, so the same
    // PagamentoDati can serve again for another due date.
    const auto nuovoPagamento = [&](qint32 numero, const PagamentoDati& documento, const Currency& importo,
                                    const Variant& data, const QString& descrizione) {
        PagamentoDati p = documento;
        p.Numero_progressivo = Variant(numero);
        // Rows are numbered per due date: with a highest row of 3 the new payment becomes row 4.
        p.Riga = Variant(qint16(objScadenze->GetMaxRigaScadenzePagamenti(numero) + 1));
        p.Importo_Pagato = Variant(importo);
        p.Data_pagamento = data;
        // Only the first 50 characters are kept, so a long grid description loses its end.
        p.Descrizione_Pagamento = Variant(descrizione.left(50));
        bool Cancel = false;
        objScadenze->SalvaRecordPagamento(p, clientID, hWnd, Cancel, true);
    };

    // The advances, top to bottom: each closed by one payment of its amount.
    std::vector<Anticipo> anticipi;
    Currency totaleAnticipi;
    for (int r : selezionate) {
        if (!anticipo(vsMovimenti->TextMatrix(r, kColCausale).trimmed())) continue;
        const qint32 numero = mcr::ConvertiInLong(Variant(vsMovimenti->TextMatrix(r, kColProgr)));
        Anticipo a;
        // An advance whose due date does not open is left out completely: it is neither paid, nor
        // added to the total, nor carried to the invoice.
        if (!leggiScadenza(numero, a.documento, nullptr)) continue;
        a.importo = Currency::fromDouble(mcr::ConvertiInDouble(Variant(vsMovimenti->TextMatrix(r, kColImporto))));
        // The old payments go first, so that the new one, for the full amount, is the only payment
        // left on the advance.
        objScadenze->CancellaTuttiRecordsPagamento(Variant(numero));
        nuovoPagamento(numero, a.documento, a.importo, dataDi(vsMovimenti->TextMatrix(r, kColData)),
                       QStringLiteral("Riconciliazone: ") + vsMovimenti->TextMatrix(r, kColDescrizione).trimmed());
        // Must follow the rewriting of the payments, since it brings the due date's paid amount in
        // line with them.
        objScadenze->RiallineaImportoPagatoScadenza(Variant(numero));
        totaleAnticipi += a.importo;
        anticipi.push_back(std::move(a));
    }

    // The invoice: the last selected invoice row whose due date opens.
    qint32 fattura = 0;
    PagamentoDati datiFattura;
    Currency importoScadenza;
    // The count above left exactly one row that passes this filter, so the direction of the search
    // does not change the result.
    for (auto it = selezionate.rbegin(); it != selezionate.rend() && fattura == 0; ++it) {
        const QString c = vsMovimenti->TextMatrix(*it, kColCausale).trimmed();
        if (c.isEmpty() || anticipo(c)) continue;
        const qint32 numero = mcr::ConvertiInLong(Variant(vsMovimenti->TextMatrix(*it, kColProgr)));
        if (leggiScadenza(numero, datiFattura, &importoScadenza)) fattura = numero;
    }
    if (fattura == 0) return false;

    // Its earlier advance payments go (they are written again below); the others stay.
    struct Riga {
        Variant riga;
        QString registrazione;
        Currency importo;
    };
    // The payments are copied into memory and the recordset goes out of scope before the loop
    // below deletes any, so no row disappears under an open cursor.
    std::vector<Riga> righe;
    {
        db::Recordset t;
        if (objScadenze->LocalizzaRecordPagamenti(t, Variant(fattura), clientID, hWnd))
            for (; !t.Eof(); t.MoveNext())
                righe.push_back({t.Fields(QStringLiteral("Riga")).Value(),
                                 testo(t.Fields(QStringLiteral("NumeroRegistrazione")).Value()),
                                 mcr::ConvertiInCurrency(t.Fields(QStringLiteral("Importo Pagato")).Value())});
    }
    Currency altriPagamenti;
    for (const Riga& p : righe) {
        // A payment carries no causal itself; it is looked up through its journal registration.
        // Without a registration the causal is empty, so the payment counts as an ordinary one and
        // stays.
        const QString causale =
            p.registrazione.isEmpty() ? QString() : objPrimaNota->GetCausaleContabileRegistrazione(p.registrazione).trimmed();
        if (anticipo(causale)) objScadenze->CancellaRecordPagamenti(Variant(fattura), p.riga);
        else altriPagamenti += p.importo;
    }
    objScadenze->RiallineaImportoPagatoScadenza(Variant(fattura));
    // Each payment keeps the document and registration number of its advance. That registration's
    // causal is what lets a later run recognise the payment as an advance and replace it instead
    // of adding a second one.
    for (const Anticipo& a : anticipi) {
        const QString descrizione = QStringLiteral("Anticipo Doc. ") + testo(a.documento.Numero_Documento) +
                                    testo(a.documento.Serie) + QStringLiteral(" del ") +
                                    testoData(a.documento.Data_Documento);
        // The sign is turned: an advance row of -300.00 becomes a payment of 300.00 on the
        // invoice.
        nuovoPagamento(fattura, a.documento, -a.importo, a.documento.Data_Documento, descrizione);
    }
    objScadenze->RiallineaImportoPagatoScadenza(Variant(fattura));
    NumeroScadenza = fattura;
    // The advances are added with their grid sign. A due date of 1,000.00 with 200.00 of other
    // payments and an advance of -300.00 leaves 1,000 - 200 - 300 = 500.00.
    Residuo = importoScadenza - altriPagamenti + totaleAnticipi;
    return true;
}

// Asks for confirmation, runs the reconciliation and any write-off in one transaction, and keeps
// message boxes until after it, so that no transaction waits for the user.
void frmEstrattoContoContabile::RiconciliaAnticipi() {
    if (GetNumeroRigheSelezionate() == 0) {
        Beep();
        return;
    }
    frmRiconciliazioneAcconti dialogo(this);
    MostraRiconciliazione(dialogo);
    if (!dialogo.premutoOk) return;

    const db::ConnectionPtr cn = objScadenze->cn;
    QStringList messaggi;
    // Collects the notices of the write-off posting, which runs inside the transaction, for
    // display afterwards.
    AvvisiDifferiti avvisi;
    qint32 numeroScadenza = 0, registrazione = 0;
    Currency residuo, importo;
    // Starts true so that a run needing no write-off is committed; only a write-off that returns
    // no registration number clears it.
    bool confermata = true;
    EsercizioChiusoPostato chiuso(*objPrimaNota);
    cn->BeginTrans();
    try {
        // The order matters: residuo is set by the call on the left, and a residual of exactly
        // zero needs no write-off.
        if (EseguiRiconciliazioneAcconti(numeroScadenza, residuo, messaggi) && dialogo.ForzaChiusura &&
            residuo != Currency()) {
            // The amount is passed without sign; the sign picks the account and the two side
            // letters. A residual of 12.50 uses the passive account with "A" and "D"; -12.50 uses
            // the active account with "D" and "A", both with an amount of 12.50.
            const bool positivo = residuo > Currency();
            importo = positivo ? residuo : -residuo;
            registrazione = objElaboraFatture->ContabilizzaAbbuono(
                this, *objPrimaNota, *objCausaliContabili, *objClientiFornitori, *objSaldaconto, *objScadenze,
                Variant(riferimenti.SottocontoClienti), Variant(riferimenti.SottocontoFornitori), numeroScadenza, importo,
                Variant(dialogo.CausaleAbbuoni),
                Variant(positivo ? dialogo.SottocontoAbbuoniPassivi : dialogo.SottocontoAbbuoniAttivi),
                positivo ? QStringLiteral("A") : QStringLiteral("D"), positivo ? QStringLiteral("D") : QStringLiteral("A"),
                mrc::clientID, mrc::HandleFinestra(this), avvisi);
            // A write-off that could not be posted takes the reconciliation back with it.
            confermata = registrazione > 0;
        }
        if (confermata) cn->CommitTrans();
        else cn->RollbackTrans();
    } catch (...) {
        // Rolled back before the notices appear, then passed on: the statement is not run again in
        // this case.
        cn->RollbackTrans();
        avvisi.Mostra();
        throw;
    }
    for (const QString& m : messaggi) {
        Beep();
        MsgBox(m, vbExclamation, windowTitle());
    }
    avvisi.Mostra();
    if (confermata) {
        Beep();
        MsgBox(registrazione > 0
                   ? QStringLiteral("Elaborazione eseguita, in prima nota è stata creata la registrazione n. ") +
                         QString::number(registrazione) + QStringLiteral(" relativa all'abbuono di importo ") +
                         vb::Format(Variant(importo), QStringLiteral("#,##0.00")) + QLatin1Char(' ') + mrc::Simbolo_valuta_conto
                   : QStringLiteral("Elaborazione eseguita."),
               vbExclamation, windowTitle());
    }
    chiuso.Mostra(windowTitle());
    // Runs after a commit and after a rollback alike, so the grid is filled again from the stored
    // state.
    Elabora();
}

} // namespace ravo::client
