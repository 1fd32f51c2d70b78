#pragma once

#include <QTranslator>

namespace platform {

// Qt's own texts that its Italian translation leaves in English: the type its file dialogs show
// beside a folder ("Folder"), a drive and what it cannot tell. Installed beside Qt's translation.
class MissingQtTranslations final : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
};

}  // namespace platform
