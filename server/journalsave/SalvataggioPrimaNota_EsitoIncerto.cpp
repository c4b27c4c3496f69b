// A save whose COMMIT went and whose outcome the server could not say belongs to
// the input it sent: its fingerprint tells, at the next Enter, the same input
// pressed again from other input keyed since, and the outcome is settled and said
// before anything else is saved.
#include "journalsave/SalvataggioPrimaNota.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QCryptographicHash>
#include <QDataStream>

namespace ravo {

namespace {

bool dataVuota(const QString& d) {
    return d.trimmed().isEmpty() || d == QLatin1String("__/__/____");
}

void scriviValore(QDataStream& s, const Variant& v) {
    s << int(v.type()) << (v.isNull() || v.isEmpty() ? QString() : vb::CStr(v));
}

void scriviImporto(QDataStream& s, const Currency& c) {
    s << qint64(c.raw());
}

} // namespace

SalvataggioPrimaNota::EsitoPrecedente SalvataggioPrimaNota::VerificaSalvataggioPrecedente(RegistrazioneVideo& r) {
    MotivoErrore.clear();
    if (!m_esitoIncerto) return EsitoPrecedente::Nessuno;
    const db::EsitoCommit esito = cn->VerificaEsito(*m_esitoIncerto);
    if (esito.esito == db::EsitoSalvataggio::Incerto) {
        MotivoErrore = esitoIncerto(m_numeroIncerto);
        return EsitoPrecedente::Incerto;
    }
    const bool salvata = esito.esito == db::EsitoSalvataggio::Salvato;
    const bool stessa = ImprontaInvio(r) == m_improntaIncerta;
    const QString numero = m_numeroIncerto;
    m_esitoIncerto.reset();
    m_numeroIncerto.clear();
    m_improntaIncerta.clear();
    if (salvata) {
        MsgBox(QStringLiteral("La registrazione n. %1 risulta salvata: il server del database lo ha confermato.")
                   .arg(numero),
               vbInformation, caption);
    } else if (!stessa) {
        Beep();
        MsgBox(QStringLiteral("La registrazione n. %1 non risulta salvata: il server del database lo ha confermato. "
                              "Quella registrazione va inserita di nuovo.")
                   .arg(numero),
               vbExclamation, caption);
    }
    if (!salvata || !stessa) return EsitoPrecedente::Nessuno;
    // The very input stored: saved, with the competence dates the save filled.
    if (!r.dataCompAbilitata || dataVuota(r.dataComp)) r.dataComp = r.dataReg;
    if (dataVuota(r.competenzaIva)) r.competenzaIva = r.dataReg;
    r.numeroReg = numero;
    return EsitoPrecedente::StessaSalvata;
}

QByteArray SalvataggioPrimaNota::ImprontaInvio(const RegistrazioneVideo& registrazione) {
    // The competence dates as the save fills them: the window shows them filled after a
    // failed save, and the same input pressed again must give the same fingerprint.
    RegistrazioneVideo r = registrazione;
    if (!r.dataCompAbilitata || dataVuota(r.dataComp)) r.dataComp = r.dataReg;
    if (dataVuota(r.competenzaIva)) r.competenzaIva = r.dataReg;

    QByteArray testo;
    QDataStream s(&testo, QIODevice::WriteOnly);
    s << r.nuova << r.numeroReg << r.dataReg << r.dataComp << r.competenzaIva << r.dataDoc << r.dataCompAbilitata
      << r.codCausale << r.desCausale << r.numeroDoc << r.serieDoc << r.protocollo << r.registroIva << r.registroCorr
      << r.codValuta << r.cambio << r.cambioCaricato.has_value() << r.cambioCaricato.value_or(0) << r.noteReg
      << r.numeroDocEsteso << r.indSpesometro << r.contoIva << r.dareAvereIva << r.tipoRegistroIva << r.tipoCausale
      << r.tipoRegistroIvaCRSemp << r.registroIvaCRSemp << r.causaleStornoIvaInded << r.operativitaContabile
      << r.indicatoreCliFor;
    scriviValore(s, r.codiceCliFor);
    scriviImporto(s, r.totaleDocumento);
    for (const auto* righe : {&r.movimenti, &r.iva}) {
        s << quint32(righe->size());
        for (const QStringList& riga : *righe) s << riga;
    }
    s << r.indicatoriGiroconto << quint32(r.girocontiIva.size());
    for (const auto& g : r.girocontiIva) {
        s << g.has_value();
        if (g) {
            scriviImporto(s, g->diConto);
            scriviImporto(s, g->inValuta);
        }
    }
    s << quint32(r.righeIvaLatoOpposto.size());
    for (const int n : r.righeIvaLatoOpposto) s << qint32(n);
    s << quint32(r.scadenzePagate.size());
    for (const auto& [progressivo, pagato] : r.scadenzePagate) {
        s << qint32(progressivo);
        scriviImporto(s, pagato);
    }
    s << quint32(r.scadenzeCollegate.size());
    for (const qint32 n : r.scadenzeCollegate) s << n;
    s << r.numeroDocCollegato << r.serieDocCollegato << r.dataDocCollegato;
    return QCryptographicHash::hash(testo, QCryptographicHash::Sha256);
}

} // namespace ravo
