// Company secrets with the company key; see SegretiAzienda.h.
#include "core/SegretiAzienda.h"
#include "core/ProgramFolder.h"
#include "core/Segreti.h"
#include "core/clsRiferimentiStandard.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include <QCryptographicHash>

namespace ravo::SegretiAzienda {

namespace {

const QString kPrefisso = QStringLiteral("RAVOA1:");
// The settings-store entry that names the company's key by its identifier.
const QString kRiferimento = QStringLiteral("Chiave protezione password");

QString& fileChiave() {
    static QString percorso;
    return percorso;
}

[[noreturn]] void errore(const QString& testo) { throw RuntimeError(5, testo, QStringLiteral("SegretiAzienda")); }

// A one-way identifier of the key: names it without revealing it.
QString Identificativo(const QByteArray& chiave) {
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArrayLiteral("Ravo chiave azienda/") + chiave, QCryptographicHash::Sha256)
            .left(8)
            .toHex());
}

// The key of this workstation; empty when its file is missing or none is named.
QByteArray ChiaveLocale() {
    if (fileChiave().isEmpty()) return {};
    return Segreti::LeggiChiave(fileChiave());
}

QString IdentificativoAzienda(const db::ConnectionPtr& cn) {
    clsRiferimentiStandard rif;
    rif.cn = cn;
    return vb::AsText(rif.GetRiferimentoStandard(Variant(kRiferimento)));
}

// The key to protect with: this workstation's, checked against the company's
// record; made now when the company has none. Empty when not available here.
QByteArray ChiavePerSalvare(const db::ConnectionPtr& cn) {
    const QString registrata = IdentificativoAzienda(cn);
    QByteArray chiave = ChiaveLocale();
    if (chiave.isEmpty()) {
        if (!registrata.isEmpty() || fileChiave().isEmpty()) return {};
        chiave = Segreti::CreaChiave(fileChiave());
    }
    const QString id = Identificativo(chiave);
    if (registrata.isEmpty()) {
        // A key left by a creation whose folder sync failed: its name lasts before the
        // company records it.
        Segreti::SincronizzaCartella(fileChiave());
        clsRiferimentiStandard rif;
        rif.cn = cn;
        rif.SetRiferimentoStandard(Variant(kRiferimento), Variant(id));
    } else if (registrata.compare(id, Qt::CaseInsensitive) != 0) {
        errore(QStringLiteral("Il file chiave %1 non è quello di questa azienda: le password non possono essere salvate.")
                   .arg(fileChiave()));
    }
    return chiave;
}

} // namespace

QString PercorsoChiave(const QString& codiceAzienda) {
    return ProgramFolder() + QStringLiteral("/D_AZI/") + codiceAzienda + QStringLiteral("CHIAVE.KEY");
}

void ImpostaFileChiave(const QString& percorso) { fileChiave() = percorso; }

QString FileChiave() { return fileChiave(); }

Lettura Leggi(const Variant& memorizzato, const QString& scopo) {
    const QString testo = vb::AsText(memorizzato);
    if (testo.isEmpty()) return {};
    const int fine = testo.indexOf(QLatin1Char(':'), kPrefisso.size());
    if (!testo.startsWith(kPrefisso) || fine < 0) errore(QStringLiteral("Password memorizzata non valida."));
    const QByteArray chiave = ChiaveLocale();
    if (chiave.isEmpty()) return {Stato::NonDisponibile, QString()};
    if (testo.mid(kPrefisso.size(), fine - kPrefisso.size()) != Identificativo(chiave))
        errore(QStringLiteral("Password memorizzata con la chiave di un'altra azienda."));
    const auto dati = QByteArray::fromBase64Encoding(testo.mid(fine + 1).toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
    const auto chiaro = dati ? Segreti::Decifra(chiave, dati.decoded, scopo.toUtf8()) : std::nullopt;
    if (!chiaro) errore(QStringLiteral("Password memorizzata danneggiata."));
    return {Stato::Disponibile, QString::fromUtf8(*chiaro)};
}

Variant DaSalvare(const db::ConnectionPtr& cn, const Variant& nuovo, const Variant& memorizzato,
                  const QString& scopo) {
    if (nuovo.isNull() || nuovo.isEmpty()) return nuovo;
    const QString chiaro = vb::AsText(nuovo);
    if (chiaro.isEmpty() || chiaro.startsWith(kPrefisso)) return nuovo;
    const QByteArray chiave = ChiavePerSalvare(cn);
    if (chiave.isEmpty()) return memorizzato;
    return Variant(kPrefisso + Identificativo(chiave) + QLatin1Char(':') +
                   QString::fromLatin1(Segreti::Cifra(chiave, chiaro.toUtf8(), scopo.toUtf8()).toBase64()));
}

bool ChiaveDisponibile(const db::ConnectionPtr& cn) {
    if (fileChiave().isEmpty()) return false;
    const QByteArray chiave = ChiaveLocale();
    const QString registrata = IdentificativoAzienda(cn);
    if (chiave.isEmpty()) return registrata.isEmpty();
    return registrata.isEmpty() || registrata.compare(Identificativo(chiave), Qt::CaseInsensitive) == 0;
}

} // namespace ravo::SegretiAzienda
