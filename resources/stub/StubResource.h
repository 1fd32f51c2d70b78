#pragma once

#include <QString>

// The self-extractor stub that Kerbo writes in front of an archive: the built autoestro,
// carried as the resource "EXE" 201.
class StubResource {
public:
    // The resource's path, ready for QFile; registers the resource on first use.
    static QString path();
};
