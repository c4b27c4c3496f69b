// FileTracciato: a fixed-width file for an outside peer (banks, the tax
// authority): Windows-1252, every record exactly its length in bytes and ended by
// CR LF, written to a temporary file and renamed, so that a file is there whole or
// not at all. A character that Windows-1252 cannot hold refuses the record, with
// the field and the record named: the peer would read a "?" in a name. So does a
// control character (CR, LF, TAB ...): it would split or shift the record.
#pragma once
#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

namespace ravo { class ScritturaFile; }

namespace ravo {

class FileTracciato {
public:
    // One field of a record: its name (for the messages), its text and width. The
    // text goes in left-aligned: blanks added on the right, a longer text cut.
    struct Campo {
        const char* nome;
        QString testo;
        int larghezza;
    };

    explicit FileTracciato(int lunghezzaRecord);
    ~FileTracciato();

    // Appends a record; False (nothing appended, Errore() says why) when a character
    // is a control character or has no Windows-1252 byte, or the widths do not add
    // up to the record length. `soggetto` names whose data the record carries.
    bool AggiungiRecord(const std::vector<Campo>& campi, const QString& soggetto = QString());
    // From now on the records go to a temporary file beside `percorso` as they come,
    // a block at a time (memory stays small whatever the file's size); Salva renames
    // it over the path, and a file never saved is removed. False with Errore().
    bool Apri(const QString& percorso);
    // Writes the file atomically (after Apri, to its path); False with Errore() when it cannot.
    bool Salva(const QString& percorso);

    int Records() const { return m_records; }
    // The records not yet sent to the file (every record without Apri).
    const QByteArray& Contenuto() const { return m_dati; }
    const QString& Errore() const { return m_errore; }

    // The Windows-1252 byte of a character; False when it has none.
    static bool Byte1252(QChar c, char& out);
    // Whether a character may stand in a record: a Windows-1252 character that is no
    // control character. False with the message naming field, record (when above 0),
    // subject and the character's code.
    static bool Ammesso(QChar c, const QString& campo, int record, const QString& soggetto, QString& errore);
    // The same for the character at position i of a text: a pair is named whole («😀» (U+1F600)).
    static bool Ammesso(QStringView testo, qsizetype i, const QString& campo, int record, const QString& soggetto,
                        QString& errore);

private:
    friend class FileTelematico;
    // AggiungiRecord for any kind of field with a text, a width and a name.
    template <class Campi>
    bool Componi(const Campi& campi, const QString& soggetto);

    int m_lunghezza;
    int m_records = 0;
    qint64 m_inviati = 0;   // bytes already handed to the file
    QByteArray m_dati;
    QString m_errore;
    std::unique_ptr<ScritturaFile> m_file;
};

} // namespace ravo
