// Program-wide objects and values of the program Ravo.
#include "common/modRavoClient.h"
#include "core/ProgramFolder.h"
#include "core/clsDB.h"
#include "setup/clsAnagraficaAzienda.h"
#include <QSettings>
#include "db/Recordset.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ravo::client::modRavoClient {

// Holds the active company's values and shared objects, and derives from them what other code asks
// for. Currency decimals and the processing firm's fallback data are read through the connection
// inside objDB, so they depend on a company being open. Closing a company resets the plain values
// together but leaves the shared objects alone. The processing-firm texts prefer a stored setting,
// then company data, and are cut or padded to a fixed width.
std::shared_ptr<ravo::clsDB> objDB;
std::shared_ptr<ravo::clsMurvex> objMurvex;
std::shared_ptr<ravo::clsF4Ravo> objF4;
std::shared_ptr<ravo::clsParametriAzienda> objParametriAzienda;
std::shared_ptr<ravo::clsAvviso> objAvviso;

QString CodiceAziendaAttiva;
QString PathArchiviComuni;
QString PathArchiviAzienda;
QString ArchivioAzienda;
Variant NodoID;
Variant clientID;
QString TipoDatabase;
QString UserDatabase;
QString PasswordDatabase;
QString NomeServer;
QString NomeDatabase;
QString UtenteCollegato;

QString Valuta_di_conto;
QString Simbolo_valuta_conto;
QString Descrizione_valuta_conto;
qint16 Decimali_importi = 0;
QString CodiceValuta_LIRE;
QString CodiceValuta_EURO;
double Cambio_fisso_LIRE_EURO = 0;
qint16 Decimali_Cambi = 0;
qint16 Decimali_quantita = 0;
qint16 Decimali_prezzi_valuta_conto = 0;

// The program and the services share one data folder.
QString PathApplicazione()
{
    return ravo::ProgramFolder();
}

// Gives nullptr both when objDB does not exist and when it holds no connection, so callers need a
// single test.
db::ConnectionPtr ConnessioneAziendaAttiva()
{
    return objDB ? objDB->cn : nullptr;
}

Variant GetDecimaliValuta(const Variant& codiceValuta)
{
    return GetDecimaliValuta(codiceValuta, ConnessioneAziendaAttiva());
}

// The type of the result varies: a qint16 for an unknown code, the text "2" for an empty column,
// otherwise the stored value as read. Without a connection it throws DbError 3704 before any
// query.
Variant GetDecimaliValuta(const Variant& codiceValuta, const db::ConnectionPtr& cn)
{
    if (!cn)
        throw db::DbError(3704, QStringLiteral("Nessuna azienda aperta."));
    // The code as the language's text of the value (Null and Empty: "").
    QString codice;
    if (!codiceValuta.isNull() && !codiceValuta.isEmpty())
        codice = codiceValuta.toString();
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT Valute.[Numero decimali valuta] FROM Valute WHERE Valute.[Codice Valuta]=?"),
            cn, db::LockType::ReadOnly, {Variant(codice)});
    Variant result;
    if (rs.Eof()) {
        // No row has this code, so the company's own amount decimals apply; these are 0 until the
        // parameters have been filled.
        result = Variant(Decimali_importi);
    } else {
        // v refers to a value held by the recordset, so it is copied into result before rs is
        // closed.
        const Variant& v = rs.Fields(0).Value();
        result = (v.isNull() || v.isEmpty()) ? Variant(QStringLiteral("2")) : v;
    }
    rs.Close();
    return result;
}

// A new company value has to be reset here as well, or it would carry over into the next company
// opened. The connection is not closed here.
void AzzeraValoriAzienda()
{
    CodiceAziendaAttiva.clear();
    PathArchiviComuni.clear();
    PathArchiviAzienda.clear();
    ArchivioAzienda.clear();
    NodoID = Variant();
    clientID = Variant();
    TipoDatabase.clear();
    UserDatabase.clear();
    // The characters are overwritten first, because clear() alone lets go of the buffer without
    // wiping it.
    PasswordDatabase.fill(QLatin1Char('\0'));
    PasswordDatabase.clear();
    NomeServer.clear();
    NomeDatabase.clear();
    UtenteCollegato.clear();
    Valuta_di_conto.clear();
    Simbolo_valuta_conto.clear();
    Descrizione_valuta_conto.clear();
    Decimali_importi = 0;
    CodiceValuta_LIRE.clear();
    CodiceValuta_EURO.clear();
    Cambio_fisso_LIRE_EURO = 0;
    Decimali_Cambi = 0;
    Decimali_quantita = 0;
    Decimali_prezzi_valuta_conto = 0;
}

QString CartellaRisorse()
{
    const QString programma = QCoreApplication::applicationDirPath();
    // The installed layout is tried first. With the program in /usr/bin the first candidate
    // resolves to /usr/share/ravo, the second to /usr.
    for (const QString& c : {programma + QStringLiteral("/../share/ravo"), programma + QStringLiteral("/..")}) {
        if (QFileInfo::exists(c + QStringLiteral("/Ravo.mdb"))) return QDir(c).absolutePath();
    }
    return QString();
}

// ---- Processing firm ----

namespace {

QString impostazioneElaboratoPresso(const QString& chiave) {
    QSettings s(QStringLiteral("Ravo"), QStringLiteral("Ravo"));
    s.beginGroup(QStringLiteral("Elaborato presso"));
    return s.value(chiave).toString();
}

// Asks whether the key exists, not whether it has text: a key stored empty counts as set and
// yields blanks instead of the company's data.
bool impostata(const QString& chiave) {
    QSettings s(QStringLiteral("Ravo"), QStringLiteral("Ravo"));
    s.beginGroup(QStringLiteral("Elaborato presso"));
    return s.contains(chiave);
}

QString datoAzienda(bool partitaIva) {
    const db::ConnectionPtr cn = ConnessioneAziendaAttiva();
    if (!cn) return QString();
    clsAnagraficaAzienda azienda;
    // The connection is handed over before either getter is called, since they are what needs the
    // company's data.
    azienda.cn = cn;
    return (partitaIva ? azienda.GetPartitaIVAAzienda() : azienda.GetRagioneSocialeAzienda()).toString();
}

// Cuts first, then pads, so the length is exact: "Alfa" at width 11 gets seven blanks, and a
// 45-character name at width 40 loses its last five.
QString aLarghezza(const QString& testo, int larghezza) { return testo.left(larghezza).leftJustified(larghezza); }

} // namespace

QString ElaboratoPressoRagioneSociale() {
    const QString chiave = QStringLiteral("RagioneSociale");
    // Only the company's name is trimmed; a configured name keeps its leading blanks, which count
    // towards the 40.
    return aLarghezza(impostata(chiave) ? impostazioneElaboratoPresso(chiave) : datoAzienda(false).trimmed(), 40);
}

QString ElaboratoPressoPartitaIva() {
    const QString chiave = QStringLiteral("PartitaIva");
    return aLarghezza(impostata(chiave) ? impostazioneElaboratoPresso(chiave) : datoAzienda(true).trimmed(), 11);
}

QString TestoElaboratoPresso(const QString& separatore) {
    QString nome = ElaboratoPressoRagioneSociale();
    while (nome.endsWith(QLatin1Char(' '))) nome.chop(1);
    // With the name "Alfa" and the default separator this gives "Elaborato presso: Alfa P.IVA: "
    // and the 11-character number. With no setting and no open company, the name is empty and the
    // number is 11 blanks.
    return QStringLiteral("Elaborato presso: ") + nome + separatore + ElaboratoPressoPartitaIva();
}

} // namespace ravo::client::modRavoClient
