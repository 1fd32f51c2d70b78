#pragma once

// What a test sees of the wait dialogs, whichever front end shows them: each one shown and
// hidden, in order, and how many show now.

#include "CAttendere.h"

#include <QApplication>
#include <QEvent>
#include <QStringList>

class OsservaAttese : public QObject {
public:
    // pEventi: the list the events go to, beside a test's other events; else m_aEventi.
    explicit OsservaAttese(QStringList* pEventi = nullptr) : m_pEventi(pEventi ? pEventi : &m_aEventi)
    {
        qApp->installEventFilter(this);
    }
    ~OsservaAttese() override { qApp->removeEventFilter(this); }
    OsservaAttese(const OsservaAttese&) = delete;
    OsservaAttese& operator=(const OsservaAttese&) = delete;

    bool eventFilter(QObject* pOggetto, QEvent* pEvento) override
    {
        if (!qobject_cast<CAttendere*>(pOggetto))
            return false;
        if (pEvento->type() == QEvent::Show) {
            ++m_nVisibili;
            *m_pEventi << QStringLiteral("attesa");
        } else if (pEvento->type() == QEvent::Hide) {
            --m_nVisibili;
            *m_pEventi << QStringLiteral("fine-attesa");
        }
        return false;
    }

    int m_nVisibili = 0;
    QStringList m_aEventi;

private:
    QStringList* m_pEventi;
};
