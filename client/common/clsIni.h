// clsIni ("Ini Manager Class"): one section of an INI file, read and written with
// the rules of the Windows private-profile functions: section and key names are
// compared without case; blanks around names and values do not count; one pair of
// quotes around a value is dropped on reading; the first section and the first key
// of a name win; a missing file reads as empty and is created by the first write;
// every other line of the file (comments, blank lines, other sections) is kept as
// it stands, byte for byte. Files are UTF-8 (a line from Windows, not UTF-8, is
// read as Windows-1252) and are replaced atomically.
#pragma once
#include <QString>

namespace ravo::client {

class clsIni {
public:
    QString fileName() const { return m_fileName; }
    void setFileName(const QString& v) { m_fileName = v.trimmed(); }
    QString ApplicationKey() const { return m_applicationKey; }
    void setApplicationKey(const QString& v) { m_applicationKey = v.trimmed(); }

    // The value of the key, or the default; cut at 999 characters, trimmed, and
    // without characters below 32. Nothing at all read raises RuntimeError 1025
    // ("Errore nella lettura della chiave " + key), source "Ini Manager Class".
    QString GetValue(const QString& chiave, const QString& def) const;
    // The same; nothing read gives the empty text.
    QString GetValueAllowStringEmpty(const QString& chiave, const QString& def) const;
    // Writes the key (section and file created when missing). False when the value
    // or the names cannot be written (a line break, a "=" or "[" in a key name, an
    // empty section or key) or the file cannot be replaced.
    bool SetValue(const QString& chiave, const QString& valore) const;

    // The private-profile read itself: the value as the platform copies it into a
    // buffer of `dimensione` characters (at most dimensione - 1 of them).
    static QString GetPrivateProfileString(const QString& sezione, const QString& chiave, const QString& def,
                                           const QString& file, int dimensione);
    static bool WritePrivateProfileString(const QString& sezione, const QString& chiave, const QString& valore,
                                          const QString& file);

private:
    QString leggi(const QString& chiave, const QString& def) const;
    QString m_fileName;
    QString m_applicationKey;
};

} // namespace ravo::client
