// Several files of one run put in place of the older files of their names all
// together or not at all: a run that sends a period as several numbered files must
// never leave one new file over its older one and the next still old. Each older
// file is kept aside (a hard link, or the file moved when the disk has no links)
// until every new file is under its name and the folder is synced; when a rename or
// the sync fails, the older files go back under their names and the new ones go.
#pragma once
#include <QString>
#include <QStringList>

namespace ravo {

// `lavori[i]` (whole and synced, in the folder of `percorsi[i]`) renamed over
// `percorsi[i]`. True when all are in place and their folders synced; `sostituiti`
// then names the targets that held an older file. False with `errore` in Italian
// (the file that could not be placed and why, the older files put back) and every
// target as it was; the work files are removed either way.
bool SostituisciTutti(const QStringList& lavori, const QStringList& percorsi, QStringList& sostituiti,
                      QString& errore);

} // namespace ravo
