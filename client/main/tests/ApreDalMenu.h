// A tool of the main window run as the user runs it: the command is available and
// opens one more child window of that class, with its caption, inside the main
// window's area.
#pragma once
#include "main/frmMain.h"
#include <QApplication>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

namespace ravo::test {

template <class W> void ApreDalMenu(frmMain& m, const char* comando, const char* caption)
{
    SCOPED_TRACE(comando);
    EXPECT_TRUE(frmMain::ComandoDisponibile(QString::fromLatin1(comando)));
    const qsizetype prima = m.findChildren<W*>().size();
    m.Esegui_Comando_Form(QString::fromLatin1(comando));
    QApplication::processEvents();
    const QList<W*> aperte = m.findChildren<W*>();
    ASSERT_EQ(aperte.size(), prima + 1);
    W* f = aperte.last();
    EXPECT_EQ(f->windowTitle(), QString::fromUtf8(caption));
    EXPECT_NE(qobject_cast<QMdiSubWindow*>(f->parentWidget()), nullptr);
}

} // namespace ravo::test
