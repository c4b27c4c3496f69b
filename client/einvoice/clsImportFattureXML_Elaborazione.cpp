// What a folder import needs around the invoices themselves: the delivery date
// that the exchange client recorded, and the workstation's list of the folder's
// files with their dates, so they are imported in date order.
#include "core/modComuniRavo.h"
#include "core/modRavoServer.h"
#include "db/DbError.h"
#include "db/sqlite/FilePassword.h"
#include "einvoice/clsImportFattureXML.h"
#include "runtime/VbRuntime.h"
#include "schema/Schema.h"
#include "ui/UserInterface.h"
#include "jetmaint/clsMurvex.h"
#include <QFileInfo>

namespace ravo {

namespace {

const QString kTabella = QStringLiteral("Elaborazione import fatture");

void CreaTabella(const db::ConnectionPtr& cn) {
    if (modRavoServer::EsisteTemporanea(cn, kTabella)) return;
    using T = schema::LogicalType;
    modRavoServer::CreaTemporanea(cn, kTabella,
                                  {{"ClientName", T::Text, 50},
                                   {"Progressivo", T::Long, 0},
                                   {"nomeFile", T::Text, 255},
                                   {"DataArrivo", T::Date, 0},
                                   {"dataDocumento", T::Date, 0}});
}

// "dd/mm/yyyy" as a date; anything else (Null, empty, not a date) as Null.
Variant Data(const Variant& v) {
    if (v.isNull() || v.isEmpty() || vb::AsText(v).trimmed().isEmpty() || !vb::IsDate(v)) return Variant::null();
    return Variant(vb::CDate(v).date());
}

} // namespace

bool clsImportFattureXML::ApriDatabaseClientSdi(DatabaseClientSdi& d) {
    if (d.cn) return true;
    if (d.rinuncia) return false;
    const QString percorso = d.nomeFileDB.trimmed();
    // A box open inside a transaction would hold the company's locks while the user
    // reads it: the caller's transaction is not ours to end, so the warning becomes
    // the reason and a password is not asked.
    const bool inTransazione = cn && cn->TransactionLevel() > 0;
    const auto rinuncia = [&](const QString& testo) {
        d.rinuncia = true;
        if (inTransazione) {
            d.motivo = testo;
            return false;
        }
        Beep();
        MsgBox(testo, vbExclamation, QStringLiteral("Metodo GetDataArrivoFatturaAcquisto"));
        return false;
    };
    QString password;
    try {
        if (db::FileHasPassword(percorso)) {
            const QString avviso = QStringLiteral("Attenzione il database ") + QFileInfo(percorso).fileName() +
                                   QStringLiteral(" ha una password.");
            if (inTransazione)
                return rinuncia(avviso.left(avviso.size() - 1) +
                                QStringLiteral(": con una transazione aperta non è possibile chiederla."));
            Beep();
            MsgBox(avviso, vbExclamation, QStringLiteral("Metodo GetDataArrivoFatturaAcquisto"));
            clsMurvex murvex;
            if (!murvex.RichiediPasswordDB(percorso, password)) {
                d.rinuncia = true;
                return false;
            }
        }
        d.cn = db::Connection::OpenFile(percorso, password.trimmed().isEmpty() ? QString() : password);
    } catch (const RuntimeError& e) {
        // A file the program holds beside its company's archive is named as such.
        return rinuncia(e.Number() == db::dberr::FileTenuto
                            ? e.Description()
                            : QStringLiteral("Impossibile accedere al file '") + percorso + QLatin1Char('\''));
    }
    return true;
}

QString clsImportFattureXML::GetDataArrivoFatturaAcquisto(DatabaseClientSdi& d, const QString& cod_azienda,
                                                          const QString& nome_file_fattura) {
    if (!ApriDatabaseClientSdi(d)) return QString();
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT [cod_azienda], [ind_tipo], [nome_file], [data_spedizione_sdi], [data_consegna_sdi] "
                           "FROM [Fatture] WHERE [cod_azienda] = ? AND [ind_tipo] = 2 AND [nome_file] = ?"),
            d.cn, db::LockType::ReadOnly, {Variant(cod_azienda), Variant(nome_file_fattura)});
    if (rs.Eof()) return QString();
    const Variant v = modComuniRavo::GetValoreCampo(rs.Fields(QStringLiteral("data_consegna_sdi")), Variant(QString()));
    if (v.isNull() || vb::AsText(v).trimmed().isEmpty()) return QString();
    // A date column, or text as the client's file may keep it.
    QDateTime t;
    if (v.isString()) {
        const QString testo = vb::AsText(v).trimmed();
        t = QDateTime::fromString(testo, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!t.isValid()) t = QDateTime(QDate::fromString(testo, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    }
    if (!t.isValid()) t = vb::CDate(v);
    QString testo = t.date().toString(QStringLiteral("dd/MM/yyyy"));
    if (t.time() != QTime(0, 0)) testo += QLatin1Char(' ') + t.time().toString(QStringLiteral("HH:mm:ss"));
    return testo;
}

bool clsImportFattureXML::AzzeraElaborazioneImportFatture(const Variant& clientname) {
    CreaTabella(cn);
    return cn->Execute(QStringLiteral("DELETE FROM [%1] WHERE [ClientName] = ?").arg(kTabella), {clientname}) > 0;
}

bool clsImportFattureXML::InsertIntoElaborazioneImportFatture(const Variant& clientname, qint32 progressivo,
                                                              const QString& nomeFile, const Variant& DataArrivo,
                                                              const Variant& dataDocumento) {
    CreaTabella(cn);
    const Variant arrivo = Data(DataArrivo), documento = Data(dataDocumento);
    if (cn->Execute(QStringLiteral("UPDATE [%1] SET [nomeFile] = ?, [DataArrivo] = ?, [dataDocumento] = ? WHERE "
                                   "[ClientName] = ? AND [Progressivo] = ?")
                        .arg(kTabella),
                    {Variant(nomeFile), arrivo, documento, clientname, Variant(progressivo)}) == 0)
        cn->Execute(QStringLiteral("INSERT INTO [%1] ([ClientName], [Progressivo], [nomeFile], [DataArrivo], "
                                   "[dataDocumento]) VALUES (?, ?, ?, ?, ?)")
                        .arg(kTabella),
                    {clientname, Variant(progressivo), Variant(nomeFile), arrivo, documento});
    return true;
}

bool clsImportFattureXML::LocalizzaRecordElaborazioneImportFatture(db::Recordset& T, const QString& CampoOrdinamento,
                                                                   const Variant& clientname) {
    T.Close();
    // The column comes from the caller's choice: only the two dates are accepted.
    QString colonna;
    if (CampoOrdinamento.compare(QLatin1String("DataArrivo"), Qt::CaseInsensitive) == 0) colonna = QStringLiteral("DataArrivo");
    else if (CampoOrdinamento.compare(QLatin1String("DataDocumento"), Qt::CaseInsensitive) == 0) colonna = QStringLiteral("dataDocumento");
    else return false;
    CreaTabella(cn);
    T.Open(QStringLiteral("SELECT * FROM [%1] WHERE [ClientName] = ? ORDER BY [%2] NULLS FIRST, [Progressivo]")
               .arg(kTabella, colonna),
           cn, db::LockType::ReadOnly, {clientname});
    return !T.Eof();
}

} // namespace ravo
