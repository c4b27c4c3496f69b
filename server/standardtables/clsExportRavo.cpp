// The archive transfer file; see clsExportRavo.h.
#include "standardtables/clsExportRavo.h"
#include "core/ProgramFolder.h"
#include "core/modComuniRavo.h"
#include "db/Recordset.h"
#include "journal/clsCausaliContabili.h"
#include "journal/clsPianoConti.h"
#include "journal/clsPrimaNota.h"
#include "db/DbError.h"
#include "registry/clsAgenti.h"
#include "registry/clsAnagraficaListini.h"
#include "registry/clsBanche.h"
#include "registry/clsClientiFornitori.h"
#include "registry/clsNazioni.h"
#include "registry/clsPagamenti.h"
#include "registry/clsSpedizioni.h"
#include "registry/clsZone.h"
#include "setup/clsTabRiferimenti.h"
#include "registry/clsCodiciIva.h"
#include "registry/clsValute.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "telematics/FileTracciato.h"
#include "ui/UserInterface.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <cmath>
#include <cstdio>
#include <functional>

namespace ravo {

namespace mcr = modComuniRavo;

namespace {

// The character of a separator code, as Windows-1252 reads the byte.
QChar CarattereSeparatore(int codice) {
    static QChar tabella[256];
    static bool pronta = false;
    if (!pronta) {
        for (int i = 0; i < 256; ++i) tabella[i] = QChar(ushort(i));
        for (ushort u = 0x100; u < 0x2200; ++u) {
            char b;
            if (FileTracciato::Byte1252(QChar(u), b)) tabella[uchar(b)] = QChar(u);
        }
        pronta = true;
    }
    return tabella[codice & 0xFF];
}

QString Decodifica1252(const QByteArray& riga) {
    QString s;
    s.reserve(riga.size());
    for (char c : riga) s += CarattereSeparatore(uchar(c));
    return s;
}

// The text of a stored value as the export reads it: the default for Null, text trimmed.
QString Valore(db::Recordset& rs, const char* campo, const Variant& predefinito) {
    const Variant v = mcr::GetValoreCampo(rs.Fields(QString::fromUtf8(campo)), predefinito);
    return v.isNull() || v.isEmpty() ? QString() : vb::AsText(v);
}

// A flag as the file carries it: "1" or "0" for a Yes/No column (never the
// language's words for True and False), the text of any other column.
QString Flag(db::Recordset& rs, const char* campo, const char* predefinito) {
    const Variant v = mcr::GetValoreCampo(rs.Fields(QString::fromUtf8(campo)), Variant(QString::fromLatin1(predefinito)));
    if (v.type() == Variant::Type::Boolean) return vb::CBool(v) ? QStringLiteral("1") : QStringLiteral("0");
    return v.isNull() || v.isEmpty() ? QString() : vb::AsText(v);
}

// One kind of record: its code, import title and progress texts.
struct Tipo {
    const char* codice;
    const char* titoloImport;
    const char* progressoExport;
    const char* progressoImport;
};

const Tipo kPCO{"PCO", "RavoPlus - Funzione Import Piano dei Conti", "Export sottoconto: ", "Import sottoconto: "};
const Tipo kCIV{"CIV", "RavoPlus - Funzione Import Codici IVA", "Export codice IVA: ", "Import codice IVA: "};
const Tipo kCAC{"CAC", "RavoPlus - Funzione Import Causali Contabili", "Export causale contabile: ",
                "Import causale contabile: "};
const Tipo kVAL{"VAL", "RavoPlus - Funzione Import Valute", "Export Valuta: ", "Import valuta: "};

// A numeric code as the file writes it: its value read as a number (0 when none).
QString NumeroCodice(const QString& codice) {
    return QString::number(qint64(mcr::ConvertiInCurrency(Variant(codice.trimmed())).toDouble()));
}

bool RifiutaSeparatore(qint16 Separatore, const QString& titolo) {
    if (clsExportRavo::SeparatoreValido(Separatore)) return false;
    Beep();
    MsgBox(QStringLiteral("Separatore non valido."), vbExclamation, titolo);
    return true;
}

// The export frame: the old file goes first; the new one is written whole through
// a save file, or not at all when a value cannot travel.
void Esporta(const db::ConnectionPtr& cn, modRavoServer::BarraStato& formAttiva, const QString& nomeFile,
             qint16 Separatore, const Tipo& tipo, const QString& sql,
             const std::function<QStringList(db::Recordset&)>& campi,
             const std::function<QString(db::Recordset&)>& chiave) {
    const QString titolo = QString::fromUtf8(tipo.titoloImport).replace(QStringLiteral("Import"), QStringLiteral("Export"));
    if (RifiutaSeparatore(Separatore, titolo)) return;
    const QChar sep = CarattereSeparatore(Separatore);
    if (mcr::EsisteFile(nomeFile)) QFile::remove(nomeFile);
    QSaveFile file(nomeFile);
    if (!file.open(QIODevice::WriteOnly))
        throw RuntimeError(75, QStringLiteral("Impossibile creare il file ") + nomeFile + QStringLiteral(": ") +
                                   file.errorString());
    db::Recordset rs;
    rs.Open(sql, cn, db::CursorType::ForwardOnly);
    QByteArray riga;
    const QString progresso = QString::fromUtf8(tipo.progressoExport);
    QString chiavePrecedente;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QStringList valori = campi(rs);
        const QString k = chiave(rs);
        qsizetype lunghezza = valori.size() + 2;
        for (const QString& v : valori) lunghezza += v.size();
        riga.resize(lunghezza);
        char* out = riga.data();
        for (int i = 0; i < valori.size(); ++i) {
            if (i) *out++ = char(Separatore);
            for (QChar c : valori[i]) {
                const char16_t u = c.unicode();
                // Printable ASCII is the same byte in Windows-1252.
                if (u >= 0x20 && u < 0x7F && c != sep) {
                    *out++ = char(u);
                    continue;
                }
                char b;
                if (c == sep || c == QLatin1Char('\r') || c == QLatin1Char('\n') || !FileTracciato::Byte1252(c, b)) {
                    file.cancelWriting();
                    formAttiva.MsgBar(QString(), 0);
                    Beep();
                    MsgBox(QStringLiteral("Export %1 interrotto: il campo %2 del record %3 contiene il carattere \"%4\", "
                                          "che il file di trasferimento non può contenere.")
                               .arg(QString::fromLatin1(tipo.codice))
                               .arg(i + 1)
                               .arg(k.trimmed(), c == QLatin1Char('\r') || c == QLatin1Char('\n') ? QStringLiteral("a capo")
                                                                                                  : QString(c)),
                           vbExclamation, titolo);
                    return;
                }
                *out++ = b;
            }
        }
        *out++ = '\r';
        *out++ = '\n';
        riga.truncate(out - riga.constData());
        if (file.write(riga) != riga.size()) throw RuntimeError(61, file.errorString());
        // The lines of one key (a registration's) show one progress text.
        if (k != chiavePrecedente) {
            formAttiva.MsgBar(progresso + k, 0);
            chiavePrecedente = k;
        }
    }
    rs.Close();
    if (!file.commit()) throw RuntimeError(75, QStringLiteral("Impossibile scrivere il file ") + nomeFile);
    formAttiva.MsgBar(QStringLiteral("Elaborazione completata."), 0);
}

// A line the import could not take: its number and why.
struct Scartata {
    qint64 riga;
    QString motivo;
};

void ScriviErrori(const QString& tipo, const std::vector<Scartata>& scarti) {
    const QString percorso = clsExportRavo::FileErroriImport(tipo);
    QDir().mkpath(QFileInfo(percorso).absolutePath());
    QSaveFile f(percorso);
    if (!f.open(QIODevice::WriteOnly)) return;
    QString testo = QString(129, QLatin1Char('-')) + QStringLiteral("\r\n") +
                    QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) +
                    QStringLiteral(" - ERRORI RISCONTRATI IN FASE DI IMPORT\r\n") + QString(129, QLatin1Char('-')) +
                    QStringLiteral("\r\n");
    int n = 0;
    for (const Scartata& s : scarti)
        testo += QStringLiteral("%1) Riga %2: %3\r\n").arg(++n).arg(s.riga).arg(s.motivo);
    f.write(testo.toUtf8());
    f.commit();
}

// Lines end with CR LF, CR alone or LF alone; read in blocks, never the whole file.
void LeggiRighe(QFile& file, const std::function<void(const QByteArray&)>& riga) {
    QByteArray resto;
    bool crPrima = false;
    while (!file.atEnd()) {
        const QByteArray blocco = file.read(1 << 16);
        for (char c : blocco) {
            if (c == '\n') {
                if (!crPrima) {
                    riga(resto);
                    resto.clear();
                }
                crPrima = false;
            } else if (c == '\r') {
                riga(resto);
                resto.clear();
                crPrima = true;
            } else {
                resto += c;
                crPrima = false;
            }
        }
    }
    if (!resto.isEmpty()) riga(resto);
}

// Opens the file to import; false (after the message) when it cannot be read.
bool ApriImport(QFile& file, const QString& nomeFile, const QString& titolo) {
    if (!mcr::EsisteFile(nomeFile) || !file.open(QIODevice::ReadOnly)) {
        Beep();
        MsgBox(QStringLiteral("Impossibile trovare il file ") + nomeFile + QStringLiteral("."), vbExclamation, titolo);
        return false;
    }
    return true;
}

// The fields of one line, or empty (with the reason in the report) when the line is
// empty or has fewer fields than the record.
QStringList CampiRiga(const QByteArray& byte, QChar sep, int numeroCampi, qint64 numero, std::vector<Scartata>& scarti) {
    const QString testo = Decodifica1252(byte);
    if (testo.isEmpty()) {
        scarti.push_back({numero, QStringLiteral("riga vuota")});
        return {};
    }
    QStringList campi = testo.split(sep);
    if (campi.size() < numeroCampi) {
        scarti.push_back({numero, QStringLiteral("campi %1 invece di %2").arg(campi.size()).arg(numeroCampi)});
        return {};
    }
    return campi;
}

// What the user reads of a record the database refused: the line (or lines) and the
// file, the field when the error names it, and why, in Italian.
ErroreImport RecordNonRegistrato(const RuntimeError& e, const QString& righe, const QString& nomeFile) {
    static const QRegularExpression troppoLungo(
        QStringLiteral(R"(^The field '(.+)' is too small .*\(at most (\d+) characters\))"));
    static const QRegularExpression tipo(QStringLiteral(R"( \(field '(.+)'\)$)"));
    QString campo, motivo;
    if (const QRegularExpressionMatch m = troppoLungo.match(e.Description()); m.hasMatch()) {
        campo = m.captured(1);
        motivo = QStringLiteral("il valore è più lungo dei %1 caratteri ammessi").arg(m.captured(2));
    } else if (const QRegularExpressionMatch t = tipo.match(e.Description()); t.hasMatch()) {
        campo = t.captured(1);
        motivo = e.Number() == err::Overflow ? QStringLiteral("il valore supera i limiti del campo")
                                             : QStringLiteral("il valore non è del tipo del campo");
    } else if (e.Number() == err::TypeMismatch) {
        motivo = QStringLiteral("un valore non è del tipo del suo campo");
    } else if (e.Number() == err::Overflow) {
        motivo = QStringLiteral("un valore supera i limiti del suo campo");
    } else {
        motivo = QStringLiteral("errore del database %1: %2").arg(e.Number()).arg(e.Description());
    }
    const QString cosa = campo.isEmpty() ? QStringLiteral("il record non può essere registrato")
                                         : QStringLiteral("il campo \"%1\" non può essere registrato").arg(campo);
    return ErroreImport(e.Number(),
                        QStringLiteral("Import interrotto %1 del file %2: %3 (%4). I record precedenti sono stati "
                                       "importati.")
                            .arg(righe, nomeFile, cosa, motivo),
                        e.Source());
}

void ChiudiImport(QFile& file, const Tipo& tipo, const std::vector<Scartata>& scarti) {
    file.close();
    QFile::remove(clsExportRavo::FileErroriImport(QString::fromLatin1(tipo.codice)));
    if (!scarti.empty()) ScriviErrori(QString::fromLatin1(tipo.codice), scarti);
}

// The import frame: every line split on the separator; a line with fewer fields than
// the record, or that the kind refuses, goes to the report; each record is saved in
// its own transaction.
void Importa(const db::ConnectionPtr& cn, modRavoServer::BarraStato& formAttiva, const QString& nomeFile,
             qint16 Separatore, const Tipo& tipo, int numeroCampi,
             const std::function<QString(const QStringList& campi, QString& chiave)>& salva) {
    const QString titolo = QString::fromUtf8(tipo.titoloImport);
    if (RifiutaSeparatore(Separatore, titolo)) return;
    QFile file(nomeFile);
    if (!ApriImport(file, nomeFile, titolo)) return;
    const QChar sep = CarattereSeparatore(Separatore);
    std::vector<Scartata> scarti;
    qint64 numero = 0;
    const auto riga = [&](const QByteArray& byte) {
        ++numero;
        const QStringList campi = CampiRiga(byte, sep, numeroCampi, numero, scarti);
        if (campi.isEmpty()) return;
        QString chiave;
        cn->BeginTrans();
        QString motivo;
        try {
            motivo = salva(campi, chiave);
        } catch (const RuntimeError& e) {
            cn->RollbackTrans();
            throw RecordNonRegistrato(e, QStringLiteral("alla riga %1").arg(numero), nomeFile);
        } catch (...) {
            cn->RollbackTrans();
            throw;
        }
        if (!motivo.isEmpty()) {
            cn->RollbackTrans();
            scarti.push_back({numero, motivo});
            return;
        }
        cn->CommitTrans();
        formAttiva.MsgBar(QString::fromUtf8(tipo.progressoImport) + chiave, 0);
    };
    try {
        LeggiRighe(file, riga);
    } catch (...) {
        ChiudiImport(file, tipo, scarti);   // the lines refused before the stop are reported too
        throw;
    }
    ChiudiImport(file, tipo, scarti);
    formAttiva.MsgBar(QString(), 0);
}

} // namespace

bool clsExportRavo::SeparatoreValido(int codice) {
    if (codice < 1 || codice > 255) return false;
    const QChar c = CarattereSeparatore(codice);
    return !(c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char(' ') ||
             c == QLatin1Char('\r') || c == QLatin1Char('\n'));
}

QString clsExportRavo::FileErroriImport(const QString& tipo) {
    return TempFolder() + QStringLiteral("/ErroriImport") + tipo + QStringLiteral(".txt");
}

// ---- PCO: the chart of accounts with its balances ----

Variant clsExportRavo::ExportPianoConti(modRavoServer::BarraStato& formAttiva, const QString& nomeFile,
                                         qint16 Separatore) {
    const QString sql = QStringLiteral(
        "SELECT P.[Gruppo], P.[Conto], P.[Sottoconto], P.[Descrizione], P.[IndDiBilancio], P.[SottocontoInBilancio], "
        "S.[SaldoInizialePeriodo], S.[SaldoDarePeriodo], S.[SaldoAverePeriodo], S.[SaldoInizialeProgr], "
        "S.[DareProgressivo], S.[AvereProgressivo] FROM [Piano Dei Conti] P LEFT JOIN [Saldi Piano Dei Conti] S ON "
        "P.[Gruppo] = S.[CodiceGruppo] AND coalesce(P.[Conto], '') = coalesce(S.[CodiceConto], '') AND "
        "coalesce(P.[Sottoconto], '') = coalesce(S.[CodiceSottoconto], '') "
        "ORDER BY P.[Gruppo], coalesce(P.[Conto], ''), coalesce(P.[Sottoconto], ''), P.[Descrizione]");
    auto codice = [](db::Recordset& rs) {
        return Valore(rs, "Gruppo", Variant(QString())) + Valore(rs, "Conto", Variant(QString())) +
               Valore(rs, "Sottoconto", Variant(QString()));
    };
    Esporta(cn, formAttiva, nomeFile, Separatore, kPCO, sql,
            [&codice](db::Recordset& rs) {
                const QString c = codice(rs);
                QStringList f;
                f << mcr::AllineaADestra(vb::AsText(mcr::CodiceContoExport(Variant(c))), 7)
                  << vb::AsText(mcr::LivelloConto(Variant(c)))
                  << mcr::AllineaASinistra(Valore(rs, "Descrizione", Variant(QString())), 30);
                for (const char* s : {"SaldoInizialePeriodo", "SaldoDarePeriodo", "SaldoAverePeriodo", "SaldoInizialeProgr",
                                      "DareProgressivo", "AvereProgressivo"})
                    f << mcr::ImportoExport(mcr::GetValoreCampo(rs.Fields(QString::fromLatin1(s)), Variant(0)), Variant(true));
                f << vb::AsText(mcr::SottocontoInBilancioExport(Variant(Valore(rs, "IndDiBilancio", Variant(QString())))))
                  << Valore(rs, "SottocontoInBilancio", Variant(QStringLiteral("0")));
                return f;
            },
            codice);
    return Variant();
}

Variant clsExportRavo::ImportPianoConti(modRavoServer::BarraStato& formAttiva, clsPianoConti& objPianoConti,
                                         const QString& nomeFile, qint16 Separatore, const Variant& clientID,
                                         qint32 hWnd) {
    Importa(cn, formAttiva, nomeFile, Separatore, kPCO, 11, [&](const QStringList& f, QString& chiave) {
        const QString codice = f[0];
        RecordPianoConti r;
        const QString gruppo = codice.mid(0, 2), conto = codice.mid(2, 2), sottoconto = codice.mid(4, 3);
        r.Gruppo = Variant(gruppo);
        r.Conto = Variant(conto == QLatin1String("00") ? QString() : conto);
        r.sottoconto = Variant(sottoconto == QLatin1String("000") ? QString() : sottoconto);
        chiave = gruppo + vb::AsText(r.Conto) + vb::AsText(r.sottoconto);
        if (gruppo.trimmed().isEmpty() || vb::Val(Variant(gruppo)) == 0) return QStringLiteral("codice vuoto o zero");
        r.Descrizione = Variant(f[2].trimmed());
        const double sezione = vb::Val(Variant(f[9]));
        r.IndDiBilancio = Variant(sezione == 1 || sezione == 2   ? QStringLiteral("0")
                                  : sezione == 3 || sezione == 4 ? QStringLiteral("1")
                                  : sezione == 5                 ? QStringLiteral("2")
                                                                 : QString());
        r.SottocontoInBilancio = Variant(f[10]);
        for (Variant* v : {&r.IndAmmortamenti, &r.CompATerzi, &r.CollegamentoPirm, &r.Libero1, &r.Libero2, &r.Libero3,
                           &r.Libero4, &r.Libero5, &r.LiberoDescrittivo1, &r.LiberoDescrittivo2, &r.LiberoDescrittivo3,
                           &r.LiberoDescrittivo4, &r.LiberoDescrittivo5, &r.Riferimento1Iva11, &r.Riferimento2Iva11,
                           &r.Riferimento3Iva11, &r.Riferimento4Iva11, &r.Riferimento5Iva11, &r.Iva11Segno1,
                           &r.Iva11Segno2, &r.Iva11Segno3, &r.Iva11Segno4, &r.Iva11Segno5, &r.IndiceRicBilancio,
                           &r.TrasfQuirn, &r.MovimCentriCosto, &r.TrasfSabeln, &r.QuadSabeln})
            *v = Variant(QString());
        bool Cancel = false;
        objPianoConti.SalvaRecord(r, clientID, hWnd, Cancel, true);
        return QString();
    });
    return Variant();
}

// ---- CIV: VAT codes ----

Variant clsExportRavo::ExportCodiciIVA(modRavoServer::BarraStato& formAttiva, const QString& nomeFile, qint16 Separatore) {
    Esporta(cn, formAttiva, nomeFile, Separatore, kCIV, QStringLiteral("SELECT * FROM [Codici Iva]"),
            [](db::Recordset& rs) {
                auto t = [&rs](const char* c, const char* def) { return Valore(rs, c, Variant(QString::fromUtf8(def))); };
                auto perc = [&rs](const char* c) {
                    return mcr::AllineaADestra(
                        mcr::PercentualeExport(mcr::GetValoreCampo(rs.Fields(QString::fromUtf8(c)), Variant(0))), 9);
                };
                QStringList f;
                f << mcr::AllineaASinistra(NumeroCodice(t("Codice IVA", "")), 3) << mcr::AllineaASinistra(t("Descrizione Iva", ""), 20)
                  << perc("Aliquota") << perc("Percentuale indetraibilità") << QString(5, u' ') << QString(5, u' ')
                  << QString() << QString() << QString() << Flag(rs, "Flag Monte Acquisti", "0")
                  << mcr::AllineaASinistra(NumeroCodice(t("Codice IVA ventilare", "")), 3) << QStringLiteral(" ")
                  << QStringLiteral(" ") << Flag(rs, "Flag Fatture Esenti", "0") << Flag(rs, "Flag Articolo 8", "") << QString()
                  << QStringLiteral("0") << QStringLiteral("0") << Flag(rs, "Acquisto Intracomunitario", "0") << QString()
                  << QString() << QString() << QStringLiteral("0");
                for (int i = 24; i <= 28; ++i) f << QString();
                f << t("Tipo allegato clifor", "0") << QStringLiteral("0") << QStringLiteral("0");
                return f;
            },
            [](db::Recordset& rs) { return Valore(rs, "Codice IVA", Variant(QString())); });
    return Variant();
}

Variant clsExportRavo::ImportCodiciIVA(modRavoServer::BarraStato& formAttiva, clsCodiciIva& objCodiciIVA,
                                        const QString& nomeFile, qint16 Separatore, const Variant& clientID, qint32 hWnd) {
    Importa(cn, formAttiva, nomeFile, Separatore, kCIV, 31, [&](const QStringList& f, QString& chiave) {
        auto codice = [](const QString& testo) {
            const double n = mcr::ConvertiInCurrency(Variant(testo.trimmed())).toDouble();
            return n != 0 ? vb::Format(Variant(n), QStringLiteral("000")) : QString();
        };
        chiave = codice(f[0]);
        if (chiave.isEmpty()) return QStringLiteral("codice IVA vuoto o zero");
        DatiCodiceIva d;
        d.CodiceIva = Variant(chiave);
        d.Descrizione_Iva = Variant(f[1].trimmed());
        d.aliquota = Variant(vb::Val(Variant(f[2].trimmed())));
        d.Percentuale_indetraibilità = Variant(vb::Val(Variant(f[3].trimmed())));
        d.Flag_Articolo_8 = Variant(f[14].trimmed());
        d.Flag_Fatture_Esenti = Variant(f[13].trimmed());
        d.Flag_Altre_Esenzioni = Variant(QStringLiteral("0"));
        d.Acquisto_Intracomunitario = Variant(f[18].trimmed());
        d.Flag_Monte_Acquisti = Variant(f[9].trimmed());
        d.CodiceIva_ventilare = Variant(f[10].trimmed().isEmpty() ? QString() : codice(f[10]));
        d.Codice_IVA_detraibile = Variant(QString());
        d.Tipo_allegato_clifor = Variant(vb::Val(Variant(f[28].trimmed())));
        d.Tipo_operazione_black_list = d.Tipo_operazione_spesometro = Variant(0);
        for (Variant* v : {&d.Codice_EDI, &d.Descrizione_Iva_Estesa, &d.Libero_1, &d.Libero_2, &d.Libero_3, &d.Nota_su_documenti})
            *v = Variant(QString());
        d.Natura_operazione_fattura_PA = d.Flag_Split_Payment_fattura_PA = d.Flag_Reverse_Charge = Variant(0);
        bool Cancel = false;
        objCodiciIVA.SalvaRecord(d, clientID, hWnd, Cancel, true);
        return QString();
    });
    return Variant();
}

// ---- CAC: posting causals ----

Variant clsExportRavo::ExportCausaliContabili(modRavoServer::BarraStato& formAttiva, clsTabRiferimenti& objTabRiferimenti,
                                               const QString& nomeFile, qint16 Separatore) {
    QHash<QString, QString> sottocontiIva;
    Esporta(cn, formAttiva, nomeFile, Separatore, kCAC, QStringLiteral("SELECT * FROM [Causali Contabili]"),
            [&](db::Recordset& rs) {
                auto t = [&rs](const char* c, const char* def) { return Valore(rs, c, Variant(QString::fromUtf8(def))); };
                auto sx = [](const QString& v, int w) { return mcr::AllineaASinistra(v, w); };
                const QString registro = t("TipoRegistroIva", ""), causale = t("TipoCausale", "");
                const QString chiaveIva = registro + u'|' + causale;
                auto it = sottocontiIva.constFind(chiaveIva);
                if (it == sottocontiIva.constEnd()) {
                    Variant sottoconto{QString()}, lato;
                    objTabRiferimenti.GetSottocontoIvaCausale(Variant(registro), Variant(causale), sottoconto, lato);
                    it = sottocontiIva.insert(chiaveIva, sottoconto.isNull() || sottoconto.isEmpty() ? QString()
                                                                                                    : vb::AsText(sottoconto));
                }
                QStringList f;
                f << sx(t("CodiceCausale", ""), 3) << sx(t("DescrizioneCausale", ""), 20);
                for (int i = 1; i <= 9; ++i) f << sx(Valore(rs, qPrintable(QStringLiteral("Conto%1").arg(i)), Variant(QString())), 4);
                f << QString() << sx(causale, 1) << sx(registro, 1)
                  << mcr::AllineaADestra(QString::number(mcr::ConvertiInSingle(rs.Fields(QStringLiteral("RegistroIVAProposto")).Value())), 2)
                  << QString() << sx(*it, 7);
                for (int i = 18; i <= 27; ++i) f << QString();
                for (int i = 1; i <= 5; ++i)
                    f << sx(Valore(rs, qPrintable(QStringLiteral("SottocontoDare%1").arg(i)), Variant(QString())), 7);
                for (int i = 33; i <= 35; ++i) f << QString();
                for (int i = 1; i <= 5; ++i)
                    f << sx(Valore(rs, qPrintable(QStringLiteral("SottocontoAvere%1").arg(i)), Variant(QString())), 7);
                for (int i = 41; i <= 43; ++i) f << QString();
                f << sx(Flag(rs, "OperativitaPartite", "0"), 1) << sx(Flag(rs, "OperativitaContabile", "0"), 1)
                  << QStringLiteral(" ") << QStringLiteral(" ") << QString() << sx(Flag(rs, "FlagInsoluto", "0"), 1)
                  << QString() << QString() << sx(t("SerieProposta", ""), 6) << sx(Flag(rs, "Spostamento", "0"), 1)
                  << sx(Flag(rs, "OperativitaIntra", "0"), 1) << QString() << sx(Flag(rs, "FlagDatiDocumento", ""), 1)
                  << QString() << QStringLiteral("  ");
                for (int i = 59; i <= 66; ++i) f << QString(20, u' ');
                for (int i = 67; i <= 71; ++i) f << QString();
                f << Flag(rs, "OperativitaRitenute", "0") << QStringLiteral("0") << sx(Flag(rs, "TrasferitaQuirn", "0"), 1)
                  << QStringLiteral("0")
                  << mcr::AllineaADestra(vb::AsText(mcr::GetValoreCampo(rs.Fields(QStringLiteral("PosContrClifor")), Variant(0))), 2)
                  << sx(Flag(rs, "FlagNonUtilizzata", "0"), 1) << sx(Flag(rs, "IndQuadratura", "0"), 1)
                  // Written whole, as the withholding operativity: the fixed-asset
                  // operativities "11" and "12" cut to one character came back "1"
                  // (a purchase). A one-character value keeps the old layout.
                  << Flag(rs, "OperativitaCespiti", "0") << QStringLiteral("0") << QStringLiteral("0");
                return f;
            },
            [](db::Recordset& rs) { return Valore(rs, "CodiceCausale", Variant(QString())); });
    return Variant();
}

Variant clsExportRavo::ImportCausaliContabili(modRavoServer::BarraStato& formAttiva,
                                               clsCausaliContabili& objCausaliContabili, const QString& nomeFile,
                                               qint16 Separatore, const Variant& clientID, qint32 hWnd) {
    Importa(cn, formAttiva, nomeFile, Separatore, kCAC, 81, [&](const QStringList& f, QString& chiave) {
        chiave = f[0].left(2);
        if (chiave.trimmed().isEmpty()) return QStringLiteral("codice causale vuoto");
        auto c = [&f](int n) { return Variant(f[n - 1].trimmed()); };
        DatiCausaleContabile d;
        d.codiceCausale = Variant(chiave);
        d.DescrizioneCausale = c(2);
        Variant* conti[] = {&d.Conto1, &d.Conto2, &d.Conto3, &d.Conto4, &d.Conto5, &d.Conto6, &d.Conto7, &d.Conto8, &d.Conto9};
        for (int i = 0; i < 9; ++i) *conti[i] = c(3 + i);
        d.TipoRegistroIva = c(14);
        d.TipoCausale = c(13);
        d.OperativitaPartite = c(44);
        d.OperativitaContabile = c(45);
        for (Variant* v : {&d.IndLibero3, &d.IndLibero4, &d.IndLibero5, &d.LiberoDescrittivo1, &d.LiberoDescrittivo2,
                           &d.LiberoDescrittivo3, &d.LiberoDescrittivo4, &d.LiberoDescrittivo5, &d.RegistroIVAPropostoCorr,
                           &d.RegistroIVACRSemp, &d.SottocontoIVARSM})
            *v = Variant(QString());
        d.OperativitaIntra = c(54);
        d.serieProposta = Variant(f[51].trimmed().left(6));
        const QString registro = f[14].trimmed();
        d.RegistroIVAProposto = Variant(registro.isEmpty() ? QString()
                                                           : vb::Format(Variant(mcr::ConvertiInCurrency(Variant(registro)).toDouble()),
                                                                        QStringLiteral("00")));
        d.FlagInsoluto = c(49);
        d.Spostamento = c(53);
        d.FlagDatiDocumento = c(56);
        d.OperativitaRitenute = c(72);
        d.TrasferitaQuirn = c(74);
        d.TrasferitaSabeln = c(75);
        d.PosContrClifor = c(76);
        d.FlagNonUtilizzata = c(77);
        d.IndQuadratura = c(78);
        d.OperativitaCespiti = c(79);
        d.No_su_allegati_IVA = Variant(false);
        d.TipoRegistroIVACRSemp = Variant(QStringLiteral("0"));
        d.OperativitaIntAut = Variant(0);
        bool Cancel = false;
        if (!objCausaliContabili.SalvaRecord(d, clientID, hWnd, Cancel, true)) return QStringLiteral("causale non salvata");
        std::array<Variant, 10> dare, avere;
        for (int i = 0; i < 10; ++i) {
            dare[size_t(i)] = i < 5 ? c(28 + i) : Variant(QString());
            avere[size_t(i)] = i < 5 ? c(36 + i) : Variant(QString());
        }
        Cancel = false;
        objCausaliContabili.SalvaRecordSottocontiProposti(Variant(chiave), dare, avere, clientID, hWnd, Cancel, true);
        return QString();
    });
    return Variant();
}

// ---- VAL: currencies ----

Variant clsExportRavo::ExportValute(modRavoServer::BarraStato& formAttiva, const QString& nomeFile, qint16 Separatore) {
    Esporta(cn, formAttiva, nomeFile, Separatore, kVAL, QStringLiteral("SELECT * FROM [Valute]"),
            [](db::Recordset& rs) {
                auto t = [&rs](const char* c, const char* def) { return Valore(rs, c, Variant(QString::fromUtf8(def))); };
                const QString cambio =
                    mcr::AllineaADestra(mcr::CambioExport(mcr::GetValoreCampo(rs.Fields(QStringLiteral("Cambio")), Variant(0))), 18);
                const QString data = mcr::AllineaASinistra(mcr::DataExport(rs.Fields(QStringLiteral("Data cambio")).Value()), 8);
                const Variant emu = mcr::GetValoreCampo(rs.Fields(QStringLiteral("Flag valuta EMU")), Variant(false));
                return QStringList{mcr::AllineaASinistra(NumeroCodice(t("Codice Valuta", "")), 3),
                                   mcr::AllineaASinistra(t("Descrizione valuta", ""), 30),
                                   mcr::AllineaASinistra(t("Simbolo valuta", ""), 5),
                                   cambio,
                                   data,
                                   QStringLiteral("0"),
                                   QStringLiteral("0"),
                                   t("Numero decimali valuta", "0"),
                                   vb::CBool(emu) ? QStringLiteral("1") : QStringLiteral("0"),
                                   cambio,
                                   data};
            },
            [](db::Recordset& rs) { return Valore(rs, "Codice Valuta", Variant(QString())); });
    return Variant();
}

Variant clsExportRavo::ImportValute(modRavoServer::BarraStato& formAttiva, clsValute& objValute, const QString& nomeFile,
                                     qint16 Separatore, const Variant& clientID, qint32 hWnd) {
    Importa(cn, formAttiva, nomeFile, Separatore, kVAL, 11, [&](const QStringList& f, QString& chiave) {
        const double n = mcr::ConvertiInCurrency(Variant(f[0].trimmed())).toDouble();
        if (n == 0) return QStringLiteral("codice valuta vuoto o zero");
        chiave = vb::Format(Variant(n), QStringLiteral("00"));
        Variant data = mcr::DataImport(Variant(f[10].trimmed()));
        bool Cancel = false;
        objValute.SalvaRecord(Variant(chiave), Variant(f[1].trimmed()), Variant(f[2].trimmed()),
                              Variant(vb::Val(Variant(f[9].trimmed()))), Variant(f[7].trimmed()), Variant(f[8].trimmed()),
                              data, clientID, hWnd, Cancel, true);
        return QString();
    });
    return Variant();
}

} // namespace ravo

// ---- Code prefixes ----

namespace ravo {

QString clsExportRavo::ApplicaPrefisso(const QString& codice, const QString& prefisso) {
    if (prefisso.isEmpty()) return codice;
    return prefisso + codice.mid(prefisso.size());
}

namespace {

// The prefix of a journal line's code: only for a code that reads as a number
// other than 0 of a customer ("C") or supplier ("F").
QString PrefissoRiga(const QString& codice, const QString& indicatore, const QString& PrefissoCli,
                     const QString& PrefissoFor) {
    if (mcr::ConvertiInCurrency(Variant(codice)).isZero()) return codice;
    if (indicatore == QLatin1String("C")) return clsExportRavo::ApplicaPrefisso(codice, PrefissoCli);
    if (indicatore == QLatin1String("F")) return clsExportRavo::ApplicaPrefisso(codice, PrefissoFor);
    return codice;
}

const Tipo kPRI{"PRI", "RavoPlus - Funzione Import Prima Nota", "Export prima nota registrazione n.: ",
                "Import prima nota, registrazione numero: "};

// The fields of an open recordset by name, looked up once per name for the whole
// export (the field objects stay for the recordset's life).
class Colonne {
public:
    db::Field& operator()(db::Recordset& rs, const char* nome) {
        if (m_rs != &rs) {
            m_rs = &rs;
            m_campi.clear();
        }
        auto it = m_campi.constFind(nome);   // keyed by the literal's address
        if (it == m_campi.constEnd()) it = m_campi.insert(nome, &rs.Fields(QString::fromUtf8(nome)));
        return **it;
    }

private:
    db::Recordset* m_rs = nullptr;
    QHash<const char*, db::Field*> m_campi;
};

// Left- and right-aligned text of a width, as the shared routines align it (blanks
// trimmed at both ends, cut to the width), without their copies.
QStringView SenzaBlank(const QString& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == u' ') ++b;
    while (e > b && s[e - 1] == u' ') --e;
    return QStringView(s).mid(b, e - b);
}
QString Sx(const QString& s, int w) {
    const QStringView t = SenzaBlank(s);
    if (t.size() >= w) return t.left(w).toString();
    QString r;
    r.reserve(w);
    r.append(t);
    r.append(QString(w - t.size(), u' '));
    return r;
}
QString Dx(const QString& s, int w) {
    const QStringView t = SenzaBlank(s);
    if (t.size() >= w) return t.left(w).toString();
    QString r(w - t.size(), u' ');
    r.append(t);
    return r;
}

// The value of a code of digits ("00012", blanks around it allowed) or of a whole
// number column, without the shared routines' general parsing; false for anything else.
bool InteroSemplice(const Variant& v, qint64& n) {
    if (const qint32* i = v.get<qint32>()) {
        n = *i;
        return true;
    }
    if (const qint16* i = v.get<qint16>()) {
        n = *i;
        return true;
    }
    const QString* s = v.get<QString>();
    if (!s) return false;
    const QStringView t = SenzaBlank(*s);
    if (t.isEmpty() || t.size() > 9) return false;
    n = 0;
    for (QChar c : t) {
        if (c < u'0' || c > u'9') return false;
        n = n * 10 + (c.unicode() - u'0');
    }
    return true;
}
// A whole number as text: "0" for Null or the empty text.
QString Intero(const Variant& v) {
    qint64 n;
    return InteroSemplice(v, n) ? QString::number(n) : QString::number(mcr::ConvertiInLong(v));
}
// The whole number, or the empty text for 0.
QString InteroOVuoto(const Variant& v) {
    qint64 n;
    if (InteroSemplice(v, n)) return n ? QString::number(n) : QString();
    return vb::AsText(mcr::NumeroExport(v));
}
QString Numero(const Variant& v) {
    qint64 n;
    return InteroSemplice(v, n) ? QString::number(n) : QString::number(double(mcr::ConvertiInSingle(v)), 'g', 9);
}
// The one-character codes of the journal record, shared rather than made for each line.
const QString& Carattere(char c) {
    static const QString tabella[] = {QStringLiteral(" "), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
    return tabella[c == '0' ? 1 : c == '1' ? 2 : c == '2' ? 3 : 0];
}
const QString& TestoDi(const Variant& v, QString& appoggio) {
    if (const QString* s = v.get<QString>()) return *s;
    appoggio = vb::AsText(v);
    return appoggio;
}
// Side: "0" for "D", "1" for "A", a blank otherwise.
const QString& Lato(const Variant& v) {
    QString a;
    const QString& t = TestoDi(v, a);
    return Carattere(t == QLatin1String("D") ? '0' : t == QLatin1String("A") ? '1' : ' ');
}
// Archive: "1" for "C", "2" for "F", "0" otherwise.
const QString& Archivio(const QString& t) {
    return Carattere(t == QLatin1String("C") ? '1' : t == QLatin1String("F") ? '2' : '0');
}
// Position pos of the flag string holding its letter: "1", else "0".
const QString& Indicatore(const QString& flag, int pos, char16_t lettera) {
    return Carattere(flag.size() >= pos && flag[pos - 1] == lettera ? '1' : '0');
}

// A ledger code as the file writes it: a full sub-account as it is.
QString CodiceConto(const QString& codice) {
    return codice.size() == 7 ? codice : vb::AsText(mcr::CodiceContoExport(Variant(codice)));
}
// An exchange rate with six decimals; a whole rate (1, 0) without the general formatter.
QString Cambio(const Variant& v) {
    if (const double* d = v.get<double>(); d && std::isfinite(*d) && *d == std::floor(*d) && std::fabs(*d) < 1e15)
        return QString::number(qint64(*d)) + QStringLiteral(".000000");
    return mcr::CambioExport(v);
}
// An amount right-aligned in 18 with two to four decimals ("1220.00", "0.1234"); a
// Currency is written from its digits, anything else through the shared routine.
QString Importo(const Variant& v) {
    if (v.type() != Variant::Type::Currency) return mcr::ImportoExport(v, Variant(true));
    const qint64 raw = v.toCurrency().raw();
    quint64 a = raw < 0 ? quint64(-(raw + 1)) + 1 : quint64(raw);
    char16_t buf[32];
    char16_t* fine = buf + 32;
    char16_t* p = fine;
    // Four decimals, the last two only when not zero.
    int decimali = 4;
    if (a % 100 == 0) decimali = 2;
    else if (a % 10 == 0) decimali = 3;
    quint64 frazione = a % 10000, intero = a / 10000;
    for (int i = 4; i > decimali; --i) frazione /= 10;
    for (int i = 0; i < decimali; ++i, frazione /= 10) *--p = char16_t(u'0' + frazione % 10);
    *--p = u'.';
    do {
        *--p = char16_t(u'0' + intero % 10);
        intero /= 10;
    } while (intero);
    if (raw < 0) *--p = u'-';
    const qsizetype n = fine - p;
    if (n >= 18) return QStringView(p, n).left(18).toString();
    QString r(18 - n, u' ');
    r.append(QStringView(p, n));
    return r;
}

// A date as "yyyymmdd", the empty text for none.
QString Data(const Variant& v) {
    if (v.type() == Variant::Type::Date) {
        const QDate d = v.toDate().date();
        if (d.isValid() && d.year() >= 1000 && d.year() <= 9999) {
            const int y = d.year(), m = d.month(), g = d.day();
            const char16_t c[8] = {char16_t(u'0' + y / 1000),     char16_t(u'0' + y / 100 % 10), char16_t(u'0' + y / 10 % 10),
                                   char16_t(u'0' + y % 10),       char16_t(u'0' + m / 10),       char16_t(u'0' + m % 10),
                                   char16_t(u'0' + g / 10),       char16_t(u'0' + g % 10)};
            return QString(reinterpret_cast<const QChar*>(c), 8);
        }
    }
    return mcr::DataExport(v);
}

// A number read from the file (locale-free; 0 for the empty text).
Variant NumeroFile(const QString& t) { return Variant(vb::Val(Variant(t))); }

} // namespace

// ---- PRI: the journal ----

namespace {
// The columns of the journal export, in the order of its query.
enum ColonnaPri {
    pDataRegistrazione, pNumeroRegistrazione, pDareAvere, pContoPrimaNota, pIndClienteFornitore, pCodClienteFornitore, pDataCompetenza, pTipoRegistroIva, pNumRegistroIva, pNumeroDiProtocollo, pDataDocumento, pSerieDocumento, pNumeroDocumento, pCodiceCausale, pDescrizioneSupplem, pImportoMovimento, pImponibile, pCodiceIva, pContropIvaIndeduc, pIndicatoreCliFor, pCodiceCliFor, pTotaleDocumento, pRegIvaCorrMonteAcq, pRigaLibroGiornale, pStringa10indicatori, pValuta, pImportoInValuta, pCambio, pDataDelCambio, pTipoRigaIvaNormale, pNumRigaAVideo, pDataCompetenzaIVA, pKeyDortel, pTotaleDocumentoVal, pImponibileValuta
};
const char* const kColonnePri[] = {"DataRegistrazione", "NumeroRegistrazione", "DareAvere", "ContoPrimaNota", "IndClienteFornitore", "CodClienteFornitore", "DataCompetenza", "TipoRegistroIva", "NumRegistroIva", "NumeroDiProtocollo", "DataDocumento", "SerieDocumento", "NumeroDocumento", "CodiceCausale", "DescrizioneSupplem", "ImportoMovimento", "Imponibile", "CodiceIva", "ContropIvaIndeduc", "IndicatoreCliFor", "CodiceCliFor", "TotaleDocumento", "RegIvaCorrMonteAcq", "RigaLibroGiornale", "Stringa10indicatori", "Valuta", "ImportoInValuta", "Cambio", "DataDelCambio", "TipoRigaIvaNormale", "NumRigaAVideo", "DataCompetenzaIVA", "KeyDortel", "TotaleDocumentoVal", "ImponibileValuta"};
} // namespace

QString clsExportRavo::SqlEsportaPrimaNota() {
    QStringList c;
    for (const char* n : kColonnePri) c << QStringLiteral("[%1]").arg(QLatin1String(n));
    return QStringLiteral("SELECT %1 FROM [Prima Nota] ORDER BY [NumeroRegistrazione], [TipoRigaIvaNormale], "
                          "[NumRigaAVideo], [DareAvere]")
        .arg(c.join(QStringLiteral(", ")));
}

Variant clsExportRavo::ExportPrimaNota(modRavoServer::BarraStato& formAttiva, clsCausaliContabili& objCausaliContabili,
                                        const QString& nomeFile, qint16 Separatore, const QString& PrefissoCli,
                                        const QString& PrefissoFor) {
    // The causal's type and operativity, asked once per causal for the whole export.
    struct DatiCausale {
        QString tipo, operativita;
    };
    QHash<QString, DatiCausale> causali;
    const QString zero = QStringLiteral("0"), vuoto;
    Esporta(cn, formAttiva, nomeFile, Separatore, kPRI,
            SqlEsportaPrimaNota(),
            [&](db::Recordset& rs) {
                auto v = [&](ColonnaPri c) -> const Variant& { return rs.Fields(c).Value(); };
                auto d = [&](ColonnaPri c, const Variant& def) { return mcr::GetValoreCampo(rs.Fields(c), def); };
                auto t = [&](ColonnaPri c) {
                    const Variant x = mcr::GetValoreCampo(rs.Fields(c), Variant(vuoto));
                    return x.isNull() || x.isEmpty() ? QString() : vb::AsText(x);
                };
                auto data = [&](ColonnaPri c) { return Sx(Data(v(c)), 8); };
                auto importo = [&](ColonnaPri c) { return Importo(d(c, Variant(0))); };

                const QString causale = t(pCodiceCausale);
                auto it = causali.constFind(causale);
                if (it == causali.constEnd())
                    it = causali.insert(causale, {objCausaliContabili.GetTipoCausale(Variant(causale)),
                                                  objCausaliContabili.GetOperativitàCausaleContabile(Variant(causale))});
                QString appoggio;
                const QString flag = TestoDi(rs.Fields(pStringa10indicatori).Value(), appoggio);
                const QString ind = t(pIndClienteFornitore), indDoc = t(pIndicatoreCliFor);
                const QString tipoRegistro = [&] {
                    const Variant x = mcr::GetValoreCampo(rs.Fields(pTipoRegistroIva), Variant(zero));
                    return x.isNull() || x.isEmpty() ? QString() : vb::AsText(x);
                }();
                QStringList f;
                f.reserve(48);
                f << data(pDataRegistrazione) << Dx(Intero(v(pNumeroRegistrazione)), 5)
                  << Lato(v(pDareAvere)) << Dx(CodiceConto(t(pContoPrimaNota)), 7)
                  << Archivio(ind)
                  << Dx(InteroOVuoto(Variant(PrefissoRiga(t(pCodClienteFornitore), ind, PrefissoCli, PrefissoFor))), 6)
                  << data(pDataCompetenza) << tipoRegistro << Dx(Numero(v(pNumRegistroIva)), 2)
                  << Dx(Intero(v(pNumeroDiProtocollo)), 5) << data(pDataDocumento) << Sx(t(pSerieDocumento), 6)
                  << Sx(t(pNumeroDocumento), 12) << Sx(causale, 3) << mcr::TipoCausaleExport(Variant(it->tipo))
                  << Sx(it->operativita, 1) << Sx(t(pDescrizioneSupplem), 25) << importo(pImportoMovimento)
                  << importo(pImponibile) << Sx(InteroOVuoto(v(pCodiceIva)), 3) << zero
                  << Dx(CodiceConto(t(pContropIvaIndeduc)), 7)
                  << Archivio(indDoc)
                  << Dx(InteroOVuoto(Variant(PrefissoRiga(t(pCodiceCliFor), indDoc, PrefissoCli, PrefissoFor))), 6)
                  << importo(pTotaleDocumento) << Dx(Numero(v(pRegIvaCorrMonteAcq)), 2)
                  << Dx(vb::AsText(d(pRigaLibroGiornale, Variant(0))), 6) << Indicatore(flag, 1, u'R')
                  << Indicatore(flag, 2, u'G') << Indicatore(flag, 4, u'S');
                for (int i = 31; i <= 36; ++i) f << vuoto;
                f << Sx(t(pValuta), 3) << importo(pImportoInValuta) << Dx(Cambio(d(pCambio, Variant(0))), 18)
                  << data(pDataDelCambio) << Carattere(TestoDi(v(pTipoRigaIvaNormale), appoggio) == QLatin1String("I") ? '1' : '0')
                  << Dx(Numero(v(pNumRigaAVideo)), 3) << data(pDataCompetenzaIVA)
                  << Dx(vb::AsText(d(pKeyDortel, Variant(0))), 10) << importo(pTotaleDocumentoVal)
                  << importo(pImponibileValuta) << zero << QStringLiteral("20020101");
                return f;
            },
            [](db::Recordset& rs) { return vb::AsText(rs.Fields(pNumeroRegistrazione).Value()); });
    return Variant();
}

namespace {

// A number of the file that its column cannot hold: the error names the column, as
// the layer's own refusals do.
[[noreturn]] void FuoriMisura(const char* campo) {
    throw RuntimeError(err::Overflow, QStringLiteral("Overflow (field '%1')").arg(QLatin1String(campo)));
}
// A number of the file for a column of doubles.
Variant NumeroCampo(const QString& t, const char* campo) {
    try {
        const Variant v = NumeroFile(t);
        if (!std::isfinite(vb::CDbl(v))) FuoriMisura(campo);
        return v;
    } catch (const RuntimeError& e) {
        if (e.Number() != err::Overflow) throw;
        FuoriMisura(campo);
    }
}
// An amount for a currency column.
Variant ImportoFile(const QString& t, const char* campo) {
    const Variant v = NumeroCampo(t, campo);
    try {
        (void)Currency::fromDouble(vb::CDbl(v));
    } catch (const RuntimeError& e) {
        if (e.Number() != err::Overflow) throw;
        FuoriMisura(campo);
    }
    return v;
}
// A whole number for a long column.
Variant InteroFile(const QString& t, const char* campo) {
    const Variant v = NumeroCampo(t, campo);
    const double d = vb::CDbl(v);
    if (!std::isfinite(d) || d > 2147483647.0 || d < -2147483648.0) FuoriMisura(campo);
    return v;
}
qint32 LongFile(const QString& t, const char* campo) {
    try {
        return mcr::ConvertiInLong(Variant(t));
    } catch (const RuntimeError& e) {
        if (e.Number() != err::Overflow) throw;
        FuoriMisura(campo);
    }
}

// One PRI line decoded into the journal's values; false (with the reason) when it
// carries no registration number. A number beyond its column raises the overflow
// naming the column.
bool DecodificaRigaPrimaNota(const QStringList& campi, const QString& PrefissoCli, const QString& PrefissoFor,
                             QString& numeroFile, RigaPrimaNota& r, QString& motivo) {
    auto c = [&campi](int n) { return campi[n - 1].trimmed(); };
    const QString numero = c(2);
    bool cifre = !numero.isEmpty();
    for (QChar ch : numero) cifre = cifre && ch.isDigit();
    if (!cifre || numero.toLongLong() == 0) {
        motivo = QStringLiteral("numero di registrazione \"%1\" non valido").arg(numero);
        return false;
    }
    numeroFile = vb::Format(Variant(numero.toLongLong()), QStringLiteral("00000"));
    // The key read exactly as the file has it; the columns' own checks apply on saving.
    r.DataRegistrazione = r.DataRegistrazione2 = mcr::DataImport(Variant(c(1)));
    r.DareAvere = Variant(mcr::DareAvereImport(Variant(c(3))));
    r.ContoPrimaNota = Variant(c(4));
    r.IndClienteFornitore = Variant(mcr::IndClienteFornitoreImport(Variant(c(5))));
    r.CodClienteFornitore = Variant(PrefissoRiga(mcr::NumeroImport6Cifre(Variant(c(6))), vb::AsText(r.IndClienteFornitore),
                                                 PrefissoCli, PrefissoFor));
    r.DataCompetenza = mcr::DataImport(Variant(c(7)));
    r.TipoRegistroIva = Variant(c(8));
    const QString registro = c(9);
    r.NumRegistroIva = Variant(registro.isEmpty() || vb::IsNumeric(Variant(registro))
                                   ? vb::Format(Variant(vb::Val(Variant(registro))), QStringLiteral("00"))
                                   : registro);
    r.NumeroDiProtocollo = Variant(LongFile(c(10), "NumeroDiProtocollo"));
    r.DataDocumento = mcr::DataImport(Variant(c(11)));
    r.SerieDocumento = Variant(c(12).toUpper());
    r.NumeroDocumento = Variant(LongFile(c(13), "NumeroDocumento"));
    r.CodiceCausale = Variant(c(14));
    r.DescrizioneSupplem = Variant(c(17).left(20));
    r.ImportoMovimento = ImportoFile(c(18), "ImportoMovimento");
    r.Imponibile = ImportoFile(c(19), "Imponibile");
    r.CodiceIva = Variant(mcr::NumeroImport3Cifre(Variant(c(20))));
    r.ContropIvaIndeduc = Variant(c(22));
    r.IndicatoreCliFor = Variant(mcr::IndClienteFornitoreImport(Variant(c(23))));
    r.CodiceCliFor = Variant(PrefissoRiga(mcr::NumeroImport6Cifre(Variant(c(24))), vb::AsText(r.IndicatoreCliFor),
                                          PrefissoCli, PrefissoFor));
    r.TotaleDocumento = ImportoFile(c(25), "TotaleDocumento");
    r.RegIvaCorrMonteAcq = Variant(mcr::NumeroImport2Cifre(Variant(c(26))));
    r.RigaLibroGiornale = InteroFile(c(27), "RigaLibroGiornale");
    const QString operativita = c(16);
    r.Stringa10indicatori = Variant(mcr::IndicatoreRImport(Variant(c(28))) + mcr::IndicatoreGImport(Variant(c(29))) +
                                    (operativita.isEmpty() ? QStringLiteral(" ") : operativita.left(1)) +
                                    mcr::IndicatoreSImport(Variant(c(30))) + QString(6, u' '));
    const QString valuta = c(37);
    r.Valuta = Variant(!valuta.isEmpty() && vb::IsNumeric(Variant(valuta))
                           ? vb::Format(Variant(vb::Val(Variant(valuta))), QStringLiteral("00"))
                           : valuta);
    r.ImportoInValuta = ImportoFile(c(38), "ImportoInValuta");
    r.Cambio = NumeroCampo(c(39), "Cambio");
    r.DataDelCambio = mcr::DataImport(Variant(c(40)));
    r.TipoRigaIvaNormale = Variant(mcr::TipoRigaIvaImport(Variant(c(41))));
    r.NumRigaAVideo = Variant(vb::Format(InteroFile(c(42), "NumRigaAVideo"), QStringLiteral("000")));
    r.DataCompetenzaIVA = mcr::DataImport(Variant(c(43)));
    r.KeyDortel = InteroFile(c(44), "KeyDortel");
    r.TotaleDocumentoVal = ImportoFile(c(45), "TotaleDocumentoVal");
    r.ImponibileValuta = ImportoFile(c(46), "ImponibileValuta");
    r.TrasfQuirn = r.TrasfRavo = r.TrasfSabeln = r.TrasfDortel = Variant(QString());
    r.KeyScadenze = Variant(0);
    r.IndSpesometro = 0;
    r.NoteRegistrazione = r.NumeroDocumentoEsteso = QString();
    return true;
}

// The key of a line within its registration, as the engines compare it.
QString ChiaveRiga(const RigaPrimaNota& r) {
    return (vb::AsText(r.TipoRigaIvaNormale) + QChar(0) + vb::AsText(r.NumRigaAVideo) + QChar(0) +
            vb::AsText(r.DareAvere))
        .toUpper();
}

} // namespace

bool clsExportRavo::AnalisiPrimaNota(qint64 prima, qint64 dopo) {
    for (qint64 soglia = kRigheAnalisiPrimaNota; soglia <= dopo; soglia *= 2)
        if (soglia > prima) return true;
    return false;
}

Variant clsExportRavo::ImportPrimaNota(modRavoServer::BarraStato& formAttiva, clsPrimaNota& objPrimaNota,
                                        const QString& nomeFile, qint16 Separatore, const QString& PrefissoCli,
                                        const QString& PrefissoFor, const Variant& clientID, qint32 hWnd) {
    const QString titolo = QString::fromUtf8(kPRI.titoloImport);
    if (RifiutaSeparatore(Separatore, titolo)) return Variant();
    QFile file(nomeFile);
    if (!ApriImport(file, nomeFile, titolo)) return Variant();
    const QChar sep = CarattereSeparatore(Separatore);
    std::vector<Scartata> scarti;
    objPrimaNota.Avvisi.clear();

    // The registration being read: its file number and its lines (a later line of
    // the same key replaces the earlier one, as a second save of that key would).
    QString numeroPrecedente;
    std::vector<RigaPrimaNota> righe;
    QHash<QString, size_t> posizioni;
    qint64 primaRiga = 0, ultimaRiga = 0;   // the file lines of the registration being read
    bool fermato = false;
    // The server plans a prepared look-up once and keeps the plan until the table is
    // analysed: one made while the journal was empty (or held far fewer lines) scans
    // the whole table, and keeps scanning it as the import fills it, until an
    // autovacuum happens to come by. The import brings the figures up to date itself.
    qint64 righeSalvate = 0;
    const bool analizza = cn->kind() == db::Kind::PostgreSQL;

    auto salva = [&]() {
        if (righe.empty()) return;
        const QString numeroFile = numeroPrecedente;
        cn->BeginTrans();
        QString numero;
        try {
            // The counters' row first: a save on another workstation waits for this
            // registration, and the number chosen stays free until the commit.
            objPrimaNota.BloccaProgressiviPrimaNota();
            numero = objPrimaNota.ExistRegistrazione(Variant(numeroFile))
                         ? vb::Format(objPrimaNota.GetNumeroNuovaRegistrazionePrimaNota(), QStringLiteral("00000"))
                         : numeroFile;
            for (int tentativo = 0;; ++tentativo) {
                for (RigaPrimaNota& r : righe) r.NumeroRegistrazione = r.NumeroRegistrazione2 = Variant(numero);
                try {
                    bool Cancel = false;
                    objPrimaNota.SalvaRecordNuovi(righe, clientID, hWnd, Cancel);
                    // The journal's last number follows the registrations imported,
                    // as it follows those saved.
                    cn->Execute(QStringLiteral("UPDATE [Progressivi Azienda Ravo] SET [UltimaRegistrazionePN] = ? "
                                               "WHERE coalesce([UltimaRegistrazionePN], 0) < ?"),
                                {Variant(vb::CLng(Variant(numero))), Variant(vb::CLng(Variant(numero)))});
                    break;
                } catch (const RuntimeError& e) {
                    // A line stored under the number meanwhile (by a writer that took no
                    // lock): the registration moves to the next number, nothing overwritten.
                    if (e.Number() != db::dberr::DuplicateKey || tentativo >= 20) throw;
                    numero = vb::Format(objPrimaNota.GetNumeroNuovaRegistrazionePrimaNota(), QStringLiteral("00000"));
                }
            }
            cn->CommitTrans();
            const qint64 prima = righeSalvate;
            righeSalvate += qint64(righe.size());
            if (analizza && AnalisiPrimaNota(prima, righeSalvate)) cn->Execute(QStringLiteral("ANALYZE [Prima Nota]"));
        } catch (const RuntimeError& e) {
            try { cn->RollbackTrans(); } catch (...) {}
            // Only a number past 99999 is the end of the numbering; any other
            // overflow is a value of the registration's lines.
            if (e.Number() != err::Overflow || numero.toLongLong() <= 99999)
                throw RecordNonRegistrato(e,
                                          primaRiga == ultimaRiga
                                              ? QStringLiteral("alla riga %1").arg(primaRiga)
                                              : QStringLiteral("alle righe da %1 a %2").arg(primaRiga).arg(ultimaRiga),
                                          nomeFile);
            // Past 99999: this registration is not stored and the import stops.
            fermato = true;
            righe.clear();
            posizioni.clear();
            formAttiva.MsgBar(QString(), 0);
            objPrimaNota.MostraAvvisi();
            Beep();
            MsgBox(e.Description(), vbExclamation, titolo);
            return;
        } catch (...) {
            try { cn->RollbackTrans(); } catch (...) {}
            throw;
        }
        righe.clear();
        posizioni.clear();
        formAttiva.MsgBar(QString::fromUtf8(kPRI.progressoImport) + numero, 0);
    };

    qint64 n = 0;
    try {
        LeggiRighe(file, [&](const QByteArray& byte) {
            ++n;
            if (fermato) return;
            const QStringList campi = CampiRiga(byte, sep, 48, n, scarti);
            if (campi.isEmpty()) return;
            QString numeroFile, motivo;
            RigaPrimaNota r;
            try {
                if (!DecodificaRigaPrimaNota(campi, PrefissoCli, PrefissoFor, numeroFile, r, motivo)) {
                    scarti.push_back({n, motivo});
                    return;
                }
            } catch (const RuntimeError& e) {
                throw RecordNonRegistrato(e, QStringLiteral("alla riga %1").arg(n), nomeFile);
            }
            if (numeroFile != numeroPrecedente) {
                salva();
                if (fermato) return;
                numeroPrecedente = numeroFile;
            }
            if (righe.empty()) primaRiga = n;
            ultimaRiga = n;
            const QString chiave = ChiaveRiga(r);
            auto it = posizioni.constFind(chiave);
            if (it != posizioni.constEnd()) {
                righe[*it] = std::move(r);
            } else {
                posizioni.insert(chiave, righe.size());
                righe.push_back(std::move(r));
            }
        });
        if (!fermato) salva();
    } catch (...) {
        ChiudiImport(file, kPRI, scarti);
        objPrimaNota.MostraAvvisi();
        throw;
    }
    ChiudiImport(file, kPRI, scarti);
    formAttiva.MsgBar(QString(), 0);
    // The journal's warnings (a causal or sub-account missing), each once.
    objPrimaNota.MostraAvvisi();
    return Variant();
}

// ---- CLI / FOR: customers and suppliers ----

namespace {

const Tipo kCLI{"CLI", "RavoPlus - Funzione Import Cli/For", "Export Cli/For: ", "Import cliente/fornitore: "};
const Tipo kFOR{"FOR", "RavoPlus - Funzione Import Cli/For", "Export Cli/For: ", "Import cliente/fornitore: "};

bool Fornitori(const Variant& FlagCliFor) { return vb::AsText(FlagCliFor) == QLatin1String("F"); }

// A flag as the record carries it: the absolute value of its number, "0" for Null.
QString FlagNumero(const db::Field& campo) {
    const Variant& v = campo.Value();
    if (v.isNull() || v.isEmpty()) return QStringLiteral("0");
    if (const bool* b = v.get<bool>()) return *b ? QStringLiteral("1") : QStringLiteral("0");
    return QString::number(std::llabs(qint64(std::llround(vb::Val(v)))));
}

} // namespace

Variant clsExportRavo::ExportCliFor(modRavoServer::BarraStato& formAttiva, clsNazioni& objNazioni,
                                     clsBanche& objBancheClienti, const Variant& FlagCliFor, const QString& PrefissoCli,
                                     const QString& PrefissoFor, const QString& nomeFile, qint16 Separatore) {
    const bool fornitori = Fornitori(FlagCliFor);
    const QString prefisso = fornitori ? PrefissoFor : PrefissoCli;
    // Look-ups kept per code for the length of the export.
    QHash<QString, QString> iso, abi, cab;
    Colonne col;
    auto cerca = [](QHash<QString, QString>& cache, const QString& chiave, const std::function<QString()>& chiedi) {
        auto it = cache.constFind(chiave);
        if (it == cache.constEnd()) it = cache.insert(chiave, chiedi());
        return *it;
    };
    Esporta(cn, formAttiva, nomeFile, Separatore, fornitori ? kFOR : kCLI,
            fornitori ? QStringLiteral("SELECT * FROM [Anagrafica Fornitori]") : QStringLiteral("SELECT * FROM [Anagrafica Clienti]"),
            [&](db::Recordset& rs) {
                const Variant vuoto{QString()};
                auto t = [&](const char* c) {
                    const Variant x = mcr::GetValoreCampo(col(rs, c), vuoto);
                    return x.isNull() || x.isEmpty() ? QString() : vb::AsText(x);
                };
                auto d = [&](const char* c, const Variant& def) { return mcr::GetValoreCampo(col(rs, c), def); };
                auto sx = [&t](const char* c, int w) { return Sx(t(c), w); };
                auto dx = [&t](const char* c, int w) { return Dx(t(c), w); };
                auto importo = [&](const char* c) { return Importo(d(c, Variant(0))); };
                auto perc = [&](const char* c) { return Dx(mcr::PercentualeExport(d(c, Variant(0))), 9); };
                auto data = [&](const char* c) { return Dx(Data(col(rs, c).Value()), 8); };
                auto codiceNumero = [&t](const char* c) { return NumeroCodice(t(c)); };
                auto blanks = [](int n) { return QString(n, u' '); };
                const QString nazione = t("Codice Nazione"), banca = t("Codice Banca"), agenzia = t("Codice Agenzia");
                const QString codIso = cerca(iso, nazione, [&] { return objNazioni.GetCodiceIsoNazione(nazione); });
                const QString codAbi =
                    cerca(abi, banca, [&] { return vb::AsText(objBancheClienti.GetAbiBanca(Variant(banca))); });
                const QString codCab = cerca(cab, banca + QChar(0) + agenzia, [&] {
                    return vb::AsText(objBancheClienti.GetCabBanca(Variant(banca), Variant(agenzia)));
                });
                QStringList f;
                f.reserve(151);
                f << Dx(NumeroCodice(ApplicaPrefisso(t("Codice Cliente"), prefisso)), 6)
                  << (fornitori ? QStringLiteral("1") : QStringLiteral("0")) << sx("Ragione Sociale", 40) << sx("Nome", 20)
                  << sx("Cognome", 20) << sx("Partita Iva", 16) << sx("Codice Fiscale", 16) << sx("Indirizzo", 35)
                  << sx("Cap", 5) << sx("Località", 25) << sx("Provincia", 3) << Sx(codIso, 3)
                  << QString() << QString() << blanks(18) << blanks(18) << QString() << sx("Indirizzo", 35)
                  << sx("Cap", 5) << sx("Località", 25) << sx("Provincia", 3) << Sx(nazione, 3)
                  << QString() << QString() << sx("Telefono", 18) << sx("Fax", 18) << QString() << data("Data nascita")
                  << sx("Località nascita", 30) << sx("Provincia nascita", 3)
                  << Sx(vb::AsText(d("Persona Fisica", Variant(QStringLiteral("0")))), 1)
                  << mcr::SessoExport(d("Sesso", Variant(QStringLiteral("M")))) << sx("Contatto", 35)
                  << sx("Codice selezione", 4) << mcr::ObsoletoExport(d("Obsoleto", Variant(0))) << QString() << QString()
                  << QStringLiteral("0") << QStringLiteral("0") << dx("Codice valuta", 2) << QString() << blanks(30)
                  << blanks(30) << blanks(20) << blanks(20) << QString();
                for (int i = 47; i <= 50; ++i) f << QStringLiteral(" ");
                for (int i = 51; i <= 54; ++i) f << Dx(QStringLiteral("0.00"), 18);
                f << QString();
                for (int i = 56; i <= 59; ++i) f << QStringLiteral(" ");
                f << QStringLiteral("0") << QStringLiteral("0") << sx("SottocontoApparten", 7) << blanks(6)
                  << QStringLiteral("0") << QStringLiteral("0") << QString() << importo("Fido") << QString();
                for (const char* c : {"SaldoInizPeriodo", "SaldoDarePeriodo", "SaldoAverePeriodo", "SaldoInizProgress",
                                      "SaldoDareProgress", "SaldoAvereProgress"})
                    f << importo(c);
                f << Sx(InteroOVuoto(Variant(t("Codice Iva"))), 3) << sx("Numero Esenzione", 8)
                  << data("Data Esenzione") << sx("Protocollo Esenzione", 8)
                  << Sx(InteroOVuoto(Variant(t("Cod agente"))), 6) << sx("Codice Pagamento", 3)
                  << Dx(codiceNumero("Codice Banca"), 5)
                  << Dx(codiceNumero("Codice Agenzia"), 5) << sx("Codice zona", 3)
                  << sx("Codice sottozona", 3) << dx("Cod Mezzo", 3) << QString()
                  << Sx(InteroOVuoto(Variant(t("Cod Vettore"))), 6)
                  << Sx(codiceNumero("Cod Porto"), 3) << sx("Numero Listino", 2) << perc("Sconto %")
                  << perc("Sconto2 %") << QStringLiteral("0") << QString() << FlagNumero(col(rs, "Fattura riepilogativa"))
                  << QStringLiteral("0") << sx("Scaglione provvigioni", 1);
                for (const char* c : {"1 Mese Escluso", "2 Mese Escluso", "Scadenza al"})
                    f << Dx(InteroOVuoto(col(rs, c).Value()), 2);
                f << QString() << QString() << FlagNumero(col(rs, "Stampa prezzi in DDT"))
                  << FlagNumero(col(rs, "Addebito bolli in fattura")) << FlagNumero(col(rs, "Addebito spese incasso"))
                  << QStringLiteral("0") << QString() << dx("Cod Aspetto Beni", 3) << QStringLiteral(" 0")
                  << FlagNumero(col(rs, "Scorporo iva"));
                for (int i = 110; i <= 116; ++i) f << QString();
                f << FlagNumero(col(rs, "Proposta ultimi prezzi")) << QString() << QString() << QString()
                  << sx("ContrCostoRic", 7) << QString() << QString() << sx("Numero C/C", 20) << blanks(5) << blanks(5)
                  << blanks(7) << Sx(codAbi, 5) << Sx(codCab, 5)
                  << QStringLiteral("0") << QStringLiteral("0   ") << QStringLiteral("0")
                  << FlagNumero(col(rs, "Gestione ultimi prezzi")) << QStringLiteral("0") << QStringLiteral("0") << blanks(6)
                  << QString() << sx("E-mail", 40) << sx("Sito Web", 60) << sx("Cellulare", 18) << QStringLiteral("0")
                  << QStringLiteral("0") << FlagNumero(col(rs, "Autorizzazione trattamento dati")) << sx("IBAN", 4)
                  << sx("BBAN", 30) << QStringLiteral("0       ") << QStringLiteral("0") << QStringLiteral("0")
                  << QStringLiteral("0") << QStringLiteral("0    ")
                  << Sx(vb::AsText(d("Tipo soggetto allegati", Variant(QStringLiteral("0")))), 1);
                return f;
            },
            [&](db::Recordset& rs) { return vb::AsText(mcr::GetValoreCampo(col(rs, "Codice Cliente"), Variant(QString()))); });
    return Variant();
}

bool clsExportRavo::ImportCliFor(modRavoServer::BarraStato& formAttiva, clsClientiFornitori& objClientiFornitori,
                                 clsCodiciIva& objCodiciIVA, clsZone& objZone, clsPagamenti& objPagamenti,
                                 clsBanche& objBanche, clsAnagraficaListini& objAnagraficaListini, clsAgenti& objAgenti,
                                 clsSpedizioni& objSpedizioni, const Variant& FlagCliFor, const QString& nomeFile,
                                 qint16 Separatore, const QString& PrefissoCli, const QString& PrefissoFor,
                                 const Variant& clientID, qint32 hWnd, bool ConPrimaNota) {
    const bool fornitori = Fornitori(FlagCliFor);
    const Variant ind(fornitori ? QStringLiteral("F") : QStringLiteral("C"));
    const QString prefisso = fornitori ? PrefissoFor : PrefissoCli;
    const QString tabella = fornitori ? QStringLiteral("[Anagrafica Fornitori]") : QStringLiteral("[Anagrafica Clienti]");
    // Look-ups kept per code for the length of the import: the archives they read
    // are not written by it (the carrier apart, asked again until it is found).
    QHash<QString, Variant> cache;
    auto cerca = [&cache](const char* tipo, const QString& chiave, const std::function<Variant()>& chiedi) {
        const QString k = QLatin1String(tipo) + QChar(0) + chiave;
        auto it = cache.constFind(k);
        if (it == cache.constEnd()) it = cache.insert(k, chiedi());
        return *it;
    };
    QHash<QString, Variant> vettori;

    Importa(cn, formAttiva, nomeFile, Separatore, fornitori ? kFOR : kCLI, 151, [&](const QStringList& f, QString& chiave) {
        auto c = [&f](int n) { return f[n - 1].trimmed(); };
        auto g = [&f](int n) { return f[n - 1]; };   // untrimmed
        auto v = [&c](int n) { return Variant(c(n)); };
        auto numero = [&c](int n) { return NumeroFile(c(n)); };
        const QString codice = mcr::NumeroImport6Cifre(Variant(c(1)));
        if (codice.isEmpty()) return QStringLiteral("codice cliente/fornitore vuoto o zero (\"%1\")").arg(c(1));
        chiave = ApplicaPrefisso(codice, prefisso);
        const Variant k(chiave);
        bool Cancel = false;

        CliForDatiAnagrafici a;
        a.Codice_Cliente = k;
        a.Ragione_Sociale = v(3);
        a.Indirizzo = v(8);
        a.Cap = v(9);
        a.Località = v(10);
        a.Provincia = v(11);
        a.Telefono = v(15);
        a.Fax = v(16);
        a.Cellulare = v(140);
        a.Partita_IVA = Variant(g(6).left(11).trimmed());
        a.Codice_Nazione = v(12);
        a.Codice_Fiscale = v(7);
        a.Persona_Fisica = numero(31);
        a.Richiesta_trattamento_dati = Variant(0);
        a.Autorizzazione_trattamento_dati = numero(143);
        a.Codice_selezione = v(34);
        a.Contatto = v(33);
        a.E_mail = v(138);
        a.Sito_Web = v(139);
        a.Cognome = v(5);
        a.Nome = v(4);
        a.Località_nascita = v(29);
        a.Provincia_nascita = v(30);
        a.Data_nascita = mcr::DataImport(v(28));
        a.Sesso = Variant(mcr::SessoImport(v(32)));
        a.Obsoleto = Variant(mcr::ObsoletoImport(Variant(g(35))));
        for (Variant* x : {&a.Ragione_Sociale_2, &a.Telefono2, &a.Fax2, &a.Cellulare2, &a.Libero1, &a.Libero2, &a.Libero3,
                           &a.Libero4, &a.Libero5, &a.Libero6, &a.Libero7, &a.Libero8, &a.Libero9, &a.Libero10, &a.PEC,
                           &a.User_Web, &a.Password_Web, &a.Nazione_nascita, &a.Nazione_domicilio, &a.Note})
            *x = Variant(QString());

        const QString iva = mcr::NumeroImport3Cifre(v(75)), zona = g(83).left(2).trimmed(), sottozona = c(84),
                      pagamento = c(80), banca = mcr::CodiceImport5Cifre(Variant(g(81))),
                      agenzia = mcr::CodiceImport5Cifre(Variant(g(82))), listino = c(89),
                      agente = mcr::NumeroImport6Cifre(v(79));
        CliForDatiCommerciali m;
        m.Codice_Cliente = k;
        m.CodiceIva = Variant(iva);
        m.Descrizione_Iva = cerca("iva", iva, [&] { return objCodiciIVA.GetDescrizioneIva(Variant(iva)); });
        m.aliquota = cerca("aliquota", iva, [&] { return objCodiciIVA.GetAliquotaIva(Variant(iva)); });
        m.Numero_Esenzione = v(76);
        m.Data_Esenzione = mcr::DataImport(v(77));
        m.Protocollo_Esenzione = v(78);
        m.Codice_Zona = Variant(zona);
        m.Codice_Sottozona = Variant(sottozona);
        m.Descrizione_Zona =
            cerca("zona", zona, [&] { return objZone.GetDescrizioneZona(Variant(zona), Variant(QStringLiteral("   "))); });
        m.Descrizione_Sottozona = cerca("sottozona", zona + QChar(0) + sottozona,
                                        [&] { return objZone.GetDescrizioneSottozona(Variant(zona), Variant(sottozona)); });
        m.CodiceGruppo = Variant(mcr::NumeroImport6Cifre(v(136)));
        m.Codice_Pagamento = Variant(pagamento);
        m.Descrizione_Pagamento =
            cerca("pagamento", pagamento, [&] { return objPagamenti.GetDescrizionePagamento(Variant(pagamento)); });
        m.Mese_Escluso_1 = numero(97);
        m.Mese_Escluso_2 = numero(98);
        m.Scadenza_al = numero(99);
        m.Codice_Banca = Variant(banca);
        m.Descrizione_Banca =
            cerca("banca", banca, [&] { return objBanche.GetDescrizioneBanca(Variant(banca), Variant(QString())); });
        m.Codice_Agenzia = Variant(agenzia);
        m.Descrizione_Agenzia = cerca("agenzia", banca + QChar(0) + agenzia,
                                      [&] { return objBanche.GetDescrizioneAgenzia(Variant(banca), Variant(agenzia)); });
        m.numero_C_C = v(124);
        m.IBAN = v(144);
        m.BBAN = v(145);
        m.Numero_Listino = Variant(listino);
        m.Descrizione_Listino =
            cerca("listino", listino, [&] { return objAnagraficaListini.GetDescrizioneListino(Variant(listino)); });
        m.CodiceValuta = Variant(mcr::NumeroImport2Cifre(v(40)));
        m.Sconto_ = numero(90);
        m.Sconto2_ = numero(91);
        m.Saldo = Variant(0);
        m.Fido = numero(67);
        m.Scaglione_provvigioni = v(96);
        m.Scaglione_provvigioni_subagente = m.Provvigioni_su_ricavo = Variant(QStringLiteral("0"));
        m.Cod_agente = Variant(agente);
        m.Rag_agente = cerca("agente", agente, [&] { return objAgenti.GetRagioneSocialeAgente(Variant(agente)); });
        m.Cod_Subagente = m.Rag_Subagente = Variant(QString());
        m.Addebito_spese_incasso = numero(104);
        m.Addebito_bolli_in_fattura = numero(103);
        m.Scorporo_iva = numero(109);
        m.Fattura_riepilogativa = numero(94);
        m.Stampa_prezzi_in_DDT = numero(102);
        m.No_stampa_codart_docven = Variant(0);
        m.Gestione_ultimi_prezzi = numero(133);
        m.Proposta_ultimi_prezzi = numero(117);
        m.Note_su_documenti_vendita = m.Note2 = Variant(QString());
        m.ContrCostoRic = v(121);
        m.SottocontoApparten = v(62);
        m.Tipo_soggetto_allegati = numero(151);
        m.No_su_allegati_IVA = Variant(0);
        m.Lingua = Variant(QStringLiteral("0"));
        m.NumeroIscrizioneAlbo = Variant(QString());

        const CliForDatiRecord2 r2{Variant(0), Variant(0), Variant(QString()), Variant(0), Variant(0)};

        const QString aspetto = mcr::CodiceImport2Cifre(Variant(g(107))), porto = mcr::CodiceImport2Cifre(Variant(g(88))),
                      mezzo = mcr::CodiceImport2Cifre(Variant(g(85))), vettore = mcr::NumeroImport6Cifre(v(87));
        auto spedizione = [&](const char* tipo, const QString& cod) {
            return cerca(tipo, cod, [&] { return objSpedizioni.GetDescrizione(Variant(QString::fromLatin1(tipo)), Variant(cod)); });
        };
        CliForDatiTrasporto tr;
        tr.Cod_Aspetto_Beni = Variant(aspetto);
        tr.Des_Aspetto_Beni = spedizione("A", aspetto);
        tr.Cod_Porto = Variant(porto);
        tr.Des_Porto = spedizione("P", porto);
        tr.Cod_Mezzo = Variant(mezzo);
        tr.Des_Mezzo = spedizione("M", mezzo);
        tr.Mezzo_di_trasporto = Variant(mcr::IndiceOpzioneImport(Variant(g(86))));
        tr.Cod_Vettore = Variant(vettore);
        // A carrier imported earlier in this call is found: only a name is kept.
        if (vettore.isEmpty()) {
            tr.Rag_Vettore = Variant(QString());   // no carrier: nothing to look up
        } else if (const auto it = vettori.constFind(vettore); it != vettori.constEnd()) {
            tr.Rag_Vettore = *it;
        } else if (fornitori && vettore == chiave) {
            // The supplier is its own carrier: the name this record stores.
            tr.Rag_Vettore = a.Ragione_Sociale;
            if (!vb::AsText(tr.Rag_Vettore).isEmpty()) vettori.insert(vettore, tr.Rag_Vettore);
        } else {
            tr.Rag_Vettore = objClientiFornitori.GetRagioneSocialeCliFor(Variant(QStringLiteral("F")), Variant(vettore));
            if (!vb::AsText(tr.Rag_Vettore).isEmpty()) vettori.insert(vettore, tr.Rag_Vettore);
        }
        tr.Codice_Banca_Azienda = tr.Codice_Agenzia_Azienda = Variant(QString());
        tr.FlagVettore = Variant(0);

        CliForSaldi saldi{numero(69), numero(70), numero(71), numero(72), numero(73), numero(74)};
        if (ConPrimaNota) {
            // The journal imported in the same run moves these: they keep what the row
            // holds (a new row holds 0).
            db::Recordset rs;
            rs.Open(QStringLiteral("SELECT [SaldoInizPeriodo], [SaldoDarePeriodo], [SaldoAverePeriodo] FROM %1 "
                                   "WHERE [Codice Cliente] = ?")
                        .arg(tabella),
                    cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {k});
            const bool esiste = !rs.Eof();
            saldi.SaldoInizPeriodo = esiste ? mcr::GetValoreCampo(rs.Fields(0), Variant(0)) : Variant(0);
            saldi.SaldoDarePeriodo = esiste ? mcr::GetValoreCampo(rs.Fields(1), Variant(0)) : Variant(0);
            saldi.SaldoAverePeriodo = esiste ? mcr::GetValoreCampo(rs.Fields(2), Variant(0)) : Variant(0);
            rs.Close();
        }
        // The five blocks with one read and one write of the row.
        objClientiFornitori.SalvaRecordCompleto(ind, k, a, m, r2, tr, saldi, clientID, hWnd, Cancel, true);
        chiave += QLatin1Char(' ') + c(3);
        return QString();
    });
    return false;
}

} // namespace ravo
