// cZip: a zip archive of the files matching a list of file patterns, with
// the options and events the callers use (libzip does the archive). Options are
// kept as flags of 1/0 as the callers read them; the run never changes the
// process's current folder: relative patterns are taken from BasePath.
// Result codes of a run: 0 done, 3 the archive is damaged (it fails the library's
// consistency check: an entry listed twice, a name held twice...), 9 cancelled by an
// event, 12 nothing to do (no file matched), 11 a file could not be read, 15 the
// archive could not be opened or created, 14 it could not be written, 16 the two
// passwords differ. A failed or cancelled run leaves an existing archive as it was.
// Adding a file replaces the entry of its name; deleting every entry leaves an empty
// archive, not no file.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

namespace ravo::client {

class cZip {
public:
    QString ZipFile() const { return m_zipFile; }
    void setZipFile(const QString& v) { m_zipFile = v; }
    QString BasePath() const { return m_basePath; }
    void setBasePath(const QString& v) { m_basePath = v; }

    bool Encrypt() const { return m_encrypt != 0; }
    void setEncrypt(bool v) { m_encrypt = v ? 1 : 0; }
    bool AddComment() const { return m_comment != 0; }
    void setAddComment(bool v) { m_comment = v ? 1 : 0; }
    bool IncludeSystemAndHiddenFiles() const { return m_system != 0; }
    void setIncludeSystemAndHiddenFiles(bool v) { m_system = v ? 1 : 0; }
    bool StoreVolumeLabel() const { return m_volume != 0; }
    void setStoreVolumeLabel(bool v) { m_volume = v ? 1 : 0; }   // no volume labels here: kept, not used
    bool StoreDirectories() const { return m_noDirEntries == 0; }
    void setStoreDirectories(bool v) { m_noDirEntries = v ? 0 : 1; }
    bool StoreFolderNames() const { return m_junkDirs == 0; }
    void setStoreFolderNames(bool v) { m_junkDirs = v ? 0 : 1; }
    bool RecurseSubDirs() const { return m_recurse != 0; }
    void setRecurseSubDirs(bool v) { m_recurse = v ? 2 : 0; }
    bool UpdateOnlyIfNewer() const { return m_update != 0; }
    void setUpdateOnlyIfNewer(bool v) { m_update = v ? 1 : 0; }
    bool FreshenFiles() const { return m_freshen != 0; }
    void setFreshenFiles(bool v) { m_freshen = v ? 1 : 0; }
    // 0 verbose, 1 quiet, 2 normal; any other value changes nothing.
    qint32 MessageLevel() const { return m_verbose != 0 ? 0 : (m_quiet != 0 ? 1 : 2); }
    void setMessageLevel(qint32 v);
    bool ConvertCRLFToLF() const { return m_crlfToLf != 0; }
    void setConvertCRLFToLF(bool v) { m_crlfToLf = v ? 1 : 0; }
    bool ConvertLFToCRLF() const { return m_lfToCrlf != 0; }
    void setConvertLFToCRLF(bool v) { m_lfToCrlf = v ? 1 : 0; }
    bool AllowAppend() const { return m_grow == 1; }
    void setAllowAppend(bool v) { m_grow = v ? 1 : 0; }
    // The raw flag of the recursion option (2 when on), as the options record holds it.
    qint32 RecurseFlag() const { return m_recurse; }

    void ClearFileSpecs() { m_specs.clear(); }
    void AddFileSpec(const QString& spec) { m_specs << spec; }
    qint32 FileSpecCount() const { return qint32(m_specs.size()); }
    QString FileSpec(qint32 posizione) const;   // from 1

    // Archives the matching files. More than 1022 patterns raise RuntimeError 9.
    void Zip();
    // Removes the entries matching the patterns from the archive.
    void Delete();
    bool Success() const { return m_result == 0; }
    qint32 Risultato() const { return m_result; }

    // Events.
    std::function<void(const QString& messaggio, bool& cancel)> Cancel;
    std::function<void(QString& password, qint32 lunghezzaMassima, bool confirm, bool& cancel)> PasswordRequest;
    std::function<void(QString& commento, bool& cancel)> CommentRequest;
    std::function<void(qint32 conteggio, const QString& messaggio)> Progress;

private:
    struct Voce {
        QString file;    // path on disk ("" for a folder entry)
        QString nome;    // name in the archive ("/" separated; folders end with "/")
    };
    QList<Voce> fileCorrispondenti(const QString& archivio) const;
    QString assoluto(const QString& spec) const;
    qint32 esegui(bool cancella);
    void messaggio(const QString& m);

    QString m_zipFile;
    QString m_basePath;
    QStringList m_specs;
    qint32 m_result = 0;
    qint32 m_encrypt = 0, m_system = 0, m_volume = 0, m_noDirEntries = 1, m_verbose = 0, m_quiet = 0,
           m_crlfToLf = 0, m_lfToCrlf = 0, m_junkDirs = 1, m_grow = 0, m_update = 0, m_freshen = 0,
           m_comment = 0, m_recurse = 0, m_delete = 0;
};

} // namespace ravo::client
