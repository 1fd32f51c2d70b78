#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace platform {

// The desktop shell: open a file or folder with its program, start a program with an argv,
// send a file by mail.
class Shell {
public:
    virtual ~Shell() = default;

    // Opens a file or folder with the program the desktop associates with it; false when that
    // could not be done (no launcher, or the program it chose could not start).
    virtual bool openPath(const QString& path) = 0;
    // False when no application is registered for the file's MIME type.
    virtual bool hasAssociatedApplication(const QString& filePath) const = 0;
    // Starts a program detached, with an argv (never through a shell).
    virtual bool startProgram(const QString& program, const QStringList& arguments) = 0;
    // Mail with an attachment, through xdg-email.
    virtual bool canSendMail() const = 0;
    virtual bool sendMail(const QString& attachment) = 0;

    // The shell in use; a DesktopShell unless another was installed.
    static Shell& current();
    static void setCurrent(Shell* shell);  // not owned; nullptr goes back to the default
};

// The desktop's own programs, through xdg-open and xdg-email.
class DesktopShell : public Shell {
public:
    // What openPath hands to the launcher: web and mail addresses as they are, anything else
    // as a local file.
    static QUrl urlForPath(const QString& path);

    bool openPath(const QString& path) override;
    bool hasAssociatedApplication(const QString& filePath) const override;
    bool startProgram(const QString& program, const QStringList& arguments) override;
    bool canSendMail() const override;
    bool sendMail(const QString& attachment) override;

protected:
    // Where there is no xdg-open: false, nothing can open the address.
    virtual bool openWithoutLauncher(const QUrl& address);
};

// The same, and where there is no xdg-open the window system's desktop services open the
// address. The programs with windows install it; the others need no window system for a shell.
class DesktopServicesShell final : public DesktopShell {
protected:
    bool openWithoutLauncher(const QUrl& address) override;
};

// Carries nothing out: records each request. Tests use it, and so do unattended runs, where
// nothing may start a desktop program (each request also goes to the transcript).
class RecordingShell : public Shell {
public:
    struct Request {
        QString action;  // "apri", "avvia", "posta"
        QString target;
        QStringList arguments;
    };

    bool openPath(const QString& path) override;
    bool hasAssociatedApplication(const QString& filePath) const override;
    bool startProgram(const QString& program, const QStringList& arguments) override;
    bool canSendMail() const override { return true; }
    bool sendMail(const QString& attachment) override;

    const QList<Request>& requests() const { return m_requests; }
    // Files with these suffixes (lower case, without the dot) count as associated.
    void setAssociatedSuffixes(const QStringList& suffixes) { m_associated = suffixes; }

protected:
    virtual void recorded(const Request&) {}

private:
    bool record(Request request);

    QList<Request> m_requests;
    QStringList m_associated;
};

}  // namespace platform
