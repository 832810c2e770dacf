#pragma once

#include <QString>
#include <QStringList>

// The twelve fonts the bundle carries, in the specimen's order from the top. Each family's file
// in the bundle's font folder is its name with ".ttf".
namespace FontTable {
// The families, in table order.
const QStringList& Families();
// The family at a table index from 1; none outside 1 to 12.
QString Family(qint64 index);
// The font file of a family.
QString FileOf(const QString& family);
// The font files, in table order.
QStringList Files();
// The font files in table order, each ended by a line feed.
QString FileList();
} // namespace FontTable
