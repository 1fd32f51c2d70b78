/*
 * Checks how a list of command-line arguments becomes a shell command, a file name and one raw
 * line, and how the list of open files pairs paths with frames. The parsing test is table-driven:
 * each row goes through Parse for the command and the file, and the same arguments go separately
 * to RigaGrezza for the raw line. The list test changes one list step by step, so its checks
 * depend on the order of the calls before them.
 */
#include "CKerboApp.h"
#include "CommandLineInfo.h"

#include <QTest>

class TestRigaComando : public QObject {
    Q_OBJECT
private slots:
    void analisi_data()
    {
        QTest::addColumn<QStringList>("argomenti");
        QTest::addColumn<int>("comando");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("grezza");

        QTest::newRow("niente") << QStringList{} << int(CommandLineInfo::FileNew) << ""
                                << "";
        QTest::newRow("percorso") << QStringList{"/home/u/a b.zip"} << int(CommandLineInfo::FileOpen)
                                  << "/home/u/a b.zip"
                                  << "/home/u/a b.zip";
        QTest::newRow("tra virgolette") << QStringList{"\"/x/a.zip\""} << int(CommandLineInfo::FileOpen)
                                        << "\"/x/a.zip\""
                                        << "\"/x/a.zip\"";
        QTest::newRow("verbo") << QStringList{"?Estrai?/o?/a.zip?"} << int(CommandLineInfo::FileOpen)
                               << "?Estrai?/o?/a.zip?"
                               << "?Estrai?/o?/a.zip?";
        // An option alone leaves the file name empty, as no arguments do; what tells the two apart
        // is the command, FileNothing here against FileNew. The raw line still carries the option.
        QTest::newRow("solo opzioni") << QStringList{"-x"} << int(CommandLineInfo::FileNothing) << ""
                                      << "-x";
        // The first path is the one to open. In the raw line the second is quoted because it holds
        // a space, while a lone path with a space, as in "percorso", stays unquoted.
        QTest::newRow("due file") << QStringList{"/a.zip", "/b c.zip"} << int(CommandLineInfo::FileOpen) << "/a.zip"
                                  << "/a.zip \"/b c.zip\"";
    }
    void analisi()
    {
        QFETCH(QStringList, argomenti);
        QFETCH(int, comando);
        QFETCH(QString, file);
        QFETCH(QString, grezza);
        const CommandLineInfo info = CommandLineInfo::Parse(argomenti);
        QCOMPARE(int(info.m_nShellCommand), comando);
        QCOMPARE(info.m_strFileName, file);
        QCOMPARE(CommandLineInfo::RigaGrezza(argomenti), grezza);
    }

    void listaFileAperti()
    {
        CListaFileAperti lista;
        // Made-up addresses, good for comparison only: nothing may dereference them. They differ
        // from each other and from the null that Trova gives for an unknown path.
        auto* a = reinterpret_cast<IFinestraArchivio*>(0x10);
        auto* b = reinterpret_cast<IFinestraArchivio*>(0x20);
        lista.Aggiungi("/x/a.zip", a);
        lista.Aggiungi("/x/A.zip", b);
        QCOMPARE(lista.Trova("/x/a.zip"), a);
        QCOMPARE(lista.Trova("/x/A.zip"), b);  // case-sensitive
        QCOMPARE(lista.Trova("/x/a.zip "), nullptr);
        lista.ImpostaFrame("/x/a.zip", b);
        QCOMPARE(lista.Trova("/x/a.zip"), b);
        lista.Rimuovi("/x/a.zip");
        QCOMPARE(lista.Trova("/x/a.zip"), nullptr);
        // Two added and one removed leave 1, so ImpostaFrame changed the entry in place instead of
        // adding another.
        QCOMPARE(lista.Conta(), 1);
    }
};

QTEST_GUILESS_MAIN(TestRigaComando)
#include "VerbLine.h"
#include "tst_rigacomando.moc"
