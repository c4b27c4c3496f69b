// Creation and release of the print object: margins and mail options read from
// and written back to "Kelmo.ini" in the program folder.
#include "core/FileTesto.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "print/arKelmoReport.h"
#include "print/clsKelmo.h"
#include "runtime/VbRuntime.h"
#include <QFileInfo>
#include <QPageSize>
#include <cmath>

namespace ravo::client {

namespace mcr = modComuniRavo;

namespace {

// The thirteen keys in the order the object writes them.
enum Chiave {
    MargineSuperiore, MargineInferiore, MargineDestro, MargineSinistro, EmailSenzaConferma, ComprimiAllegati,
    ClientDiPosta, PrioritaMessaggi, RichiediConfermaLettura, PecClientDiPosta, PecPrioritaMessaggi,
    PecRichiediConfermaLettura, ApriDocumentoChiave, NumeroChiavi
};
const char* const kChiavi[NumeroChiavi] = {
    "Margine superiore", "Margine inferiore", "Margine destro", "Margine sinistro", "Email senza conferma",
    "Comprimi allegati", "Client di posta", "Priorita messaggi", "Richiedi conferma lettura", "PEC Client di posta",
    "PEC Priorita messaggi", "PEC Richiedi conferma lettura", "Apri documento",
};

constexpr double kTwipsPerCm = 567;
constexpr double kMargineDefault = 170.1;   // 0.3 cm

QString fileImpostazioni()
{
    return FileTesto::TrovaFile(modRavoClient::PathApplicazione(), QStringLiteral("Kelmo.ini"));
}

// A margin in centimetres: above 0 and up to 8 used; anything else 0.3 cm.
double margine(const QString& file, Chiave k)
{
    const double cm = mcr::ConvertiInCurrency(mcr::GetKeyIni(file, QLatin1String(kChiavi[k]), true)).toDouble();
    return (cm > 0 && cm <= 8) ? cm * kTwipsPerCm : kMargineDefault;
}

bool opzione(const QString& file, Chiave k)
{
    return mcr::ConvertiInCurrency(mcr::GetKeyIni(file, QLatin1String(kChiavi[k]), true)) == Currency(-1);
}

// A code, rounded as the language rounds (halves to even); 0 when it does not fit.
qint32 codice(const QString& file, Chiave k, qint32 massimo)
{
    const double v = std::nearbyint(double(mcr::ConvertiInSingle(mcr::GetKeyIni(file, QLatin1String(kChiavi[k]), true))));
    return (v >= -massimo - 1 && v <= massimo) ? qint32(v) : 0;
}

// A key of a key=value line: its first characters, trimmed, compared without case.
bool rigaDellaChiave(const QString& riga, const QString& chiaveUguale)
{
    return riga.left(chiaveUguale.size()).trimmed().compare(chiaveUguale, Qt::CaseInsensitive) == 0;
}

} // namespace

clsKelmo::clsKelmo()
    : m_doc(std::make_unique<print::PageDocument>())
    , m_report(std::make_unique<arKelmoReport>())
{
    const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
    m_paperWidth = std::round(a4.width() / 25.4 * 1440);
    m_paperHeight = std::round(a4.height() / 25.4 * 1440);
    m_stile.fontName = QStringLiteral("Arial");
    m_stile.fontSize = 10;
    CaricaImpostazioni();
    inizio();
}

namespace {

clsKelmo::GestoreRilascio& gestoreRilascio()
{
    static clsKelmo::GestoreRilascio g;
    return g;
}

} // namespace

void clsKelmo::RegistraRilascio(GestoreRilascio gestore)
{
    gestoreRilascio() = std::move(gestore);
}

clsKelmo::~clsKelmo()
{
    if (gestoreRilascio())
        gestoreRilascio()(*this);
    SalvaImpostazioni();
}

void clsKelmo::CaricaImpostazioni()
{
    const QString f = fileImpostazioni();
    m_marginTop = margine(f, MargineSuperiore);
    m_marginBottom = margine(f, MargineInferiore);
    m_marginRight = margine(f, MargineDestro);
    m_marginLeft = margine(f, MargineSinistro);
    m_emailDiretto = opzione(f, EmailSenzaConferma);
    m_comprimi = opzione(f, ComprimiAllegati);
    m_clientPosta = qint16(codice(f, ClientDiPosta, 32767));
    m_priorita = codice(f, PrioritaMessaggi, 2147483647);
    m_confermaLettura = opzione(f, RichiediConfermaLettura);
    m_clientPostaPEC = qint16(codice(f, PecClientDiPosta, 32767));
    m_prioritaPEC = codice(f, PecPrioritaMessaggi, 2147483647);
    m_confermaLetturaPEC = opzione(f, PecRichiediConfermaLettura);
    m_apriDocumento = opzione(f, ApriDocumentoChiave);
}

// One rewrite of the whole file, atomically: every line of a key takes the new
// value after its own spelling of the key; a key without a line is added at the
// end; other lines stay where they are. A failure is not reported.
void clsKelmo::SalvaImpostazioni() const
{
    auto cm = [](double twips) { return vb::Format(Variant(twips / kTwipsPerCm), QStringLiteral("######0.00")); };
    auto sn = [](bool b) { return b ? QStringLiteral("-1") : QStringLiteral("0"); };
    const QString valori[NumeroChiavi] = {
        cm(m_marginTop), cm(m_marginBottom), cm(m_marginRight), cm(m_marginLeft), sn(m_emailDiretto),
        sn(m_comprimi), QString::number(m_clientPosta), QString::number(m_priorita), sn(m_confermaLettura),
        QString::number(m_clientPostaPEC), QString::number(m_prioritaPEC), sn(m_confermaLetturaPEC),
        sn(m_apriDocumento),
    };
    try {
        const QString file = fileImpostazioni();
        QStringList righe = QFileInfo::exists(file) ? FileTesto::LeggiRighe(file) : QStringList();
        for (int k = 0; k < NumeroChiavi; ++k) {
            const QString chiave = QLatin1String(kChiavi[k]) + QLatin1Char('=');
            bool trovata = false;
            for (QString& r : righe) {
                if (rigaDellaChiave(r, chiave)) {
                    r = r.left(chiave.size()) + valori[k];
                    trovata = true;
                }
            }
            if (!trovata)
                righe << chiave + valori[k];
        }
        FileTesto::ScriviRighe(file, righe);
    } catch (...) {
        // The release goes on: a settings file that cannot be written keeps its old values.
    }
}

} // namespace ravo::client
