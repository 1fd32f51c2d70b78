// The GTK file managers' menu code (kerbo-items.c): the menu kerboext builds, read as the
// extensions read it, and what they do when kerboext misbehaves (no menu, and never a frozen
// file manager); the item chosen runs kerboext with its number and the selection.

// GLib's headers first: they use a name that Qt's keywords take.
#include "kerbo-items.h"

#include "AmbienteProva.h"
#include "ArchivioProva.h"
#include "ProvaKerboExt.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

struct ElencoPercorsi {
    GPtrArray* pPercorsi = kerbo_paths_new();
    ~ElencoPercorsi() { g_ptr_array_unref(pPercorsi); }
    void Aggiungi(const QString& strPercorso) { g_ptr_array_add(pPercorsi, g_strdup(QFile::encodeName(strPercorso))); }
};

struct Menu {
    KerboMenu* pMenu = nullptr;
    ~Menu()
    {
        if (pMenu)
            kerbo_menu_unref(pMenu);
    }
};

QString Testo(const char* strTesto)
{
    return QString::fromUtf8(strTesto);
}

}  // namespace

class TestEstensioniGtk : public QObject {
    Q_OBJECT
    QTemporaryDir m_cartella;

    // A stand-in for kerboext: a shell script with the body given.
    QString Finto(const QByteArray& corpo) const
    {
        const QString strProgramma = m_cartella.filePath("kerboext-finto");
        ArchivioProva::Scrivi(strProgramma, "#!/bin/sh\n" + corpo);
        QFile::setPermissions(strProgramma, QFile::permissions(strProgramma) | QFileDevice::ExeOwner);
        return strProgramma;
    }

private slots:
    void init() { AmbienteProva ambiente; }

    // The real kerboext: the submenu's own entry, then each item with its text, help text and
    // picture, as kerboext --list gives them.
    void menuDiKerboExt()
    {
        qputenv("KERBO_KERBOEXT", QFile::encodeName(ProgrammaKerboExt()));
        ImpostaEstensione(1, 0);
        const QString strArchivio = m_cartella.filePath("Le mie foto/a.zip");
        ArchivioProva::Scrivi(strArchivio, {});
        ElencoPercorsi percorsi;
        percorsi.Aggiungi(strArchivio);
        Menu menu{kerbo_menu_new(percorsi.pPercorsi)};
        QVERIFY(menu.pMenu);

        const KerboItem* pTitolo = kerbo_menu_title(menu.pMenu);
        QCOMPARE(Testo(pTitolo->text), QString("Lumvane Kerbo"));
        QCOMPARE(Testo(pTitolo->number), QString());
        QVERIFY2(QFile::exists(Testo(pTitolo->icon)), pTitolo->icon);
        const QStringList aRighe = EseguiKerboExt({"--list", strArchivio}).Righe();
        QCOMPARE(kerbo_menu_count(menu.pMenu), guint(aRighe.size()));
        for (guint i = 0; i < kerbo_menu_count(menu.pMenu); ++i) {
            const KerboItem* pVoce = kerbo_menu_item(menu.pMenu, i);
            const QStringList aCampi = aRighe.at(static_cast<qsizetype>(i)).split('\t');
            QCOMPARE(Testo(pVoce->number), aCampi.at(0));
            QCOMPARE(Testo(pVoce->text), aCampi.at(1));
            QCOMPARE(Testo(pVoce->help), aCampi.at(2));
            QCOMPARE(Testo(pVoce->verb_line), aCampi.at(3));
            QVERIFY2(QFile::exists(Testo(pVoce->icon)), pVoce->icon);
        }
        QVERIFY(!kerbo_menu_item(menu.pMenu, kerbo_menu_count(menu.pMenu)));
    }

    void nessunMenu_data()
    {
        QTest::addColumn<QByteArray>("corpo");
        QTest::newRow("nessuna voce") << QByteArray("exit 0\n");
        QTest::newRow("uscita 1") << QByteArray("printf '\\0T\\0A\\0\\0\\0000\\0V\\0A\\0\\0R\\0'; exit 1\n");
        QTest::newRow("solo il sottomenu") << QByteArray("printf '\\0T\\0A\\0\\0\\0'\n");
        QTest::newRow("un campo in meno") << QByteArray("printf '\\0T\\0A\\0\\0\\0000\\0V\\0A\\0R\\0'\n");
        QTest::newRow("senza lo zero finale") << QByteArray("printf '\\0T\\0A\\0\\0\\0000\\0V\\0A\\0\\0R'\n");
        QTest::newRow("non risponde") << QByteArray("exec sleep 30\n");
        QTest::newRow("programma mancante") << QByteArray();
    }

    // Whatever goes wrong, the file manager gets no menu, and within the time allowed.
    void nessunMenu()
    {
        QFETCH(QByteArray, corpo);
        const QString strProgramma = corpo.isNull() ? m_cartella.filePath("non-esiste/kerboext") : Finto(corpo);
        qputenv("KERBO_KERBOEXT", QFile::encodeName(strProgramma));
        ElencoPercorsi percorsi;
        percorsi.Aggiungi(m_cartella.filePath("a.zip"));
        QElapsedTimer tempo;
        tempo.start();
        Menu menu{kerbo_menu_new(percorsi.pPercorsi)};
        QVERIFY(!menu.pMenu);
        QVERIFY(tempo.elapsed() < 6000);
    }

    // The item chosen: kerboext --invoke with its number and the selection, as an argv.
    void voceScelta()
    {
        const QString strArgomenti = m_cartella.filePath("argomenti");
        QFile::remove(strArgomenti);
        const QByteArray registra =
            "if [ \"$1\" = --invoke ]; then printf '%s\\n' \"$@\" > '" + QFile::encodeName(strArgomenti) +
            "'; exit 0; fi\n"
            "printf '\\0Lumvane Kerbo\\0Aiuto\\0\\0\\0000\\0Prima\\0A\\0\\0R0\\0003\\0Seconda\\0B\\0\\0R3\\0'\n";
        qputenv("KERBO_KERBOEXT", QFile::encodeName(Finto(registra)));
        ElencoPercorsi percorsi;
        percorsi.Aggiungi("/tmp/una cartella/-a.zip");
        percorsi.Aggiungi("/tmp/b.zip");
        Menu menu{kerbo_menu_new(percorsi.pPercorsi)};
        QVERIFY(menu.pMenu);
        QCOMPARE(kerbo_menu_count(menu.pMenu), guint(2));
        QCOMPARE(Testo(kerbo_menu_item(menu.pMenu, 1)->text), QString("Seconda"));
        QVERIFY(kerbo_menu_invoke(menu.pMenu, 1));
        QTRY_VERIFY(QFile::exists(strArgomenti));
        QTRY_COMPARE(ArchivioProva::Leggi(strArgomenti),
                     QByteArray("--invoke\n3\n--\n/tmp/una cartella/-a.zip\n/tmp/b.zip\n"));
        QVERIFY(!kerbo_menu_invoke(menu.pMenu, 2));
    }

    // Only files with a path of their own: a remote one leaves the selection without a menu.
    void soloFileLocali()
    {
        ElencoPercorsi percorsi;
        GFile* pLocale = g_file_new_for_path("/tmp/a.zip");
        GFile* pRemoto = g_file_new_for_uri("sftp://altrove/a.zip");
        QVERIFY(kerbo_paths_add_location(percorsi.pPercorsi, pLocale));
        QVERIFY(!kerbo_paths_add_location(percorsi.pPercorsi, pRemoto));
        QVERIFY(!kerbo_paths_add_location(percorsi.pPercorsi, nullptr));
        QCOMPARE(percorsi.pPercorsi->len, guint(1));
        g_object_unref(pLocale);
        g_object_unref(pRemoto);
    }
};

QTEST_GUILESS_MAIN(TestEstensioniGtk)
#include "tst_estensioni_gtk.moc"
