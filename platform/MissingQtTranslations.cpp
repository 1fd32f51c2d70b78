/*
 * Gives the Italian for three English texts of one Qt context, matched exactly; for any other text
 * it returns a null string, on which Qt asks the next installed translator.
 */
#include "MissingQtTranslations.h"

#include <cstring>

namespace platform {

QString MissingQtTranslations::translate(const char* context, const char* sourceText, const char*, int) const
{
    if (!context || !sourceText || std::strcmp(context, "QAbstractFileIconProvider") != 0)
        return {};
    struct Text {
        const char* english;
        const char* italian;
    };
    static const Text texts[] = {{"Folder", "Cartella"}, {"Drive", "Unità"}, {"Unknown", "Sconosciuto"}};
    for (const Text& text : texts) {
        if (std::strcmp(sourceText, text.english) == 0)
            return QString::fromUtf8(text.italian);
    }
    return {};
}

}  // namespace platform
