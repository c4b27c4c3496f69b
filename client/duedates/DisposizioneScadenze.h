// The placing of the due-date windows' fields: names in ASCII, positions and sizes
// in twips, a label set 40 twips lower than the top of the field beside it so that
// their texts line up.
#pragma once
#include "inputs/Disposizione.h"
#include "inputs/TextBoxDate.h"
#include <QLabel>
#include <QLineEdit>
#include <QString>

namespace ravo::client::disposizioneScadenze {

inline QLabel* Etichetta(const char* nome, const QString& caption, QWidget* padre, int left, int top) {
    return Disposizione::Etichetta(QString::fromLatin1(nome), caption, padre, left, top + 40);
}

inline QLineEdit* Testo(const char* nome, QWidget* padre, int left, int top, int width, int lunghezza) {
    return Disposizione::Testo(QString::fromLatin1(nome), padre, left, top, width, lunghezza);
}

inline TextBoxDate* Data(const char* nome, QWidget* padre, int left, int top) {
    auto* d = new TextBoxDate(padre);
    d->setObjectName(QString::fromLatin1(nome));
    Disposizione::Posiziona(d, left, top, 1500);
    return d;
}

} // namespace ravo::client::disposizioneScadenze
