/*
 * Turns the list of courses from the server into table rows of ready-made texts, and supplies the
 * matching header row. setCourses converts every field once, so data only looks texts up by row
 * and column. Column numbers, titles and row data all hang on the Column enum and columnTitle,
 * which the header model uses too, so the header cannot drift from the rows. A change to a title
 * also changes the key under which RowDataRole delivers that column.
 */
#include "shell/CoursesModel.h"
#include "shell/Log.h"

#include "platform/Log.h"

#include <QSet>

namespace shell {

QString CoursesModel::columnTitle(int column)
{
    switch (column) {
    case SR:
        return QStringLiteral("Sr");
    case NAME:
        return QStringLiteral("Course Name");
    case STATUS:
        return QStringLiteral("Course Status");
    case PASSING_STATUS:
        return QStringLiteral("Assessment Status");
    case MARKS:
        return QStringLiteral("Marks Obtained");
    case LAUNCH:
        return QStringLiteral("Launch");
    default:
        return {};
    }
}

QString CoursesModel::fieldText(const QVariant &value)
{
    // The stored type decides, not whether a conversion would work, so a list, a map or a null
    // ends as an empty text.
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Double: {
        const double number = value.toDouble();
        // Up to 15 significant digits without trailing zeros: 85.0 becomes "85", 72.5 stays
        // "72.5", and a sum such as 0.1 + 0.2 reads "0.3".
        return QString::number(number, 'g', 15);
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return value.toString();
    default:
        return {};
    }
}

void CoursesModel::setCourses(const QVariantList &courses)
{
    // Rows may change only between beginResetModel and endResetModel; attached views drop their
    // old indexes there and read everything anew.
    beginResetModel();
    _rows.clear();
    _rows.reserve(size_t(courses.size()));
    int skipped = 0;
    QSet<QString> ids;
    QStringList repeated;
    for (const QVariant &entry : courses) {
        // Skipped before a row is built, so it leaves no gap in the numbering.
        if (entry.typeId() != QMetaType::QVariantMap) {
            ++skipped;
            continue;
        }
        const QVariantMap course = entry.toMap();
        Row row;
        row.courseId = fieldText(course.value(QStringLiteral("id")));
        // Counts the rows kept so far: of three entries with a bad second one, the others are
        // numbered 1 and 2.
        row.texts[SR] = QString::number(_rows.size() + 1);
        row.texts[NAME] = fieldText(course.value(QStringLiteral("name")));
        row.texts[STATUS] = fieldText(course.value(QStringLiteral("status")));
        row.texts[PASSING_STATUS] = fieldText(course.value(QStringLiteral("passing_status")));
        row.texts[MARKS] = fieldText(course.value(QStringLiteral("marks_obtained")));
        row.texts[LAUNCH] = QString::fromLatin1(LAUNCH_TEXT);
        // Only gathers ids for the log; the row is kept either way. Empty ids do not count as
        // repeated, at most 10 are noted, and an id listed three times is noted twice.
        if (!row.courseId.isEmpty() && ids.contains(row.courseId) && repeated.size() < 10)
            repeated << row.courseId;
        ids.insert(row.courseId);
        _rows.push_back(std::move(row));
    }
    endResetModel();
    if (skipped)
        platform::logDebug(lcShell(), QStringLiteral("CoursesDatagrid"), QStringLiteral("render"),
                           QStringLiteral("%1 entries of the list are not courses").arg(skipped));
    if (!repeated.isEmpty())
        platform::logDebug(lcShell(), QStringLiteral("CoursesDatagrid"), QStringLiteral("render"),
                           QStringLiteral("course ids listed more than once: ")
                               + repeated.join(QStringLiteral(", ")));
}

int CoursesModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells of a table have no children. Answering with the full
    // count would make the model look like a tree.
    return parent.isValid() ? 0 : int(_rows.size());
}

int CoursesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : COLUMN_COUNT;
}

QVariant CoursesModel::data(const QModelIndex &index, int role) const
{
    // A valid index has no negative row or column, so only the upper ends need a check before the
    // arrays are read.
    if (!index.isValid() || index.row() >= int(_rows.size()) || index.column() >= COLUMN_COUNT)
        return {};
    const Row &row = _rows[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return row.texts[size_t(index.column())];
    case CourseIdRole:
        return row.courseId;
    case RowDataRole: {
        // The whole row keyed by column title, plus "Course Id", which LaunchCell reads by exactly
        // this name to find its course.
        QVariantMap values {{QStringLiteral("Course Id"), row.courseId}};
        for (int column = 0; column < COLUMN_COUNT; ++column)
            values.insert(columnTitle(column), row.texts[size_t(column)]);
        return values;
    }
    default:
        return {};
    }
}

QVariant CoursesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return columnTitle(section);
}

QHash<int, QByteArray> CoursesModel::roleNames() const
{
    // These names are what a QML delegate uses to reach the roles, so renaming one breaks the
    // delegates that bind to it.
    return {{Qt::DisplayRole, "display"}, {CourseIdRole, "courseId"}, {RowDataRole, "rowData"}};
}

int CoursesHeaderModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

int CoursesHeaderModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : CoursesModel::COLUMN_COUNT;
}

QVariant CoursesHeaderModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    return CoursesModel::columnTitle(index.column());
}

} // namespace shell
