#include "modRavoClientFile.h"
#include "common/cZip.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "jetmaint/modMurvex.h"
#include "core/CelleCsv.h"
#include "ui/UserInterface.h"
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include "runtime/ScritturaFile.h"
#include <QAbstractItemModel>
#include <QTableView>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>
#include <QTextStream>

namespace ravo::client::modRavoClient {

namespace {

SceltaFileSalvataggio& sceltaFile() {
    static SceltaFileSalvataggio s = [](QWidget* finestra) {
        QFileDialog dlg(finestra);
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setNameFilters({QStringLiteral("Tutti i file (*.*)"), QStringLiteral("File excel CSV(*.csv)")});
        dlg.selectNameFilter(QStringLiteral("File excel CSV(*.csv)"));
        dlg.setDefaultSuffix(QStringLiteral("csv"));
        dlg.setOption(QFileDialog::DontConfirmOverwrite, false);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return QString();
        return dlg.selectedFiles().constFirst();
    };
    return s;
}

// A cell's text as the grid shows it; row -1 is the heading.
QString testoCella(const QAbstractItemModel* m, int row, int col) {
    if (row < 0) return m->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString();
    return m->data(m->index(row, col), Qt::DisplayRole).toString();
}

} // namespace

void setSceltaFileSalvataggio(SceltaFileSalvataggio scelta) { sceltaFile() = std::move(scelta); }

QString CellaCSV(const QString& testo) { return csv::Cella(testo); }

bool ScriviGrigliaCSV(const QTableView* griglia, const QString& file, QString* errore) {
    ScritturaFile out(file);
    const auto fallito = [&] {
        if (errore) *errore = out.messaggio();
        return false;
    };
    if (!out.open(QIODevice::WriteOnly)) return fallito();
    const QAbstractItemModel* m = griglia->model();
    // Written as it goes: a ledger's grid may hold a year of lines.
    out.write("\xEF\xBB\xBF"); // the spreadsheet then reads the file as UTF-8
    const bool intestazione = !griglia->horizontalHeader()->isHidden();
    const int righe = m ? m->rowCount() : 0, colonne = m ? m->columnCount() : 0;
    for (int r = intestazione ? -1 : 0; r < righe; ++r) {
        QStringList celle;
        for (int c = 0; c < colonne; ++c) celle << CellaCSV(testoCella(m, r, c));
        out.write(celle.join(QLatin1Char(';')).toUtf8() + "\r\n");
    }
    return out.chiudi() || fallito();
}

void EsportaGrigliaCSV(QTableView* griglia, QWidget* finestra) {
    const QString file = sceltaFile() ? sceltaFile()(finestra) : QString();
    if (file.isEmpty()) return; // cancelled: nothing is written
    QString errore;
    if (!ScriviGrigliaCSV(griglia, file, &errore)) {
        // The writer's cause: a full disk, a company's own file chosen...
        Beep();
        MsgBox(errore, vbOKOnly, QString());
        return;
    }
    Beep();
    MsgBox(QStringLiteral("Il file ") + file + QStringLiteral(" è stato creato con successo."), vbExclamation,
           QStringLiteral("Ravo"));
}

bool CopiaArchivioSicurezza(const QString& nome) {
    const QString archivio = (nome.isEmpty() ? ArchivioAzienda : nome).trimmed();
    const QString copia = modComuniRavo::TogliEstensione(Variant(archivio)) + QStringLiteral(".BAK");
    if (!QFileInfo::exists(archivio)) {
        ui().SetHourglass(false);
        Beep();
        MsgBox(QStringLiteral("Errore non gestito. Codice: 53"), vbExclamation, QStringLiteral("Copia degli archivi"));
        return false;
    }
    // Through the engine while the company stays open: a plain copy would drop the
    // lock of the program's connection on the file and miss the pages still in its
    // log. The old copy is replaced only by a whole one.
    QString errore;
    if (!murvex::CopiaArchivio(archivio, PasswordDatabase, copia, true, &errore)) {
        ui().SetHourglass(false);
        MsgBox(QStringLiteral("Errore. File non copiato.") + (errore.isEmpty() ? QString() : QStringLiteral("\r\r") + errore),
               vbCritical, QStringLiteral("Copia archivi di sicurezza"));
        return false;
    }
    Beep();
    MsgBox(QStringLiteral("Creata una copia di sicurezza ") + copia, vbExclamation,
           QStringLiteral("CREAZIONE COPIA .BAK"));
    return true;
}

bool CreaFileZip(const QString& specificaFile, const QString& fileZip) {
    cZip z;
    z.setEncrypt(false);
    z.setAddComment(false);
    z.setZipFile(fileZip);
    z.setStoreFolderNames(false);
    z.setRecurseSubDirs(false);
    z.ClearFileSpecs();
    z.AddFileSpec(specificaFile);
    z.Zip();
    return z.Success();
}

bool UnisciFilePDF(const QString& file) {
    try {
        // Compressed in memory and written in place of the file only whole: a copy
        // cut by a full disk never replaces the PDF as it was written.
        std::shared_ptr<Buffer> compresso;
        {
            QPDF pdf;
            pdf.setSuppressWarnings(true);
            pdf.processFile(QFile::encodeName(file).constData());
            QPDFWriter w(pdf);
            w.setOutputMemory();
            w.setStreamDataMode(qpdf_s_compress);
            w.setObjectStreamMode(qpdf_o_generate);
            w.write();
            compresso = w.getBufferSharedPointer();
        }
        if (!compresso || compresso->getSize() == 0) return false;
        return ScritturaFile::Scrivi(
            file, QByteArray::fromRawData(reinterpret_cast<const char*>(compresso->getBuffer()), qsizetype(compresso->getSize())));
    } catch (const std::exception&) {
        return false;
    }
}

Variant GetPrefissoTabelleTmp(qint32 hWnd) {
    (void)hWnd;
    return Variant(QStringLiteral("_"));
}

} // namespace ravo::client::modRavoClient
