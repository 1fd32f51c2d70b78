#pragma once

#include "ComTypes.h"

#include <QString>
#include <QStringList>

// kerboext's command line: what to do, the place and the items.
struct LauncherOptions {
    enum class Command { Popup, List, Items, Invoke, Tip, Register, Unregister, Help };

    Command command = Command::Popup;
    UINT invokeOffset = 0;
    QString place;      // as given; empty: none
    QStringList paths;  // as given; for --tip, the one file
    QString error;      // not empty: bad usage, and why (Italian)

    static LauncherOptions parse(const QStringList& arguments);
};
