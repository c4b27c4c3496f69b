// A database fixture of the service tests made ready for the windows over it:
// scripted answers, the test connection as the program's, a home of its own (the
// "\Temp" and "\Stampe" folders), and the settings read back and written.
#pragma once
#include "AzioniUtente.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "core/clsDB.h"
#include "core/clsRiferimentiStandard.h"
#include "runtime/VbRuntime.h"
#include "ui/ScriptedUserInterface.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>

namespace ravo::test {

// A file dialog that no test answered fails the test at once and is closed, so a
// window that reaches one by mistake gives a failure, not a program waiting for a
// click that never comes.
class DialoghiFileNonPrevisti : public QObject {
public:
    DialoghiFileNonPrevisti() { QCoreApplication::instance()->installEventFilter(this); }
    ~DialoghiFileNonPrevisti() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show)
            if (auto* d = qobject_cast<QFileDialog*>(o)) {
                ADD_FAILURE() << "file dialog not scripted by the test: " << d->windowTitle().toStdString();
                QMetaObject::invokeMethod(d, &QDialog::reject, Qt::QueuedConnection);
            }
        return false;
    }
};

template <class Base> class FinestreDb : public Base {
protected:
    ScriptedUserInterface ui;
    DialoghiFileNonPrevisti m_dialoghiFile;
    std::unique_ptr<QTemporaryDir> dir;
    QByteArray m_home;

    void SetUp() override {
        Base::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure()) return;
        dir = std::make_unique<QTemporaryDir>();
        client::modRavoClient::objDB = std::make_shared<clsDB>();
        client::modRavoClient::objDB->cn = this->cn;
        client::modRavoClient::clientID = Variant(QStringLiteral("NODO1"));
        m_home = qgetenv("RAVO_HOME");
        qputenv("RAVO_HOME", dir->path().toUtf8());
    }
    void TearDown() override {
        qputenv("RAVO_HOME", m_home);
        client::modRavoClient::objDB.reset();
        client::modRavoClient::clientID = Variant();
        Base::TearDown();
    }
    template <class W> std::unique_ptr<W> Apri() {
        auto w = std::make_unique<W>();
        EXPECT_TRUE(MostraAttiva(w.get()));
        QApplication::processEvents();
        return w;
    }
    // A list entry chosen as the user does: the window's activation handlers run.
    static void Scegli(QComboBox* c, int i) {
        c->setCurrentIndex(i);
        Q_EMIT c->activated(i);
    }
    // Enter in campo of a print window with 5 rows per page: the rows check alone
    // answers and the window stays open.
    void InvioConPocheRighe(QWidget* finestra, QLineEdit* txtRighePagina, QWidget* campo) {
        txtRighePagina->setText(QStringLiteral("5"));
        campo->setFocus();
        QApplication::processEvents();
        QTest::keyClick(campo, Qt::Key_Return);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].prompt, "Il numero di righe per pagina deve essere almeno 12.");
        EXPECT_TRUE(finestra->isVisible());
    }
    // Each rows-per-page text refused by the print (stampa): the rows message alone,
    // the focus on the field, no print file (prefisso*) left in "\Temp".
    void RighePaginaRifiutate(QLineEdit* txtRighePagina, std::initializer_list<const char*> righe,
                              const std::function<void()>& stampa, const QString& prefisso) {
        for (const char* r : righe) {
            SCOPED_TRACE(r);
            ui.messages.clear();
            txtRighePagina->setText(QString::fromUtf8(r));
            stampa();
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(ui.messages[0].prompt, "Il numero di righe per pagina deve essere almeno 12.");
            EXPECT_EQ(QApplication::focusWidget(), txtRighePagina);
            EXPECT_TRUE(QDir(dir->path() + QStringLiteral("/Temp")).entryList({prefisso + QLatin1Char('*')}).isEmpty());
        }
    }
    // The names of a band's tools, separators left out.
    static QStringList Strumenti(const ActiveBarBand* banda) {
        QStringList nomi;
        for (const ActiveBarTool* t : banda->Tools())
            if (!t->IsSeparator()) nomi << t->Name();
        return nomi;
    }
    QString Riferimento(const QString& nome) {
        clsRiferimentiStandard r;
        r.cn = this->cn;
        return vb::AsText(r.GetRiferimentoStandard(Variant(nome), Variant("<nessuno>")));
    }
    void Imposta(const QString& nome, const QString& valore) {
        clsRiferimentiStandard r;
        r.cn = this->cn;
        r.SetRiferimentoStandard(Variant(nome), Variant(valore));
    }
};

// Amounts in cents, as a company's, for the formats of the windows' fields; the
// decimals before put back after.
template <class Base> class ImportiInCentesimi : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        m_decimaliPrima = client::modRavoClient::Decimali_importi;
        client::modRavoClient::Decimali_importi = 2;
    }
    void TearDown() override {
        client::modRavoClient::Decimali_importi = m_decimaliPrima;
        Base::TearDown();
    }

private:
    qint16 m_decimaliPrima = 0;
};

} // namespace ravo::test
