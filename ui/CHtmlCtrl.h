#pragma once

#include <QTextBrowser>

// An HTML view over page files on disk. Links to "app:" + name are commands of the program and
// go to OnAppLink; web links open in the desktop browser; every other target is shown.
class CHtmlCtrl : public QTextBrowser {
    Q_OBJECT
public:
    explicit CHtmlCtrl(QWidget* pParent = nullptr);

    // Takes the place of a placeholder widget of a dialog: its geometry and name; the
    // placeholder is deleted. Returns the new control, a child of the placeholder's parent.
    static CHtmlCtrl* CreaAlPostoDi(QWidget* pSegnaposto);

    // Shows a file; showing the file already shown reads it again, as after a fill.
    void Naviga(const QString& strPercorso);
    // The page's own title.
    QString Titolo() const { return documentTitle(); }

    // A target beginning "app:" (any case): the link name after it; otherwise empty.
    static QString NomeLinkApp(const QString& strDestinazione);
    // http: and https: addresses, in any case.
    static bool IsIndirizzoWeb(const QString& strDestinazione);

signals:
    // Every "app:" link, with its name.
    void linkApp(const QString& strNome);

protected:
    // The page's commands; here they only go out through linkApp.
    virtual void OnAppLink(const QString& strNome);
    // Decides where a navigation goes; true when it is cancelled.
    virtual bool InstradaNavigazione(const QString& strDestinazione);

    void doSetSource(const QUrl& url, QTextDocument::ResourceType tipo) override;
};
