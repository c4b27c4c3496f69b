// modRavoServer: what the service classes share beyond the conversions: the
// library-wide connection, the record ownership stamp with its overwrite
// question, the probe and drop of tables, the unknown-code warning with the
// highlighting of the control that holds the code, and the currency decimals.
#pragma once
#include "db/Connection.h"
#include "db/Recordset.h"
#include "runtime/Variant.h"
#include "schema/Schema.h"
#include <QString>
#include <QStringList>
#include <functional>

namespace ravo::modRavoServer {

// The library-wide connection of the open company: the very same object as the
// cn of clsDB (one connection per program, so work on it is inside cn's transaction).
extern db::ConnectionPtr cnGlobale;

// ---- Record ownership stamp (columns clientName, hWnd) ----
// Stamps the current row; saved at once unless an edit or insertion is pending,
// over whatever stamp another window or workstation wrote since the row was read.
void MarcaRecordUtente(db::Recordset& rs, const Variant& clientID, qint32 hWnd);
// Stamps every row from the current one to the end, then moves back to the first.
void MarcaTuttiRecordUtente(db::Recordset& rs, const Variant& clientID, qint32 hWnd);
// True when the stored stamp is not the caller's (a Null stamp is somebody else's).
bool RecordVariato(db::Recordset& rs, const Variant& clientID, qint32 hWnd);
// The ownership question ("Il record è stato variato da un altro utente/istanza."),
// the one text every save asks with no transaction open, titled titolo; True for Yes.
bool ConfermaSovrascrittura(const QString& titolo = QStringLiteral("Ravo Plus"));

// Runs fn inside its own savepoint when the connection has a transaction open, so
// that a failing statement leaves the caller's transaction usable on the server
// kind too (a failed statement there aborts the whole transaction). Rethrows.
void EseguiProtetto(const db::ConnectionPtr& cn, const std::function<void()>& fn);

// Holds, to the end of the open transaction, the lock of one piece of shared work
// (a year's run, one VAT number's import): a second workstation taking the same
// lock waits. The server kind takes an advisory lock; the file kind's write
// transaction already holds the whole database. Outside a transaction, nothing.
void BloccaLavoro(const db::ConnectionPtr& cn, const QString& lavoro, qint32 chiave);
void BloccaLavoro(const db::ConnectionPtr& cn, const QString& lavoro, const QString& chiave);
// The same lock taken by the next statement sent, in the same round trip (kept with
// Connection::Accoda): for a caller whose next statement is the read the lock guards;
// a wait for the lock then happens in that statement.
void AccodaBloccoLavoro(const db::ConnectionPtr& cn, const QString& lavoro, const QString& chiave);

// ---- Tables ----
// Drops the table; False without a message when it does not exist, False with a
// message on any other failure.
bool EliminaTabella(const db::ConnectionPtr& cn, const QString& nomeTabella);
// Whether a table or view of that name exists; never raises and never disturbs an
// open transaction.
bool EsisteTabella(const db::ConnectionPtr& cn, const QString& nomeTabella);

// ---- Work tables of one run: temporary tables of the connection ----
// Each session has its own, so two workstations (or two connections) running the
// same elaboration never see each other's rows, and nothing outlives the session.
struct ColonnaTemporanea {
    const char* nome;
    schema::LogicalType tipo;
    int lunghezza;
};
// A temporary table of the connection with the declared columns.
void CreaTemporanea(const db::ConnectionPtr& cn, const QString& tabella, const std::vector<ColonnaTemporanea>& colonne);
// Whether the connection already has its own temporary table of that name.
bool EsisteTemporanea(const db::ConnectionPtr& cn, const QString& tabella);
// Drops the connection's own temporary table of that name, never a stored table;
// nothing when there is none.
void EliminaTemporanea(const db::ConnectionPtr& cn, const QString& tabella);
// Takes the client's rows out of the connection's own temporary table. When they are
// all it holds, the table is emptied at once: the server never vacuums a temporary
// table, so rows deleted one by one stay behind and slow every later run of the session.
void SvuotaTemporanea(const db::ConnectionPtr& cn, const QString& tabella, const QString& clientName);
// Inside a transaction of the server kind: memory enough to group or sort a year of
// lines in memory (raised, never lowered, to the end of the transaction).
void MemoriaPerRaggruppare(const db::ConnectionPtr& cn);
// Inside a transaction of the server kind: the statements that follow are planned for
// their own values at every run. After a few runs of one prepared statement the server
// may keep a plan made for any values, which reads a year of lines many times more slowly.
void PianoPerIValori(const db::ConnectionPtr& cn);

// ---- Unknown code ----
// "Codice inesistente." (title: the one given, else "Ravo7Server"); Cancel becomes True.
void MsgCodiceInesistente(bool& Cancel, const QString& titolo = QString());

// The few control properties the highlighting routines use; the program adapts its
// widgets to it (the server links no widgets).
class Controllo {
public:
    virtual ~Controllo() = default;
    virtual Variant Enabled() const = 0;     // Boolean, or anything else when unknown
    virtual void setEnabled(bool on) = 0;
    virtual void setBackColor(quint32 bgr) = 0;
    virtual QString Text() const = 0;
    virtual void setText(const QString& text) = 0;
    virtual void setSelStart(int start) = 0;
    virtual void setSelLength(int length) = 0;
};
// A window's list (combo or list box) that a service fills item by item.
class Lista {
public:
    virtual ~Lista() = default;
    virtual void AddItem(const QString& voce) = 0;
};
// A window to centre: sizes and positions in twips, as the screen's.
class Finestra {
public:
    virtual ~Finestra() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void setLeft(int twips) = 0;
    virtual void setTop(int twips) = 0;
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;
};

// A window's status line, which services write while they work (the windows'
// MsgBar: rPauseFlag 0 shows the text as it is).
class BarraStato {
public:
    virtual ~BarraStato() = default;
    virtual void MsgBar(const QString& rsMsg, int rPauseFlag) = 0;
};

// A window's grid that a service fills (row 0 is the heading): rows inserted from
// their cell texts, kept whole (a cell may hold "|" or a tab); colours of a range
// set by the grid's Cell settings; the window's pending events processed between
// rows, so that a long fill can be stopped.
class Griglia {
public:
    static constexpr int flexcpBackColor = 6;
    static constexpr int flexcpForeColor = 7;
    virtual ~Griglia() = default;
    // Before row `indice` (rows below move down), or at the end when it is Rows().
    virtual void AddItem(const QStringList& celle, int indice) = 0;
    virtual int Cols() const = 0;
    // Setting 6 (background) or 7 (text colour), a colour as &HBBGGRR, rows and
    // columns inclusive.
    virtual void Cell(int impostazione, int riga1, int col1, int riga2, int col2, quint32 valore) = 0;
    virtual void Refresh() = 0;
    virtual void DoEvents() = 0;
};

constexpr quint32 ColoreGiallo = 0x0000FFFF;      // needs the user's attention
constexpr quint32 ColoreBianco = 0x00FFFFFF;      // enabled
constexpr quint32 ColoreFacciaPulsante = 0x8000000F; // disabled: the system's button face

void EvidenziaControllo(Controllo& c);
void EvidenziaTesto(Controllo& c);
void RipristinaColoreControllo(Controllo& c);
void CentraForm(Finestra& f);

// Decimals of a currency of `Valute` (read on cn, else on cnGlobale); Decimali_importi
// when the code has no row, 2 when the column is Null.
qint16 GetDecimaliValuta(const Variant& codiceValuta, const db::ConnectionPtr& cn = nullptr);
// Announces that read for this transaction (server kind: sent with the next statement
// that waits for an answer).
void PrecaricaDecimaliValuta(const Variant& codiceValuta, const db::ConnectionPtr& cn = nullptr);
// The same read sent as Connection::AccodaLettura sends it; letto gets what
// GetDecimaliValuta would give (not called when the read fails).
void AccodaDecimaliValuta(const Variant& codiceValuta, const db::ConnectionPtr& cn, std::function<void(qint16)> letto);

// ---- Showing a file to the user ----
// Opens a document (a text log, a print) in the desktop's default application. The
// default starts xdg-open with the path as its only argument; the program or a test
// may install its own. Failures are ignored.
using ApriDocumentoFn = std::function<void(const QString& path)>;
void RegistraApriDocumento(ApriDocumentoFn fn);
void ApriDocumento(const QString& path);

} // namespace ravo::modRavoServer
