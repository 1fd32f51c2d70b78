#pragma once

#include "ComTypes.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The "Lumvane Kerbo" submenu of one selection: which case it is, the name it proposes, and
// its items with their texts, pictures and verb command lines, and the help texts.
class CMenuKerbo {
public:
    enum class Caso { Nessuno, Cartella, Archivio, Collegamento, File, Diversi };

    struct Voce {
        UINT nOffset = 0;
        QString strTesto;
        int nBitmap = 0;  // the bitmap resource of its picture
        QString strRiga;  // the verb command line it starts Kerbo with
    };

    // Bitmap resources of the pictures.
    enum Bitmap : int {
        BitmapSpuntata = 201,
        BitmapFloppy = 202,
        BitmapEstrai = 203,
        BitmapArchivia = 204,
        BitmapKerbo = 205,
    };

    CMenuKerbo() = default;

    // aSelezione: the items in the host's order; strLuogo: the place of action the host gave,
    // empty when it gave none; bPrimoCartella: the one item is a folder; bDanneggiato: the one item
    // is an archive that lost its directory, which the menu offers to repair.
    CMenuKerbo(const QStringList& aSelezione, const QString& strLuogo, bool bVociSmart, bool bSuFloppy,
               bool bPrimoCartella, bool bDanneggiato = false);

    Caso TipoMenu() const { return m_caso; }
    bool MenuArchivio() const { return m_bMenuArchivio; }
    bool TuttiArchivi() const { return m_bTuttiArchivi; }
    const QString& NomeProposto() const { return m_strNomeProposto; }
    const QString& CartellaEstraiTutti() const { return m_strCartellaEstraiTutti; }
    const QList<Voce>& Voci() const { return m_aVoci; }
    // The item at that offset, or null when the menu has none there.
    const Voce* VoceA(UINT nOffset) const;
    // The help text of an offset up to 6, as the case of this menu gives it.
    std::optional<QString> TestoAiuto(UINT nOffset) const;

    // The last component of a path (empty for a root), and the folder that holds the item.
    static QString Nome(const QString& strPercorso);
    static QString CartellaDi(const QString& strPercorso);
    // True for a path on the floppy drive A:.
    static bool SuFloppy(const QString& strPercorso);

private:
    static Caso CasoDi(const QStringList& aSelezione, bool bPrimoCartella);
    void ScegliNome(const QStringList& aSelezione);
    void VociArchiviazione(const QString& strLuogo, const QStringList& aElementi);
    void VociArchivio(const QString& strLuogo, const QStringList& aElementi, bool bVociSmart, bool bSuFloppy);
    // The help text of the repair item, when the offset is that item's.
    std::optional<QString> AiutoRipara(UINT nOffset) const;
    void Aggiungi(const QString& strTesto, int nBitmap, const QString& strRiga);

    Caso m_caso = Caso::Nessuno;
    bool m_bMenuArchivio = false;
    bool m_bTuttiArchivi = false;
    bool m_bSuFloppy = false;
    QString m_strNomeProposto;
    QString m_strCartellaEstraiTutti;
    QList<Voce> m_aVoci;
};
