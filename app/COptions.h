#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <cstdint>

namespace platform {
class ProfileStore;
}

// One row of the options tree: a group heading or an option that stands for one value of a key.
struct _OPTIONITEM {
    QString strTesto;   // leading tabs give the nesting depth and are not shown
    QString strChiave;  // empty for a group heading
    std::int32_t nValore = -1;
    int nImmagineOn = 0;   // image index; for a heading, its picture
    int nImmagineOff = 0;  // image index; for a heading, its selected picture
    int nStato = 3;        // 3 enabled, 2 disabled; 1 and 0 unused by Kerbo's table

    bool IsGruppo() const { return strChiave.isEmpty(); }
    int Profondita() const;
    QString TestoVisibile() const;
};

// The option table: the value and default of every option key, and the options dialog's items.
class COptions {
public:
    // Bitmaps of the item pictures.
    static constexpr int BitmapGruppo = 158;
    static constexpr int BitmapRadioOff = 159;
    static constexpr int BitmapCheckOn = 160;
    static constexpr int BitmapCheckOff = 161;
    static constexpr int BitmapRadioOn = 162;

    static constexpr int StatoAbilitato = 3;
    static constexpr int StatoDisabilitato = 2;

    // Kerbo's own table, in display order.
    static COptions Kerbo();

    void AggiungiChiave(const QString& strChiave, std::int32_t nDefault);
    void AggiungiGruppo(const QString& strTesto, int nBitmap);
    void AggiungiVoce(const QString& strChiave, const QString& strTesto, std::int32_t nValore, int nBitmapOn,
                      int nBitmapOff, int nStato = StatoAbilitato);

    std::int32_t Valore(const QString& strChiave) const;
    void ImpostaValore(const QString& strChiave, std::int32_t nValore);
    bool ContieneChiave(const QString& strChiave) const;
    QStringList Chiavi() const;  // in the order they were added

    void Carica(platform::ProfileStore& profilo, const QString& strSezione);
    void Salva(platform::ProfileStore& profilo, const QString& strSezione) const;
    void Backup();
    void Ripristina();

    QList<_OPTIONITEM>& Voci() { return m_aVoci; }
    const QList<_OPTIONITEM>& Voci() const { return m_aVoci; }
    // Bitmap numbers in image-index order: each bitmap is loaded once.
    const QList<int>& Bitmap() const { return m_aBitmap; }

private:
    int IndiceImmagine(int nBitmap);

    QStringList m_aOrdineChiavi;
    QMap<QString, std::int32_t> m_mapValori;
    QMap<QString, std::int32_t> m_mapBackup;
    QList<_OPTIONITEM> m_aVoci;
    QList<int> m_aBitmap;
};
