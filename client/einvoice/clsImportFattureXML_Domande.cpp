// What the import asks and tells the user about a document: the one gate every
// question and message passes before it opens, and the questions themselves (the
// other buyer, the registration already holding the document).
#include "einvoice/clsImportFattureXML.h"
#include "einvoice/ImportFEComune.h"

namespace ravo {

bool clsImportFattureXML::PuoChiedere(const QString& rifiuto, LogImportFE& log) {
    // A caller's transaction is not the import's to end: it cannot roll back to ask.
    if (cn->TransactionLevel() == 0) return true;
    log.Riga(rifiuto);
    return false;
}

bool clsImportFattureXML::PuoAvvisare(const QString& testo, const QString& causa, const QString& documento,
                                      LogImportFE& log) {
    const QString chiave = causa + QLatin1Char('\n') + testo;
    // Seen in a try before: the try made again tells it no more.
    if (m_rifacimento > 0 && m_risposte.avvisi.contains(chiave)) return false;
    m_risposte.avvisi << chiave;
    if (cn->TransactionLevel() == 0) return true;
    log.Riga(QStringLiteral("- Attenzione per la fattura n. %1: %2").arg(documento, testo));
    return false;
}

bool clsImportFattureXML::ConfermaDoppia(const QString& n, LogImportFE& log) {
    // Asked once a document: made again, the same registration found is taken as answered.
    const bool risposta = m_rifacimento > 0 && m_risposte.doppia == n;
    if (!risposta && !PuoChiedere(QStringLiteral("- Elaborazione annullata, esiste già la registrazione n. %1 con i "
                                                 "medesimi dati: con una transazione aperta non è possibile chiedere se "
                                                 "proseguire.")
                                      .arg(n),
                                  log))
        return false;
    // Registering the same document twice is the rarer wish: Enter answers No.
    if (!risposta && !importfe::Domanda(QStringLiteral("Attenzione esiste già la registrazione n. %1 con i medesimi dati, "
                                                       "si desidera proseguire ugualmente?")
                                            .arg(n),
                                        titoloFinestra, true)) {
        log.Riga(QStringLiteral("- Elaborazione annullata, esiste già la registrazione n. %1 con i medesimi dati.").arg(n));
        return false;
    }
    log.Riga(QStringLiteral("- Attenzione, esiste già la registrazione n. %1 con i medesimi dati.").arg(n));
    m_risposte.doppia = n;
    return true;
}

bool clsImportFattureXML::ConfermaCessionario(const DocumentoLettoFE& d, const QString& pivaAzienda, LogImportFE& log) {
    if (pivaAzienda == d.idCodiceCessionario) return true;
    const QString chi = QStringLiteral("risulta intestata ad un cessionario diverso (%1 - P.IVA %2)")
                            .arg(d.denominazioneCessionario, d.idCodiceCessionario);
    // A try made again asks no more: the first was answered yes.
    if (m_rifacimento == 0) {
        if (!PuoChiedere(QStringLiteral("Elaborazione annullata, la fattura n. %1 %2: con una transazione aperta non è "
                                        "possibile chiedere se proseguire.")
                             .arg(d.numero, chi),
                         log))
            return false;
        if (!importfe::Domanda(
                QStringLiteral("Attenzione la fattura n. %1 %2,  si desidera proseguire ugualmente?").arg(d.numero, chi),
                titoloFinestra)) {
            log.Riga(QStringLiteral("Elaborazione annullata, la fattura n. %1 %2").arg(d.numero, chi));
            return false;
        }
    }
    log.Riga(QStringLiteral("Attenzione, la fattura n. %1 %2").arg(d.numero, chi));
    return true;
}

bool clsImportFattureXML::ChiediDoppia(const std::function<QString()>& cerca, QString& accettata, LogImportFE& log) {
    accettata = cerca();
    return accettata.isEmpty() || ConfermaDoppia(accettata, log);
}

} // namespace ravo
