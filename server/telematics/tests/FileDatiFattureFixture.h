// The invoice-data company with the company record, addresses and ISO codes a
// file needs, a quarter of documents, and readers of a written file.
#pragma once
#include "SchemaXml.h"
#include "telematics/FileDatiFatture.h"
#include "DatiFattureFixture.h"
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace ravo::test {

// Every element of a document with text as "path=text", paths below the root.
inline QStringList Albero(const QByteArray& xml) {
    QStringList out, pila;
    QXmlStreamReader r(xml);
    QString testo;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            pila << r.qualifiedName().toString();
            testo.clear();
        } else if (r.isCharacters() && !r.isWhitespace()) {
            // The line breaks and indentation between elements are no text.
            testo += r.text();
        } else if (r.isEndElement()) {
            if (pila.size() > 1) out << pila.mid(1).join('/') + "=" + testo;
            testo.clear();
            pila.removeLast();
        }
    }
    return out;
}

// "" when the document after its declaration is one element a line, each line
// ended by CR LF and indented two blanks a level; else the first line that is not.
inline std::string FormaRighe(const QByteArray& xml) {
    const QList<QByteArray> righe = xml.split('\n');
    int livello = 0;
    for (qsizetype i = 0; i < righe.size(); ++i) {
        QByteArray r = righe[i];
        const std::string dove = "riga " + std::to_string(i + 1) + ": " + r.toStdString();
        if (i == righe.size() - 1) return r.isEmpty() && livello == 0 ? "" : dove + " (fine)";
        if (!r.endsWith('\r')) return dove + " (senza CR)";
        r.chop(1);
        if (i == 0) {
            if (!r.startsWith("<?xml") || !r.endsWith("?>")) return dove;
            continue;
        }
        const qsizetype rientro = r.size() - r.trimmed().size();
        r = r.trimmed();
        const bool chiusura = r.startsWith("</");
        const bool intero = !chiusura && (r.endsWith("/>") || r.indexOf("</") > 0);
        if (chiusura) --livello;
        if (!r.startsWith('<') || !r.endsWith('>') || rientro != 2 * livello || r.count('<') > (intero ? 2 : 1))
            return dove;
        if (!chiusura && !intero) ++livello;
    }
    return "vuoto";
}

inline QByteArray Leggi(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QString ErroriDatiFattura(const QByteArray& xml) {
    return ErroriSchemaXml(xml, QStringLiteral(RAVO_FORMATS_DIR "/datifattura/DatiFatturav2.0.xsd"),
                           QStringLiteral(RAVO_FORMATS_DIR "/catalog.xml"));
}

// An Italian VAT number: the ten digits of `n` and their check digit.
inline QString PartitaIvaDi(qint64 n) {
    const QString p = QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0'));
    int somma = 0;
    for (int i = 0; i < 10; i += 2) {
        const int doppio = 2 * (p[i + 1].unicode() - '0');
        somma += p[i].unicode() - '0' + (doppio >= 10 ? doppio - 9 : doppio);
    }
    return p + QChar(u'0' + (100 - somma) % 10);
}

class FileDatiFattureDb : public DatiFattureDb {
protected:
    FileDatiFatture w;
    std::unique_ptr<QTemporaryDir> dir;
    QStringList aperti;

    void SetUp() override {
        DatiFattureDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        dir = std::make_unique<QTemporaryDir>();
        w.cn = cn;
        w.clientID = Variant("PC1");
        modRavoServer::RegistraApriDocumento([this](const QString& p) { aperti << p; });
        cn->Execute("UPDATE [Tabella Azienda] SET [Ragione Sociale] = 'Ditta Prova S.r.l.', [Partita Iva] = '01234567897', "
                    "[Codice Fiscale] = '01234567897', [Codice Nazione] = 'IT', [Indirizzo] = 'Via Roma 1', "
                    "[Citta] = 'Milano', [Provincia] = 'MI', [Cap] = '20121'");
        cn->Execute("UPDATE [Tabella Azienda Ravo] SET [IndPersonaFisica] = 0");
        cn->Execute("UPDATE [Anagrafica Clienti] SET [Indirizzo] = 'Via ' || [Codice Cliente], [Cap] = '00100', "
                    "[Località] = 'Roma', [Provincia] = 'RM'");
        cn->Execute("UPDATE [Anagrafica Fornitori] SET [Indirizzo] = 'Strasse ' || [Codice Cliente], [Cap] = '10115', "
                    "[Località] = 'Berlin', [Provincia] = ''");
    }
    void TearDown() override {
        modRavoServer::RegistraApriDocumento(nullptr);
        DatiFattureDb::TearDown();
    }

    // The Italian counterparts' VAT numbers with their check digits: the file refuses
    // any other (the grids' tests keep the wrong ones to colour them).
    void PartiteIvaValide() {
        for (const auto& [archivio, codice, pi] : {std::tuple{"Clienti", "000001", "12345678903"},
                                                   std::tuple{"Clienti", "C00002", "09876543217"},
                                                   std::tuple{"Fornitori", "F00003", "44444444440"}})
            cn->Execute(QStringLiteral("UPDATE [Anagrafica %1] SET [Partita Iva] = ? WHERE [Codice Cliente] = ?")
                            .arg(QLatin1String(archivio)),
                        {Variant(pi), Variant(codice)});
        CodiciFiscaliValidi();
    }
    // The numeric tax codes of the counterparts with their check digits: every file
    // checks a subject's code as the company's.
    void CodiciFiscaliValidi() {
        for (const auto& [archivio, codice, cf] : {std::tuple{"Clienti", "000001", "12345678903"},
                                                   std::tuple{"Fornitori", "000001", "33333333335"},
                                                   std::tuple{"Fornitori", "F00003", "44444444440"}})
            cn->Execute(QStringLiteral("UPDATE [Anagrafica %1] SET [Codice Fiscale] = ? WHERE [Codice Cliente] = ?")
                            .arg(QLatin1String(archivio)),
                        {Variant(cf), Variant(codice)});
    }

    // The quarter of the golden listing of the extraction, extracted.
    void Trimestre() {
        TrimestreDiProva();
        ASSERT_EQ(Estrai(Variant(2018), Variant(0)), 9);
    }

    RichiestaFileDatiFatture Richiesta(int tipo, const char* nome = "IT01234567897_DF_00042.xml") {
        RichiestaFileDatiFatture r;
        r.nomeFile = dir->filePath(QString::fromLatin1(nome));
        r.anno = "2018";
        r.periodo = 0;
        r.progressivoInvio = QString::number(w.ProgressivoMemorizzato() + 1);
        r.indiceTipoDati = qint16(tipo);
        r.nomeFileLog = dir->filePath("SegnalazioniGenerazioneFileTelematico.txt");
        r.prefissoNome = "IT01234567897_DF_";
        return r;
    }
    void Progressivo(const char* valore) {
        cn->Execute("DELETE FROM [Riferimenti Standard] WHERE [Nome riferimento] = ?",
                    {Variant(FileDatiFatture::kChiaveProgressivo)});
        cn->Execute("INSERT INTO [Riferimenti Standard] ([Nome riferimento], [Valore riferimento]) VALUES (?, ?)",
                    {Variant(FileDatiFatture::kChiaveProgressivo), Variant(valore)});
    }
    // The anomaly lines of the log (after its three heading lines).
    QStringList Anomalie(const QString& log) {
        QStringList l = QString::fromUtf8(Leggi(log)).split("\r\n");
        if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
        return l.mid(3);
    }
};

} // namespace ravo::test
