// The command "Codifica dei nomi…" in the window: the tree and the list show the names read again.

#include "BancoFinestra.h"
#include "CCodificaNomi.h"
#include "IdComandi.h"
#include "RawZipBuilder.h"

#include <QFile>

#include <iconv.h>

namespace {

// The output buffer is as long as the UTF-8 input. That is enough because CP866 writes one byte
// per character and UTF-8 needs at least one: "Привет.txt" takes 16 bytes in UTF-8 and 10 in
// CP866.
QByteArray InCp866(const QString& strNome)
{
    QByteArray utf8 = strNome.toUtf8();
    QByteArray uscita(utf8.size(), '\0');
    iconv_t cd = iconv_open("CP866", "UTF-8");
    char* pIn = utf8.data();
    char* pOut = uscita.data();
    size_t nIn = static_cast<size_t>(utf8.size());
    size_t nOut = static_cast<size_t>(uscita.size());
    iconv(cd, &pIn, &nIn, &pOut, &nOut);
    iconv_close(cd);
    // iconv leaves in nOut the room it did not use, so 16 - 6 = 10 bytes remain for "Привет.txt"
    // and the zero padding is cut off.
    return uscita.left(uscita.size() - static_cast<qsizetype>(nOut));
}

}  // namespace

class TestCodificaFinestra : public QObject {
    Q_OBJECT
private slots:
    void commandShowsTheNamesReadAgain_data()
    {
        QTest::addColumn<int>("visualizzazione");  // 0 tree, 1 flat
        QTest::newRow("tree") << 0;
        QTest::newRow("flat") << 1;
    }

    void commandShowsTheNamesReadAgain()
    {
        QFETCH(int, visualizzazione);
        BancoFinestra prova;
        // Written before the archive opens, because the layout of the new window comes from this
        // value.
        platform::ProfileStore().writeProfileInt(QStringLiteral("Impostazioni"), QStringLiteral("Visualizzazione"),
                                                 visualizzazione);
        const QString strZip = prova.Percorso(QStringLiteral("russo.zip"));
        RawZipBuilder builder;
        for (const QString& strNome : {QStringLiteral("Документы/Отчёт.doc"), QStringLiteral("Привет.txt")}) {
            RawZipBuilder::Entry voce;
            voce.name = InCp866(strNome);
            voce.content = "x";
            builder.add(voce);
        }
        QFile file(strZip);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(builder.build());
        file.close();
        // Read wrongly on purpose: the choice remembered for the archive.
        CCodificaNomi::Ricorda(strZip, zip::NameEncoding::cp437);
        QVERIFY(prova.pFrame->ApriArchivio(strZip));
        CChildFrame* pFinestra = prova.pFrame->FinestraAttiva();
        QVERIFY(pFinestra);
        QVERIFY(prova.Abilitato(IdComandi::CodificaNomi));
        // Read as CP437 the same bytes give other letters. Without this check the test would also
        // pass if the name had been right from the start.
        QVERIFY(!BancoFinestra::Nomi(*pFinestra->Lista()).contains(QStringLiteral("Привет.txt")));

        prova.ambiente.ui.addAnswer(QStringLiteral("testo:CP866"));
        prova.Tabella().Esegui(IdComandi::CodificaNomi);

        const QStringList aNomi = BancoFinestra::Nomi(*pFinestra->Lista());
        QVERIFY2(aNomi.contains(QStringLiteral("Привет.txt")), qPrintable(aNomi.join('|')));
        // At the root the tree layout lists the folder, while the flat one lists the file inside
        // it by its bare name.
        if (visualizzazione == 0) {
            QVERIFY(aNomi.contains(QStringLiteral("Документы")));
            QCOMPARE(BancoFinestra::Figli(pFinestra->Albero()->Radice()), QStringList{QStringLiteral("Документы")});
        } else {
            QVERIFY(aNomi.contains(QStringLiteral("Отчёт.doc")));
        }
        // The command must also replace the remembered cp437, not just redraw the names.
        QCOMPARE(CCodificaNomi::Per(strZip), zip::NameEncoding::cp866);
    }
};

QTEST_MAIN(TestCodificaFinestra)
#include "tst_codifica_finestra.moc"
