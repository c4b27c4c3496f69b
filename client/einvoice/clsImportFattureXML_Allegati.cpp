// Attachments of an ordinary invoice, written as files into a folder of their own.
// The names come from the invoice (outside input): each becomes a plain file name
// inside that folder, and one call never writes two attachments over each other.
#include "einvoice/clsImportFattureXML.h"
#include "common/modComuniRavo.h"
#include "runtime/RuntimeError.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace ravo {

namespace cmr = client::modComuniRavo;

namespace {

struct Allegato {
    QString NomeAttachment, AlgoritmoCompressione, FormatoAttachment, DescrizioneAttachment, Attachment;
};

// After every child: the format as extension of a name without one, and the
// compression's extension.
void CompletaNome(Allegato& a) {
    if (cmr::EstensioneFile(Variant(a.NomeAttachment)).isEmpty() && !a.FormatoAttachment.isEmpty())
        a.NomeAttachment += QLatin1Char('.') + QString(a.FormatoAttachment).remove(QLatin1Char('.'));
    const QString compressione = a.AlgoritmoCompressione.toLower();
    const QString estensione = cmr::EstensioneFile(Variant(a.NomeAttachment)).toLower();
    for (const char* tipo : {"zip", "rar"})
        if (compressione == QLatin1String(tipo) && estensione != QLatin1String(tipo))
            a.NomeAttachment += QLatin1Char('.') + QLatin1String(tipo);
}

bool NomeAccettabile(const QString& nome) {
    if (nome.isEmpty() || nome == QLatin1String(".") || nome == QLatin1String("..") || nome.toUtf8().size() > 255)
        return false;
    for (const QChar c : nome)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == QLatin1Char('/') || c == QLatin1Char('\\')) return false;
    return true;
}

// The plain file name the attachment is written under.
QString NomeSicuro(const Allegato& a, qint32 numero) {
    QString nome = a.NomeAttachment;
    const qsizetype barra = std::max(nome.lastIndexOf(QLatin1Char('/')), nome.lastIndexOf(QLatin1Char('\\')));
    if (barra >= 0) nome = nome.mid(barra + 1);
    if (NomeAccettabile(nome)) return nome;
    nome = QStringLiteral("allegato_%1").arg(numero);
    const QString formato = QString(a.FormatoAttachment).remove(QLatin1Char('.'));
    if (!formato.isEmpty() && NomeAccettabile(nome + QLatin1Char('.') + formato)) nome += QLatin1Char('.') + formato;
    return nome;
}

// The longest start of `testo` whose UTF-8 form fits in `byte` bytes (a character
// made of two UTF-16 units is kept whole or left out).
QString TagliaUtf8(const QString& testo, qsizetype byte) {
    qsizetype usati = 0, i = 0;
    while (i < testo.size()) {
        const bool coppia = testo[i].isHighSurrogate() && i + 1 < testo.size() && testo[i + 1].isLowSurrogate();
        const qsizetype n = coppia ? 4 : QStringView(testo).mid(i, 1).toUtf8().size();
        if (usati + n > byte) break;
        usati += n;
        i += coppia ? 2 : 1;
    }
    return testo.left(i);
}

// "name (2).ext", "name (3).ext"... for a name this call already wrote, cut so that
// the whole stays within 255 bytes. Each name remembers the next number to try:
// many attachments of one name cost one look-up each.
class NomiLiberi {
public:
    QString Libero(const QString& nome) {
        if (!m_usati.contains(nome)) {
            m_usati.insert(nome);
            return nome;
        }
        const qsizetype punto = nome.lastIndexOf(QLatin1Char('.'));
        QString base = punto > 0 ? nome.left(punto) : nome;
        QString estensione = punto > 0 ? nome.mid(punto) : QString();
        if (estensione.toUtf8().size() > 64) {   // no room left for a name: all of it is the name
            base = nome;
            estensione.clear();
        }
        qint32& n = m_prossimo[nome];
        if (n < 2) n = 2;
        for (;; ++n) {
            const QString numero = QStringLiteral(" (%1)").arg(n);
            const qsizetype posto = 255 - numero.size() - estensione.toUtf8().size();
            const QString prova = TagliaUtf8(base, posto) + numero + estensione;
            if (!m_usati.contains(prova)) {
                m_usati.insert(prova);
                ++n;
                return prova;
            }
        }
    }

private:
    QSet<QString> m_usati;
    QHash<QString, qint32> m_prossimo;
};

} // namespace

QString clsImportFattureXML::GetPathAttachmentTmp(const QString& pathFilesTmp, const QString& nomeFile) {
    QString nome = cmr::NomeFile(Variant(nomeFile));
    nome.replace(QLatin1Char('.'), QLatin1Char('_')).replace(QLatin1Char(' '), QLatin1Char('_'));
    return pathFilesTmp + QLatin1Char('/') + nome;
}

void clsImportFattureXML::SalvaAllegato(const QString& nomeFile, const QByteArray& Attachment) {
    SaveFile(nomeFile, DecodeFile(Attachment));
}

bool clsImportFattureXML::ShowAttachmentsFatturaPAPR(const QString& nomeFile, const QString& pathFilesTmp,
                                                     qint32& indiceAllegati, QStringList& tabellaAllegati) {
    DocumentoFE doc(nomeFile);
    std::vector<Allegato> allegati;
    for (DocumentoFE::Nodo n : doc.Lista(QStringLiteral("FatturaElettronica//FatturaElettronicaBody//Allegati"))) {
        Allegato a;
        for (const auto& [nome, figlio] : DocumentoFE::Figli(n)) {
            QString* campo = nullptr;
            if (nome == QLatin1String("NomeAttachment")) campo = &a.NomeAttachment;
            else if (nome == QLatin1String("AlgoritmoCompressione")) campo = &a.AlgoritmoCompressione;
            else if (nome == QLatin1String("FormatoAttachment")) campo = &a.FormatoAttachment;
            else if (nome == QLatin1String("DescrizioneAttachment")) campo = &a.DescrizioneAttachment;
            else if (nome == QLatin1String("Attachment")) campo = &a.Attachment;
            if (campo) *campo = GetTestoNodo(figlio, QString());
            CompletaNome(a);
        }
        allegati.push_back(std::move(a));
    }
    if (tabellaAllegati.isEmpty()) tabellaAllegati << QString();   // entry 0 stays empty
    if (allegati.empty()) return true;

    QString cartella = GetPathAttachmentTmp(pathFilesTmp, nomeFile);
    if (!QDir().mkpath(cartella))
        throw RuntimeError(err::PathFileAccessError, QStringLiteral("Impossibile creare la cartella '%1'").arg(cartella));
    NomiLiberi nomi;
    for (const Allegato& a : allegati) {
        ++indiceAllegati;
        const QString nome = nomi.Libero(NomeSicuro(a, indiceAllegati));
        const QString path = cartella + QLatin1Char('/') + nome;
        if (QFileInfo::exists(path)) QFile::remove(path);
        SalvaAllegato(path, a.Attachment.toLatin1());
        while (tabellaAllegati.size() <= indiceAllegati) tabellaAllegati << QString();
        tabellaAllegati[indiceAllegati] = path;
    }
    return true;
}

} // namespace ravo
