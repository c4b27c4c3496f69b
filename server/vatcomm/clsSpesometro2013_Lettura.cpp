// Reading a written telematic file back: the check report, the field-code
// dictionary, the CSV export and the grid view. None reads the database.
#include "vatcomm/clsSpesometro2013.h"
#include "core/CelleCsv.h"
#include "core/modComuniRavo.h"
#include "db/sqlite/SqliteFile.h"
#include "runtime/RuntimeError.h"
#include "ui/UserInterface.h"
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include "runtime/ScritturaFile.h"
#include <algorithm>
#include <functional>

namespace ravo {

namespace {

// A page record is a fixed header of 89 characters followed by 76 slots of 24, each an 8-character
// field code and a 16-character value. Slot k starts at index 89 + 24 * k counted from 0: the
// first covers 89 to 112, the last 1889 to 1912. The callers cut every slot by this split.
constexpr int kSlot = 24;
constexpr int kSlots = 76;
constexpr int kInizio = 90;  // position of the first slot, from 1

// Every field of the page records of a file, in file order: the module and the
// 24-character slot (blank-padded where the line is short). Lines other than "C"
// and "D" pages are passed over. The views live until the next field.
void CampiDelFile(const QString& nomeFile, const std::function<void(QStringView, QStringView)>& campo) {
    // Through the engine: the file chosen may be the database of the open company.
    QByteArray dati;
    QString errore;
    if (!db::LeggiFile(nomeFile, dati, &errore)) {
        // Error 53 is kept for a name that leads nowhere. QFileInfo::exists follows links, so a
        // link whose target is gone would look absent as well; the isSymLink test sends that case
        // to error 57, with the reader's own message.
        if (!QFileInfo::exists(nomeFile) && !QFileInfo(nomeFile).isSymLink())
            throw RuntimeError(53, QStringLiteral("Impossibile trovare il file: ") + nomeFile);
        throw RuntimeError(57, errore);
    }
    // 89 + 24 * 76 = 1913 characters, the end of the last slot. A line brought to this length can
    // be cut into all its slots without checking the bounds each time.
    constexpr qsizetype kPieno = kInizio - 1 + kSlot * kSlots;
    QString r;  // the line as text (single-byte: positions as in the file), reused
    for (qsizetype da = 0; da < dati.size();) {
        // The last line may lack its newline: the end of the data then closes it.
        qsizetype fine = dati.indexOf('\n', da);
        if (fine < 0) fine = dati.size();
        QByteArrayView riga(dati.constData() + da, fine - da);
        // Moved on before the tests below, because their "continue" would otherwise meet the same
        // line again for ever.
        da = fine + 1;
        while (riga.endsWith('\n') || riga.endsWith('\r')) riga.chop(1);
        if (riga.isEmpty() || (riga[0] != 'C' && riga[0] != 'D')) continue;
        const qsizetype n = riga.size();
        // Qt's resize does not blank what it adds, and a reused text still holds the line before.
        // The second loop below must therefore overwrite everything from n on, or a short line
        // would show the fields of an earlier one.
        r.resize(std::max(n, kPieno));
        QChar* t = r.data();
        // The cast to uchar keeps bytes from 0x80 up at their own value: 0xE0 becomes U+00E0,
        // while a signed char would turn negative first. One byte gives one character, which is
        // what lets the positions be used as indexes.
        for (qsizetype i = 0; i < n; ++i) t[i] = QChar(uchar(riga[i]));
        for (qsizetype i = n; i < r.size(); ++i) t[i] = QLatin1Char(' ');
        // The module is taken from the real length of the line and not from the padding: with n =
        // 20 it has 3 characters, and with 17 or fewer it is empty.
        const QStringView modulo = QStringView(r).mid(17, std::clamp<qsizetype>(n - 17, 0, 8));
        for (int k = 0; k < kSlots; ++k) {
            const QStringView slot = QStringView(r).mid(kInizio - 1 + kSlot * k, kSlot);
            // A blank code skips only its own slot. The scan goes on to the last one, so fields
            // after a gap are still delivered.
            if (slot.first(8).trimmed().isEmpty()) continue;
            campo(modulo, slot);
        }
    }
}

// The bytes as the file holds them (Windows-1252) back to text.
QString Da1252(QStringView latin) {
    // Indexed by code minus 0x80, for the 32 codes where Windows-1252 differs from Latin-1. The
    // five codes that Windows-1252 leaves unassigned map to themselves, so no character is lost.
    static const char16_t alti[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                      0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    QString t = latin.toString();
    const auto alto = [](QChar c) { return c.unicode() >= 0x80 && c.unicode() < 0xA0; };
    // Outside 0x80 to 0x9F the two encodings agree, so most plain text leaves here unchanged.
    if (std::none_of(t.cbegin(), t.cend(), alto)) return t;
    for (QChar& c : t)
        if (alto(c)) c = QChar(alti[c.unicode() - 0x80]);
    return t;
}

// The title is joined directly to the time, so the caller supplies its own separator, as in " -
// TOTALI".
QString Intestazione(const QString& titolo) {
    const QString regola(106, QLatin1Char('-'));
    return regola + QStringLiteral("\r\n") + QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) +
           titolo + QStringLiteral("\r\n") + regola + QStringLiteral("\r\n\r\n");
}

// Last write of an output file. The result of the close counts as much as that of the write:
// either one failing raises the error with the file's message, so a caller that gets past this
// call has a closed file.
void Salva(ScritturaFile& f, const QByteArray& dati) {
    if (f.write(dati) != dati.size() || !f.chiudi())
        throw RuntimeError(err::PathFileAccessError, f.messaggio());
}

// Shows the error and returns without raising it again. The CSV export and the grid view both end
// here, so the message carries the same method title for either of them.
void ErroreLettura(const RuntimeError& e) {
    ui().Beep();
    ui().MsgBox(QStringLiteral("Errore non gestito. Codice: %1 %2").arg(e.Number()).arg(e.Description()), vbInformation,
                QStringLiteral("Metodo GeneraFileCSVInTemp"));
}

// The dictionary by wildcard key.
const QHash<QString, QString>& Dizionario() {
    // Built at the first call and then shared by all lookups. The reference returned stays valid
    // because the table is static and is not changed afterwards.
    static const QHash<QString, QString> d = [] {
        QHash<QString, QString> h;
        // Numbers the descriptions by their place in the list, from 1 and on three digits: the
        // third one of "FA" gets the key FAXXX003. Inserting or removing an entry in the middle
        // therefore shifts the code of every description after it.
        const auto quadro = [&](const char* q, std::initializer_list<const char*> descrizioni) {
            int colonna = 1;
            for (const char* t : descrizioni)
                h.insert(QString::fromLatin1(q) + QStringLiteral("XXX") + QStringLiteral("%1").arg(colonna++, 3, 10, QLatin1Char('0')),
                         QString::fromUtf8(t));
        };
        quadro("FA", {"Partita IVA", "Codice Fiscale", "Casella Documento riepilogativo",
                      "Numero operazioni attive aggregate", "Numero operazioni passive aggregate", "Noleggio / Leasing",
                      "Totale operazioni imponibili, non imponibili ed esenti", "Totale imposta ",
                      "Totale operazioni con IVA non esposta", "Totale note di variazione a debito per la controparte",
                      "Totale imposta sulle note di variazione a debito",
                      "Totale operazioni imponibili, non imponibili ed esenti", "Totale imposta ",
                      "Totale operazioni con IVA non esposta", "Totale note di variazione a credito per la controparte",
                      "Totale imposta sulle note di variazione a credito"});
        quadro("SA", {"Codice fiscale del cliente", "Numero operazioni", "Importo complessivo", "Noleggio / Leasing"});
        // BL keeps its row number in the key, since the same column means different things on
        // different rows: BL001001 is a surname, BL003001 an amount. InsertWildCardRigaColonna
        // leaves these codes whole for the same reason.
        const std::pair<const char*, const char*> bl[] = {
            {"BL001001", "Cognome"}, {"BL001002", "Nome"}, {"BL001003", "Data di nascita"},
            {"BL001004", "Comune o Stato estero di nascita"}, {"BL001005", "Provincia"},
            {"BL001006", "Codice Stato estero"}, {"BL001007", "Denominazione / Ragione sociale"},
            {"BL001008", "Città estera delle Sede legale"}, {"BL001009", "Codice Stato estero"},
            {"BL001010", "Indirizzo estero della sede legale"}, {"BL002001", "Codice identificativo IVA"},
            {"BL002002", "Operazioni con paesi con fiscalità privilegiata"},
            {"BL002003", "Operazioni con soggetti non residenti"},
            {"BL002004", "Acquisti di servizi da soggetti non residenti"}, {"BL003001", "Importo complessivo"},
            {"BL003002", "Imposta"}, {"BL004001", "Cessione di beni - Importo complessivo"},
            {"BL004002", "Prestazione di servizi - Importo complessivo"}, {"BL005001", "Importo complessivo"},
            {"BL005002", "Imposta"}, {"BL006001", "Importo complessivo"}, {"BL006002", "Imposta"},
            {"BL007001", "Importo complessivo"}, {"BL008001", "Importo complessivo"}, {"BL008002", "Imposta"}};
        for (const auto& [k, v] : bl) h.insert(QString::fromLatin1(k), QString::fromUtf8(v));
        quadro("FE", {"Partita IVA del cliente", "Codice Fiscale del cliente", "Casella Documento riepilogativo",
                      "Casella IVA non esposta in fattura", "Noleggio / Leasing", "Casella Autofattura",
                      "Data del documento", "Data di registrazione", "N° fattura / Documento riepilogativo", "Importo",
                      "Imposta", "Conferma importo"});
        quadro("FR", {"Partita IVA del fornitore", "Casella Documento riepilogativo", "Data del documento",
                      "Data di registrazione", "Casella IVA non esposta in fattura",
                      "Casella Operazione in reverse charge", "Casella Autofattura", "Importo", "Imposta",
                      "Conferma importo"});
        quadro("NE", {"Partita IVA", "Codice Fiscale", "Data di emissione nota", "Data di registrazione nota", "N° nota",
                      "Importo", "Imposta", "Conferma importo"});
        quadro("NR", {"Partita IVA", "Data del documento", "Data di registrazione", "Importo", "Imposta",
                      "Conferma importo"});
        quadro("DF", {"Codice fiscale del cliente", "Data dell'operazione", "Importo del documento", "Noleggio / Leasing",
                      "Conferma importo"});
        quadro("FN", {"Cognome", "Nome", "Data di nascita", "Comune o Stato estero di nascita", "Provincia",
                      "Codice Stato estero del domicilio", "Denominazione / Ragione sociale",
                      "Città estera delle Sede legale", "Codice Stato estero", "Indirizzo estero della sede legale",
                      "Data di emissione documento / fattura", "Data di registrazione fattura", "N° fattura",
                      "Noleggio / Leasing", "Importo", "Imposta", "Conferma importo"});
        quadro("SE", {"Cognome", "Nome", "Data di nascita", "Comune o Stato estero di nascita", "Provincia",
                      "Codice Stato estero del domicilio", "Denominazione / Ragione sociale",
                      "Città estera delle Sede legale", "Codice Stato estero", "Indirizzo estero della sede legale",
                      "Codice identifivativo IVA", "Data di emissione documento / fattura",
                      "Data di registrazione fattura", "N° fattura", "Imponibile / Importo", "Imposta",
                      "Conferma importo"});
        quadro("TU", {"Cognome", "Nome", "Data di nascita", "Comune o Stato estero di nascita", "Provincia",
                      "Città estera di residenza", "Codice Stato estero", "Indirizzo estero di residenza",
                      "Data di emissione documento / fattura", "Data di registrazione", "N° fattura / Documento",
                      "Imponibile/Importo", "Imposta", "Conferma importo"});
        return h;
    }();
    return d;
}

} // namespace

// Replaces the row number with XXX, so that all the rows of a quadro share one key: "fe012009"
// becomes FEXXX009, while "bl003001" becomes BL003001. Upper case is applied first, which makes
// both the BL test and the later lookup ignore case.
QString clsSpesometro2013::InsertWildCardRigaColonna(const QString& quadroRigaColonna) {
    const QString c = quadroRigaColonna.toUpper();
    if (c.left(2) == QLatin1String("BL")) return c;
    return c.left(2) + QStringLiteral("XXX") + c.mid(5, 3);
}

// A code that the dictionary does not know gives an empty text, not an error.
QString clsSpesometro2013::GetDescrizioneCampo(const QString& quadroRigaColonna) {
    return Dizionario().value(InsertWildCardRigaColonna(quadroRigaColonna));
}

// Adds up the file in one pass, one total for each report line, and writes the report at the end.
// Errors are raised to the caller here, whereas MakeFileCSV and the grid view show them in a
// message.
Variant clsSpesometro2013::EseguiVerificheFileSpesometroGenerato(const QString& nomeFileSpesometro,
                                                                 const QString& nomeFileReport) {
    struct Linea {
        const char* etichetta;
        // Several keys may feed one total, as in the first line, where each of the three FA codes
        // adds to the same count.
        std::vector<const char*> chiavi;
        // True counts the fields found, whatever they hold; false sums their values as numbers.
        bool conta;
    };
    // The order here is the order of the report, and the first line is also the one printed as a
    // whole number. The column numbers must follow those of the dictionary: FEXXX010 is the tenth
    // FE description, the amount.
    static const Linea linee[] = {
        {"FA Numero totale di soggetti", {"FAXXX001", "FAXXX002", "FAXXX003"}, true},
        {"FA Operazioni attive - Totale imponibile/non imponibile/esente", {"FAXXX007"}, false},
        {"FA Operazioni attive - Totale imposta", {"FAXXX008"}, false},
        {"FA Operazioni attive - Totale operazioni IVA non esposta", {"FAXXX009"}, false},
        {"FA Operazioni attive - Totale note variazione a debito", {"FAXXX010"}, false},
        {"FA Operazioni attive - Totale imposta note variazione a debito", {"FAXXX011"}, false},
        {"FA Operazioni passive - Totale imponibile/non imponibile/esente", {"FAXXX012"}, false},
        {"FA Operazioni passive - Totale imposta", {"FAXXX013"}, false},
        {"FA Operazioni passive - Totale operazioni IVA non esposta", {"FAXXX014"}, false},
        {"FA Operazioni passive - Totale imponib. note variazione a credito", {"FAXXX015"}, false},
        {"FA Operazioni passive - Totale imposta note variazione a credito", {"FAXXX016"}, false},
        {"SA Numero totale di soggetti", {"SAXXX001"}, true},
        {"SA Importo totale operazioni", {"SAXXX003"}, false},
        {"BL Numero operazioni con paesi fiscalità privilegiata", {"BL002002"}, true},
        {"BL Numero operazioni con soggetti non residenti", {"BL002003"}, true},
        {"BL Numero acquisti di servizi con soggetti non residenti", {"BL002004"}, true},
        {"BL Importo operazioni attive imponibili/non imponibili/esenti", {"BL003001"}, false},
        {"BL Imposta operazioni attive imponibili/non imponibili/esenti", {"BL003002"}, false},
        {"BL Cessione beni - Importo operazioni attive non soggette IVA", {"BL004001"}, false},
        {"BL Prestazione Servizi - Importo operazioni attive non soggette IVA", {"BL004002"}, false},
        {"BL Importo operazioni attive note di variazione", {"BL005001"}, false},
        {"BL Importo operazioni passive imponibili/non imponibili/esenti", {"BL006001"}, false},
        {"BL Imposta operazioni passive imponibili/non imponibili/esenti", {"BL006002"}, false},
        {"BL Importo operazioni passive non soggette IVA", {"BL007001"}, false},
        {"BL Importo operazioni passive note di variazione", {"BL008001"}, false},
        {"BL Imposta operazioni passive note di variazione", {"BL008002"}, false},
        {"FE Numero totale di fatture", {"FEXXX009"}, true},
        {"FE Imponibile totale", {"FEXXX010"}, false},
        {"FE Imposta totale", {"FEXXX011"}, false},
        {"FR Numero totale di fatture", {"FRXXX001"}, true},
        {"FR Numero totale documenti riepilogativi", {"FRXXX002"}, false},
        {"FR Imponibile totale", {"FRXXX008"}, false},
        {"FR Imposta totale", {"FRXXX009"}, false},
        {"NE Numero totale note di credito", {"NEXXX005"}, true},
        {"NE Imponibile totale", {"NEXXX006"}, false},
        {"NE Imposta totale", {"NEXXX007"}, false},
        {"NR Numero totale note di credito", {"NRXXX001"}, true},
        {"NR Imponibile totale", {"NRXXX004"}, false},
        {"NR Imposta totale", {"NRXXX005"}, false},
        {"DF Importo totale operazioni", {"DFXXX003"}, false},
        {"FN Imponibile totale", {"FNXXX015"}, false},
        {"FN Imposta totale", {"FNXXX016"}, false},
        {"SE Imponibile totale", {"SEXXX015"}, false},
        {"SE Imposta totale", {"SEXXX016"}, false},
        {"TU Imponibile totale", {"TUXXX012"}, false},
        {"TU Imposta totale", {"TUXXX013"}, false},
    };
    constexpr int kLinee = int(std::size(linee));
    // Turns the table round, from key to line index, so each field costs one lookup. A key listed
    // under two lines would feed only the later one, because insert replaces the earlier index.
    static const QHash<QString, int> perChiave = [] {
        QHash<QString, int> h;
        for (int i = 0; i < kLinee; ++i)
            for (const char* k : linee[i].chiavi) h.insert(QString::fromLatin1(k), i);
        return h;
    }();
    // Opened before the telematic file is read: a report that cannot be opened stops the work at
    // once.
    ScritturaFile report(nomeFileReport);
    if (!report.open(QIODevice::WriteOnly))
        throw RuntimeError(err::PathFileAccessError, report.messaggio());
    std::vector<double> valori(kLinee, 0.0);
    QString chiave(8, QLatin1Char(' '));  // reused: no text made for each field
    CampiDelFile(nomeFileSpesometro, [&](QStringView, QStringView slot) {
        const QStringView codice = slot.first(8);
        // Plain ASCII codes are raised to upper case and given their XXX in place, character by
        // character, with the same result as InsertWildCardRigaColonna but without building new
        // texts for each field.
        if (std::all_of(codice.begin(), codice.end(), [](QChar c) { return c.unicode() < 0x80; })) {
            QChar* k = chiave.data();
            for (int i = 0; i < 8; ++i) k[i] = codice[i].toUpper();
            if (!(k[0] == QLatin1Char('B') && k[1] == QLatin1Char('L')))
                k[2] = k[3] = k[4] = QLatin1Char('X');
        } else {
            chiave = InsertWildCardRigaColonna(codice.toString());
        }
        // Most codes have no line in the report and are dropped here.
        const auto it = perChiave.constFind(chiave);
        if (it == perChiave.constEnd()) return;
        // A long text goes on in fields beginning with "+": one document, counted once.
        if (linee[*it].conta) {
            // With a number split over two fields, "FATTURA 12345678" and "+90", the first adds 1
            // and the second nothing.
            if (!slot.mid(8).startsWith(QLatin1Char('+'))) valori[size_t(*it)] += 1;
        } else {
            valori[size_t(*it)] += modComuniRavo::ConvertiInDouble(Variant(slot.mid(8).toString()));
        }
    });
    QString testo = Intestazione(QStringLiteral(" - TOTALI RILEVATI DAL FILE TELEMATICO GENERATO"));
    for (int i = 0; i < kLinee; ++i) {
        const double v = valori[size_t(i)];
        // Two decimals are always printed first, so there is a point for the pattern to stop at:
        // 1200.00 loses ".00" and keeps its own zeros, giving 1200, while 1234.50 gives 1234.5,
        // written 1234,5 after the point is replaced.
        const QString numero = i == 0 ? QString::number(qint32(v)) : QString::number(v, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
        // The label is decoded before it is padded, so an accented letter counts as one character
        // and the colons stay in one column. A label longer than 67 would not be cut.
        testo += QString::fromUtf8(linee[i].etichetta).leftJustified(67) + QStringLiteral(": ") +
                 (numero.isEmpty() ? QStringLiteral("0") : QString(numero).replace(QLatin1Char('.'), QLatin1Char(','))) +
                 QStringLiteral("\r\n");
    }
    // UTF-8 without a byte order mark, unlike the CSV.
    Salva(report, testo.toUtf8());
    // The result is the report file; the value returned is empty.
    return Variant();
}

// Writes one row per filled field, in file order. A RuntimeError ends in a message and false; true
// is returned only after the last piece is written and the file closed.
bool clsSpesometro2013::MakeFileCSV(const QString& nomeFileSpesometro, const QString& nomeFileReport) {
    try {
        ScritturaFile csv(nomeFileReport);
        if (!csv.open(QIODevice::WriteOnly))
            throw RuntimeError(err::PathFileAccessError, csv.messaggio());
        // The byte order mark at the front lets a spreadsheet recognise UTF-8. The escape ends at
        // the "N" because that is no hexadecimal digit; a heading starting with A to F or a figure
        // would be swallowed by it.
        QString testo = QStringLiteral("\xFEFFN.Modulo;Quadro;Riga;Colonna;Valore;Descrizione campo\r\n");
        // Written in pieces as it grows; what a field code gives (its cells and
        // description) is worked out once per code.
        const auto scarica = [&] {
            const QByteArray pezzo = testo.toUtf8();
            if (csv.write(pezzo) != pezzo.size())
                throw RuntimeError(err::PathFileAccessError, csv.messaggio());
            testo.clear();
        };
        // Keyed by the whole code, row number included, because the row is one of the cached
        // cells: FE001009 and FE002009 are two entries with the same description. The first text
        // goes before the value, the second after it and closes the row.
        QHash<QString, std::pair<QString, QString>> perCodice;
        QString codice(8, QLatin1Char(' '));  // reused for the lookups
        CampiDelFile(nomeFileSpesometro, [&](QStringView modulo, QStringView slot) {
            // The hash shares the text of its keys with this one. Calling data() detaches it
            // first, so overwriting the eight characters does not alter a key already stored.
            std::copy(slot.begin(), slot.begin() + 8, codice.data());
            auto it = perCodice.constFind(codice);
            if (it == perCodice.constEnd()) {
                const QString s = slot.toString();
                it = perCodice.insert(codice, {csv::Cella(s.left(2)) + QLatin1Char(';') + csv::Formula(s.mid(2, 3)) +
                                                   QLatin1Char(';') + csv::Formula(s.mid(5, 3)) + QLatin1Char(';'),
                                               QLatin1Char(';') + csv::Cella(GetDescrizioneCampo(codice).trimmed()) +
                                                   QStringLiteral("\r\n")});
            }
            // The module as read: a file made elsewhere may hold anything there.
            csv::AccodaCella(testo, modulo);
            testo += QLatin1Char(';');
            testo += it->first;
            csv::AccodaFormula(testo, Da1252(slot.mid(8)));
            testo += it->second;
            // Tested after a complete row, so a piece never ends inside one. The limit is 1048576
            // characters, not bytes: the UTF-8 piece can be larger.
            if (testo.size() >= (1 << 20)) scarica();
        });
        // Writes what is left since the last piece, which may be just the heading when the file
        // has no fields.
        Salva(csv, testo.toUtf8());
        return true;
    } catch (const RuntimeError& e) {
        ErroreLettura(e);
        return false;
    }
}

// Adds one grid row per filled field starting at primaRiga, without clearing what the grid holds.
// CampiDelFile reads the whole file before it delivers a field, so an unreadable file shows the
// message and adds no row.
void clsSpesometro2013::CaricaCorpoFileSpesometroInGrid(const QString& nomeFileSpesometro,
                                                         modRavoServer::Griglia& vsGriglia, int primaRiga) {
    try {
        // Numbers the fields from 1 through the whole file, without restarting at a new module;
        // the grid position is counted apart because it starts at primaRiga.
        qint32 progressivo = 0;
        int riga = primaRiga;
        CampiDelFile(nomeFileSpesometro, [&](QStringView moduloLetto, QStringView campo) {
            ++progressivo;
            const QString modulo = moduloLetto.toString(), slot = campo.toString();
            vsGriglia.AddItem({QString::number(progressivo), modulo, slot.left(2), slot.mid(2, 3), slot.mid(5, 3),
                               Da1252(slot.mid(8)), GetDescrizioneCampo(slot.left(8)).trimmed()},
                              riga++);
        });
    } catch (const RuntimeError& e) {
        ErroreLettura(e);
    }
}

} // namespace ravo
