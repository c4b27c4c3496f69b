// ravo-bench einvoicebrowse [--files N] [--turns T]: a folder of N received invoice
// files (default 5,000: four in five plain FatturaPA invoices of 20 lines, one in
// five signed) listed by the invoice browser's CaricaFattureCartella into its grid,
// on view offscreen, against the folder listed and each plain file parsed once with
// libxml2 and each signed file unwrapped in memory with OpenSSL's CMS functions.
// Both sides in turns (default 3, after a warm-up); one line ending in
// "ratio X.XX" (browser/bare, the median of the turns), with the files per second.
#include "Workloads.h"
#include "BenchComune.h"
#include "controls/FlexGrid.h"
#include "einvoiceimport/frmBrowseFE.h"
#include "ui/ScriptedUserInterface.h"
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

using namespace ravo;
using namespace ravo::bench;

namespace {

// The document depends only on i, so every run with the same N fills the folder with the same
// invoices. Its sums agree: ten lines of 100.00 at 22% and ten at 10% give 1000 + 220 + 1000 + 100
// = 2320.00, the total that EinvoiceBrowse later looks for in the grid.
QByteArray Fattura(int i) {
    // The first arg fills every %1, then the two-string arg fills %2 and %3 together. For i = 4
    // that gives number FT5, seller code 00000000005 and date 2024-01-05. Seller codes repeat
    // after 10,000 files and dates after 360, so the date never leaves 2024.
    QString x = QStringLiteral(
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><p:FatturaElettronica versione=\"FPR12\" "
                    "xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\"><FatturaElettronicaHeader>"
                    "<DatiTrasmissione><IdTrasmittente><IdPaese>IT</IdPaese><IdCodice>01234567890</IdCodice></IdTrasmittente>"
                    "<ProgressivoInvio>%1</ProgressivoInvio><FormatoTrasmissione>FPR12</FormatoTrasmissione>"
                    "<CodiceDestinatario>0000000</CodiceDestinatario></DatiTrasmissione><CedentePrestatore><DatiAnagrafici>"
                    "<IdFiscaleIVA><IdPaese>IT</IdPaese><IdCodice>%2</IdCodice></IdFiscaleIVA><Anagrafica>"
                    "<Denominazione>Venditore %1 Srl</Denominazione></Anagrafica><RegimeFiscale>RF01</RegimeFiscale>"
                    "</DatiAnagrafici><Sede><Indirizzo>Via Roma 1</Indirizzo><CAP>00100</CAP><Comune>Roma</Comune>"
                    "<Nazione>IT</Nazione></Sede></CedentePrestatore><CessionarioCommittente><DatiAnagrafici><IdFiscaleIVA>"
                    "<IdPaese>IT</IdPaese><IdCodice>09876543210</IdCodice></IdFiscaleIVA><Anagrafica><Denominazione>Bench "
                    "Spa</Denominazione></Anagrafica></DatiAnagrafici><Sede><Indirizzo>Via Po 2</Indirizzo><CAP>10100</CAP>"
                    "<Comune>Torino</Comune><Nazione>IT</Nazione></Sede></CessionarioCommittente></FatturaElettronicaHeader>"
                    "<FatturaElettronicaBody><DatiGenerali><DatiGeneraliDocumento><TipoDocumento>TD01</TipoDocumento>"
                    "<Divisa>EUR</Divisa><Data>2024-%3</Data><Numero>FT%1</Numero>"
                    "<ImportoTotaleDocumento>2320.00</ImportoTotaleDocumento></DatiGeneraliDocumento></DatiGenerali>"
                    "<DatiBeniServizi>")
                    .arg(i + 1)
                    .arg(QStringLiteral("%1").arg(1 + i % 10000, 11, 10, QLatin1Char('0')),
                         QDate(2024, 1, 1).addDays(i % 360).toString(QStringLiteral("MM-dd")));
    for (int l = 1; l <= 20; ++l)
        x += QStringLiteral("<DettaglioLinee><NumeroLinea>%1</NumeroLinea><Descrizione>Articolo %1</Descrizione>"
                            "<PrezzoUnitario>100.00</PrezzoUnitario><PrezzoTotale>100.00</PrezzoTotale>"
                            "<AliquotaIVA>%2</AliquotaIVA></DettaglioLinee>")
                 .arg(l)
                 .arg(l <= 10 ? "22.00" : "10.00");
    // These two summaries restate the rate split of the loop above; changing the line count, price
    // or rates means changing them, the document total and the payment amount too.
    x += QStringLiteral(
        "<DatiRiepilogo><AliquotaIVA>22.00</AliquotaIVA><ImponibileImporto>1000.00</ImponibileImporto><Imposta>220.00"
        "</Imposta></DatiRiepilogo><DatiRiepilogo><AliquotaIVA>10.00</AliquotaIVA><ImponibileImporto>1000.00"
        "</ImponibileImporto><Imposta>100.00</Imposta></DatiRiepilogo></DatiBeniServizi><DatiPagamento>"
        "<CondizioniPagamento>TP02</CondizioniPagamento><DettaglioPagamento><ModalitaPagamento>MP05</ModalitaPagamento>"
        "<DataScadenzaPagamento>2024-12-31</DataScadenzaPagamento><ImportoPagamento>2320.00</ImportoPagamento>"
        "</DettaglioPagamento></DatiPagamento></FatturaElettronicaBody></p:FatturaElettronica>");
    return x.toUtf8();
}

// One throw-away signer for every signed file of the folder.
class Firmatario {
public:
    // Builds a self-issued certificate: subject and issuer are the same name and its own key signs
    // it. It is valid from now for 86400 seconds, one day. X509_sign comes last because the
    // signature covers all the fields set before it.
    Firmatario() {
        m_chiave = EVP_RSA_gen(2048);
        m_cert = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(m_cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(m_cert), 0);
        X509_gmtime_adj(X509_getm_notAfter(m_cert), 86400);
        X509_set_pubkey(m_cert, m_chiave);
        // This pointer belongs to the certificate and is not freed here; X509_set_issuer_name
        // makes its own copy of the name.
        X509_NAME* nome = X509_get_subject_name(m_cert);
        X509_NAME_add_entry_by_txt(nome, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Bench"), -1, -1, 0);
        X509_set_issuer_name(m_cert, nome);
        X509_sign(m_cert, m_chiave, EVP_sha256());
    }
    // X509_set_pubkey took its own reference to the key, so certificate and key are each released
    // once, in either order.
    ~Firmatario() {
        X509_free(m_cert);
        EVP_PKEY_free(m_chiave);
    }
    // Returns the DER form of a CMS message that carries the invoice inside it, since no detached
    // flag is given. CMS_BINARY keeps the bytes as they are, without the line-ending conversion
    // made for text.
    QByteArray Firma(const QByteArray& contenuto) const {
        BIO* in = BIO_new_mem_buf(contenuto.constData(), int(contenuto.size()));
        CMS_ContentInfo* cms = CMS_sign(m_cert, m_chiave, nullptr, in, CMS_BINARY);
        BIO* out = BIO_new(BIO_s_mem());
        i2d_CMS_bio(out, cms);
        char* p = nullptr;
        const long n = BIO_get_mem_data(out, &p);
        // The bytes must be copied before BIO_free, as p points into the memory BIO's own buffer.
        QByteArray r(p, int(n));
        BIO_free(out);
        BIO_free(in);
        CMS_ContentInfo_free(cms);
        return r;
    }

private:
    // Both handles are owned by this object, so it must not be copied: two destructors would free
    // the same key and certificate.
    EVP_PKEY* m_chiave = nullptr;
    X509* m_cert = nullptr;
};

// The bare side: the folder listed, each plain file parsed once, each signed file's
// content taken out and its signature checked in memory. The files it read.
int Nudo(const QString& cartella) {
    int letti = 0;
    const QStringList nomi = QDir(cartella).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& nome : nomi) {
        QFile f(QDir(cartella).filePath(nome));
        if (!f.open(QIODevice::ReadOnly)) Fallisci(QStringLiteral("cannot read ") + nome);
        const QByteArray dati = f.readAll();
        // The suffix alone picks the path, and it matches the lower-case ending EinvoiceBrowse
        // gives its signed files.
        if (nome.endsWith(QLatin1String(".p7m"))) {
            BIO* in = BIO_new_mem_buf(dati.constData(), int(dati.size()));
            CMS_ContentInfo* cms = d2i_CMS_bio(in, nullptr);
            BIO* out = BIO_new(BIO_s_mem());
            // The store stays empty: CMS_NO_SIGNER_CERT_VERIFY skips the certificate chain, which
            // a self-issued signer could not satisfy here. The signature itself is still checked,
            // with the certificate carried in the message.
            X509_STORE* store = X509_STORE_new();
            // A file counts only if it decodes, its signature verifies and some content came out;
            // any other file leaves the count short, which the caller detects.
            if (cms && CMS_verify(cms, nullptr, store, nullptr, out, CMS_NO_SIGNER_CERT_VERIFY | CMS_BINARY) == 1 &&
                BIO_ctrl_pending(out) > 0)
                ++letti;
            // OpenSSL's error queue belongs to the thread, so leftovers from one file would
            // otherwise be seen by later calls, the browser's included.
            ERR_clear_error();
            X509_STORE_free(store);
            BIO_free(out);
            CMS_ContentInfo_free(cms);
            BIO_free(in);
        } else {
            xmlDocPtr d = xmlReadMemory(dati.constData(), int(dati.size()), nullptr, nullptr, XML_PARSE_NONET);
            if (d && xmlDocGetRootElement(d)) ++letti;
            // xmlFreeDoc accepts null, so a failed parse needs no branch of its own.
            xmlFreeDoc(d);
        }
    }
    return letti;
}

} // namespace

int ravo::bench::EinvoiceBrowse(const QStringList& argomenti) {
    Argomenti a;
    if (!LeggiArgomenti(argomenti, "einvoicebrowse [--files N] [--turns T]", {QStringLiteral("--files"), QStringLiteral("--turns")},
                        {}, a))
        return 2;
    // With at least ten files the folder always holds both kinds: i = 4 and i = 9 are signed.
    const int quanti = std::clamp(a.numero(QStringLiteral("--files"), 5000), 10, 200000);
    const int turni = std::clamp(a.numero(QStringLiteral("--turns"), 3), 1, 50);
    return EseguiMisure([&] {
        // Declared first in the lambda, so the folder is removed last, after the window and the
        // scripted interface are gone.
        QTemporaryDir dir(QDir(CartellaBench()).filePath(QStringLiteral("einvoicebrowse_XXXXXX")));
        if (!dir.isValid()) Fallisci(QStringLiteral("cannot make the work folder"));
        // The unwrapped copies go to this run's own program folder, removed with it.
        const QByteArray home = qgetenv("RAVO_HOME");
        // Set before the window exists and before any file is loaded; the old value is kept in
        // home for the end of the run.
        qputenv("RAVO_HOME", dir.filePath(QStringLiteral("programma")).toUtf8());
        const QString cartella = dir.filePath(QStringLiteral("ricevute"));
        QDir().mkpath(cartella);
        const Firmatario firmatario;
        int firmati = 0;
        for (int i = 0; i < quanti; ++i) {
            const bool firmato = i % 5 == 4;
            firmati += firmato;
            // Six padded digits make name order equal to creation order over the whole permitted
            // range of N.
            QFile f(QDir(cartella).filePath(QStringLiteral("IT01234567890_%1.xml%2").arg(i, 6, 10, QLatin1Char('0')).arg(
                firmato ? QStringLiteral(".p7m") : QString())));
            if (!f.open(QIODevice::WriteOnly) || f.write(firmato ? firmatario.Firma(Fattura(i)) : Fattura(i)) < 0)
                Fallisci(QStringLiteral("cannot write the invoices"));
        }
        ScriptedUserInterface ui;
        client::frmBrowseFE w;
        // Showing the window and handling its first events here keeps that cost out of the timed
        // turns.
        w.show();
        QApplication::processEvents();
        const Mediane m = InTurni(
            turni,
            [&] {
                const double s = Secondi([&] {
                    // The event pass is inside the timing, so repaints queued by the load count as
                    // browser time.
                    w.CaricaFattureCartella(cartella);
                    QApplication::processEvents();
                });
                // Row 0 is the heading, so 5,000 files must give 5,001 rows. The check runs on
                // every turn, so a reload has to replace the earlier rows, not add to them.
                if (w.vsGriglia->Rows() != quanti + 1 || !ui.messages.empty())
                    Fallisci(QStringLiteral("listed %1 rows of %2, %3 messages").arg(w.vsGriglia->Rows() - 1).arg(quanti).arg(
                        ui.messages.size()));
                // All invoices share one total, so this holds whichever file is listed last; it
                // shows that the load reached the end with amounts read.
                if (w.vsGriglia->TextMatrix(quanti, client::frmBrowseFE::colImporto) != QStringLiteral("2.320,00"))
                    Fallisci(QStringLiteral("last row unread: ") + w.vsGriglia->TextMatrix(quanti, 0));
                return s;
            },
            [&] {
                int letti = 0;
                const double s = Secondi([&] { letti = Nudo(cartella); });
                // A short count would make the bare side look faster than it is, so the run fails
                // instead of printing a ratio.
                if (letti != quanti) Fallisci(QStringLiteral("bare side read %1 of %2").arg(letti).arg(quanti));
                return s;
            });
        std::printf("%-12s %6d files (%d signed)  browser %7.3f s (%.0f files/s)  bare %7.3f s (%.0f files/s)  ratio %.2f\n",
                    "einvoicebrowse", quanti, firmati, m.servizio, quanti / m.servizio, m.raw, quanti / m.raw, m.ratio);
        std::fflush(stdout);
        // qgetenv gives a null array for an unset variable, which keeps "unset" apart from "set
        // but empty" when the environment is put back.
        if (home.isNull()) qunsetenv("RAVO_HOME");
        else qputenv("RAVO_HOME", home);
    });
}
