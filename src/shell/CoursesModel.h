#pragma once

#include <QAbstractTableModel>
#include <QVariantList>

#include <array>
#include <vector>

namespace shell {

// The rows of the course list, one per course in the server's order: "Sr", "Course Name",
// "Course Status", "Assessment Status", "Marks Obtained" and "Launch" (the cell's text is
// "Launch"), and the row's "Course Id", which no column shows. Every text is plain; a field
// that is missing, null or not a text or a number is an empty text.
class CoursesModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { SR, NAME, STATUS, PASSING_STATUS, MARKS, LAUNCH, COLUMN_COUNT };
    enum Role { CourseIdRole = Qt::UserRole + 1, RowDataRole };
    static constexpr auto LAUNCH_TEXT = "Launch";

    struct Row
    {
        QString courseId;
        std::array<QString, COLUMN_COUNT> texts;
    };

    using QAbstractTableModel::QAbstractTableModel;

    // All rows are removed, then one is added per course of the list. Entries that are not
    // objects are left out (with a log line); duplicate ids are kept, as the server sent them.
    void setCourses(const QVariantList &courses);
    const std::vector<Row> &rows() const { return _rows; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    static QString columnTitle(int column);
    // A field as the grid shows it: texts as they are, numbers in their shortest form.
    static QString fieldText(const QVariant &value);

private:
    std::vector<Row> _rows;
};

// The grid's header row: one row of the column titles of a CoursesModel, for the header that
// scrolls sideways with the grid.
class CoursesHeaderModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};

} // namespace shell
