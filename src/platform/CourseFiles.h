#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace platform {

// Where the course's files are and how a course path becomes an address. The course folder is
// the folder the player runs in (the host's course folder, local or http(s)) combined with
// `absoluteCoursePath` (empty, or a folder path ending in "/", relative or absolute). Every path
// the course names must stay inside that folder; a path that leaves it is refused with a log line.
class CourseFiles
{
public:
    CourseFiles() = default;
    // baseFolder: the folder the player sits in (a local path or a file:, http: or https: URL).
    explicit CourseFiles(const QString &baseFolder, const QString &absoluteCoursePath = {});

    // The process's course files, as the host and the room set them (readable from any thread).
    static CourseFiles current();
    static void setCurrent(const CourseFiles &files);

    QUrl baseFolder() const { return _base; }
    QString absoluteCoursePath() const { return _absoluteCoursePath; }
    void setAbsoluteCoursePath(const QString &path);

    // The course folder as an address ending in "/"; empty when no folder is set.
    QUrl root() const;
    bool isRemote() const;

    // The address of a course file, given relative to the course folder: absoluteCoursePath is
    // put in front here, so callers never compose it themselves. A name ending in ".swf" (any
    // case) is a content movie: its ".qml" of the same name is addressed. A relative path is a
    // file name as it stands: "#", "?" and "%" are characters of it, never URL syntax.
    // nullopt (and a log line) when the path leaves the course folder or no folder is set.
    std::optional<QUrl> resolve(const QString &path) const;
    // Whether an address lies inside the course folder. A local path must stay inside both as
    // written and where the links on it lead, and must not be a FIFO, socket or device.
    bool contains(const QUrl &url) const;

    // "intro.swf" -> "intro.qml"; other names unchanged.
    static QString movieFileName(const QString &path);
    static bool isMovieName(const QString &path);

private:
    QUrl _base;
    QString _absoluteCoursePath;
};

} // namespace platform
