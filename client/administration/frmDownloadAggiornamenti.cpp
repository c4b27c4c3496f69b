/*
 * Downloads an update package under a temporary name, checks its signature, renames it into place
 * and has the desktop open it. The click handler calls scarica, which derives the address from the
 * settings, clears leftovers and runs frmDownloadAttesa modally for the two transfers. Every
 * failure inside scarica comes back as one false, so the handler shows a single message and the
 * dialog stays open for another try. The termination hook is called only once the desktop has
 * taken the package.
 */
#include "frmDownloadAggiornamenti.h"
#include "client/administration/FirmaAggiornamenti.h"
#include "client/administration/frmDownloadAttesa.h"
#include "client/administration/frmGestioneAziende.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/IconaPulsante.h"
#include "runtime/RuntimeError.h"
#include "ui/UserInterface.h"
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QUrl>
#include <QVBoxLayout>
#include <memory>

namespace ravo::client {

namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;

namespace {
const QString kCaption = QStringLiteral("Download aggiornamenti");
// Marks files still in transfer or not yet verified. The suffixes stack, so the signature is
// stored locally as setupravo7agg.deb.sig.part.
const QString kParziale = QStringLiteral(".part");
const QString kFirma = QStringLiteral(".sig");

// QHostAddress parses numeric addresses only and looks nothing up, so a host name other than
// localhost yields a null address and counts as remote, even if it would resolve to this computer.
bool hostLocale(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress a(host);
    return !a.isNull() && a.isLoopback();
}

void cancella(const QString& file) {
    if (QFileInfo::exists(file)) QFile::remove(file);
}

// Reads one byte past the limit, 4097 at most: a larger file stays recognisably too long instead
// of being cut to the permitted size, and memory use stays bounded. A file that cannot be opened
// gives an empty signature.
QByteArray leggiFirma(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.read(frmDownloadAttesa::DimensioneMassimaFirma + 1);
}
} // namespace

const QString frmDownloadAggiornamenti::NomeFileSetup = QStringLiteral("setupravo7agg.deb");

// Each refusal returns an empty string, which scarica treats as a failed download. The result is
// rebuilt from the accepted parts instead of editing the setting: scheme https, a host, port 8443
// and path "/" give that host and port followed by /aggiornamenti.
QString frmDownloadAggiornamenti::IndirizzoAggiornamenti() {
    QSettings s(QStringLiteral("Ravo"), QStringLiteral("Ravo"));
    const QString valore = s.value(QStringLiteral("Aggiornamenti/Indirizzo")).toString().trimmed();
    if (valore.isEmpty()) return {};
    const QUrl u(valore, QUrl::StrictMode);
    if (!u.isValid() || u.host().isEmpty() || !u.userInfo().isEmpty() || u.hasQuery() || u.hasFragment()) return {};
    // The path is fixed below, so a setting carrying its own path is refused and not silently
    // replaced.
    if (!u.path().isEmpty() && u.path() != QLatin1String("/")) return {};
    const QString schema = u.scheme().toLower();
    if (schema != QLatin1String("https") && !(schema == QLatin1String("http") && hostLocale(u.host()))) return {};
    QUrl base;
    base.setScheme(schema);
    base.setHost(u.host());
    // port() is -1 when the setting names none, and setPort(-1) leaves it unset, so the scheme's
    // default port applies.
    base.setPort(u.port());
    base.setPath(QStringLiteral("/aggiornamenti"));
    return base.toString(QUrl::FullyEncoded);
}

QString frmDownloadAggiornamenti::CartellaAggiornamenti() { return mrc::PathApplicazione() + QStringLiteral("/update"); }

QString frmDownloadAggiornamenti::FileSetup() { return CartellaAggiornamenti() + QLatin1Char('/') + NomeFileSetup; }

frmDownloadAggiornamenti::frmDownloadAggiornamenti(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmDownloadAggiornamenti"));
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(16, 14, 16, 12);
    v->setSpacing(10);
    lblInvito = new QLabel(QStringLiteral("Per scaricare e installare gli aggiornamenti di Ravo 7 premere il pulsante "
                                          "\"Vai ...\". Al termine il programma sarà chiuso."),
                           this);
    lblInvito->setObjectName(QStringLiteral("lblInvito"));
    lblInvito->setWordWrap(true);
    lblInvito->setMinimumWidth(340);
    v->addWidget(lblInvito);

    auto* riga = new QHBoxLayout;
    auto* lblFile = new QLabel(QStringLiteral("File aggiornamenti:"), this);
    lblFile->setObjectName(QStringLiteral("lblFile"));
    riga->addWidget(lblFile);
    lblNomeFileSetup = new QLabel(this);
    lblNomeFileSetup->setObjectName(QStringLiteral("lblNomeFileSetup"));
    QFont grassetto = lblNomeFileSetup->font();
    grassetto.setBold(true);
    lblNomeFileSetup->setFont(grassetto);
    riga->addWidget(lblNomeFileSetup, 1);
    v->addLayout(riga);

    auto* bottoni = new QHBoxLayout;
    bottoni->addStretch();
    cmdScaricaAggiornamento = new QPushButton(QStringLiteral("Vai ..."), this);
    cmdScaricaAggiornamento->setObjectName(QStringLiteral("cmdScaricaAggiornamento"));
    cmdScaricaAggiornamento->setDefault(true);
    bottoni->addWidget(cmdScaricaAggiornamento);
    cmdAnnulla = new QPushButton(this);
    cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));
    cmdAnnulla->setToolTip(QStringLiteral("Annulla"));
    cmdAnnulla->setIcon(IconaPulsante([](QPainter& g) {
        QPen p(QColor(0xB0, 0x20, 0x20), 2.5, Qt::SolidLine, Qt::RoundCap);
        g.setPen(p);
        g.drawLine(QPointF(4, 4), QPointF(12, 12));
        g.drawLine(QPointF(12, 4), QPointF(4, 12));
    }));
    // The width is the neighbour's height plus 8, so both buttons share one height and the icon
    // button stays nearly square.
    cmdAnnulla->setFixedSize(cmdScaricaAggiornamento->sizeHint().height() + 8, cmdScaricaAggiornamento->sizeHint().height());
    bottoni->addWidget(cmdAnnulla);
    v->addLayout(bottoni);

    connect(cmdScaricaAggiornamento, &QPushButton::clicked, this, &frmDownloadAggiornamenti::cmdScaricaAggiornamento_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &QDialog::reject);

    lblNomeFileSetup->setText(NomeFileSetup);
    // The size is settled after the file name is in its label and before centring, since both the
    // width and the centred position depend on it.
    adjustSize();
    modFormattazioneCampi::CentraForm(this);
}

frmDownloadAggiornamenti::~frmDownloadAggiornamenti() = default;

// Returns true only when a verified package stands at FileSetup(). The order is fixed: remove old
// files, transfer, verify, then rename; the final name appears at the last step.
bool frmDownloadAggiornamenti::scarica() {
    const QString base = IndirizzoAggiornamenti();
    if (base.isEmpty()) return false;
    QString cartella = CartellaAggiornamenti();
    try {
        mcr::CreaCartella(cartella);
    } catch (const RuntimeError&) {
        return false;
    }
    if (!QFileInfo(cartella).isDir()) return false;
    const QString finale = FileSetup();
    const QString parziale = finale + kParziale;
    const QString firma = finale + kFirma + kParziale;
    // An older package is never left to be installed by mistake after this attempt.
    for (const QString& f : {finale, parziale, firma}) cancella(f);
    // A package that could not be removed ends the attempt: it might otherwise be taken for the
    // new one, and QFile::rename does not overwrite an existing file.
    if (QFileInfo::exists(finale)) return false;

    auto attesa = std::make_unique<frmDownloadAttesa>(this);
    attesa->NomeFileUrl = base + QLatin1Char('/') + NomeFileSetup;
    attesa->NomeFilePc = parziale;
    attesa->NomeFirmaUrl = attesa->NomeFileUrl + kFirma;
    attesa->NomeFirmaPc = firma;
    mcr::MousePointerClessidra();
    attesa->exec();
    mcr::MousePointerDefault();
    // The result is copied out before reset destroys the waiting window that holds it.
    const bool scaricato = attesa->RisultatoDownload;
    attesa.reset();

    // The signature is read and checked only if both transfers succeeded; otherwise the partial
    // file counts as unverified and is deleted below.
    const bool verificato = scaricato && FirmaAggiornamenti::VerificaFile(parziale, leggiFirma(firma));
    // The signature has served its purpose whatever the verdict, so it is removed on both paths.
    cancella(firma);
    if (!verificato || !QFile::rename(parziale, finale)) {
        cancella(parziale);
        return false;
    }
    return true;
}

void frmDownloadAggiornamenti::cmdScaricaAggiornamento_Click() {
    if (!scarica()) {
        MsgBox(QStringLiteral("Download degli aggiornamenti non riuscito."), vbExclamation, windowTitle());
        return;
    }
    MsgBox(QStringLiteral("Gli aggiornamenti sono stati scaricato con successo, il programma verrà chiuso automticamente "
                          "e sarà avviata l'installazione degli aggiornamenti."),
           vbExclamation, windowTitle());
    // The installer is the desktop's business: the program only hands the package over.
    if (!mcr::ApriDocumento(this, FileSetup())) {
        // The verified package stays on disk and its path is shown for a manual installation; the
        // dialog and the program remain open.
        MsgBox(QStringLiteral("Nessun programma ha aperto il pacchetto degli aggiornamenti:\r") +
                   QDir::toNativeSeparators(FileSetup()) + QStringLiteral("\rInstallarlo manualmente."),
               vbExclamation, windowTitle());
        return;
    }
    accept();
    if (frmGestioneAziende::aperture.TerminaProgramma) frmGestioneAziende::aperture.TerminaProgramma();
}

} // namespace ravo::client
