// The warnings of a VAT communication: the file writer opens the warnings file and
// passes this object to the checks, which append whole lines (UTF-8, CR LF) and
// count them. The count is 32-bit: a year of warnings never overflows it.
#pragma once
#include <QIODevice>
#include <QString>
#include <QStringList>

namespace ravo {

class SegnalazioniSpesometro {
public:
    explicit SegnalazioniSpesometro(QIODevice* file = nullptr) : m_file(file) {}
    // Appends one line and counts it, a control character or separator shown by its
    // code. A file that refuses the line raises error 75.
    void Riga(const QString& testo);
    qint32 numeroSegnalazioni = 0;
    QStringList righe;   // the lines written through this object, in order

private:
    QIODevice* m_file;
};

} // namespace ravo
