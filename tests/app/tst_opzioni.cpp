/*
 * Checks the options table that COptions::Kerbo() builds: its keys and defaults, the rows of its
 * tree, and the way values move to the stored profile, back from it and through a backup. Each
 * test builds its own COptions, so the state the tests share is the stored registry, which init()
 * deletes before each of them. The save test writes through platform::ProfileStore and reads back
 * through CLVRegistro, so both have to reach the same stored values.
 */
#include "AmbienteProva.h"
#include "CLVRegistro.h"
#include "COptions.h"
#include "ProfileStore.h"
#include "Registry.h"

#include <QDir>
#include <QTest>

class TestOpzioni : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        AmbienteProva::ProteggiCartelleUtente();
        // Otherwise the Stile of 2 stored by caricaMantieneIDefaultMancanti() would still be there
        // for the save test that runs after it.
        QDir(platform::Registry::shared().directory()).removeRecursively();
    }

    void chiaviEDefault()
    {
        const COptions opzioni = COptions::Kerbo();
        const QStringList attese{"MostraTrucchi",
                                 "Visualizzazione",
                                 "Stile",
                                 "NonMostrareAssociazioni",
                                 "AssociaZip",
                                 "UsaShellExt",
                                 "NelSendTo",
                                 "ShellSmart",
                                 "KerboClassico",
                                 "StartPage",
                                 "AvvertimentoPassword",
                                 "SelezioneSoloNome",
                                 "Compressione",
                                 "Skin",
                                 "CifraturaAES"};
        QCOMPARE(opzioni.Chiavi(), attese);
        // Matched to attese by position, so a new key needs its default at the same index:
        // Compressione, at index 12, has -1.
        const QList<int> valori{1, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 0, -1, 1, 0};
        for (int i = 0; i < attese.size(); ++i)
            QCOMPARE(opzioni.Valore(attese[i]), valori[i]);
    }

    void voci()
    {
        const COptions opzioni = COptions::Kerbo();
        const auto& voci = opzioni.Voci();
        QCOMPARE(voci.size(), 31);
        // Each bitmap is loaded once; pictures are indexes into that list.
        const auto immagine = [&](int indice) { return opzioni.Bitmap().at(indice); };
        for (const _OPTIONITEM& voce : voci) {
            QCOMPARE(voce.nStato, COptions::StatoAbilitato);
            if (voce.IsGruppo()) {
                QCOMPARE(voce.nValore, -1);
                QCOMPARE(immagine(voce.nImmagineOn), int(COptions::BitmapGruppo));
                // A group has no on or off state, so both indexes lead to the same picture.
                QCOMPARE(voce.nImmagineOff, voce.nImmagineOn);
                QCOMPARE(voce.Profondita(), 0);
            }
        }
        QCOMPARE(opzioni.Bitmap().size(), 5);

        const _OPTIONITEM& lista = voci.at(4);
        // The leading tabs carry the depth: two of them here, so Profondita() gives 2 and
        // TestoVisibile() drops both.
        QCOMPARE(lista.strTesto, QString("\t\tLista"));
        QCOMPARE(lista.TestoVisibile(), QString("Lista"));
        QCOMPARE(lista.Profondita(), 2);
        QCOMPARE(lista.strChiave, QString("Stile"));
        // A radio row stands for one value of its key: Lista is the row for Stile equal to 3.
        QCOMPARE(lista.nValore, 3);
        QCOMPARE(immagine(lista.nImmagineOn), int(COptions::BitmapRadioOn));
        QCOMPARE(immagine(lista.nImmagineOff), int(COptions::BitmapRadioOff));

        const _OPTIONITEM& trucchi = voci.at(1);
        QCOMPARE(trucchi.strChiave, QString("MostraTrucchi"));
        QCOMPARE(immagine(trucchi.nImmagineOn), int(COptions::BitmapCheckOn));
        QCOMPARE(immagine(trucchi.nImmagineOff), int(COptions::BitmapCheckOff));

        QCOMPARE(voci.at(28).strTesto, QString("\tTema Vela Kerbo"));
        QCOMPARE(voci.last().strChiave, QString("CifraturaAES"));
        QCOMPARE(voci.at(10).strTesto, QString("\tNon chiedere di ripristinare le associazioni all'avvio"));
    }

    void caricaMantieneIDefaultMancanti()
    {
        platform::ProfileStore profilo;
        profilo.writeProfileInt("Impostazioni", "Stile", 2);
        COptions opzioni = COptions::Kerbo();
        // Only Stile is stored, so loading replaces its default of 0 with 2 and has to leave the
        // other options as they were, not reset them to 0.
        opzioni.Carica(profilo, "Impostazioni");
        QCOMPARE(opzioni.Valore("Stile"), 2);
        QCOMPARE(opzioni.Valore("KerboClassico"), 1);
        QCOMPARE(opzioni.Valore("Compressione"), -1);
    }

    void salvaScriveOgniChiave()
    {
        platform::ProfileStore profilo;
        COptions opzioni = COptions::Kerbo();
        opzioni.Carica(profilo, "Impostazioni");
        opzioni.Salva(profilo, "Impostazioni");
        CLVRegistro registro;
        QVERIFY(registro.Open("Software\\Lumvane\\Kerbo\\Impostazioni", false));
        // 12345 is no option's default, so a key that was not written shows up as a mismatch. The
        // -1 of Compressione has to survive being stored as a DWORD.
        for (const QString& chiave : opzioni.Chiavi())
            QCOMPARE(registro.ReadDWORD(chiave, false, 12345), opzioni.Valore(chiave));
    }

    void backupERipristino()
    {
        COptions opzioni = COptions::Kerbo();
        opzioni.Backup();
        opzioni.ImpostaValore("Visualizzazione", 1);
        opzioni.ImpostaValore("Compressione", 9);
        opzioni.Ripristina();
        QCOMPARE(opzioni.Valore("Visualizzazione"), 0);
        QCOMPARE(opzioni.Valore("Compressione"), -1);
    }
};

QTEST_GUILESS_MAIN(TestOpzioni)
#include "tst_opzioni.moc"
