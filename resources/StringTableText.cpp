/*
 * Parses a table in one pass, gathering entries and problems side by side instead of stopping at
 * the first fault. A line without a tab or a usable number is dropped. Other faults are noted and
 * the text is stored all the same, unless its number is already taken.
 */
#include "StringTableText.h"

#include "LiteralEscapes.h"

namespace {

// A double quote stands in the text only as \"; an escaped backslash does not hide the next one.
bool hasBareQuote(QStringView escaped)
{
    for (qsizetype i = 0; i < escaped.size(); ++i) {
        if (escaped[i] == u'\\')
            ++i;
        else if (escaped[i] == u'"')
            return true;
    }
    return false;
}

}  // namespace

StringTableText StringTableText::parse(QStringView content)
{
    StringTableText table;
    int lineNumber = 0;
    for (QStringView line : content.tokenize(u'\n')) {
        // Counted before comments and empty lines are skipped, so problems name the line's place
        // in the whole content.
        ++lineNumber;
        // Comes before the empty test, so that a blank CRLF line counts as empty.
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        table.parseLine(lineNumber, line);
    }
    return table;
}

void StringTableText::parseLine(int lineNumber, QStringView line)
{
    const qsizetype tab = line.indexOf(u'\t');
    if (tab < 0) {
        addProblem(lineNumber, QStringLiteral("no tab between number and text"));
        return;
    }
    const QStringView digits = line.first(tab);
    const QStringView escaped = line.sliced(tab + 1);

    bool isNumber = !digits.isEmpty();
    // toInt alone would let "+5" through.
    for (QChar c : digits)
        isNumber = isNumber && c >= u'0' && c <= u'9';
    // toInt clears isNumber on overflow, so 99999999999 is refused here, while 70000 converts and
    // fails against MaxNumber.
    const int number = isNumber ? digits.toInt(&isNumber) : -1;
    if (!isNumber || number > MaxNumber) {
        addProblem(lineNumber,
                   QStringLiteral("\"%1\" is not a number from 0 to %2").arg(digits.toString()).arg(MaxNumber));
        return;
    }

    const bool repeated = m_texts.contains(number);
    if (repeated)
        addProblem(lineNumber, QStringLiteral("number %1 appears twice").arg(number));
    else if (number < m_lastNumber)
        addProblem(lineNumber, QStringLiteral("number %1 is out of order").arg(number));
    // Keeps the highest number so far, not the previous one: after 5, 9, 7 a following 8 is out of
    // order too.
    m_lastNumber = qMax(m_lastNumber, number);

    if (escaped.contains(u'\t'))
        addProblem(lineNumber, QStringLiteral("raw tab in the text; write \\t"));
    if (hasBareQuote(escaped))
        addProblem(lineNumber, QStringLiteral("raw double quote in the text; write \\\""));

    bool valid = true;
    const QString text = unescapeLiteral(escaped, &valid);
    if (!valid)
        addProblem(lineNumber, QStringLiteral("unknown escape in the text"));

    if (!repeated)
        m_texts.insert(number, text);
}

void StringTableText::addProblem(int lineNumber, const QString& description)
{
    m_problems.append(QStringLiteral("line %1: %2").arg(lineNumber).arg(description));
}
