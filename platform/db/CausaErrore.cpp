// The sentences of the causes a bookkeeper can act on.
#include "db/DbError.h"

namespace ravo::db {

// Turns the cause carried by a database exception into an Italian sentence to show: CausaDi takes
// the cause out of the exception and FraseCausa words it. Neither keeps any state. Nessuna stands
// for "nothing to say": CausaDi gives it for an exception of another kind, and FraseCausa answers
// it with an empty QString.
QString FraseCausa(CausaErrore causa) {
    switch (causa) {
    case CausaErrore::Nessuna: break;
    case CausaErrore::DiscoPieno:
        return QStringLiteral("Spazio su disco esaurito: liberare spazio sul disco degli archivi e ripetere l'operazione.");
    case CausaErrore::SolaLettura:
        return QStringLiteral("L'archivio è in sola lettura: verificare i permessi del file e della cartella dell'azienda, "
                              "poi ripetere l'operazione.");
    case CausaErrore::Danneggiato:
        return QStringLiteral("L'archivio dell'azienda è danneggiato: eseguire la manutenzione degli archivi o ripristinare "
                              "l'ultima copia.");
    case CausaErrore::NonApribile:
        return QStringLiteral("Impossibile aprire l'archivio dell'azienda: verificare che il file e la sua cartella esistano "
                              "e siano accessibili.");
    case CausaErrore::ConnessionePersa:
        return QStringLiteral("Persa la connessione al server del database: l'operazione non è stata salvata. Verificare la "
                              "rete e che il server sia attivo, poi ripetere l'operazione.");
    case CausaErrore::AttesaAnnullata:
        return QStringLiteral("Operazione annullata durante l'attesa del server del database: non è stata salvata. "
                              "Ripeterla quando il server risponde.");
    case CausaErrore::EsitoIncerto:
        // The two cases above state that nothing was saved; here the data may already be recorded,
        // and repeating at once could enter it twice.
        return QStringLiteral("Il server del database non ha confermato se l'operazione è stata salvata: non ripeterla "
                              "subito. Quando il server risponde, controllare se i dati risultano registrati e ripeterla "
                              "solo se mancano.");
    }
    // Nessuna ends here, as would a cause with no case of its own.
    return {};
}

CausaErrore CausaDi(const std::exception& e) {
    // The pointer form of the cast gives null for another exception type instead of throwing, and
    // it also accepts classes derived from DbError.
    if (const auto* d = dynamic_cast<const DbError*>(&e)) return d->Causa();
    return CausaErrore::Nessuna;
}

} // namespace ravo::db
