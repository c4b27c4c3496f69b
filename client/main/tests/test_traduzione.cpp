// Qt's own texts in Italian: the text boxes' context menu, the child windows'
// system menu and the file dialog's captions come from Qt's translation, which
// the program loads at start.
#include "main/Application.h"
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTemporaryDir>
#include <QTranslator>
#include <gtest/gtest.h>
#include <memory>

namespace {

QStringList testiMenu(QMenu* m) {
    QStringList t;
    for (QAction* a : m->actions())
        if (!a->isSeparator()) t << a->text();
    return t;
}

TEST(TraduzioneQt, MenuEDialoghiInItaliano) {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    std::unique_ptr<QTranslator> t(ravo::CaricaTraduzioneQt(*app));
    ASSERT_NE(t, nullptr) << "qtbase_it is not installed (scripts/setup installs qt6-translations-l10n)";

    QLineEdit e(QStringLiteral("testo"));
    std::unique_ptr<QMenu> contesto(e.createStandardContextMenu());
    const QStringList voci = testiMenu(contesto.get());
    EXPECT_TRUE(voci.filter(QStringLiteral("Copia")).size() == 1) << voci.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(voci.filter(QStringLiteral("Incolla")).size() == 1) << voci.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(voci.filter(QStringLiteral("Copy")).isEmpty());

    QMdiArea area;
    QMdiSubWindow* sub = area.addSubWindow(new QWidget);
    const QStringList sistema = testiMenu(sub->systemMenu());
    EXPECT_TRUE(sistema.filter(QStringLiteral("Chiudi")).size() == 1) << sistema.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(sistema.filter(QStringLiteral("Close")).isEmpty());

    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Save As"), QStringLiteral("Salva come"));

    // Without the translator Qt speaks English again: what the test saw came from it.
    t.reset();
    std::unique_ptr<QMenu> inglese(e.createStandardContextMenu());
    EXPECT_FALSE(testiMenu(inglese.get()).filter(QStringLiteral("Copy")).isEmpty());
}

TEST(TraduzioneQt, CartellaSenzaTraduzione) {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    QTemporaryDir vuota;
    EXPECT_EQ(ravo::CaricaTraduzioneQt(*app, vuota.path()), nullptr);
}

} // namespace
