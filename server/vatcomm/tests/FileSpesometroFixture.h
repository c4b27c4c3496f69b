// The telematic file's tests: the writer's arguments of a small company, the
// records of a written file, and documents of the ordinary communication written
// straight into the operations table.
#pragma once
#include "SpesometroFixture.h"
#include "runtime/RuntimeError.h"
#include "ui/ScriptedUserInterface.h"
#include "vatcomm/FileSpesometro2013.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace ravo::test {

inline QString Blank(int n) { return QString(n, QLatin1Char(' ')); }
inline QString Zeri8(int n) { return QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0')); }
// The text of positions da..a (from 1) of a record.
inline QString Pos(const QString& r, int da, int a) { return r.mid(da - 1, a - da + 1); }
inline QString F(const QString& codice, const QString& valore, bool destra) {
    return codice.leftJustified(8) + (destra ? valore.rightJustified(16) : valore.leftJustified(16));
}

inline ParametriFileSpesometro Parametri(const QString& dir) {
    ParametriFileSpesometro p;
    p.nomeFile = dir + "/NSP00.txt";
    p.nomeFileSegnalazioni = dir + "/Segnalazioni.txt";
    p.indiceTipo = Variant(0);
    p.indiceTipologiaComunicazione = Variant(0);
    p.Protocollo_telematico_da_sostituire_o_annullare = Variant("");
    p.Protocollo_documento = Variant("");
    p.codiceFiscaleSoggettoObbligato = Variant("01234567897");
    p.indiceImpegnoTrasmettere = Variant(0);
    p.indiceFormato = Variant(1);
    for (Variant* q : {&p.quadroFA, &p.quadroSA, &p.quadroBL, &p.quadroFE, &p.quadroFR, &p.quadroNE, &p.quadroNR,
                       &p.quadroDF, &p.quadroFN, &p.quadroSE, &p.quadroTU})
        *q = Variant(0);
    p.partitaIVASRC = Variant("01234567897");
    p.denominazioneSRC = Variant("Ditta à prova €");
    p.AnnoRiferimento = Variant(2013);
    p.PeriodoRiferimento = Variant("");
    p.codiceFiscaleSTC = Variant("RSSMRA70A01F205V");
    p.codiceCaricaSTC = Variant(1);
    p.cognomeSTC = Variant("Rossi");
    p.nomeSTC = Variant("Mario Luigi");
    p.dataNascitaSTC = Variant("01/01/1970");
    p.codiceFiscaleIntermediario = Variant("NTRMDR80A01H501T");
    p.iscrizioneCAFIntermediario = Variant(123);
    p.dataImpegnoTrasmissione = Variant("31/02/2013");
    return p;
}

// The records of a written file, each checked for its length and its last "A".
inline QStringList Records(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray dati = f.readAll();
    QStringList out;
    for (qsizetype i = 0; i < dati.size(); i += 1900) {
        const QByteArray r = dati.mid(i, 1900);
        EXPECT_EQ(r.size(), 1900);
        EXPECT_TRUE(r.endsWith("A\r\n")) << r.left(20).constData();
        out << QString::fromLatin1(r.left(1898));
    }
    return out;
}

// The older member called with the writer's first 47 arguments.
inline qint16 Anteriore(clsSpesometro2013& s, ParametriFileSpesometro& p) {
    return s.MakeFileTelematicoSpesometroBak(
        p.nomeFile, p.indiceTipo, p.indiceTipologiaComunicazione, p.Protocollo_telematico_da_sostituire_o_annullare,
        p.Protocollo_documento, p.codiceFiscaleSoggettoObbligato, p.indiceImpegnoTrasmettere, p.indiceFormato,
        p.quadroFA, p.quadroSA, p.quadroBL, p.quadroFE, p.quadroFR, p.quadroNE, p.quadroNR, p.quadroDF, p.quadroFN,
        p.quadroSE, p.quadroTU, p.partitaIVASRC, p.codiceAttivitaSRC, p.telefonoSRC, p.faxSRC, p.emailSRC,
        p.cognomeSRC, p.nomeSRC, p.sessoSRC, p.dataNascitaSRC, p.comuneNascitaSRC, p.provinciaNascitaSRC,
        p.denominazioneSRC, p.AnnoRiferimento, p.PeriodoRiferimento, p.codiceFiscaleSTC, p.codiceCaricaSTC,
        p.dataInizioProcSTC, p.dataFineProcSTC, p.cognomeSTC, p.nomeSTC, p.sessoSTC, p.dataNascitaSTC,
        p.comuneNascitaSTC, p.provinciaNascitaSTC, p.denominazioneSTC, p.codiceFiscaleIntermediario,
        p.iscrizioneCAFIntermediario, p.dataImpegnoTrasmissione);
}

inline QString Testo(const std::vector<FileTelematico::Campo>& campi) {
    QString t;
    for (const auto& c : campi) t += c.testo.leftJustified(c.larghezza, QLatin1Char(' '), true);
    return t;
}

// The report's value of a label.
inline QString Voce(const QStringList& righe, const QString& etichetta) {
    for (const QString& r : righe)
        if (r.startsWith(etichetta.leftJustified(67) + ": ")) return r.mid(69);
    return QStringLiteral("(manca)");
}
inline QStringList LeggiRighe(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split("\r\n");
}

inline QString CartellaGolden() { return CartellaGoldenDi(__FILE__); }

class SpesometroFileDb : public SpesometroDb {
protected:
    ScriptedUserInterface interfaccia;
    QTemporaryDir dir;
    int prossimaRegistrazione = 5000;
    void SetUp() override {
        SpesometroDb::SetUp();
        setUserInterface(&interfaccia);
    }
    void TearDown() override {
        setUserInterface(nullptr);
        SpesometroDb::TearDown();
    }
    // One document of the ordinary communication, as the rebuild leaves it.
    void Documento(const char* ind, const char* codice, int numero, const char* data, double imponibile,
                   double imposta, bool riepilogativo = false, int protocollo = 0, bool nota = false) {
        // The subject kind as the registry has it (no warning of the kind check).
        const int soggetto = QByteArray(codice) == "C00005" || QByteArray(codice) == "C00009" ? 1 : 0;
        const QByteArray registrazione = QByteArray::number(prossimaRegistrazione++);
        Op o{0, "", ind, codice, registrazione.constData(), data, Variant(numero), "A", protocollo, imponibile, imposta,
             0, soggetto, nota};
        o.riepilogativo = riepilogativo;
        Scrivi(o);
    }
    // The refusal of a run of the writer (the older member too), or "(nessun errore)".
    QString Errore(ParametriFileSpesometro& p, bool anteriore) {
        try {
            if (anteriore) Anteriore(s, p);
            else s.MakeFileTelematicoSpesometro(p);
        } catch (const RuntimeError& e) {
            return e.Description();
        }
        return QStringLiteral("(nessun errore)");
    }
};

} // namespace ravo::test
