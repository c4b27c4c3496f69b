// Files placed all together or not at all; see SostituzioneFile.h.
#include "telematics/SostituzioneFile.h"
#include "runtime/ScritturaFile.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cerrno>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace ravo {

namespace {

// Puts a set of finished files under their final names in steps that can be undone: older files
// are kept aside, new ones renamed in, folders synced, and the side copies deleted at the end. A
// list of Posto records carries the state between the steps. Each step marks in its record what it
// has done, and the rollback reads those marks to undo that much and no more. So a mark must be
// set right after its system call succeeds, before anything else can fail.
enum class Parte { Nessuna, Collegata, Spostata }; // how the older file was kept aside

struct Posto {
    QByteArray lavoro, percorso, aParte;
    Parte parte = Parte::Nessuna;
    bool messo = false;
    bool precedente = false; // an older file was under the name
};

QString nativo(const QByteArray& p) { return QDir::toNativeSeparators(QFile::decodeName(p)); }

// Returns 0 or the first error that counts; EINVAL and EROFS from a folder do not. An empty list
// gives 0, so the caller reaches posti.front() only when there is a first entry.
int sincronizza(const std::vector<Posto>& posti) {
    QSet<QString> cartelle;
    for (const Posto& p : posti) cartelle.insert(QFileInfo(QFile::decodeName(p.percorso)).absolutePath());
    for (const QString& c : cartelle)
        if (const int e = ScritturaFile::Sincronizza(c); e != 0 && e != EINVAL && e != EROFS) return e;
    return 0;
}

} // namespace

bool SostituisciTutti(const QStringList& lavori, const QStringList& percorsi, QStringList& sostituiti,
                      QString& errore) {
    sostituiti.clear();
    std::vector<Posto> posti;
    for (qsizetype i = 0; i < lavori.size() && i < percorsi.size(); ++i) {
        const QFileInfo f(percorsi[i]);
        // The side name is hidden and in the target's own folder: /d/a.txt is kept as
        // /d/.a.txt.precedente, so moving it there or back never crosses a file system.
        posti.push_back({QFile::encodeName(lavori[i]), QFile::encodeName(percorsi[i]),
                         QFile::encodeName(f.absolutePath() + QStringLiteral("/.") + f.fileName() +
                                           QStringLiteral(".precedente")),
                         Parte::Nessuna, false, f.isFile()});
    }
    QStringList nonRimessi;
    // Everything back as it was: the older files under their names, no new file left.
    const auto ripristina = [&] {
        for (Posto& p : posti) {
            // A linked file is renamed back only if the new one took its name. Before that both
            // names are the same file, and rename() between two links of one file does nothing and
            // leaves both, so the branch below unlinks the side name.
            if (p.parte == Parte::Spostata || (p.parte == Parte::Collegata && p.messo)) {
                if (std::rename(p.aParte.constData(), p.percorso.constData()) != 0)
                    nonRimessi << QStringLiteral("%1 (rimasto come %2)").arg(nativo(p.percorso), nativo(p.aParte));
            } else if (p.parte == Parte::Collegata) {
                ::unlink(p.aParte.constData());
            } else if (p.messo) {
                ::unlink(p.percorso.constData());
            }
            ::unlink(p.lavoro.constData());
        }
        sincronizza(posti);
    };
    // The rollback runs first because it fills nonRimessi, which the message reads. The cause is
    // already a text by then, so later system calls cannot change it.
    const auto fallisci = [&](const QByteArray& percorso, const QString& causa) {
        ripristina();
        QStringList precedenti;
        for (const Posto& p : posti)
            if (p.precedente) precedenti << nativo(p.percorso);
        errore = QStringLiteral("Impossibile scrivere il file %1: %2.").arg(nativo(percorso), causa);
        if (!precedenti.isEmpty())
            errore += QStringLiteral(" Nessun file è stato sostituito: %1 %2 come prima.")
                          .arg(precedenti.size() == 1 ? QStringLiteral("il file precedente") : QStringLiteral("i file precedenti"),
                               precedenti.join(QStringLiteral(", ")) +
                                   (precedenti.size() == 1 ? QStringLiteral(" resta") : QStringLiteral(" restano")));
        if (!nonRimessi.isEmpty())
            errore += QStringLiteral(" Non rimessi al loro posto: %1.").arg(nonRimessi.join(QStringLiteral(", ")));
        return false;
    };
    // The older files aside first: a folder in a target's place is never moved.
    for (Posto& p : posti) {
        const QFileInfo f(QFile::decodeName(p.percorso));
        // exists() follows links, so a symbolic link to a missing file needs the second test to be
        // kept aside too.
        if (!f.exists() && !f.isSymLink()) continue;
        if (f.isDir()) return fallisci(p.percorso, ScritturaFile::CausaErrore(EISDIR));
        ::unlink(p.aParte.constData());
        if (::link(p.percorso.constData(), p.aParte.constData()) == 0) {
            p.parte = Parte::Collegata;
            continue;
        }
        const int e = errno;
        if (e != EPERM && e != EOPNOTSUPP && e != EXDEV && e != EMLINK) return fallisci(p.percorso, ScritturaFile::CausaErrore(e));
        // No hard link here (or none of this file): the older file itself moves aside.
        if (std::rename(p.percorso.constData(), p.aParte.constData()) != 0)
            return fallisci(p.percorso, ScritturaFile::CausaErrore(errno));
        p.parte = Parte::Spostata;
    }
    for (Posto& p : posti) {
        if (std::rename(p.lavoro.constData(), p.percorso.constData()) != 0)
            return fallisci(p.percorso, ScritturaFile::CausaErrore(errno));
        p.messo = true;
    }
    // The names last once their folders are on the disk: nothing is stored on them before.
    if (const int e = sincronizza(posti); e != 0) return fallisci(posti.front().percorso, ScritturaFile::CausaErrore(e));
    for (const Posto& p : posti) {
        if (p.parte != Parte::Nessuna) ::unlink(p.aParte.constData());
        if (p.precedente) sostituiti << QFile::decodeName(p.percorso);
    }
    errore.clear();
    return true;
}

} // namespace ravo
