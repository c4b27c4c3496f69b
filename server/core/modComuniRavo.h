// modComuniRavo: the small routines every service class shares: null-safe
// conversions and field reads, amount and date formats, fixed-width alignment,
// SQL literals and conditions for both engines, the pagination of the text
// prints and the value mappers of the text exchange format.
//
// Numbers written into SQL, fixed-width files and exchange files always carry a
// point as decimal separator; text shown to the user follows the Italian settings
// built into the runtime (decimal ",", thousands ".", dates "dd/mm/yyyy").
// Optional arguments are Variants whose Empty value means "left out".
#pragma once
#include "db/Recordset.h"
#include "runtime/Currency.h"
#include "runtime/Variant.h"
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace ravo::modComuniRavo {

// ---- Null-safe conversions ----
// Null and "" give 0; a value the runtime cannot convert falls back to the leading
// number of its text read with "." (so "12abc" is 12 and "abc" is 0).
Currency ConvertiInCurrency(const Variant& v);
double ConvertiInDouble(const Variant& v);
float ConvertiInSingle(const Variant& v);
float ConvertiInSingleBis(const Variant& v);
// A 32-bit whole number, halves to even; out of range raises Overflow (6).
qint32 ConvertiInLong(const Variant& v);
// A number as text with "." and no leading blank (Null and Empty give "").
QString ConvertiInStringa(const Variant& v);
// The value's text form under the Italian settings, trimmed ("" for Null/Empty).
QString ConvertiInStringaBis(const Variant& v);

// ---- Field reads ----
// The override when given (non-blank); else the default when the field is Null;
// else text trimmed, other values as stored.
Variant GetValoreCampo(const db::Field& field, const Variant& def, const Variant& override = Variant());
Variant GetValoreCampo(const Variant& value, int adoType, const Variant& def, const Variant& override = Variant());
// As GetValoreCampo, but text keeps its blanks.
Variant GetValoreCampoGrezzo(const db::Field& field, const Variant& def, const Variant& override = Variant());
Variant GetValoreCampoGrezzo(const Variant& value, int adoType, const Variant& def, const Variant& override = Variant());
// The display text of a field, chosen by its type; decimals only for currency fields.
Variant GetValoreCampoFormattato(const db::Field& field, const QString& def, const Variant& override = Variant(),
                                 const Variant& decimals = Variant());
Variant GetValoreCampoFormattato(const Variant& value, int adoType, const QString& def,
                                 const Variant& override = Variant(), const Variant& decimals = Variant());

// ---- Fixed-width alignment (the text is trimmed first; longer text is cut) ----
// The QString& overloads also store the trimmed text back, as callers may rely on.
QString AllineaADestra(const QString& text, int width);
QString AllineaADestra(QString& text, int width);
QString AllineaASinistra(const QString& text, int width);
QString AllineaASinistra(QString& text, int width);
QString CentraTesto(const QString& text, int width);
QString CentraTesto(QString& text, int width);

// The value's text, trimmed, with every "," turned into ".".
QString SostituisciVirgolaConPunto(const Variant& v);

// An Italian VAT number: True when empty (after trimming) or 11 digits whose last is
// the check digit of the first ten. Whether the field is mandatory is the caller's.
bool VerificaPartitaIva(const QString& partitaIva);

// ---- Amounts ----
// Decimals: the currency's (GetDecimaliValuta) when a code is given, else the
// account currency's amount or price decimals; see the table of the callers. The
// currency is read on cn when given, else on cnGlobale.
QString FormattaImporto(const Variant& v, const Variant& codiceValuta = Variant(), const Variant& prezzo = Variant(),
                        const db::ConnectionPtr& cn = nullptr);
Currency ArrotondaImporto(const Variant& v, const Variant& codiceValuta = Variant());
double ArrotondaDecimali(double v, int decimali);
// The decimals ArrotondaImporto rounds an amount of that currency to (the account
// currency's without a code).
int DecimaliImporto(const Variant& codiceValuta = Variant(), const db::ConnectionPtr& cn = nullptr);
// An amount times a percentage (times a factor): the exact product rounded once, half
// away from zero, to the amount decimals of the currency. Every amount worked out
// from a rate goes through these.
Currency PercentualeImporto(const Currency& importo, double percentuale, const Variant& codiceValuta = Variant(),
                            const db::ConnectionPtr& cn = nullptr);
Currency ProdottoImporto(const Currency& importo, double fattore, const Variant& codiceValuta = Variant(),
                         const db::ConnectionPtr& cn = nullptr);
// The SQL of the same operation on a row's columns: exact numeric on the server kind,
// the connection's own function on the file kind.
QString SqlPercentualeImporto(const db::ConnectionPtr& cn, const QString& importo, const QString& percentuale,
                              int decimali);
QString FormattaNumero(const Variant& v, const Variant& decimali = Variant());
// A rate of 0 is first set to 1 (in the caller's variable too).
Currency DividiImporto(const Currency& importo, double& cambio);

bool EsisteFile(const QString& path);
// The name of this computer (at most 255 characters).
QString GetNomeComputer();

// ---- Active company and company parameter files ----
// "Aziatti.ini" (two lines: "[Azienda Attiva]" and the code) and
// "D_AZI/<code>PARAM.INI" (sixteen lines read by position) in the program folder.
// The database password is stored encrypted with the user's key (SecretStore).

// Writes "Aziatti.ini"; a failure is shown ("Funzione StoreAziendaAttiva").
void StoreAziendaAttiva(const Variant& codice);
// Reads both files into the ten outputs. -1 read; 0 not read (a message was shown);
// 1 no active company chosen yet (no "Aziatti.ini", no message). Outputs the files do
// not supply are empty, never left from an earlier read.
qint16 ParametriAziendaAttiva(QString& codiceAzienda, QString& pathArchiviComuni, QString& archivioAzienda,
                              QString& pathArchiviAzienda, Variant& nodoID, QString& tipoDatabase,
                              QString& userDatabase, QString& passwordDatabase, QString& nomeServer,
                              QString& nomeDatabase);
// Writes the company's parameter file. Errors reach the caller (RuntimeError):
// a value holding a line break (it would shift every later line) raises 5.
bool SalvaParametriAzienda(const Variant& codice, const Variant& pathArchiviComuni, const Variant& pathArchiviAzienda,
                           const Variant& nodoID, const Variant& tipoDatabase, const Variant& userDatabase,
                           const Variant& passwordDatabase, const Variant& nomeServer, const Variant& nomeDatabase);
// Sample company "DIM": copies "VIZEDUVU.MDB" and "DIMLOGO.IMG" into "ARCHIVI" and
// writes its parameter file when it has none (a sample company the user changed
// keeps its parameters). Never raises (a failure must not stop the reading).
void InstallaAziendaDemo();
// Stored form of the database password ("" for no password) and its way back
// ("" when the stored form cannot be decrypted with this user's key).
QString CodificaPasswordDatabase(const QString& password);
QString DecodificaPasswordDatabase(const QString& memorizzata);

// ---- Dates ----
// Eight digits yyyymmdd as "dd/mm/yyyy", or "__/__/____" for 0 or no valid date.
QString DataAAAAMMGGInMaschera(const Variant& v);
// "dd/mm/yyyy" of a value that is a date, else Null.
Variant FormattaData(const Variant& v);
// "dd/mm/yyyy" of a value that is a date, else "".
QString DataOVuoto(const Variant& v);
// The SQL date literal, the same for both engines: 'YYYY-MM-DD' of the date part,
// or NULL for a value that is no date.
QString DataSQL(const Variant& v);

// ---- Codes ----
QString FormattaCodice3(const Variant& v);     // "007", or "" for 0 / Null / ""
QString FormattaCodice5(const Variant& v);
QString FormattaCodice3Bis(const Variant& v);
// Three digits at least ("007", "000" for 0): a row number as the grids and the lines keep it.
QString FormattaTreCifre(const Variant& v);

// ---- SQL conditions (each begins with a blank; the column is the caller's SQL text) ----
QString CondizioneSQLTesto(const Variant& valore, const QString& colonna);
// Numbers are written with a point; a value that is no number raises TypeMismatch (13).
QString CondizioneSQLNumerica(const Variant& valore, const QString& colonna);
QString CondizioneSQLDecimale(const Variant& valore, const QString& colonna);
QString CondizioneSQLData(const Variant& valore, const QString& colonna);
QString CondizioneSQLTestoNonVuoto(const Variant& valore, const QString& colonna);

// ---- Literals ----
// The amount as a plain number with "." and no grouping (1234.5).
QString ImportoSQL(const Variant& v);
// Every apostrophe doubled.
QString RaddoppiaApici(const Variant& text);
// A text literal: apostrophes around, apostrophes inside doubled ('' for Null/Empty).
QString TestoSQL(const Variant& text);

// ---- Mouse pointer ----
void MousePointerClessidra();
void MousePointerDefault();
// Whether the hourglass was last switched on through the two routines above.
bool MousePointerIsClessidra();
void MousePointerRipristina(bool clessidra);

// ---- Text prints: pagination ----
// Page lengths below 5 count as 5. A page length too short for the heading block,
// the closing lines and one body line raises InvalidProcedureCall (5) before the
// destination is touched. Files are UTF-8 with CR LF line ends.
void ImpaginaFileStampa(const QString& sorgente, const QString& destinazione, const Variant& righePagina,
                        const QString& H1, const QString& H2, const QString& H3, const QString& H4,
                        const QString& H5, const QString& H6, const QString& H7,
                        const QString& Z1, const QString& Z2, const Variant& barraUltimaPagina = Variant());
void ImpaginaFileStampaEstesa(const QString& sorgente, const QString& destinazione, const Variant& righePagina,
                              const QString& T1, const QString& T2, const QString& T3, const QString& T4,
                              const QString& T5, const QString& T6, const QString& T7, const QString& T8,
                              const QString& T9, const QString& C1, const QString& C2, const QString& C3,
                              const QString& C4, const Variant& titoloNumerato,
                              const Variant& barraUltimaPagina = Variant());
// Writes text A / text B at two positions of every page and the prefix, "/" and the
// page number in columns 121-131 of the numbering position; paginaNumero is the first
// page's number on entry and the next one's on return.
void NumeraPagineFileStampa(const QString& sorgente, const QString& destinazione, const Variant& righePagina,
                            int posizioneA, const QString& testoA, int posizioneB, const QString& testoB,
                            int posizioneNumerazione, const QString& prefisso, qint32& paginaNumero);
void AccodaFile(const QString& sorgente, const QString& destinazione);
void CancellaFileSeEsiste(const QString& path);
// An account code as a print column of 9 characters ("01.02.003").
QString FormattaCodiceConto(const QString& codice);
QString FormattaCodiceContoBilancio(const QString& codice);
// An amount's text right-aligned in a print column; a text wider than the column
// fills it with "*" instead (its first characters would read as a wrong number).
QString AllineaImportoADestra(const QString& importo, int width);
// The closing line of the text prints, naming the firm that processed them.
QString RigaElaboratoPresso(const QString& azRagSoc, const QString& azParIva);
// The two company lines of the fiscal prints' heading (" Azienda: ..." and
// " Par.IVA: ..."), from the eleven fiscal fields in the order the company record
// gives them; each field held at its width, cut or padded with blanks on the right.
QStringList RigheAziendaStampa(const Variant (&dati)[11]);

// The first `mostrate` lines of a list for a message box, one a line, then
// "... e altre N" (the list's lines are feminine: notes, rows) and, when given, where
// the whole list is: a box stays within the screen however long the list.
QString ElencoPerMessaggio(const QStringList& righe, qsizetype mostrate, const QString& doveTutte = QString());
// The first lines of a list that a message box shows within the screen's height:
// whole lines while they fill at most `righeVisive` wrapped lines of a box (about 70
// characters each: a long line takes several), one longer than three such lines
// shortened with "…"; never fewer than one. `mostrate` is how many were taken.
QStringList RighePerAltezza(const QStringList& righe, int righeVisive, qsizetype& mostrate);

// ---- Exchange format: export mappers ----
Variant LivelloConto(const Variant& v);
Variant CodiceContoExport(const Variant& v);
QString ImportoExport(const Variant& v, const Variant& allinea = Variant());
Variant SottocontoInBilancioExport(const Variant& v);
QString PercentualeExport(const Variant& v);
QString CambioExport(const Variant& v);
QString DataExport(const Variant& v);
QString DareAvereExport(const Variant& v);
QString IndClienteFornitoreExport(const Variant& v);
QString TipoCausaleExport(const Variant& v);
QString IndicatoreRExport(const Variant& v);
QString IndicatoreGExport(const Variant& v);
QString IndicatoreSExport(const Variant& v);
QString TipoRigaIvaExport(const Variant& v);
Variant NumeroExport(const Variant& v);
Variant NumeroExportBis(const Variant& v);
Variant NumeroExportTer(const Variant& v);
QString SessoExport(const Variant& v);
QString ObsoletoExport(const Variant& v);

// ---- Exchange format: import mappers ----
Variant DataImport(const Variant& v);
QString FormattaCodice5Import(const Variant& v);
QString DareAvereImport(const Variant& v);
QString IndClienteFornitoreImport(const Variant& v);
QString TipoCausaleImport(const Variant& v);
QString IndicatoreRImport(const Variant& v);
QString IndicatoreGImport(const Variant& v);
QString IndicatoreSImport(const Variant& v);
QString TipoRigaIvaImport(const Variant& v);
QString NumeroImport3Cifre(const Variant& v);
QString NumeroImport6Cifre(const Variant& v);
QString NumeroImport2Cifre(const Variant& v);
QString CodiceImport5Cifre(const Variant& v);
QString CodiceImport2Cifre(const Variant& v);
QString SessoImport(const Variant& v);
QString ObsoletoImport(const Variant& v);
qint32 IndiceOpzioneImport(const Variant& v);

// ---- Small formatters and utilities ----
QDateTime CorreggiSecolo(const QDateTime& d);
Variant FormattaDataBreve(const Variant& v);
QString NomeMese(const Variant& mese);
bool AnnoBisestile(const Variant& anno);
// mode 0 down, 1 up, 2 nearest (halves away from zero); a step of 0 gives the value back.
Variant ArrotondaAMultiplo(const Variant& valore, const Variant& passo, int modo);
QString FormattaSerieDocumento(const Variant& serie);
QString EliminaCaratteriNulli(const QString& text);
QString SostituisciCarattere(const QString& text, const QString& carattere, const QString& sostituto);
QString EliminaUnderscore(const QString& text);
// Without one trailing separator ("/" or "\").
QString TogliBarraFinale(const QString& text);
// Creates the folder and every missing parent; the caller's variable receives the
// trimmed path without its trailing separator. A folder that cannot be made raises
// PathFileAccessError (75).
void CreaCartella(QString& path);
// True when the path (more than two characters) exists; a file of that name answers True too.
bool EsisteCartella(const QString& path);
// Window activation is the desktop's business here: a started program's window
// comes to the front by itself. Kept so callers read as before.
void AttivaApplicazione(const Variant& programma, bool attendi = false);

} // namespace ravo::modComuniRavo
