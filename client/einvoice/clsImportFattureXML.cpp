// The import engine: kind tests, date readers, bytes and Base64, the header parse.
#include "einvoice/clsImportFattureXML.h"
#include "db/sqlite/SqliteFile.h"
#include "common/modComuniRavo.h"
#include "core/modComuniRavo.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QFile>
#include <QFileInfo>
#include <array>
#include "runtime/ScritturaFile.h"

namespace ravo {

namespace {

// These names open the path of each look-up below and choose the layout ParseTestata reads: the
// kind tests, date readers and parses differ only in which of the two they start from.
const QString kOrdinaria = QStringLiteral("FatturaElettronica");
const QString kSemplificata = QStringLiteral("FatturaElettronicaSemplificata");
// The position of a character here is its 6-bit value: "A" is 0, "a" is 26, "/" is 63. DecodeFile
// builds its table from this order, so reordering the text changes every decoded byte.
const QString kBase64 = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");

// A file that does not load, named with its cause.
void MessaggioNonCaricato(const QString& nomeFile, const QString& motivo) {
    // Shared by IsFatturaOrdinaria, GetDataFatturaOrdinaria and LeggiTestata. A caller that must
    // not stop on a box uses LeggiTestata with motivo.
    Beep();
    MsgBox(clsImportFattureXML::TestoNonCaricato(nomeFile, motivo), vbInformation,
           QStringLiteral("Metodo IsFatturaOrdinaria"));
}

} // namespace

// There is no null test here: ParseTestata hands over what Singolo gives, null when nothing
// matches, so the answer for a missing node is DocumentoFE::Testo's.
QString clsImportFattureXML::GetTestoNodo(DocumentoFE::Nodo nodo, const QString& predefinito) {
    return DocumentoFE::Testo(nodo, predefinito);
}

// ---- Kind tests and date readers ----

bool clsImportFattureXML::IsFatturaOrdinaria(const QString& nomeFile) {
    DocumentoFE doc;
    if (QString motivo; !doc.Carica(nomeFile, &motivo)) {
        MessaggioNonCaricato(nomeFile, motivo);
        return false;
    }
    return doc.Singolo(kOrdinaria + QStringLiteral("//FatturaElettronicaHeader")) != nullptr;
}

// Unlike the ordinary test, this one shows no box for a file that does not load. Run after
// IsFatturaOrdinaria on the same file, it therefore does not tell the user twice.
bool clsImportFattureXML::IsFatturaSemplificata(const QString& nomeFile) {
    DocumentoFE doc(nomeFile);
    return doc.Singolo(kSemplificata + QStringLiteral("//FatturaElettronicaHeader")) != nullptr;
}

// One matching summary is enough, and the search stops there. The prefix takes "N6" itself and its
// subcodes, so "N6.3" counts and "N2.1" does not. Only the ordinary layout is searched.
bool clsImportFattureXML::IsFatturaReverseCharge(const QString& nomeFile) {
    DocumentoFE doc(nomeFile);
    for (DocumentoFE::Nodo r : doc.Lista(kOrdinaria + QStringLiteral("//FatturaElettronicaBody//DatiBeniServizi//DatiRiepilogo")))
        for (const auto& [nome, figlio] : DocumentoFE::Figli(r))
            if (nome == QLatin1String("Natura") && GetTestoNodo(figlio, QString()).startsWith(QLatin1String("N6")))
                return true;
    return false;
}

// An empty result has two causes, a file that did not load (the user has seen the box) or a
// document without the date; the caller cannot tell them apart by the value.
QString clsImportFattureXML::GetDataFatturaOrdinaria(const QString& nomeFile) {
    DocumentoFE doc;
    if (QString motivo; !doc.Carica(nomeFile, &motivo)) {
        MessaggioNonCaricato(nomeFile, motivo);
        return QString();
    }
    return doc.Valore(kOrdinaria + QStringLiteral("//FatturaElettronicaBody//DatiGenerali//DatiGeneraliDocumento//Data"));
}

QString clsImportFattureXML::GetDataFatturaSemplificata(const QString& nomeFile) {
    DocumentoFE doc(nomeFile);
    return doc.Valore(kSemplificata + QStringLiteral("//FatturaElettronicaBody//DatiGenerali//DatiGeneraliDocumento//Data"));
}

// ---- Bytes and Base64 ----

QByteArray clsImportFattureXML::FileIntoString(const QString& lp) {
    QByteArray dati;
    QString errore;
    // Whether the file exists is asked only after the read failed: 57 goes with a file that is
    // there but could not be read, 53 with one that is not.
    if (!db::LeggiFile(lp, dati, &errore))
        throw RuntimeError(QFileInfo::exists(lp) ? 57 : 53, errore);   // the cause names the file
    return dati;
}

// Only the characters are tested, not the length or where "=" stands, so "A=B" passes. A blank or
// a tab fails here, although DecodeFile would skip it.
bool clsImportFattureXML::IsBase64String(const QString& stringa) {
    for (const QChar c : stringa) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '+' ||
                        u == '/' || u == '=' || u == 10 || u == 13;
        if (!ok) return false;
    }
    return true;
}

QByteArray clsImportFattureXML::DecodeFile(const QByteArray& LpStr) {
    // Built once, at the first call. It has an entry for each of the 256 byte values, -1 outside
    // the alphabet, so no input byte can index beyond it.
    static const auto valori = [] {
        std::array<int, 256> v;
        v.fill(-1);
        for (int i = 0; i < kBase64.size(); ++i) v[std::size_t(kBase64[i].unicode())] = i;
        return v;
    }();
    QByteArray out;
    out.reserve(LpStr.size() * 3 / 4);
    int accumulatore = 0, bit = 0;
    for (const char c : LpStr) {
        // The cast to unsigned char keeps bytes from 128 up from becoming negative where char is
        // signed, which would index outside the table.
        const int v = valori[std::size_t(static_cast<unsigned char>(c))];
        if (v < 0) continue;   // padding, line ends, blanks and anything else
        // For "TWFu" the values are 19, 22, 5, 46. After two, 19 * 64 + 22 = 1238 holds 12 bits:
        // 1238 >> 4 = 77 ("M") goes out and 6 stays in 4 bits. Then 6 * 64 + 5 = 389 gives 97
        // ("a") and leaves 1, and 64 + 46 = 110 gives "n".
        accumulatore = accumulatore * 64 + v;
        bit += 6;
        if (bit >= 8) {
            bit -= 8;
            out.append(char((accumulatore >> bit) & 0xFF));
            // Keeps just the bits not yet written, fewer than 8, so the accumulator never grows
            // with the input's length and cannot overflow.
            accumulatore &= (1 << bit) - 1;
        }
    }
    return out;
}

// In "a.b.c" a search for "." gives 2 with sPosition 0 and 4 with any other value.
qint32 clsImportFattureXML::GetCharPos(const QString& LpStr, QChar lFindChar, qint16 sPosition) {
    const qsizetype i = sPosition == 0 ? LpStr.indexOf(lFindChar) : LpStr.lastIndexOf(lFindChar);
    return i < 0 ? -1 : qint32(i + 1);
}

void clsImportFattureXML::SaveFile(const QString& lpFile, const QByteArray& lpData) {
    ScritturaFile f(lpFile);
    // The tests run in this order and stop at the first failure: chiudi is reached only once every
    // byte was taken, and its own failure raises too, so a normal return means all three steps
    // succeeded.
    if (!f.open(QIODevice::WriteOnly) || f.write(lpData) != lpData.size() || !f.chiudi())
        throw RuntimeError(err::PathFileAccessError, f.messaggio());
}

// ---- Header parse ----

void clsImportFattureXML::ParseTestata(const DocumentoFE& doc, const QString& radice, bool semplificata,
                                       TestataFE& t) {
    // The prefixes end in "//" because the element names are appended directly. The simplified
    // layout has the seller's names right under CedentePrestatore, and splits the buyer between
    // IdentificativiFiscali (numbers) and AltriDatiIdentificativi (names); the ordinary one nests
    // names in Anagrafica.
    const QString cedente = radice + (semplificata ? QStringLiteral("//FatturaElettronicaHeader//CedentePrestatore//")
                                                   : QStringLiteral("//FatturaElettronicaHeader//CedentePrestatore//DatiAnagrafici//"));
    const QString anagraficaCedente = semplificata ? cedente : cedente + QStringLiteral("Anagrafica//");
    const QString cessionario =
        radice + (semplificata ? QStringLiteral("//FatturaElettronicaHeader//CessionarioCommittente//IdentificativiFiscali//")
                               : QStringLiteral("//FatturaElettronicaHeader//CessionarioCommittente//DatiAnagrafici//"));
    const QString anagraficaCessionario =
        semplificata ? radice + QStringLiteral("//FatturaElettronicaHeader//CessionarioCommittente//AltriDatiIdentificativi//")
                     : cessionario + QStringLiteral("Anagrafica//");
    const QString documento = radice + QStringLiteral("//FatturaElettronicaBody//DatiGenerali//DatiGeneraliDocumento//");
    // Each entry pairs a member of t with its path; a new text value needs only a line here. The
    // loop assigns every entry, so a reused t keeps no text from the previous file.
    const std::pair<QString*, QString> letture[] = {
        {&t.idPaeseCedente, cedente + QStringLiteral("IdFiscaleIVA//IdPaese")},
        {&t.IDCodiceCedente, cedente + QStringLiteral("IdFiscaleIVA//IdCodice")},
        {&t.CodiceFiscaleCedente, cedente + QStringLiteral("CodiceFiscale")},
        {&t.denominazioneCedente, anagraficaCedente + QStringLiteral("Denominazione")},
        {&t.cognomeCedente, anagraficaCedente + QStringLiteral("Cognome")},
        {&t.nomeCedente, anagraficaCedente + QStringLiteral("Nome")},
        {&t.IdPaeseCessionario, cessionario + QStringLiteral("IdFiscaleIVA//IdPaese")},
        {&t.IdCodiceCessionario, cessionario + QStringLiteral("IdFiscaleIVA//IdCodice")},
        {&t.CodiceFiscaleCessionario, cessionario + QStringLiteral("CodiceFiscale")},
        {&t.DenominazioneCessionario, anagraficaCessionario + QStringLiteral("Denominazione")},
        {&t.CognomeCessionario, anagraficaCessionario + QStringLiteral("Cognome")},
        {&t.NomeCessionario, anagraficaCessionario + QStringLiteral("Nome")},
        {&t.tipoDocumento, documento + QStringLiteral("TipoDocumento")},
        {&t.dataDocumento, documento + QStringLiteral("Data")},
        {&t.numeroDocumento, documento + QStringLiteral("Numero")},
    };
    for (const auto& [uscita, percorso] : letture) *uscita = GetTestoNodo(doc.Singolo(percorso), QString());
    // Read apart from the table because it is a number and goes through ConvertiNumeroXML.
    t.importoTotaleDocumento =
        ConvertiNumeroXML(GetTestoNodo(doc.Singolo(documento + QStringLiteral("ImportoTotaleDocumento")), QString()));
}

QString clsImportFattureXML::TestoNonCaricato(const QString& nomeFile, const QString& motivo) {
    // Both values go in through one arg call, so a "%2" inside a file name stays as it is. The
    // full stop is added only when the cause does not already end with one.
    return QStringLiteral("Impossibile caricare il file XML '%1': %2").arg(nomeFile, motivo) +
           (motivo.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral("."));
}

clsImportFattureXML::TipoFE clsImportFattureXML::LeggiTestata(const QString& nomeFile, TestataFE& t, QString* motivo) {
    DocumentoFE doc;
    // Only a failed load writes *motivo. Nessuno with motivo untouched therefore means a file that
    // loaded but is of neither kind, so the caller should pass it empty.
    if (QString causa; !doc.Carica(nomeFile, &causa)) {
        if (motivo) *motivo = causa;
        else MessaggioNonCaricato(nomeFile, causa);
        return TipoFE::Nessuno;
    }
    if (doc.Singolo(kOrdinaria + QStringLiteral("//FatturaElettronicaHeader"))) {
        ParseTestata(doc, kOrdinaria, false, t);
        return TipoFE::Ordinaria;
    }
    if (doc.Singolo(kSemplificata + QStringLiteral("//FatturaElettronicaHeader"))) {
        ParseTestata(doc, kSemplificata, true, t);
        return TipoFE::Semplificata;
    }
    return TipoFE::Nessuno;
}

// Does not test the kind and returns true whatever the file holds, so the result says nothing
// about the document. LeggiTestata does test and parse on a single load.
bool clsImportFattureXML::ParseFatturaElettronicaPAPR(const QString& nomeFile, TestataFE& t) {
    ParseTestata(DocumentoFE(nomeFile), kOrdinaria, false, t);
    return true;
}

bool clsImportFattureXML::ParseFatturaElettronicaPRS(const QString& nomeFile, TestataFE& t) {
    ParseTestata(DocumentoFE(nomeFile), kSemplificata, true, t);
    return true;
}

} // namespace ravo
