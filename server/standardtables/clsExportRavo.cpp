// The archive transfer file: the frames every record's export and import run in,
// the separators, the batch-error reports and the code prefixes; see clsExportRavo.h.
#include "standardtables/clsExportRavo_Interno.h"
#include "core/ProgramFolder.h"
#include "db/DbError.h"
#include "journal/clsPrimaNota.h"
#include "telematics/FileTracciato.h"
#include "ui/UserInterface.h"
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include "runtime/ScritturaFile.h"

namespace ravo {

namespace mcs = modComuniRavo;
using namespace trasferimento;

namespace {

// One byte gives one character, through the same table the separator is looked up in, so CampiRiga
// compares like with like when it splits the line.
QString Decodifica1252(const QByteArray& riga) {
    QString s;
    s.reserve(riga.size());
    for (char c : riga) s += CarattereSeparatore(uchar(c));
    return s;
}

// Replaces the report of this import type with the refused lines. A report that cannot be opened
// is given up without a message, and the import's outcome does not change.
void ScriviErrori(const QString& tipo, const std::vector<Scartata>& scarti) {
    const QString percorso = clsExportRavo::FileErroriImport(tipo);
    QDir().mkpath(QFileInfo(percorso).absolutePath());
    ScritturaFile f(percorso);
    if (!f.open(QIODevice::WriteOnly)) return;
    QString testo = QString(129, QLatin1Char('-')) + QStringLiteral("\r\n") +
                    QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) +
                    QStringLiteral(" - ERRORI RISCONTRATI IN FASE DI IMPORT\r\n") + QString(129, QLatin1Char('-')) +
                    QStringLiteral("\r\n");
    int n = 0;
    // The first number counts the refusals from 1, the second is the line in the imported file.
    // The reason goes in last, so a percent sequence inside it is not taken for a placeholder.
    for (const Scartata& s : scarti)
        testo += QStringLiteral("%1) Riga %2: %3\r\n").arg(++n).arg(s.riga).arg(s.motivo);
    f.write(testo.toUtf8());
    f.chiudi();
}

} // namespace

namespace trasferimento {

// Character that a byte of the transfer file stands for. The table is filled at the first call and
// read afterwards.
QChar CarattereSeparatore(int codice) {
    static QChar tabella[256];
    static bool pronta = false;
    if (!pronta) {
        // Every byte first stands for the character of the same number; the next loop then
        // overwrites those that code page 1252 gives to a character above 0xFF. Byte 0x80, for
        // instance, starts as U+0080 and ends as the euro sign, U+20AC. A byte the loop does not
        // reach keeps its own number.
        for (int i = 0; i < 256; ++i) tabella[i] = QChar(ushort(i));
        for (ushort u = 0x100; u < 0x2200; ++u) {
            char b;
            if (FileTracciato::Byte1252(QChar(u), b)) tabella[uchar(b)] = QChar(u);
        }
        pronta = true;
    }
    // The mask keeps the index inside the table whatever the argument: 300 gives 44, -128 gives
    // 128. Range checks are therefore up to SeparatoreValido.
    return tabella[codice & 0xFF];
}

// True means refused and already told to the user, so the caller just returns. Esporta and Importa
// ask before they open their file.
bool RifiutaSeparatore(qint16 Separatore, const QString& titolo) {
    if (clsExportRavo::SeparatoreValido(Separatore)) return false;
    Beep();
    MsgBox(QStringLiteral("Separatore non valido."), vbExclamation, titolo);
    return true;
}

// Appends the field's text to the line as code page 1252 bytes. The buffer needs room after m_n
// for one byte per character of s, the most this loop writes. A character that cannot go in the
// file does not stop the loop: it is left out and noted, and Esporta checks campoErrato before
// writing the line.
void RigaExport::scriviCodifica(QStringView s) {
    char* out = m_byte.data() + m_n;
    for (QChar c : s) {
        const char16_t u = c.unicode();
        // Printable ASCII has the same number in code page 1252, so it skips the lookup. The
        // separator is kept out of this shortcut because it may itself be ASCII.
        if (u >= 0x20 && u < 0x7F && c != m_sep) {
            *out++ = char(u);
            continue;
        }
        char b;
        // The separator and the line breaks do have a byte, but the import would read them as the
        // end of the field or of the line, as the format has no quoting.
        if (c == m_sep || c == QLatin1Char('\r') || c == QLatin1Char('\n') || !FileTracciato::Byte1252(c, b)) {
            // Only the first bad character is kept for the message. Zero in m_errato means no
            // error, so m_campi must already be at least 1 here.
            if (!m_errato) {
                m_errato = m_campi;
                m_carattere = c;
            }
            continue;
        }
        *out++ = b;
    }
    m_n = size_t(out - m_byte.data());
}

// Writes one line for each row of sql: scrivi fills the fields, chiave gives the text that names
// the record in the progress bar and in the error message. An unwritable character ends the export
// with a message and a plain return; file failures are raised to the caller.
void Esporta(const db::ConnectionPtr& cn, modRavoServer::BarraStato& formAttiva, const QString& nomeFile,
             qint16 Separatore, const Tipo& tipo, const QString& sql,
             const std::function<void(db::Recordset&, RigaExport&)>& scrivi,
             const std::function<QString(db::Recordset&)>& chiave) {
    const QString titolo = QString::fromUtf8(tipo.titoloImport).replace(QStringLiteral("Import"), QStringLiteral("Export"));
    if (RifiutaSeparatore(Separatore, titolo)) return;
    const QChar sep = CarattereSeparatore(Separatore);
    // The old file stays until the new one is whole.
    ScritturaFile file(nomeFile);
    if (!file.apri()) file.solleva();
    db::Recordset rs;
    rs.Open(sql, cn, db::CursorType::ForwardOnly);
    // The separator is passed in both forms, as the byte of the file and as the Unicode character
    // to look for in the texts. Above 127 the two can differ: 128 is byte 0x80 and the euro sign.
    RigaExport riga(char(Separatore), sep);
    const QString progresso = QString::fromUtf8(tipo.progressoExport);
    QString chiavePrecedente;
    for (; !rs.Eof(); rs.MoveNext()) {
        riga.nuova();
        scrivi(rs, riga);
        const QString k = chiave(rs);
        // Checked before the line is written. Cancelling drops the whole new file, the good lines
        // before this one included, so no partial export replaces the old one.
        if (const int campo = riga.campoErrato()) {
            const QChar c = riga.carattereErrato();
            file.annulla();
            formAttiva.MsgBar(QString(), 0);
            Beep();
            MsgBox(QStringLiteral("Export %1 interrotto: il campo %2 del record %3 contiene il carattere \"%4\", "
                                  "che il file di trasferimento non può contenere.")
                       .arg(QString::fromLatin1(tipo.codice))
                       .arg(campo)
                       .arg(k.trimmed(), c == QLatin1Char('\r') || c == QLatin1Char('\n') ? QStringLiteral("a capo")
                                                                                          : QString(c)),
                   vbExclamation, titolo);
            return;
        }
        const QByteArrayView byte = riga.chiudi();
        // A short write counts as a failure, as a full disk may accept only part of the line.
        if (file.write(byte.data(), byte.size()) != byte.size()) file.solleva();
        // The lines of one key (a registration's) show one progress text.
        if (k != chiavePrecedente) {
            formAttiva.MsgBar(progresso + k, 0);
            chiavePrecedente = k;
        }
    }
    rs.Close();
    // Closing can fail too, so completion is announced only after it has succeeded.
    if (!file.chiudi()) file.solleva();
    formAttiva.MsgBar(QStringLiteral("Elaborazione completata."), 0);
}

// Variant for records whose fields come as a ready list of texts. The lambda may hold campi by
// reference because the inner call ends before this one returns.
void Esporta(const db::ConnectionPtr& cn, modRavoServer::BarraStato& formAttiva, const QString& nomeFile,
             qint16 Separatore, const Tipo& tipo, const QString& sql,
             const std::function<QStringList(db::Recordset&)>& campi,
             const std::function<QString(db::Recordset&)>& chiave) {
    Esporta(cn, formAttiva, nomeFile, Separatore, tipo, sql,
            [&campi](db::Recordset& rs, RigaExport& riga) {
                for (const QString& v : campi(rs)) riga.campo(v);
            },
            chiave);
}

// Hands over each line without its terminator, taking CR, LF and CR LF alike: "A\r\nB\rC\nD" gives
// A, B, C and D. Two terminators in a row, other than one CR LF pair, give an empty line, which
// keeps the line numbers of Importa true to the file.
void LeggiRighe(FileImport& file, const std::function<void(const QByteArray&)>& riga) {
    QByteArray resto;
    // Declared outside the block loop, so a CR at the end of one block and its LF at the start of
    // the next still count as one line end.
    bool crPrima = false;
    QByteArray blocco(1 << 16, Qt::Uninitialized);
    for (qint64 n; (n = file->read(blocco.data(), blocco.size())) > 0;) {
        for (char c : QByteArrayView(blocco.constData(), n)) {
            if (c == '\n') {
                // After a CR the line has already been handed over, and this LF only completes the
                // pair.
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
    // A last line without terminator is still handed over, while a file that ends with one gets no
    // extra empty line.
    if (!resto.isEmpty()) riga(resto);
}

// On False the user has been told and file is empty. A missing file gets the generic message, one
// that exists but cannot be opened gets the text of its error.
bool ApriImport(FileImport& file, const QString& nomeFile, const QString& titolo) {
    QString causa;
    if (mcs::EsisteFile(nomeFile)) {
        try {
            file.emplace(nomeFile);
        } catch (const db::DbError& e) {
            file.reset();
            causa = e.Description();   // a folder, a FIFO, a file that cannot be read: its own cause
        }
    }
    if (!file) {
        Beep();
        MsgBox(causa.isEmpty() ? QStringLiteral("Impossibile trovare il file ") + nomeFile + QStringLiteral(".") : causa,
               vbExclamation, titolo);
        return false;
    }
    return true;
}

// An empty list means the line was refused and its reason added to scarti. An accepted line cannot
// look like that, since splitting a non-empty text gives at least one field.
QStringList CampiRiga(const QByteArray& byte, QChar sep, int numeroCampi, qint64 numero, std::vector<Scartata>& scarti) {
    const QString testo = Decodifica1252(byte);
    if (testo.isEmpty()) {
        scarti.push_back({numero, QStringLiteral("riga vuota")});
        return {};
    }
    QStringList campi = testo.split(sep);
    // Only too few fields are refused; extra ones are passed on. Empty fields count, so with ';'
    // the line "1;;3" has three: it passes when 3 are wanted, and is reported as "campi 3 invece
    // di 5" when 5 are.
    if (campi.size() < numeroCampi) {
        scarti.push_back({numero, QStringLiteral("campi %1 invece di %2").arg(campi.size()).arg(numeroCampi)});
        return {};
    }
    return campi;
}

// Adds the field's name to a conversion error, in the exact form that RecordNonRegistrato looks
// for at the end of the text. Other errors go on unchanged through the bare rethrow, which ends
// the program when no exception is being handled.
void ConversioneNonRiuscita(const RuntimeError& e, const char* campo) {
    if (e.Number() != err::Overflow && e.Number() != err::TypeMismatch) throw;   // called inside the handler
    throw RuntimeError(e.Number(), QStringLiteral("%1 (field '%2')").arg(e.Description(), QString::fromUtf8(campo)),
                       e.Source());
}

// Turns the error that stopped an import into a message naming the line, the field and the cause;
// it returns the exception and the caller throws it. The field is found by matching the error's
// wording, so a change to those texts must be made here too, or the message falls back to a more
// general one.
ErroreImport RecordNonRegistrato(const RuntimeError& e, const QString& righe, const QString& nomeFile) {
    // A text like "The field 'Note' is too small ... (at most 50 characters)" yields the field
    // Note and the limit 50.
    static const QRegularExpression troppoLungo(
        QStringLiteral(R"(^The field '(.+)' is too small .*\(at most (\d+) characters\))"));
    static const QRegularExpression tipo(QStringLiteral(R"( \(field '(.+)'\)$)"));
    // An amount with decimals beyond what the file kind keeps exactly, its column found.
    static const QRegularExpression esatto(
        QStringLiteral(R"(^The amount (\S+) has more digits than the database file keeps exactly\. \(field '(.+)'\)$)"));
    // The registry's conversion of a value for its column, and the server's refusal of a NUL.
    static const QRegularExpression nonValido(QStringLiteral(R"re(^Valore non valido per il campo (.+): "(.*)"\.$)re"),
                                              QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression nul(QStringLiteral(R"re(^Il testo del campo "(.+)" contiene il carattere NUL)re"));
    // The journal's balances of a line whose counterpart side is neither C nor F.
    static const QRegularExpression indicatore(
        QStringLiteral(R"re(^Indicatore cliente/fornitore '(.*)' non valido per il codice (.*)\.$)re"));
    QString campo, motivo;
    // The order matters: the particular cases come before the general ones. The inexact amount
    // also ends with the field's name, so it is tried before the plain field test, and the balance
    // overflow comes before the tests on the number alone.
    if (const QRegularExpressionMatch i = indicatore.match(e.Description()); i.hasMatch()) {
        campo = QStringLiteral("IndClienteFornitore");
        motivo = QStringLiteral("il valore \"%1\" non è C (cliente) né F (fornitore), e la riga ha il codice %2")
                     .arg(i.captured(1), i.captured(2));
    } else if (const QRegularExpressionMatch v = nonValido.match(e.Description()); v.hasMatch()) {
        campo = v.captured(1);
        motivo = QStringLiteral("il valore \"%1\" non è valido per il campo").arg(v.captured(2));
    } else if (const QRegularExpressionMatch z = nul.match(e.Description()); z.hasMatch()) {
        campo = z.captured(1);
        motivo = QStringLiteral("il testo contiene il carattere NUL (codice 0), che il server del database non può "
                                "registrare");
    } else if (const QRegularExpressionMatch m = troppoLungo.match(e.Description()); m.hasMatch()) {
        campo = m.captured(1);
        motivo = QStringLiteral("il valore è più lungo dei %1 caratteri ammessi").arg(m.captured(2));
    } else if (e.Number() == err::Overflow && e.Description() == clsPrimaNota::kSaldoFuoriMisura) {
        campo = QStringLiteral("ImportoMovimento");
        motivo = QStringLiteral("gli importi della registrazione portano il saldo di un conto oltre i limiti del suo "
                                "campo");
    } else if (const QRegularExpressionMatch x = esatto.match(e.Description()); x.hasMatch()) {
        campo = x.captured(2);
        motivo = QStringLiteral("l'importo %1 ha più cifre di quante l'archivio ne conservi esattamente: con i "
                                "decimali al massimo 549.755.813.887,9999")
                     .arg(x.captured(1));
    } else if (const QRegularExpressionMatch t = tipo.match(e.Description()); t.hasMatch()) {
        campo = t.captured(1);
        motivo = e.Number() == err::Overflow ? QStringLiteral("il valore supera i limiti del campo")
                                             : QStringLiteral("il valore non è del tipo del campo");
    } else if (e.Number() == err::TypeMismatch) {
        // No field is known from here on: campo stays empty and the message speaks of the record
        // as a whole.
        motivo = QStringLiteral("un valore non è del tipo del suo campo");
    } else if (e.Number() == err::Overflow) {
        motivo = QStringLiteral("un valore supera i limiti del suo campo");
    } else {
        motivo = QStringLiteral("errore del database %1: %2").arg(e.Number()).arg(e.Description());
    }
    const QString cosa = campo.isEmpty() ? QStringLiteral("il record non può essere registrato")
                                         : QStringLiteral("il campo \"%1\" non può essere registrato").arg(campo);
    // The closing sentence about the previous records holds because Importa commits each line on
    // its own. The original error number is kept for callers that test it.
    return ErroreImport(e.Number(),
                        QStringLiteral("Import interrotto %1 del file %2: %3 (%4). I record precedenti sono stati "
                                       "importati.")
                            .arg(righe, nomeFile, cosa, motivo),
                        e.Source());
}

// The old report of this type goes first, so after an import without refusals none is left that
// could be taken for its own.
void ChiudiImport(FileImport& file, const Tipo& tipo, const std::vector<Scartata>& scarti) {
    file.reset();
    QFile::remove(clsExportRavo::FileErroriImport(QString::fromLatin1(tipo.codice)));
    if (!scarti.empty()) ScriviErrori(QString::fromLatin1(tipo.codice), scarti);
}

void Importa(const db::ConnectionPtr& cn, modRavoServer::BarraStato& formAttiva, const QString& nomeFile,
             qint16 Separatore, const Tipo& tipo, int numeroCampi,
             const std::function<QString(const QStringList& campi, QString& chiave)>& salva) {
    const QString titolo = QString::fromUtf8(tipo.titoloImport);
    if (RifiutaSeparatore(Separatore, titolo)) return;
    FileImport file;
    if (!ApriImport(file, nomeFile, titolo)) return;
    const QChar sep = CarattereSeparatore(Separatore);
    std::vector<Scartata> scarti;
    qint64 numero = 0;
    const auto riga = [&](const QByteArray& byte) {
        // Counted before any check, so refused and empty lines have their number too.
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
            // salva may have written something before refusing, so its work is undone before the
            // next line opens a transaction.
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

} // namespace trasferimento

// The range comes first because the table lookup wraps: 300 would otherwise pass as 44, the comma.
// The character is then tested: digits, point, minus and space can occur inside numbers and texts,
// and CR and LF end the line.
bool clsExportRavo::SeparatoreValido(int codice) {
    if (codice < 1 || codice > 255) return false;
    const QChar c = CarattereSeparatore(codice);
    return !(c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char(' ') ||
             c == QLatin1Char('\r') || c == QLatin1Char('\n'));
}

// One fixed name per import type: ScriviErrori writes here and ChiudiImport deletes here, so both
// must get the path from this method.
QString clsExportRavo::FileErroriImport(const QString& tipo) {
    return TempFolder() + QStringLiteral("/ErroriImport") + tipo + QStringLiteral(".txt");
}

// ---- Code prefixes ----

QString clsExportRavo::ApplicaPrefisso(const QString& codice, const QString& prefisso) {
    // The prefix takes the place of as many leading characters, it is not put in front: "000123"
    // with "99" becomes "990123", the same length. A code shorter than the prefix becomes the
    // prefix itself, so "5" gives "99".
    if (prefisso.isEmpty()) return codice;
    return prefisso + codice.mid(prefisso.size());
}

} // namespace ravo
