#pragma once

#include "CHtmlCtrl.h"
#include "IGestoreComandi.h"

// The right pane of the start page: the welcome page "start.htm" with the links "nuovo" and
// "apri". It never writes its page.
class CStartPage : public CHtmlCtrl, public IGestoreComandi {
    Q_OBJECT
public:
    explicit CStartPage(const QString& strCartellaProgramma, QWidget* pParent = nullptr);

    // The title the start-page window carries.
    static QString TitoloDocumento() { return QStringLiteral("Benvenuto in Lumvane Kerbo"); }

    // Shows "start.htm" (the pane's initial update).
    void MostraPagina();
    QString CartellaPagine() const { return m_strCartellaPagine; }
    QString PercorsoPagina() const;

    // IGestoreComandi: "Guarda" is grayed while the start page has the focus.
    bool AggiornaComando(int nComando, CStatoComando& stato) override;
    bool EseguiComando(int nComando) override;

public slots:
    // "AGGIORNA_SKIN_PATH": the page style changed.
    void AggiornaSkinPath();

signals:
    // The command a link asks for: New 57600 or Open 57601.
    void comando(int nComando);

protected:
    void OnAppLink(const QString& strNome) override;

private:
    QString m_strCartellaProgramma;
    QString m_strCartellaPagine;
};
