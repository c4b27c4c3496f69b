// The settlement carried into the journal-entry window: the counter-entry's side
// and amount, and the rows written there by name; see frmSaldaconto.h.
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/FlexGrid.h"
#include "client/duedates/frmSaldaconto.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/ValutaBox.h"
#include "journal/clsPianoConti.h"
#include "registry/clsClientiFornitori.h"
#include "runtime/VbRuntime.h"
#include "setup/clsParametriAzienda.h"
#include "ui/UserInterface.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <cmath>

namespace ravo::client {

namespace mcr = modComuniRavo;
namespace mfc = modFormattazioneCampi;

namespace {


// The journal-entry window's control of that name (never one of this window's).
QWidget* Controllo(QWidget* padre, const char* nome) {
    // The search goes down through the nested children, and a null window or an unknown name gives
    // null. Elabora relies on this to recognise a window without "vsMovimenti".
    return padre ? padre->findChild<QWidget*>(QString::fromLatin1(nome)) : nullptr;
}

// A field the journal-entry window doesn't have is skipped without a message, so a renamed control
// there shows up only as a value that stops arriving.
void Scrivi(QWidget* padre, const char* nome, const QString& testo) {
    if (QWidget* c = Controllo(padre, nome)) mfc::ImpostaTesto(c, testo);
}

QString Leggi(QWidget* padre, const char* nome) {
    QWidget* c = Controllo(padre, nome);
    return c ? mfc::Testo(c) : QString();
}

// Resets the journal-entry window's filling flag however the rows end.
struct RiempimentoAutomatico {
    // Must not be null and must outlive the guard, since the constructor and the destructor both
    // use it unchecked. Elabora tests Form_Padre first.
    QWidget* padre;
    explicit RiempimentoAutomatico(QWidget* p) : padre(p) { padre->setProperty("autoFillingSaldaconto", true); }
    ~RiempimentoAutomatico() { padre->setProperty("autoFillingSaldaconto", false); }
};

} // namespace

// Sums the rows of type C or F by the sign of the chosen amount. The items' side and this one must
// balance, so positive items, which Elabora puts in Avere, call for a counter-entry in Dare.
void frmSaldaconto::Aggiorna_Importo_Contropartita() {
    double positivi = 0, negativi = 0;
    for (int r = 1; r < vsScadenze->Rows(); ++r) {
        const double x = mcr::ConvertiInDouble(Variant(vsScadenze->TextMatrix(r, colPagato)));
        if (x == 0) continue;
        const QString tipo = vsScadenze->TextMatrix(r, colTipo);
        if (tipo != QLatin1String("C") && tipo != QLatin1String("F")) continue;
        if (x > 0) positivi += std::abs(x);
        else negativi += std::abs(x);
    }
    // In fixed point: the difference of sums of amounts with at most four decimals.
    const Currency d = Currency::fromDouble(negativi) - Currency::fromDouble(positivi);
    // With +100 and -30 chosen, d is 30 - 100 = -70, so the side is "Dare" and the amount 70. A
    // difference of zero also gives "Dare". The sign lives in the side alone, because txtImporto
    // gets the absolute value.
    txtDareAvere->setText(d > Currency() ? QStringLiteral("Avere") : QStringLiteral("Dare"));
    txtImporto->SetText(mcr::FormattaImporto(Variant(d < Currency() ? Currency() - d : d)));
}

// The checks come first and write nothing, so a refusal leaves the journal-entry window as it was.
// Then come one row per chosen item, the counter-entry, the copy of the grid and the close.
void frmSaldaconto::Elabora() {
    auto avviso = [this](const QString& testo, QWidget* fuoco = nullptr) {
        Beep();
        MsgBox(testo, vbExclamation + vbOKOnly, windowTitle());
        if (fuoco) mfc::ImpostaFocus(fuoco);
    };
    // Opened from the menu there is no registration to write into.
    if (!Form_Padre || !Controllo(Form_Padre, "vsMovimenti")) {
        avviso(QStringLiteral("Saldaconto aperto dal menu: le scadenze si saldano dalla prima nota."));
        return;
    }
    if (NumeroScadenzeSelezionate() == 0) return avviso(QStringLiteral("Selezionare almeno una scadenza da saldare."));
    const QString conto = txtSottoconto->text();
    if (conto.isEmpty()) return avviso(QStringLiteral("Campo obbligatorio"), txtSottoconto);
    // The account code is cut into 2, 2 and 3 characters: "0102003" is looked up as "01", "02" and
    // "003".
    if (!objPianoConti->ExistRecord(Variant(conto.mid(0, 2)), Variant(conto.mid(2, 2)), Variant(conto.mid(4, 3))))
        return avviso(QStringLiteral("Selezionare un sottoconto valido."), txtSottoconto);

    QWidget* pn = Form_Padre;
    const int indice = cmbTipo->currentIndex();
    QString numeroDoc, serieDoc, dataDoc;
    {
        // The inner block ends this guard before close() runs, so the flag is already down when
        // this window goes away.
        RiempimentoAutomatico riempimento(pn);
        for (int r = 1; r < vsScadenze->Rows(); ++r) {
            const double x = mcr::ConvertiInDouble(Variant(vsScadenze->TextMatrix(r, colPagato)));
            if (x == 0 || (indice != 0 && indice != 1)) continue;
            auto cella = [this, r](int c) { return vsScadenze->TextMatrix(r, c); };
            // A typed description is used for each item. Otherwise one is composed per row, and a
            // document number of zero leaves just the party's name.
            QString descrizione = txtDescrizione[0]->text();
            if (descrizione.isEmpty()) {
                if (mcr::ConvertiInCurrency(Variant(cella(colNumeroDoc))) != Currency())
                    descrizione = QStringLiteral("FT. ") + cella(colNumeroDoc) + mcr::FormattaSerie(Variant(cella(colSerie))) +
                                  QLatin1Char(' ') + cella(colRagioneSociale);
                else
                    descrizione = cella(colRagioneSociale);
            }
            Scrivi(pn, "txtDescrizione", descrizione);
            const QString mastro = vb::AsText(objClientiFornitori->GetSottocontoCliFor(Variant(cella(colTipo)), Variant(cella(colCodice))));
            // One side per row: a side left by a refused row is not carried over.
            Scrivi(pn, "txtAvere", x > 0 ? mastro : QString());
            // An amount of -30 puts the party's account in Dare and empties Avere; the sign is
            // then dropped and txtImporto gets 30.
            Scrivi(pn, "txtDare", x < 0 ? mastro : QString());
            QString descrizioneConti;
            // Reads back the two sides just written, so it has to follow them. The call goes by
            // name: if the window has no such method, the description stays empty.
            QMetaObject::invokeMethod(pn, "GetDescrizioneDareAvere", Q_RETURN_ARG(QString, descrizioneConti),
                                      Q_ARG(QString, Leggi(pn, "txtDare")), Q_ARG(QString, Leggi(pn, "txtAvere")));
            Scrivi(pn, "txtDesSottoconti", descrizioneConti);
            pn->setProperty("str_IndClientefornitore", indice == 0 ? QStringLiteral("C") : QStringLiteral("F"));
            Scrivi(pn, "txtCliFor", cella(colCodice));
            Scrivi(pn, "txtCausale", Leggi(pn, "txtCodCausale"));
            Scrivi(pn, "txtImporto", mcr::FormattaImporto(Variant(Currency::fromDouble(std::abs(x)))));
            // Ties the journal row to its due date. The counter-entry clears it further down, or
            // it would carry the last item's number.
            pn->setProperty("str_KeyScadenze", cella(colProgressivo));
            numeroDoc = cella(colNumeroDoc);
            serieDoc = cella(colSerie);
            dataDoc = cella(colDataDoc);
            // Comes last because the insertion takes its data from the fields and properties
            // filled above.
            QMetaObject::invokeMethod(pn, "cmdIns_Click");
        }

        // The counter-entry.
        const bool dare = txtDareAvere->text() == QLatin1String("Dare");
        Scrivi(pn, "txtDare", dare ? conto : QString());
        Scrivi(pn, "txtAvere", dare ? QString() : conto);
        Scrivi(pn, "txtDesSottoconti", txtDesSottoconto->text());
        pn->setProperty("str_IndClientefornitore", vb::AsText(objParametriAzienda->GetIndClienteFornitore(Variant(conto))));
        Scrivi(pn, "txtCliFor", txtCliForCon->text());
        Scrivi(pn, "txtCausale", txtCausale->text());
        Scrivi(pn, "txtImporto", txtImporto->Text());
        Scrivi(pn, "txtDescrizione", txtDescrizione[1]->text());
        pn->setProperty("str_KeyScadenze", QString());
        // With one item chosen, the three variables hold that item's document. With more they
        // would hold the last one's, so the document fields are left alone.
        if (NumeroScadenzeSelezionate() == 1) {
            Scrivi(pn, "txtNumeroDoc", numeroDoc);
            Scrivi(pn, "txtSerieDoc", serieDoc);
            if (!dataDoc.isEmpty()) Scrivi(pn, "txtDataDoc", dataDoc);
        }
        QMetaObject::invokeMethod(pn, "cmdIns_Click");

        // The open items, chosen or not, cell by cell into the hidden grid.
        if (auto* g = pn->findChild<FlexGrid*>(QStringLiteral("vsScadenze"))) {
            g->setFixedRows(1);
            // Cutting the grid down to its header drops the items of an earlier settlement before
            // the new ones are appended.
            g->setRows(1);
            g->setCols(kColonne);
            for (int c = 0; c < kColonne; ++c) g->setTextMatrix(0, c, vsScadenze->TextMatrix(0, c));
            std::vector<QStringList> righe;
            righe.reserve(size_t(vsScadenze->Rows()));
            for (int r = 1; r < vsScadenze->Rows(); ++r) {
                QStringList celle;
                for (int c = 0; c < kColonne; ++c) celle << vsScadenze->TextMatrix(r, c);
                righe.push_back(celle);
            }
            g->AppendRows(righe);
        }
    }
    close();
}

} // namespace ravo::client
