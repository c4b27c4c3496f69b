// The file viewer: one row per field of the "C" and "D" records, each file shown
// alone, heading sort, the CSV written from the file (not the grid), and the
// files that are not telematic.
#include "GriglieSpesometroFixture.h"
#include "controls/FlexGrid.h"
#include "client/vatcomm/frmSpesometroAnalizza.h"
#include <QFile>
#include <QHeaderView>
#include <QLabel>

using namespace ravo;
using namespace ravo::test;
using namespace ravo::client;

namespace {

// Field of a record as the tests write it: an 8-character code, which the viewer splits 2 + 3 + 3
// (FE001002 becomes FE, 001, 002), and its value. record() pads both but does not cut them, so a
// longer string would push the rest of the record to the right.
struct Campo {
    const char* codice;   // 8 characters
    const char* valore;   // up to 16
};

// A record of the fixed-width file: its kind, the module at 18-25 and the fields from 90.
QByteArray record(char tipo, const char* modulo, const std::vector<Campo>& campi)
{
    // The 1898 blanks plus the closing CR LF make 1900 bytes. Offsets here count from zero: 17 is
    // position 18 and 89 is position 90.
    QByteArray r(1898, ' ');
    r[0] = tipo;
    const QByteArray m = QByteArray(modulo).leftJustified(8, ' ');
    r.replace(17, 8, m);
    int p = 89;
    for (const Campo& c : campi) {
        r.replace(p, 8, QByteArray(c.codice).leftJustified(8, ' '));
        r.replace(p + 8, 16, QByteArray(c.valore).leftJustified(16, ' '));
        // A field takes 24 bytes, 8 of code and 16 of value, so the second one starts at offset
        // 113.
        p += 24;
    }
    return r + "\r\n";
}

// Replaces the viewer's file dialog with the two paths held here, so a test picks a file by
// setting file or csv before it triggers the command.
class AnalizzaSpesometro : public GriglieSpesometroDb {
protected:
    void SetUp() override
    {
        GriglieSpesometroDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_scelta = frmSpesometroAnalizza::ScegliFile;
        // The paths are read when the viewer asks, not now, so a test can change them between two
        // selections. The lambda holds this, which is why TearDown puts the earlier function back
        // before the fixture goes away.
        frmSpesometroAnalizza::ScegliFile = [this](QWidget*, bool salvataggio) {
            return salvataggio ? csv : file;
        };
    }
    void TearDown() override
    {
        frmSpesometroAnalizza::ScegliFile = m_scelta;
        GriglieSpesometroDb::TearDown();
    }
    QString scrivi(const char* nome, const QByteArray& dati)
    {
        const QString p = dir->path() + QLatin1Char('/') + QLatin1String(nome);
        QFile f(p);
        // EXPECT rather than ASSERT, because an ASSERT cannot be used in a function that returns a
        // value. The QFile closes on return, so the bytes are on disk before the viewer opens the
        // path.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dati);
        return p;
    }
    static QStringList colonna(const FlexGrid& g, int c)
    {
        // Row 0 is the heading, so the data start at 1 and a grid without data gives an empty
        // list.
        QStringList t;
        for (int r = 1; r < g.Rows(); ++r) t << g.TextMatrix(r, c);
        return t;
    }
    QString file, csv;
    std::function<QString(QWidget*, bool)> m_scelta;
};

TEST_P(AnalizzaSpesometro, UnaRigaPerCampoDeiRecordCeD)
{
    // Six records, but the A, B, E and Z ones carry a field only to prove that they are passed
    // over. One field from C and three from D give four rows, five with the heading.
    const QByteArray dati = record('A', "", {{"FE001001", "non letto"}}) + record('B', "00000001", {{"FE001001", "x"}}) +
                            record('C', "00000001", {{"FA001001", "01234567890"}}) +
                            record('D', "00000002", {{"FE001001", "1"}, {"FE001002", "RSSMRA85T10A562S"}, {"ZZ999999", "ab"}}) +
                            record('E', "00000003", {{"FE001001", "x"}}) + record('Z', "", {{"FE001001", "x"}});
    file = scrivi("spesometro.txt", dati);
    auto w = Apri<frmSpesometroAnalizza>();
    const FlexGrid& g = *w->vsMovimenti;
    EXPECT_EQ(w->lblNomeFile->text(), "(nessun file selezionato)");
    ASSERT_EQ(g.Cols(), 7);
    EXPECT_EQ(g.TextMatrix(0, 5), "Valore");
    EXPECT_EQ(g.ColWidth(5), 3000);
    w->SelezionaFile();
    EXPECT_EQ(w->lblNomeFile->text(), file);
    ASSERT_EQ(g.Rows(), 5);
    EXPECT_EQ(colonna(g, 0), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(colonna(g, 1), (QStringList{"00000001", "00000002", "00000002", "00000002"}));
    EXPECT_EQ(colonna(g, 2), (QStringList{"FA", "FE", "FE", "ZZ"}));
    EXPECT_EQ(colonna(g, 3), (QStringList{"001", "001", "001", "999"}));
    EXPECT_EQ(colonna(g, 4), (QStringList{"001", "001", "002", "999"}));
    // The 16 characters as written, blanks included; no description for an unknown code.
    EXPECT_EQ(g.TextMatrix(2, 5), "1               ");
    EXPECT_EQ(g.TextMatrix(4, 6), "");
    // The expected text comes from the form's own lookup, so a reworded description does not break
    // the test.
    EXPECT_EQ(g.TextMatrix(2, 6), w->objSpesometro.GetDescrizioneCampo("FE001001").trimmed());
    EXPECT_TRUE(ui.messages.empty());

    // Sorted by the quadro heading (values descending in the file); the export still follows the file.
    file = scrivi("ordine.txt", record('D', "00000005", {{"SE001001", "a"}, {"FE001001", "b"}, {"BL001001", "c"}}));
    w->SelezionaFile();
    // The signal stands in for a mouse click on column 2. The row numbers travel with their rows,
    // hence 3, 2, 1 after the sort.
    Q_EMIT w->vsMovimenti->horizontalHeader()->sectionClicked(2);
    EXPECT_EQ(colonna(g, 2), (QStringList{"BL", "FE", "SE"}));
    EXPECT_EQ(colonna(g, 0), (QStringList{"3", "2", "1"}));
    csv = dir->path() + "/campi.csv";
    ui.messages.clear();
    w->mnuExportCSV_Click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, "Il file " + csv + " è stato creato con successo.");
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Four lines are a heading and three fields. Had the export followed the sorted grid, the
    // first field line would be BL instead of SE.
    const QStringList linee = QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(linee.size(), 4);
    EXPECT_TRUE(linee[1].startsWith("00000005;SE;")) << linee[1].toStdString();
    EXPECT_TRUE(linee[2].startsWith("00000005;FE;")) << linee[2].toStdString();
    EXPECT_TRUE(linee[3].startsWith("00000005;BL;")) << linee[3].toStdString();

    // Another file: shown alone, numbered from 1.
    file = scrivi("secondo.txt", record('D', "00000009", {{"FR001001", "9"}}));
    w->SelezionaFile();
    EXPECT_EQ(w->lblNomeFile->text(), file);
    EXPECT_EQ(colonna(g, 0), QStringList{"1"});
    EXPECT_EQ(colonna(g, 1), QStringList{"00000009"});
    // A cancelled dialog changes nothing.
    file.clear();
    // An empty path from the hook is what a cancelled dialog looks like; the grid keeps its
    // heading and the one FR row.
    w->SelezionaFile();
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(w->TitoloStampa(), "Stampa contenuto dello spesometro");
}

TEST_P(AnalizzaSpesometro, FileNonTelematiciEdEsportazioneSenzaFile)
{
    auto w = Apri<frmSpesometroAnalizza>();
    const FlexGrid& g = *w->vsMovimenti;
    // Export before any file: the service names the missing file, no success message.
    csv = dir->path() + "/vuoto.csv";
    // A destination is set but no file has been selected. Only the start of the message is
    // compared, since the rest depends on the error.
    w->mnuExportCSV_Click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].prompt.startsWith("Errore non gestito. Codice: ")) << ui.messages[0].prompt.toStdString();
    struct Caso {
        const char* nome;
        QByteArray dati;
    };
    // The lines beginning with "Caro", "Da", "Cordiali", "D1234" and "C" have the first letter of
    // a record that is read, but end long before position 90, where the fields start. The first
    // letter alone must not produce a row.
    const Caso casi[] = {{"vuoto.txt", QByteArray()},
                         {"testo.txt", "Caro cliente,\r\nDa domani...\r\n\r\nCordiali saluti\r\n"},
                         {"corto.txt", "D1234\r\nC\r\n"}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ui.messages.clear();
        file = scrivi(c.nome, c.dati);
        w->SelezionaFile();
        EXPECT_EQ(g.Rows(), 1);
        EXPECT_TRUE(ui.messages.empty());
    }
    // 40,000 fields: every one loaded, numbered on.
    QByteArray grande;
    std::vector<Campo> pieno;
    for (int k = 0; k < 76; ++k) pieno.push_back({"FE001001", "1"});
    for (int r = 0; r < 526; ++r) grande += record('D', "00000001", pieno);
    // 526 records of 76 fields make 39,976, and these 24 bring the total to 40,000. Their
    // different module number shows that the last row really comes from the end of the file. The
    // count also goes beyond 32,767, the limit of a signed 16-bit row number.
    grande += record('D', "00000002", std::vector<Campo>(pieno.begin(), pieno.begin() + 24));
    file = scrivi("grande.txt", grande);
    w->SelezionaFile();
    ASSERT_EQ(g.Rows(), 40001);
    EXPECT_EQ(g.TextMatrix(40000, 0), "40000");
    EXPECT_EQ(g.TextMatrix(40000, 1), "00000002");
}

RAVO_BOTH_KINDS(AnalizzaSpesometro);

} // namespace
