// Test environment of client/common: the program folder, the key file and the
// per-user settings live in a temporary folder of the test program, never in the
// user's own. Each test gets a clean program folder.
#pragma once
#include "QtPrinters.h"
#include "runtime/Variant.h"
#include "ui/ScriptedUserInterface.h"
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace ravo::test {

// The folder of the whole test program (key file and settings).
QString cartellaProva();

// A text as the routines get it from a field.
inline Variant V(const QString& s) { return Variant(s); }

class CommonTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    QString home() const { return m_home->path(); }
    // Writes raw bytes to a file below the program folder (folders created).
    QString scrivi(const QString& relativo, const QByteArray& bytes) const;
    QByteArray leggi(const QString& path) const;
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<ScriptedUserInterface> ui;
};

} // namespace ravo::test
