// INI files with the private-profile rules; see clsIni.h.
#include "common/clsIni.h"
#include "core/FileTesto.h"
#include "runtime/RuntimeError.h"
#include <QFileInfo>
#include <optional>

namespace ravo::client {

namespace {

// Blanks as the profile functions skip them: space and tab.
QString taglia(const QString& s)
{
    qsizetype a = 0, b = s.size();
    while (a < b && (s.at(a) == QLatin1Char(' ') || s.at(a) == QLatin1Char('\t')))
        ++a;
    while (b > a && (s.at(b - 1) == QLatin1Char(' ') || s.at(b - 1) == QLatin1Char('\t')))
        --b;
    return s.mid(a, b - a);
}

// The section name of a line "[name]", or nullopt for any other line.
std::optional<QString> sezioneDi(const QString& riga)
{
    const QString t = taglia(riga);
    if (!t.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype fine = t.lastIndexOf(QLatin1Char(']'));
    if (fine < 1)
        return std::nullopt;   // "[" without "]": not a section header
    return taglia(t.mid(1, fine - 1));
}

// The key name of a line "key=value", or nullopt for comments and other lines.
std::optional<QString> chiaveDi(const QString& riga)
{
    const QString t = taglia(riga);
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')))
        return std::nullopt;
    const qsizetype uguale = t.indexOf(QLatin1Char('='));
    if (uguale < 0)
        return std::nullopt;
    return taglia(t.left(uguale));
}

QString valoreDi(const QString& riga)
{
    const QString t = taglia(riga);
    QString v = taglia(t.mid(t.indexOf(QLatin1Char('=')) + 1));
    if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

struct Posizione {
    int sezione = -1;   // line of the section header
    int chiave = -1;    // line of the key
    int ultima = -1;    // last non-blank line of the section
};

Posizione cerca(const QStringList& righe, const QString& sezione, const QString& chiave)
{
    Posizione p;
    for (int i = 0; i < righe.size(); ++i) {
        if (auto s = sezioneDi(righe.at(i))) {
            if (p.sezione >= 0)
                break;   // the end of the first matching section
            if (s->compare(sezione, Qt::CaseInsensitive) == 0) {
                p.sezione = i;
                p.ultima = i;
            }
            continue;
        }
        if (p.sezione < 0)
            continue;
        if (!taglia(righe.at(i)).isEmpty())
            p.ultima = i;
        if (p.chiave < 0) {
            if (auto k = chiaveDi(righe.at(i)); k && k->compare(chiave, Qt::CaseInsensitive) == 0)
                p.chiave = i;
        }
    }
    return p;
}

QString pulisci(const QString& s)
{
    QString t = s.trimmed();
    QString out;
    out.reserve(t.size());
    for (QChar c : t)
        if (c.unicode() >= 32)
            out += c;
    return out;
}

bool haRitorni(const QString& s)
{
    return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
}

} // namespace

QString clsIni::GetPrivateProfileString(const QString& sezione, const QString& chiave, const QString& def,
                                        const QString& file, int dimensione)
{
    QString valore = taglia(def);   // the platform drops the default's trailing blanks
    if (QFileInfo(file).isFile()) {
        QStringList righe;
        try {
            righe = FileTesto::LeggiRighe(file);
        } catch (const RuntimeError&) {
        }
        const Posizione p = cerca(righe, taglia(sezione), taglia(chiave));
        if (p.chiave >= 0)
            valore = valoreDi(righe.at(p.chiave));
    }
    return dimensione > 0 ? valore.left(dimensione - 1) : QString();
}

bool clsIni::WritePrivateProfileString(const QString& sezione, const QString& chiave, const QString& valore,
                                       const QString& file)
{
    const QString s = taglia(sezione);
    const QString k = taglia(chiave);
    if (file.isEmpty() || s.isEmpty() || k.isEmpty() || haRitorni(s) || haRitorni(k) || haRitorni(valore)
        || k.contains(QLatin1Char('=')) || k.startsWith(QLatin1Char('[')) || k.startsWith(QLatin1Char(';'))
        || s.contains(QLatin1Char(']')))
        return false;
    try {
        // Only the line of the key changes: the others keep their bytes.
        FileTesto::RigheFile righe = QFileInfo(file).isFile() ? FileTesto::RigheFile::Leggi(file) : FileTesto::RigheFile();
        const Posizione p = cerca(righe.testi(), s, k);
        if (p.chiave >= 0) {
            const QString nome = *chiaveDi(righe.testo(p.chiave));   // the key as spelt in the file
            righe.sostituisci(p.chiave, nome + QLatin1Char('=') + valore);
        } else if (p.sezione >= 0) {
            righe.inserisci(p.ultima + 1, k + QLatin1Char('=') + valore);
        } else {
            righe.aggiungi(QLatin1Char('[') + s + QLatin1Char(']'));
            righe.aggiungi(k + QLatin1Char('=') + valore);
        }
        righe.Scrivi(file);
        return true;
    } catch (const RuntimeError&) {
        return false;
    }
}

QString clsIni::leggi(const QString& chiave, const QString& def) const
{
    return GetPrivateProfileString(m_applicationKey, chiave, def, m_fileName, 1000);
}

QString clsIni::GetValue(const QString& chiave, const QString& def) const
{
    const QString letto = leggi(chiave, def);
    if (letto.isEmpty())
        throw RuntimeError(1025, QStringLiteral("Errore nella lettura della chiave ") + chiave,
                           QStringLiteral("Ini Manager Class"));
    return pulisci(letto);
}

QString clsIni::GetValueAllowStringEmpty(const QString& chiave, const QString& def) const
{
    return pulisci(leggi(chiave, def));
}

bool clsIni::SetValue(const QString& chiave, const QString& valore) const
{
    return WritePrivateProfileString(m_applicationKey, chiave, valore, m_fileName);
}

} // namespace ravo::client
