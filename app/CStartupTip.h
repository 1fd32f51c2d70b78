#pragma once

#include <QColor>
#include <QIcon>
#include <QStringList>
#include <QWidget>

// The panel of the tip dialog, drawn by itself: a grey band with an icon on the left, the
// heading "Sapevate che..." over a rule, and the tip wrapped into at most ten lines.
class CStartupTip : public QWidget {
    Q_OBJECT
public:
    enum { IconaProgramma = 128, IconaTrucco = 2 };
    static constexpr int RigheMassime = 10;
    static constexpr int LunghezzaMassimaRiga = 100;

    explicit CStartupTip(QWidget* pParent = nullptr);

    // An icon resource: 128 (the program's) or 2 (the tip's).
    void ImpostaIcona(int nRisorsa);
    void ImpostaTesto(const QString& strTesto);
    // From 1 to 100 characters; above 100 means 100, below 1 changes nothing.
    void ImpostaLarghezzaRiga(int nCaratteri);
    void ImpostaColori(const QColor& crBanda, const QColor& crSfondo, int nLarghezzaBanda);

    const QStringList& Righe() const { return m_aRighe; }
    int LarghezzaRiga() const { return m_nLarghezzaRiga; }
    // The lines the text wraps into: whole words, each followed by a blank, the running length
    // of a line kept below the width; words past the tenth line are dropped.
    static QStringList Avvolgi(const QString& strTesto, int nLarghezza);

    static QFont FontIntestazione();
    static QFont FontTesto();
    // Where the text starts and how wide it may run before the right margin clips it.
    int MargineTesto() const { return m_nLarghezzaBanda + 5; }
    int LarghezzaTesto() const { return width() - MargineTesto() - 5; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* pEvento) override;

private:
    QIcon m_icona;
    int m_nLarghezzaBanda = 50;
    QColor m_crBanda{132, 130, 132};
    QColor m_crSfondo{Qt::white};
    int m_nAltezzaIntestazione = 30;
    int m_nSpessoreRiga = 3;
    int m_nLarghezzaRiga = 50;
    QStringList m_aRighe;
};
