/*
 * Lists the due dates tied to a document and, on "Si", either moves them to the new document
 * references or only reports which ones were listed. The constructor builds the grid and the data
 * object, CaricaScadenze fills the rows, and cmdOk_Click reads the due-date numbers back from the
 * last column. The grid is therefore the only store of the keys between loading and confirming.
 * The new references and soloScelta must be set before "Si" is pressed; premutoOk and
 * scadenzeScelte are the results.
 */
#include "frmManipolazioneDocScadenze.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/FlexGrid.h"
#include "controls/modRavoClientFinestre.h"
#include "db/Recordset.h"
#include "duedates/clsScadenze.h"
#include "fields/BarraRecord.h"
#include "fields/modFormattazioneCampi.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;
namespace mcr = modComuniRavo;

namespace {
// A due-date number as the list shows it, with its thousands separator.
qint32 numeroDaCella(const QString& testo) {
    // The dots must go before the conversion: "1.234" becomes "1234" and then 1234, while toInt on
    // the dotted text would fail and give 0. An empty or non-numeric cell gives 0.
    QString t = testo.trimmed();
    t.remove(QLatin1Char('.'));
    return t.toInt();
}
} // namespace

frmManipolazioneDocScadenze::frmManipolazioneDocScadenze(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmManipolazioneDocScadenze"));
    setWindowTitle(QStringLiteral("Rinumerazione documenti -> Aggiornamento scadenze collegate"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    lblTitolo = new QLabel(
        QStringLiteral("Attenzione per il documento appena modificato sono state trovate le seguenti scadenze collegate"),
        this);
    lblTitolo->setObjectName(QStringLiteral("lblTitolo"));
    lblTitolo->setWordWrap(true);
    QFont grassetto = lblTitolo->font();
    grassetto.setBold(true);
    lblTitolo->setFont(grassetto);

    vsScadenze = new FlexGrid(this);
    vsScadenze->setObjectName(QStringLiteral("vsScadenze"));

    lblDomanda = new QLabel(QStringLiteral("Si desidera aggiornare i riferimenti al documento per le scadenze collegate?"),
                            this);
    lblDomanda->setObjectName(QStringLiteral("lblDomanda"));
    lblDomanda->setWordWrap(true);
    lblDomanda->setFont(grassetto);

    cmdOk = new QPushButton(QStringLiteral("Si"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdAnnulla = new QPushButton(QStringLiteral("No"), this);
    cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));
    for (QPushButton* b : {cmdOk, cmdAnnulla}) {
        // QDialog lets Enter press an autoDefault button, and here "Si" may rewrite records, so
        // neither button takes part in that.
        b->setAutoDefault(false);
        b->setMinimumWidth(mrc::TwipInPixel(1200));
    }
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdAnnulla, &QPushButton::clicked, this, &frmManipolazioneDocScadenze::cmdAnnulla_Click);

    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(cmdOk);
    pulsanti->addWidget(cmdAnnulla);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblTitolo);
    layout->addWidget(vsScadenze, 1);
    layout->addWidget(lblDomanda);
    layout->addLayout(pulsanti);

    objScadenze = std::make_unique<clsScadenze>();
    // cmdOk_Click opens its transaction on this same connection, the one objScadenze works with;
    // with two different ones the rollback would not cover the updates.
    objScadenze->cn = mrc::ConnessioneAziendaAttiva();

    // The columns must exist before the width is summed below: 2100 + 1200 + 2000 + 2000 + 1100
    // makes 8400 twips, or 560 pixels at 96 DPI, to which the 60 pixels of margin are added.
    Init_Controlli();
    mfc::ImpostaControlliForm(this, 315);
    // The five columns in view, with the grid's frame and scroll bar.
    int larghezza = 0;
    for (int c = 0; c < vsScadenze->Cols(); ++c) larghezza += mrc::TwipInPixel(vsScadenze->ColWidth(c));
    resize(larghezza + 60, mrc::TwipInPixel(4200));
    mfc::CentraForm(this);
}

// Defaulted here and not in the header, where clsScadenze is only declared: unique_ptr needs the
// complete type to delete it.
frmManipolazioneDocScadenze::~frmManipolazioneDocScadenze() = default;

void frmManipolazioneDocScadenze::Init_Controlli() { Init_Griglie(); }

// The column order is shared with two other methods: CaricaScadenze builds its rows in this order
// and cmdOk_Click takes the key from column 4. Adding or moving a column means changing all three.
// Row 0 is the heading, so data starts at row 1.
void frmManipolazioneDocScadenze::Init_Griglie() {
    struct C {
        const char* titolo;
        int larghezza;
        int allineamento;
    };
    const int centro = FlexGrid::flexAlignCenterCenter, destra = FlexGrid::flexAlignRightCenter;
    const C colonne[] = {{"Tipo pagamento", 2100, centro},
                         {"Data scadenza", 1200, centro},
                         {"Importo da pagare", 2000, destra},
                         {"Importo pagato", 2000, destra},
                         {"Num.Eff.", 1100, centro}};
    vsScadenze->setCols(int(std::size(colonne)));
    vsScadenze->setFixedRows(1);
    vsScadenze->setFixedCols(0);
    vsScadenze->setRows(1);
    for (int c = 0; c < int(std::size(colonne)); ++c) {
        vsScadenze->setTextMatrix(0, c, QString::fromLatin1(colonne[c].titolo));
        vsScadenze->setColWidth(c, colonne[c].larghezza);
        vsScadenze->setColAlignment(c, colonne[c].allineamento);
    }
    vsScadenze->setColFormat(2, QStringLiteral("###,###,##0.00"));
    vsScadenze->setColFormat(3, QStringLiteral("###,###,##0.00"));
}

// Rows are appended and the grid is not emptied first, so a second call on the same window would
// list its due dates below the earlier ones.
void frmManipolazioneDocScadenze::CaricaScadenze(const QString& tipo, const QString& Codice_Cliente,
                                                  const QDate& data_documento, qint32 numero_documento,
                                                  const QString& Serie) {
    Clessidra clessidra;
    db::Recordset T;
    if (!objScadenze->LocalizzaRecordDocumento(T, Variant(tipo), Variant(Codice_Cliente), Variant(data_documento),
                                               Variant(Serie), Variant(numero_documento), mrc::clientID,
                                               mrc::HandleFinestra(this)))
        return;
    std::vector<QStringList> righe;
    for (; !T.Eof(); T.MoveNext()) {
        // Reads a field of the current record by name; each use below pairs it with a fallback of
        // its own kind: empty text, no date or 0.
        const auto campo = [&](const char* nome) { return T.Fields(QString::fromLatin1(nome)); };
        righe.push_back({vb::AsText(mcr::GetValoreCampo(campo("Tipo di Effetto"), Variant(QString()))).trimmed(),
                         mcr::DataPerMaschera(mcr::GetValoreCampo(campo("Data Scadenza"), Variant())),
                         mcr::FormattaImporto(mcr::GetValoreCampo(campo("Importo Scadenza"), Variant(0))),
                         mcr::FormattaImporto(mcr::GetValoreCampo(campo("Importo Pagato"), Variant(0))),
                         vb::AsText(mcr::GetValoreCampoFormattato(campo("Numero Progressivo"), QString()))});
    }
    vsScadenze->AppendRows(righe);
}

// With soloScelta set, this only collects the keys of the listed rows and touches no record.
// Otherwise it rewrites each due date and its payments, and a failure leaves the window open with
// premutoOk still false. A grid holding just the heading succeeds with nothing changed.
bool frmManipolazioneDocScadenze::cmdOk_Click() {
    if (soloScelta) {
        scadenzeScelte.clear();
        for (int r = 1; r < vsScadenze->Rows(); ++r) scadenzeScelte << numeroDaCella(vsScadenze->TextMatrix(r, 4));
        premutoOk = true;
        accept();
        return true;
    }
    const Variant numero(mcr::ConvertiInLong(Variant(nuovo_numero_documento)));
    const Variant serie(nuova_serie);
    // The typed date is tested before it is converted; text that is no date passes an empty
    // Variant on to both updates.
    const Variant data = vb::IsDate(Variant(nuova_data_documento)) ? Variant(vb::DateValue(Variant(nuova_data_documento)).date())
                                                                   : Variant();
    const db::ConnectionPtr cn = objScadenze->cn;
    {
        Clessidra clessidra;
        // All the listed due dates or none: a failure leaves them on the old document.
        try {
            // BeginTrans stands outside the inner try: if it fails there is nothing to roll back,
            // and only the message below is due. Once it has succeeded, a failure rolls back first
            // and is then thrown on to reach that message.
            cn->BeginTrans();
            try {
                for (int r = 1; r < vsScadenze->Rows(); ++r) {
                    const Variant chiave(numeroDaCella(vsScadenze->TextMatrix(r, 4)));
                    objScadenze->UpdateEstremiDoc(chiave, numero, serie, data);
                    objScadenze->UpdateEstremiDocPagamenti(chiave, numero, serie, data);
                }
                cn->CommitTrans();
            } catch (...) {
                cn->RollbackTrans();
                throw;
            }
        } catch (const std::exception&) {
            Beep();
            MsgBox(QStringLiteral("Errore durante la scrittura del record."), vbExclamation, windowTitle());
            return false;
        }
    }
    // Set after the commit, so an opener that finds it true knows that the references were
    // written.
    premutoOk = true;
    accept();
    return true;
}

void frmManipolazioneDocScadenze::cmdAnnulla_Click() { reject(); }

} // namespace ravo::client
