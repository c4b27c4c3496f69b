// The archive transfer file; see clsExportRavo.h.
#include "standardtables/clsExportRavo.h"
#include "core/ProgramFolder.h"
#include "core/modComuniRavo.h"
#include "db/Recordset.h"
#include "journal/clsCausaliContabili.h"
#include "journal/clsPianoConti.h"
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
#include <QSaveFile>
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
    const Variant v = mcr::GetValoreCampo(rs.Fields(QString::fromLatin1(campo)), predefinito);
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
    for (; !rs.Eof(); rs.MoveNext()) {
        const QStringList valori = campi(rs);
        const QString k = chiave(rs);
        riga.clear();
        for (int i = 0; i < valori.size(); ++i) {
            if (i) riga += char(Separatore);
            for (QChar c : valori[i]) {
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
                riga += b;
            }
        }
        riga += "\r\n";
        if (file.write(riga) != riga.size()) throw RuntimeError(61, file.errorString());
        formAttiva.MsgBar(QString::fromUtf8(tipo.progressoExport) + k, 0);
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

// The import frame: every line split on the separator; a line with fewer fields than
// the record, or that the kind refuses, goes to the report; each record is saved in
// its own transaction.
void Importa(const db::ConnectionPtr& cn, modRavoServer::BarraStato& formAttiva, const QString& nomeFile,
             qint16 Separatore, const Tipo& tipo, int numeroCampi,
             const std::function<QString(const QStringList& campi, QString& chiave)>& salva) {
    const QString titolo = QString::fromUtf8(tipo.titoloImport);
    if (RifiutaSeparatore(Separatore, titolo)) return;
    QFile file(nomeFile);
    if (!mcr::EsisteFile(nomeFile) || !file.open(QIODevice::ReadOnly)) {
        Beep();
        MsgBox(QStringLiteral("Impossibile trovare il file ") + nomeFile + QStringLiteral("."), vbExclamation, titolo);
        return;
    }
    const QChar sep = CarattereSeparatore(Separatore);
    std::vector<Scartata> scarti;
    qint64 numero = 0;
    QByteArray resto;
    auto riga = [&](const QByteArray& byte) {
        ++numero;
        const QString testo = Decodifica1252(byte);
        if (testo.isEmpty()) {
            scarti.push_back({numero, QStringLiteral("riga vuota")});
            return;
        }
        const QStringList campi = testo.split(sep);
        if (campi.size() < numeroCampi) {
            scarti.push_back({numero, QStringLiteral("campi %1 invece di %2").arg(campi.size()).arg(numeroCampi)});
            return;
        }
        QString chiave;
        cn->BeginTrans();
        QString motivo;
        try {
            motivo = salva(campi, chiave);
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
    // Lines end with CR LF, CR alone or LF alone; read in blocks, never the whole file.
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
    file.close();
    QFile::remove(clsExportRavo::FileErroriImport(QString::fromLatin1(tipo.codice)));
    if (!scarti.empty()) ScriviErrori(QString::fromLatin1(tipo.codice), scarti);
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
                  << sx(Flag(rs, "OperativitaCespiti", "0"), 1) << QStringLiteral("0") << QStringLiteral("0");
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
