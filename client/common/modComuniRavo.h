// modComuniRavo of the program: the shared toolbox of every window. Where a
// routine has the very same rule as the server's routine of the same name it calls
// it (server/core/modComuniRavo.h); the client's own rules differ only in what they
// read: the program's run-time parameters and database kind (modRavoClient).
//
// Paths use "/" and keep their case. Optional arguments are Variants whose Empty
// value means "left out", as in the server's module.
#pragma once
#include "db/Recordset.h"
#include "runtime/Currency.h"
#include "runtime/Variant.h"
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QWidget;
class QLabel;
class QListWidget;
class QComboBox;
class QTreeWidget;
class QTableWidget;

class QUrl;

class QDateTime;

namespace ravo::client::modComuniRavo {

// ======== Active company and company parameter files ========
// The server's routines of the same names (core/modComuniRavo.h) say what each does.
void StoreAziendaAttiva(const Variant& codice);
qint16 ParametriAziendaAttiva(QString& codiceAzienda, QString& pathArchiviComuni, QString& archivioAzienda,
                              QString& pathArchiviAzienda, Variant& nodoID, QString& tipoDatabase,
                              QString& userDatabase, QString& passwordDatabase, QString& nomeServer,
                              QString& nomeDatabase);
bool SalvaParametriAzienda(const Variant& codice, const Variant& pathArchiviComuni, const Variant& pathArchiviAzienda,
                           const Variant& nodoID, const Variant& tipoDatabase, const Variant& userDatabase,
                           const Variant& passwordDatabase, const Variant& nomeServer, const Variant& nomeDatabase);
void InstallaAziendaDemo();
QString CodificaPasswordDatabase(const QString& password);
QString DecodificaPasswordDatabase(const QString& memorizzata);

// ======== Regional settings ========
// The Italian formats are built into the runtime; nothing on this platform can
// change them. The value the program uses for one of the eight items (LOCALE_
// type codes: 0x0E, 0x0F, 0x16, 0x17, 0x1E, 0x1003, 0x1D, 0x1F); "" for others.
QString GetImpostazioneLocale(qint32 lcid, qint32 tipo);

// ======== Files, folders, key=value files ========
QString NomeFile(const Variant& path);
QString PercorsoFile(const Variant& path);
QString EstensioneFile(const Variant& path);
QString TogliEstensione(const Variant& path);
QString TogliEstensione2(const Variant& path);
QString TogliBarraFinale(const QString& path);

void CreaCartella(QString& path);
bool EsisteCartella(const Variant& path);
bool EsisteFileDir(const Variant& path);
QString SfogliaCartelle(const QString& cartellaIniziale, QWidget* owner, const QString& titolo);
void CancellaFile(const QString& path);
void CopiaFile(const QString& origine, const QString& destinazione);
// Copies the prototype database into place keeping its date; false when it failed.
bool CopiaPrototipo(const QString& prototipo, const QString& copia);
void ImpostaDataFile(const QString& path, const QDateTime& data);
QString GeneraNomeFileUnivoco(const QString& prefisso, const QString& suffisso);

bool SetKeyIni(const Variant& path, const Variant& chiave, const Variant& valore);
// silenzioso: the third argument of the callers (its presence suppresses the message).
Variant GetKeyIni(const Variant& path, const QString& chiave, bool silenzioso = false);

bool FileContieneTesto(const QString& path, const QString& testo);
bool FileCodificaUtf16(const QString& path);
bool ConvertiCodificaUtf8(const QString& path);
// Downloads the address (http or https) into the file, streaming; True on success.
// The file is replaced only by a complete download of at most limiteByte bytes; the
// transfer ends after timeoutSecondi without data; redirects only lead to https.
bool ScaricaFileDaUrl(const QString& url, const QString& path, int timeoutSecondi = 60,
                      qint64 limiteByte = qint64(512) * 1024 * 1024);

QString GetNomeComputer();
QString GetNomeComputer2();
// colore as &HBBGGRR.
void ImpostaColoreSfondo(QWidget* controllo, qint32 colore);
bool FormCaricata(const QString& nomeForm);
QStringList ListaInArray(const QListWidget* lista);
QStringList ListaInArray(const QComboBox* lista);
QString TogliCaratteriNonAscii(const QString& testo);
bool SoloCifre(const QString& testo);
QString EstraiCifre(const QString& testo);

// ======== Outside programs, documents and files ========
// The desktop's default application for a file, folder or address; the mail
// program for "mailto:". Tests install a recorder; the default uses QDesktopServices.
using ApriUrlFn = std::function<bool(const QString& url)>;
void RegistraApriUrl(ApriUrlFn fn);
void ApriEmail(QWidget* finestra, const QString& indirizzo);
// False when no program took the document. A text file for which the desktop
// has no program opens in the program's own viewer. A file the program holds (an
// open company's database, or its log, index, record or note, under any name or
// link) goes to no other program: the refusal is told here, and the answer is true
// (the caller has nothing to add).
bool ApriDocumento(QWidget* finestra, const QString& documento);
// Whether the desktop has a program for a MIME type; tests install their answer.
using GestoreDesktopFn = std::function<bool(const QString& tipoMime)>;
void RegistraGestoreDesktop(GestoreDesktopFn fn);
// The line that tells where a file that nothing opened was written.
QString DoveSiTrova(const QString& file);
// Opens a document the program offers to show; when nothing opens it, says where it is.
void MostraDocumento(QWidget* finestra, const QString& documento);
// A report the program wrote for the user (refusals, anomalies): shown in the
// program's own viewer, which needs nothing from the desktop; when it cannot be
// read, says where it was written.
void MostraReport(const QString& file);
// The line of a message that names the report just written.
QString ReportScrittoIn(const QString& file);
// An address built from record data (map, call): opened only when it is valid and
// of a scheme the program hands out (http, https, mailto, tel, skype), as encoded.
bool ApriIndirizzo(QWidget* finestra, const QUrl& indirizzo);
bool EsisteFile(const QString& path);
void CancellaFileSeEsiste(const QString& path);
void ScaricaForm(QWidget* finestra);
// Clears the selection of every row from primaRigaDati on. The grid stand-in shows
// its heading as the table's header, so there every table row is a data row.
void DeselezionaRigheGriglia(QTableWidget* griglia, int primaRigaDati = 0);

// ======== Mail through the workstation's mail client (xdg-email) ========
// The runner of the outside program; tests install a recorder. Returns the exit
// code, or raises RuntimeError when the program cannot be started.
using EseguiProgrammaFn = std::function<int(const QString& programma, const QStringList& argomenti)>;
void RegistraEseguiMail(EseguiProgrammaFn fn);
// True when the mail client took the message; a failure has been reported.
bool InviaMailMAPI(const QString& destinatari, const QString& oggetto, const QString& testo,
                   const QStringList& allegati, bool inviaDirettamente, qint16 numeroAllegati);

// ======== E-invoice preview and VIES check ========
// Parses an XML file safely: no network, no DTD, no entity expansion; a document
// with a DOCTYPE is refused. Returns an xmlDocPtr (owned by the caller, free with
// xmlFreeDoc) or nullptr with the reason.
void* CaricaDocumentoXml(const QString& path, QString* errore);
void* CaricaDocumentoXmlDaTesto(const QByteArray& xml, QString* errore);
bool MakeAnteprimaFatturaElettronica(const QString& fileXml, const QString& fileXsl, const QString& fileOutput);
// The style sheet of ours for FatturaPA 1.1 and 1.2, and where the program keeps it.
QByteArray FoglioStileFatturaPA();
QString PercorsoFoglioStileFatturaPA();   // program folder + "/FatturaPA.xsl", written when missing

// The VIES endpoint: QSettings "Ravo", "Parametri VIES"/"Indirizzo" (default
// https://ec.europa.eu/taxation_customs/vies/services/checkVatService) and
// "Parametri VIES"/"Timeout" in seconds (default 30).
QString IndirizzoServizioVies();
QString RichiestaVies(const QString& codicePaese, const QString& partitaIva);
// True when VIES answered valid; the answer text goes to `risposta`. A network
// failure or a time-out raises RuntimeError (the service did not answer); a SOAP
// fault or an answer that is not XML gives False.
bool VerificaPartitaIvaVies(const QString& codicePaese, const QString& partitaIva, QString& risposta);

// ======== Null-safe conversions and display formats ========
Currency ConvertiInCurrency(const Variant& v);
double ConvertiInDouble(const Variant& v);
float ConvertiInSingle(const Variant& v);
float ConvertiInSingleBis(const Variant& v);
qint32 ConvertiInLong(const Variant& v);
QString ConvertiInStringa(const Variant& v);   // text in the Italian format, trimmed
QString NumeroInStringa(const Variant& v);     // "." as decimal separator
bool CheckInBoolean(const Variant& valore);
qint16 BooleanInCheck(bool b);

Variant GetValoreCampo(const db::Field& field, const Variant& def, const Variant& override = Variant());
Variant GetValoreCampoGrezzo(const db::Field& field, const Variant& def, const Variant& override = Variant());
Variant GetValoreCampoFormattato(const db::Field& field, const QString& def, const Variant& override = Variant(),
                                 const Variant& decimali = Variant());
Variant GetValoreCampoFormattato(const Variant& value, int adoType, const QString& def,
                                 const Variant& override = Variant(), const Variant& decimali = Variant());

QString FormattaImporto(const Variant& v, const Variant& codiceValuta = Variant(), const Variant& prezzo = Variant());
Currency ArrotondaImporto(const Variant& v, const Variant& codiceValuta = Variant());
// An amount times a percentage (a factor), exact and rounded once half away from
// zero to the decimals ArrotondaImporto uses for that currency.
Currency PercentualeImporto(const Currency& importo, double percentuale, const Variant& codiceValuta = Variant());
Currency ProdottoImporto(const Currency& importo, double fattore, const Variant& codiceValuta = Variant());
QString FormattaCambio(const Variant& v);
QString FormattaNumero(const Variant& v, const Variant& decimali = Variant());
QString FormattaNumeroBis(const Variant& v, const Variant& decimali = Variant());
double ArrotondaDecimali(double v, qint16 decimali);
Currency DividiImporto(const Currency& importo, double cambio);
QString SostituisciVirgolaConPunto(const Variant& v);
QString AllineaADestra(const Variant& v, int larghezza);
QString AllineaASinistra(const Variant& v, int larghezza);

Variant FormattaData(const Variant& v);
QString DataPerMaschera(const Variant& v);
QString DataOVuoto(const Variant& v);
Variant DataODefault(const Variant& v, const Variant& def);
QString DataAAAAMMGGInMaschera(const Variant& v);
// Completes the year of a masked date text in place; always False.
bool CompletaData(QString& testoMaschera);
QString NomeMese(const Variant& mese);

QString SostituisciCarattere(const QString& testo, const QString& carattere, const QString& sostituto);
void MousePointerClessidra();
void MousePointerDefault();

// ======== SQL literals and conditions ========
// Dates are 'YYYY-MM-DD' for both engines (NULL for a value that is no date).
QString DataSQL(const Variant& v);
QString ImportoSQL(const Variant& v);
QString RaddoppiaApici(const Variant& testo);
QString CondizioneSQLTesto(const Variant& valore, const QString& colonna);
QString CondizioneSQLNumerica(const Variant& valore, const QString& colonna);
QString CondizioneSQLData(const Variant& valore, const QString& colonna);

// ======== Code formats ========
QString FormattaCodiceAnagrafico(const Variant& v);
QString FormattaCodiceIva(const Variant& v);
QString FormattaCodiceAbiCab(const Variant& v);
QString FormattaNumeroRegistrazione(const Variant& v);
QString FormattaCodicePagamento(const Variant& v);
QString FormattaCodiceSpedizione(const Variant& v);
QString FormattaNumeroListino(const Variant& v);
QString FormattaCodiceValuta(const Variant& v);
QString FormattaTreCifre(const Variant& v);
QString FormattaCodiceCategoria(const Variant& v);
QString FormattaCodiceNazione(const Variant& v);
QString FormattaCodiceCespite(const Variant& v);
QString FormattaCodiceCausaleCespite(const Variant& v);
QString FormattaCodiceSottoconto(const Variant& v);
QString RimuoviPunti(const QString& testo);
bool CodiceSottocontoIncompleto(const Variant& v);
QString FormattaSerie(const Variant& serie);
QString FormattaContoCorrente(const Variant& numero);

// ======== VAT number, fiscal code and bank coordinates ========
bool VerificaPartitaIva(const QString& partitaIva);
bool VerificaCodiceFiscale(const QString& codiceFiscale);
QString CalcolaCin(const QString& abi, const QString& cab, const QString& conto);
QString CalcolaBban(const QString& abi, const QString& cab, const QString& conto);
// The IBAN head: country code and two check digits. Blanks are dropped and letters
// put in capitals first; a BBAN or country with any other character gives "".
QString CalcolaIban(const QString& bban, const QString& codicePaese);
// A whole IBAN (blanks and small letters accepted) checked with MOD 97-10 and, when
// Italian, by its length and CIN (iban::Errore says why not).
bool VerificaIban(const QString& iban);

// ======== Display settings (ParametriFont) ========
extern QString FontNameStampa;
extern qint16 FontSizeStampa;
extern bool FontBoldStampa;
extern bool FontItalicStampa;
extern qint16 RighePaginaStampa;
extern QString FontNameMaschere;
extern qint16 FontSizeMaschere;
extern bool FontBoldMaschere;
extern bool FontItalicMaschere;
extern QString FontNameGriglie;
extern qint16 FontSizeGriglie;
extern bool FontBoldGriglie;
extern bool FontItalicGriglie;
void CaricaParametriStampa();
void CaricaParametriMaschere();
bool EsisteFont(const QString& nome);
bool EsisteFontStampante(const QString& nome);

// ======== Small window helpers ========
qint32 ContaNodiSelezionati(const QTreeWidget* albero);
void RinominaCampoLibero(QWidget* finestra, QLabel* etichetta);
double ArrotondaAMultiplo(double valore, double passo, qint32 modo);
// alpha 0..255; outside raises Overflow (6).
void ImpostaTrasparenza(QWidget* finestra, int alpha);

} // namespace ravo::client::modComuniRavo
