// The library's objects as a host meets them, loaded into the test: the class factory and its
// refusals, the interface table, the unload rule, the menu's command numbers and pictures,
// the help texts cut to a buffer, and the info tip.

#include "AmbienteProva.h"
#include "ExtensionHost.h"
#include "HostedContextMenu.h"
#include "IKerboShellExt.h"
#include "ProvaKerboExt.h"
#include "SelectionDataObject.h"
#include "ShellBitmap.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <array>

// Loads the KerboExt library into the test process and calls its COM objects directly, as a file
// manager would. Objects come from the class factory, through ExtensionHost or the exported
// DllGetClassObject. A menu object is first initialised with a selection, then asked to fill a
// menu, describe an item or run one. References are counted by hand: each pointer obtained must be
// released, because the library reports whether it may be unloaded and a later test checks that
// report.
Q_DECLARE_METATYPE(GUID)

namespace {

// An identifier that neither the factory nor the objects know, used to provoke refusals.
constexpr GUID guidQualsiasi{0x12345678, 0x1234, 0x5678, {1, 2, 3, 4, 5, 6, 7, 8}};
// IPersist is the base of IPersistFile, but the object does not answer for it.
constexpr IID iidIPersist{0x0000010C, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// Reads the picture from the source tree, to be compared with the one the library hands to the
// menu.
QImage Immagine(int nRisorsa)
{
    return QImage(QStringLiteral(KERBO_SOURCE_DIR "/shellext/bitmaps/%1.xpm").arg(nRisorsa));
}

// A data object that has no file list.
class DatiSenzaFile final : public IDataObject {
public:
    HRESULT QueryInterface(REFIID, void** ppv) override
    {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // The counts are fixed because this object lives on the test's stack: a Release must not
    // delete it.
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT GetData(const FORMATETC*, STGMEDIUM*) override { return DV_E_FORMATETC; }
};

}  // namespace

class TestKerboExtCom : public QObject {
    Q_OBJECT
    ExtensionHost m_ospite{LibreriaKerboExt()};
    QTemporaryDir m_cartella;

    QString Percorso(const QString& strNome) const { return m_cartella.filePath(strNome); }

    // The caller owns the returned reference and must release it; a refusal gives null.
    template <typename Interfaccia>
    Interfaccia* Crea(REFIID iid)
    {
        Interfaccia* pInterfaccia = nullptr;
        if (FAILED(m_ospite.createObject(iid, reinterpret_cast<void**>(&pInterfaccia))))
            return nullptr;
        return pInterfaccia;
    }

    // A context menu initialised with these items; null when Initialize refused them.
    IContextMenu* Menu(const QStringList& aElementi, HRESULT* pRisultato = nullptr)
    {
        IShellExtInit* pInit = Crea<IShellExtInit>(IID_IShellExtInit);
        if (!pInit)
            return nullptr;
        auto* pDati = new SelectionDataObject(aElementi);
        const HRESULT hr = pInit->Initialize(nullptr, pDati, nullptr);
        // Gives up the test's own reference straight after Initialize, so a menu that still needs
        // the data later has to hold it itself.
        pDati->Release();
        if (pRisultato)
            *pRisultato = hr;
        IContextMenu* pMenu = nullptr;
        if (SUCCEEDED(hr))
            pInit->QueryInterface(IID_IContextMenu, reinterpret_cast<void**>(&pMenu));
        // The menu pointer carries its own reference to the same object, so the object outlives
        // this release. After a refusal no such reference exists and this one was the last.
        pInit->Release();
        return pMenu;
    }

private slots:
    // A failure here makes Qt skip the remaining tests, so they can count on a loaded library.
    void initTestCase() { QVERIFY2(m_ospite.load(), qPrintable(m_ospite.errorString())); }

    void init()
    {
        AmbienteProva ambiente;
        ImpostaEstensione(1, 1);
        // Opening for writing creates an empty file, and the temporary QFile closes it at once.
        // The accented name is there for the help texts, where one letter takes two bytes.
        for (const char* nome : {"a.zip", "b.zip", "nota.txt", "Città.zip"})
            QFile(Percorso(QLatin1String(nome))).open(QIODevice::WriteOnly);
    }

    void fabbrica()
    {
        // The QLibrary is a temporary, but its destructor does not unload the library, so the
        // resolved function stays valid.
        auto DllGetClassObject =
            reinterpret_cast<DllGetClassObjectFn>(QLibrary(LibreriaKerboExt()).resolve("DllGetClassObject"));
        QVERIFY(DllGetClassObject);
        // Starts as a non-null address, so a null afterwards proves that the refused call cleared
        // it.
        void* pOggetto = &pOggetto;
        QCOMPARE(DllGetClassObject(guidQualsiasi, IID_IClassFactory, &pOggetto), CLASS_E_CLASSNOTAVAILABLE);
        QCOMPARE(pOggetto, nullptr);
        QCOMPARE(DllGetClassObject(IID_IKerboShellExt, IID_IClassFactory, &pOggetto), CLASS_E_CLASSNOTAVAILABLE);
        QCOMPARE(DllGetClassObject(CLSID_KerboShellExt, IID_IDispatch, &pOggetto), E_NOINTERFACE);
        QCOMPARE(pOggetto, nullptr);

        IClassFactory* pFabbrica = nullptr;
        QCOMPARE(DllGetClassObject(CLSID_KerboShellExt, IID_IClassFactory, reinterpret_cast<void**>(&pFabbrica)), S_OK);
        // The factory serves as the outer object because some non-null pointer is needed; the call
        // must refuse aggregation whoever asks.
        IUnknown* pEsterno = pFabbrica;
        QCOMPARE(pFabbrica->CreateInstance(pEsterno, IID_IUnknown, &pOggetto), CLASS_E_NOAGGREGATION);
        QCOMPARE(pFabbrica->CreateInstance(nullptr, IID_IClassFactory, &pOggetto), E_NOINTERFACE);
        QCOMPARE(pOggetto, nullptr);
        // Every request is a new object.
        IUnknown* pPrimo = nullptr;
        IUnknown* pSecondo = nullptr;
        QCOMPARE(pFabbrica->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&pPrimo)), S_OK);
        QCOMPARE(pFabbrica->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&pSecondo)), S_OK);
        // Both objects are alive at this point. Had the first been released earlier, the second
        // could have received the same address and the comparison would mean nothing.
        QVERIFY(pPrimo != pSecondo);
        pPrimo->Release();
        pSecondo->Release();
        pFabbrica->Release();
    }

    // The identifiers below the six served ones are refused for different reasons: a base
    // interface, the factory's own interface, one that belongs to the host's data, an unknown one,
    // and the class identifier, which is not an interface at all.
    void interfacce_data()
    {
        QTest::addColumn<GUID>("iid");
        QTest::addColumn<bool>("servita");
        QTest::newRow("IUnknown") << IID_IUnknown << true;
        QTest::newRow("IKerboShellExt") << IID_IKerboShellExt << true;
        QTest::newRow("IDispatch") << IID_IDispatch << true;
        QTest::newRow("IShellExtInit") << IID_IShellExtInit << true;
        QTest::newRow("IContextMenu") << IID_IContextMenu << true;
        QTest::newRow("IPersistFile") << IID_IPersistFile << true;
        QTest::newRow("IQueryInfo") << IID_IQueryInfo << true;
        QTest::newRow("IPersist, base di IPersistFile") << iidIPersist << false;
        QTest::newRow("IClassFactory") << IID_IClassFactory << false;
        QTest::newRow("IDataObject") << IID_IDataObject << false;
        QTest::newRow("un'interfaccia qualsiasi") << guidQualsiasi << false;
        QTest::newRow("la classe stessa") << CLSID_KerboShellExt << false;
    }

    // Served interfaces all lead back to one identity; others are refused and give null.
    void interfacce()
    {
        QFETCH(GUID, iid);
        QFETCH(bool, servita);
        IUnknown* pOggetto = Crea<IUnknown>(IID_IUnknown);
        QVERIFY(pOggetto);
        void* pInterfaccia = &pInterfaccia;
        const HRESULT hr = pOggetto->QueryInterface(iid, &pInterfaccia);
        QCOMPARE(hr, servita ? S_OK : E_NOINTERFACE);
        if (servita) {
            IUnknown* pIdentita = nullptr;
            static_cast<IUnknown*>(pInterfaccia)->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&pIdentita));
            // COM tells whether two interfaces belong to one object by comparing their IUnknown
            // pointers, so this has to be the very address first obtained.
            QCOMPARE(pIdentita, pOggetto);
            pIdentita->Release();
            static_cast<IUnknown*>(pInterfaccia)->Release();
        } else {
            QCOMPARE(pInterfaccia, nullptr);
        }
        // Checks the reference count as well. In a served case it goes 1, 2, 3 and back to 1
        // before this call; in a refused one it must have stayed at 1. Both end at 0.
        QCOMPARE(pOggetto->Release(), ULONG(0));
    }

    void scaricamento()
    {
        // Also catches a reference leaked by one of the tests that ran before, since the library
        // would still count a live object.
        QCOMPARE(m_ospite.canUnloadNow(), S_OK);
        IUnknown* pOggetto = Crea<IUnknown>(IID_IUnknown);
        QCOMPARE(m_ospite.canUnloadNow(), S_FALSE);
        pOggetto->Release();
        QCOMPARE(m_ospite.canUnloadNow(), S_OK);

        auto DllGetClassObject =
            reinterpret_cast<DllGetClassObjectFn>(QLibrary(LibreriaKerboExt()).resolve("DllGetClassObject"));
        IClassFactory* pFabbrica = nullptr;
        DllGetClassObject(CLSID_KerboShellExt, IID_IClassFactory, reinterpret_cast<void**>(&pFabbrica));
        QCOMPARE(m_ospite.canUnloadNow(), S_FALSE);
        // The lock has to outlast the factory it was set through: after the release no object is
        // left, and the lock alone keeps the library in use.
        pFabbrica->LockServer(TRUE);
        pFabbrica->Release();
        QCOMPARE(m_ospite.canUnloadNow(), S_FALSE);
        // A second factory undoes the lock set through the first, so the lock is counted for the
        // whole library and not for one factory object.
        DllGetClassObject(CLSID_KerboShellExt, IID_IClassFactory, reinterpret_cast<void**>(&pFabbrica));
        pFabbrica->LockServer(FALSE);
        pFabbrica->Release();
        QCOMPARE(m_ospite.canUnloadNow(), S_OK);
    }

    void inizializzazioneRifiutata_data()
    {
        QTest::addColumn<QStringList>("elementi");
        QTest::addColumn<bool>("datiSenzaFile");
        QTest::newRow("nessun file") << QStringList{} << false;
        // One bad item refuses the whole selection; it is not dropped to leave a menu for the
        // other two.
        QTest::newRow("un elemento illeggibile fra due buoni") << QStringList{"@/a.zip", "", "@/b.zip"} << false;
        QTest::newRow("dati senza elenco di file") << QStringList{} << true;
    }

    void inizializzazioneRifiutata()
    {
        QFETCH(QStringList, elementi);
        QFETCH(bool, datiSenzaFile);
        IShellExtInit* pInit = Crea<IShellExtInit>(IID_IShellExtInit);
        QStringList aPercorsi;
        for (const QString& strElemento : elementi)
            aPercorsi << QString(strElemento).replace('@', m_cartella.path());
        DatiSenzaFile senzaFile;
        auto* pSelezione = new SelectionDataObject(aPercorsi);
        // The selection object is created even when the row uses the stack object, so that the
        // release below is right in both cases.
        IDataObject* pDati = datiSenzaFile ? static_cast<IDataObject*>(&senzaFile) : pSelezione;
        QCOMPARE(pInit->Initialize(nullptr, pDati, nullptr), E_INVALIDARG);
        // A host may pass no data object at all; that is refused in the same way, even after a
        // first refusal on the same object.
        QCOMPARE(pInit->Initialize(nullptr, nullptr, nullptr), E_INVALIDARG);
        pSelezione->Release();
        pInit->Release();
    }

    // Items get command numbers from the first one given, the popup goes where the host said.
    void comandiEPosizione()
    {
        IContextMenu* pMenu = Menu({Percorso("a.zip")});
        QVERIFY(pMenu);
        HMENU hMenu = CreatePopupMenu();
        InsertMenuW(hMenu, 0, MF_BYPOSITION, 1, u"Apri");
        InsertMenuW(hMenu, 1, MF_BYPOSITION, 2, u"Elimina");
        // With CMF_DEFAULTONLY the host wants nothing but its default action, so the extension
        // adds nothing and reports zero items, which is S_OK.
        QCOMPARE(pMenu->QueryContextMenu(hMenu, 1, 100, 200, CMF_DEFAULTONLY), S_OK);
        QCOMPARE(GetMenuItemCount(hMenu), 2);

        // The result is a success code that carries a count: the highest command number used, less
        // the first, plus one. Here that is 106 - 100 + 1 = 7, and the host numbers its next items
        // from there.
        QCOMPARE(pMenu->QueryContextMenu(hMenu, 1, 100, 200, CMF_NORMAL), HRESULT(7));
        // The menu grows by one entry, not seven, because the items sit in the submenu. Inserted
        // at position 1, it pushes "Elimina" from 1 to 2.
        QCOMPARE(GetMenuItemCount(hMenu), 3);
        const ShellMenu::Item& sottomenu = hMenu->items().at(1);
        QCOMPARE(sottomenu.text, QStringLiteral("Lumvane Kerbo"));
        QVERIFY(sottomenu.popup);
        QCOMPARE(hMenu->items().at(2).text, QStringLiteral("Elimina"));
        std::vector<UINT> aNumeri;
        for (const ShellMenu::Item& voce : sottomenu.popup->items())
            aNumeri.push_back(voce.id);
        QCOMPARE(aNumeri, (std::vector<UINT>{100, 101, 102, 103, 104, 105, 106}));
        DestroyMenu(hMenu);
        pMenu->Release();
    }

    // The lists follow the order of the items, so they also fix how many there are: seven for one
    // archive, three for a plain file, four for two archives.
    void immagini_data()
    {
        QTest::addColumn<QStringList>("elementi");
        QTest::addColumn<QList<int>>("bitmap");
        QTest::newRow("archivio") << QStringList{"a.zip"} << QList<int>{203, 203, 203, 202, 205, 205, 205};
        QTest::newRow("file") << QStringList{"nota.txt"} << QList<int>{204, 204, 204};
        QTest::newRow("più archivi") << QStringList{"a.zip", "b.zip"} << QList<int>{204, 204, 204, 203};
    }

    // Each item's normal picture by its role, the ticked one 201, the submenu's own 205.
    void immagini()
    {
        QFETCH(QStringList, elementi);
        QFETCH(QList<int>, bitmap);
        QStringList aPercorsi;
        for (const QString& strElemento : elementi)
            aPercorsi << Percorso(strElemento);
        IContextMenu* pMenu = Menu(aPercorsi);
        HMENU hMenu = CreatePopupMenu();
        pMenu->QueryContextMenu(hMenu, 0, 1, 100, CMF_NORMAL);
        const ShellMenu::Item& sottomenu = hMenu->items().at(0);
        QVERIFY(sottomenu.unchecked && sottomenu.checked);
        QCOMPARE(sottomenu.unchecked->image(), Immagine(205));
        QCOMPARE(sottomenu.checked->image(), Immagine(201));
        QList<int> aTrovate;
        for (const ShellMenu::Item& voce : sottomenu.popup->items()) {
            QVERIFY(voce.unchecked && voce.checked);
            QCOMPARE(voce.checked->image(), Immagine(201));
            // Identifies a picture by comparing pixels with the source files. There is no break: a
            // picture matching none makes the list too short, one matching two makes it too long,
            // and the comparison below fails either way.
            for (int nRisorsa : {202, 203, 204, 205})
                if (voce.unchecked->image() == Immagine(nRisorsa))
                    aTrovate << nRisorsa;
        }
        QCOMPARE(aTrovate, bitmap);
        DestroyMenu(hMenu);
        pMenu->Release();
    }

    // Picture 202 is one pixel wider than the others. A file that failed to load would give an
    // image of size 0 by 0, so this also shows that the pictures used for comparison were really
    // read.
    void dimensioniImmagini()
    {
        for (int nRisorsa : {201, 203, 204, 205})
            QCOMPARE(Immagine(nRisorsa).size(), QSize(14, 14));
        QCOMPARE(Immagine(202).size(), QSize(15, 14));
    }

    // The offset counts from the menu's first item, so 1 is the second one. The size includes the
    // closing zero and counts bytes for ANSI, 16-bit characters for Unicode. A buffer of 14 bytes
    // thus holds the 13 of "Lumvane Kerbo" and the zero.
    void testoComando_data()
    {
        QTest::addColumn<UINT>("offset");
        QTest::addColumn<UINT>("tipo");
        QTest::addColumn<UINT>("dimensione");
        QTest::addColumn<HRESULT>("risultato");
        QTest::addColumn<QString>("testo");
        const QString strAiuto = QStringLiteral("Lumvane Kerbo: Estrai lo Zip nella cartella \"Città\"");
        QTest::newRow("Unicode intero") << 1u << GCS_HELPTEXTW << 200u << S_OK << strAiuto;
        QTest::newRow("ANSI intero") << 1u << GCS_HELPTEXTA << 200u << S_OK << strAiuto;
        QTest::newRow("ANSI tagliato al buffer")
            << 1u << GCS_HELPTEXTA << 14u << S_OK << QStringLiteral("Lumvane Kerbo");
        // "Città" in UTF-8: the "à" is two bytes, never split.
        QTest::newRow("ANSI tagliato dentro una lettera")
            << 1u << GCS_HELPTEXTA << 51u << S_OK
            << QStringLiteral("Lumvane Kerbo: Estrai lo Zip nella cartella \"Citt");
        // Here 49 characters leave 48 for text: 45 up to the opening quote and the three of "Cit".
        QTest::newRow("Unicode tagliato") << 1u << GCS_HELPTEXTW << 49u << S_OK
                                          << QStringLiteral("Lumvane Kerbo: Estrai lo Zip nella cartella \"Cit");
        QTest::newRow("l'ultima voce")
            << 6u << GCS_HELPTEXTW << 200u << S_OK
            << QStringLiteral("Lumvane Kerbo: Estrai in modo intelligente lo Zip nella cartella \"Città\"");
        // Seven items have offsets 0 to 6, so 7 is the first one refused.
        QTest::newRow("oltre la sesta") << 7u << GCS_HELPTEXTW << 200u << E_INVALIDARG << QString();
        // Help texts are the one kind answered: asking for the verb or for validation fails even
        // with an offset that exists.
        QTest::newRow("il verbo") << 1u << GCS_VERBW << 200u << E_INVALIDARG << QString();
        QTest::newRow("la validazione") << 1u << GCS_VALIDATEA << 200u << E_INVALIDARG << QString();
    }

    void testoComando()
    {
        QFETCH(UINT, offset);
        QFETCH(UINT, tipo);
        QFETCH(UINT, dimensione);
        QFETCH(HRESULT, risultato);
        QFETCH(QString, testo);
        IContextMenu* pMenu = Menu({Percorso("Città.zip")});
        HMENU hMenu = CreatePopupMenu();
        pMenu->QueryContextMenu(hMenu, 0, 1, 100, CMF_NORMAL);
        std::array<char16_t, 256> aBuffer{};
        // The '#' filling makes a missing or misplaced closing zero show up as extra characters in
        // the text read back. The buffer's 256 places exceed the largest size passed, 200.
        aBuffer.fill(u'#');
        QCOMPARE(pMenu->GetCommandString(offset, tipo, nullptr, reinterpret_cast<LPSTR>(aBuffer.data()), dimensione),
                 risultato);
        if (risultato == S_OK) {
            // The same memory is read as 16-bit characters or as UTF-8 bytes, depending on which
            // form was asked for.
            const QString strLetto = (tipo & GCS_UNICODE)
                                         ? QString::fromUtf16(aBuffer.data())
                                         : QString::fromUtf8(reinterpret_cast<const char*>(aBuffer.data()));
            QCOMPARE(strLetto, testo);
        }
        DestroyMenu(hMenu);
        pMenu->Release();
    }

    void verboComeTesto()
    {
        IContextMenu* pMenu = Menu({Percorso("a.zip")});
        HMENU hMenu = CreatePopupMenu();
        pMenu->QueryContextMenu(hMenu, 0, 1, 100, CMF_NORMAL);
        CMINVOKECOMMANDINFO info;
        // A verb can be a string or a number packed into the pointer. The string is refused even
        // though the same word heads the line that item 1 starts; items are run by offset alone.
        info.lpVerb = "EstraiPath";
        QCOMPARE(pMenu->InvokeCommand(&info), E_INVALIDARG);
        // One past the last offset, 6, of an archive's menu.
        info.lpVerb = MakeIntVerb(7);
        QCOMPARE(pMenu->InvokeCommand(&info), E_INVALIDARG);
        DestroyMenu(hMenu);
        pMenu->Release();
    }

    void suggerimento()
    {
        IPersistFile* pFile = Crea<IPersistFile>(IID_IPersistFile);
        IQueryInfo* pInfo = nullptr;
        // Both interfaces belong to one object, which is how the name given to Load reaches
        // GetInfoTip.
        pFile->QueryInterface(IID_IQueryInfo, reinterpret_cast<void**>(&pInfo));
        // Points at itself to begin with, so the null below must have been written by the failing
        // call.
        LPWSTR pTesto = reinterpret_cast<LPWSTR>(&pTesto);
        QCOMPARE(pInfo->GetInfoTip(0, &pTesto), E_FAIL);
        QCOMPARE(pTesto, nullptr);

        QCOMPARE(pFile->Load(u"/dove/Foto.ZIP", 0), S_OK);
        QCOMPARE(pInfo->GetInfoTip(0, &pTesto), S_OK);
        QCOMPARE(QString::fromUtf16(pTesto), QStringLiteral("Lumvane Kerbo "));
        // The text is allocated by the library and handed over to the caller, who frees it with
        // the COM allocator.
        CoTaskMemFree(pTesto);

        // A file that is no archive makes it forget the one before.
        QCOMPARE(pFile->Load(u"/dove/nota.txt", 0), S_OK);
        QCOMPARE(pInfo->GetInfoTip(0, &pTesto), E_FAIL);
        DWORD nFlag = 0;
        QCOMPARE(pInfo->GetInfoFlags(&nFlag), E_NOTIMPL);
        pInfo->Release();
        pFile->Release();
    }
};

QTEST_GUILESS_MAIN(TestKerboExtCom)
#include "tst_kerboext_com.moc"
