// FileTelematico: the fixed-width files sent to the tax authority (the annual
// customer and supplier lists and the later communications). Each record is made
// of named fields and checked against its length in bytes; the bytes are
// Windows-1252 with CR LF (FileTracciato), written to a temporary file that is
// renamed over the target only after the last record: until Chiudi succeeds an
// older file of the same name stays as it was.
//
// A value the authority would read wrong is refused instead of written: a
// character Windows-1252 lacks, or a value longer than a field that must hold it
// whole (a number, a tax code). The message names the field and the subject.
#pragma once
#include "telematics/FileTracciato.h"
#include <QString>
#include <vector>

namespace ravo {

class FileTelematico {
public:
    struct Campo {
        QString nome;       // for the messages: the field code or the field's name
        QString testo;      // left-aligned in the field, blanks on the right
        int larghezza;
        bool intero = false; // the text must fit: a longer one refuses the record
    };

    explicit FileTelematico(int lunghezzaRecord);

    // Opens the temporary file beside `percorso`; False with Errore().
    bool Apri(const QString& percorso);
    // Appends one record; `soggetto` names whose data it carries in a refusal.
    // False with Errore(): nothing appended, the target untouched.
    bool Scrivi(const std::vector<Campo>& campi, const QString& soggetto = QString());
    // Whether the field can be written whole into the next record; False with Errore().
    bool Verifica(const Campo& campo, const QString& soggetto = QString());
    // Renames the file over the target; False with Errore().
    bool Chiudi();

    int Records() const { return m_file.Records(); }
    const QString& Errore() const { return m_errore; }

private:
    FileTracciato m_file;
    QString m_percorso;
    QString m_errore;
};

} // namespace ravo
