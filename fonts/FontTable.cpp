/*
 * Keeps the twelve family names in one list built on the first call to Families, and derives
 * everything else from that list: the lookup by index from 1, the file name of a family, and the
 * file list in table order.
 */
#include "fonts/FontTable.h"

namespace FontTable {

const QStringList& Families() {
    static const QStringList families = {QStringLiteral("Brisvane"),
                                         QStringLiteral("Cordelin"),
                                         QStringLiteral("Dorvessa"),
                                         QStringLiteral("Elvask"),
                                         QStringLiteral("Fennoch"),
                                         QStringLiteral("Galvire"),
                                         QStringLiteral("Hestrin"),
                                         QStringLiteral("Iverlach"),
                                         QStringLiteral("Jorvanne"),
                                         QStringLiteral("JorvanneBold"),
                                         QStringLiteral("JorvanneBoldItalic"),
                                         QStringLiteral("JorvanneItalic")};
    return families;
}

// The index counts from 1. For example, 1 gives "Brisvane" and 12 gives "JorvanneItalic", while 0
// or 13 give an empty string.
QString Family(qint64 index) {
    return index >= 1 && index <= Families().size() ? Families().at(index - 1) : QString();
}

// The family is not checked against the table, so the empty family from an index outside the table
// gives just ".ttf".
QString FileOf(const QString& family) {
    return family + QStringLiteral(".ttf");
}

QStringList Files() {
    QStringList files;
    for (const QString& family : Families())
        files << FileOf(family);
    return files;
}

// Every file is followed by a line feed, the last one included, so the twelve files make twelve
// lines.
QString FileList() {
    QString list;
    for (const QString& file : Files())
        list += file + QLatin1Char('\n');
    return list;
}

} // namespace FontTable
