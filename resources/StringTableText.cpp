/*
 * Turns the text form of a string table into a map from number to text and a list of faults. parse
 * walks the lines and hands each entry to parseLine, where a bad number ends the line, while other
 * faults are reported and reading goes on, so one run can list several. The entries share the
 * names seen and the highest number so far, so they have to be parsed in file order.
 */
#include "StringTableText.h"

#include "LiteralEscapes.h"

namespace {

// A double quote stands in the text only as \"; an escaped backslash does not hide the next one.
bool hasBareQuote(QStringView escaped)
{
    for (qsizetype i = 0; i < escaped.size(); ++i) {
        // The character after a backslash is skipped unseen. A backslash in last place moves i
        // past the end, which simply ends the loop.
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
        // Skipped lines count too, so a reported number is the line's place in the whole content.
        ++lineNumber;
        // The CR goes before the empty test, so a blank CRLF line is skipped instead of being
        // reported as lacking a tab.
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
    // The key is the number, optionally followed by ":Name", the name the code knows the id by.
    const QStringView key = line.first(tab);
    const qsizetype colon = key.indexOf(u':');
    const QStringView digits = colon < 0 ? key : key.first(colon);
    const QStringView escaped = line.sliced(tab + 1);

    bool isNumber = !digits.isEmpty();
    // The digits are tested one by one because toInt would also accept a sign or blanks, as in
    // "+5". Its own flag then catches overflow, and "70000" converts but fails against MaxNumber.
    for (QChar c : digits)
        isNumber = isNumber && c >= u'0' && c <= u'9';
    const int number = isNumber ? digits.toInt(&isNumber) : -1;
    if (!isNumber || number > MaxNumber) {
        addProblem(lineNumber,
                   QStringLiteral("\"%1\" is not a number from 0 to %2").arg(digits.toString()).arg(MaxNumber));
        return;
    }

    if (colon >= 0)
        checkName(lineNumber, key.sliced(colon + 1));

    const bool repeated = m_texts.contains(number);
    if (repeated)
        addProblem(lineNumber, QStringLiteral("number %1 appears twice").arg(number));
    else if (number < m_lastNumber)
        addProblem(lineNumber, QStringLiteral("number %1 is out of order").arg(number));
    // The highest number stays the mark: in 10, 50, 20, 30 both 20 and 30 are reported as out of
    // order.
    m_lastNumber = qMax(m_lastNumber, number);

    if (escaped.contains(u'\t'))
        addProblem(lineNumber, QStringLiteral("raw tab in the text; write \\t"));
    if (hasBareQuote(escaped))
        addProblem(lineNumber, QStringLiteral("raw double quote in the text; write \\\""));

    bool valid = true;
    const QString text = unescapeLiteral(escaped, &valid);
    if (!valid)
        addProblem(lineNumber, QStringLiteral("unknown escape in the text"));

    // A text with a reported fault is stored too, so only problems() tells whether the table is
    // well formed.
    if (!repeated)
        m_texts.insert(number, text);
}

void StringTableText::checkName(int lineNumber, QStringView name)
{
    // A C++ identifier in ASCII: the build writes it into a header as it stands.
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    bool identifier = !name.isEmpty() && !isDigit(name.front());
    for (QChar c : name)
        identifier = identifier && ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || isDigit(c) || c == u'_');
    if (!identifier) {
        addProblem(lineNumber, QStringLiteral("\"%1\" is not a name for the code").arg(name.toString()));
        return;
    }
    if (m_names.contains(name.toString()))
        addProblem(lineNumber, QStringLiteral("name %1 appears twice").arg(name.toString()));
    m_names.insert(name.toString());
}

void StringTableText::addProblem(int lineNumber, const QString& description)
{
    m_problems.append(QStringLiteral("line %1: %2").arg(lineNumber).arg(description));
}
