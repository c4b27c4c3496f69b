// The check of a menu tool that opens a child window: the tool enabled, one more
// window of that class inside the main window, with its caption.
#pragma once
#include "main/frmMain.h"
#include <QApplication>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

namespace ravo::test {

template <class W> void ApreFiglia(frmMain& m, const char* comando, const char* caption) {
    SCOPED_TRACE(comando);
    EXPECT_TRUE(frmMain::ComandoDisponibile(QString::fromLatin1(comando)));
    const qsizetype prima = m.findChildren<W*>().size();
    m.Esegui_Comando_Form(QString::fromLatin1(comando));
    QApplication::processEvents();
    const QList<W*> aperte = m.findChildren<W*>();
    ASSERT_EQ(aperte.size(), prima + 1);
    EXPECT_EQ(aperte.last()->windowTitle(), QString::fromUtf8(caption));
    EXPECT_NE(qobject_cast<QMdiSubWindow*>(aperte.last()->parentWidget()), nullptr);
}

} // namespace ravo::test
